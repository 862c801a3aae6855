// UiDriver: raises events exactly as a person at the screen would: click, double-click, a mouse
// press, typing key by key through KeyPress (a key set to 0 there is dropped), replacing a text,
// Enter, Escape and Tab, moving the focus, choosing a list item, dragging a slider, clicking a
// toolbar button or a tab, the close box. Controls are addressed by path ("frmMessageBox.cmdButton(1)").
// A person cannot act on what is hidden, disabled or behind a modal window: the driver refuses
// with AgentError 5 naming the control and the reason. Tests and the console use the same calls.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Variant.h"

namespace quillmet::ui {

class Control;
class Form;

class UiDriver {
public:
    UiDriver();
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    // The control or window of a path; raises 5 when it is not loaded.
    Control& Resolve(std::string_view path) const;
    Form& ResolveForm(std::string_view formName) const;

    // The mouse: a click is press, focus, release and Click (and the control's own effect: an
    // option is selected, a check box toggled, a command button pressed).
    void Click(std::string_view path);
    void DoubleClick(std::string_view path);
    // The pieces of a click, for a console that relays them one by one. A press moves the focus.
    void MouseDown(std::string_view path, int16_t button = 1, int16_t shift = 0, float x = 0, float y = 0);
    void MouseUp(std::string_view path, int16_t button = 1, int16_t shift = 0, float x = 0, float y = 0);

    // The keyboard. Focus moves the focus as a person clicking into the control does (without
    // the click). TypeText focuses the control and types each character: KeyDown, KeyPress
    // (dropped when a handler sets it to 0), the edit, KeyUp. SetText replaces the whole text at
    // once as a paste does (one Change).
    void Focus(std::string_view path);
    void TypeText(std::string_view path, std::string_view text);
    void SetText(std::string_view path, std::string_view text);
    // A key pressed in the window: Enter presses the focused or the default button, Escape the
    // cancel button, Tab and Shift+Tab move the focus; any other key goes to the focused control
    // (KeyDown, KeyPress for a character, KeyUp) with its usual effect.
    void PressKey(std::string_view formName, int16_t keyCode, int16_t shift = 0);
    void PressEnter(std::string_view formName);
    void PressEscape(std::string_view formName);
    void PressTab(std::string_view formName, bool backwards = false);

    // Lists. A combo box drops down and the item is chosen (Click); a list view item is clicked
    // (ItemClick, then Click); a column header is clicked (ColumnClick, 1-based).
    void ChooseItem(std::string_view path, int16_t index);
    void ChooseItemText(std::string_view path, std::string_view text);
    void ClickListItem(std::string_view path, std::string_view key);
    void DoubleClickListItem(std::string_view path, std::string_view key);
    void ClickColumn(std::string_view path, int32_t column);
    // A slider's or scroll bar's thumb dragged to a value (Scroll on the way, then Change).
    void DragSlider(std::string_view path, int32_t value);
    void ClickToolbarButton(std::string_view path, std::string_view key);
    void ClickTab(std::string_view path, std::string_view key);
    // The window's close box (QueryUnload with UnloadMode 0). Refused without a control box.
    void CloseForm(std::string_view formName);

    // The same actions by name, as the console relays them: "click", "dblclick", "mousedown",
    // "mouseup", "focus", "type", "settext", "key" (a key name or code), "choose" (an index or an
    // item's text), "listitem", "dbllistitem", "column", "drag", "toolbar", "tab", "close".
    void Perform(std::string_view action, std::string_view path, const Variant& argument = {});

    // Answers a window that will be shown (a modal one whose Show does not return until it is
    // closed): when a window of that name is next shown, the action runs on the loop inside the
    // window's wait. One answer per call, used once.
    using Answer = std::function<void(UiDriver& driver, Form& form)>;
    void WhenShown(std::string formName, Answer answer);
    // Answers not yet used.
    size_t PendingAnswers() const;

private:
    struct Pending;
    Control& Reachable(std::string_view path, std::string_view action) const;
    void RequireReachable(Control& control, std::string_view action) const;
    void FocusControl(Control& control);
    void TypeCharacter(Control& control, char32_t character);
    void KeyToControl(Control& target, int16_t keyCode, int16_t shift, std::optional<char32_t> character);

    std::shared_ptr<std::vector<std::shared_ptr<Pending>>> m_pending;
    int m_observer = 0;
};

}  // namespace quillmet::ui
