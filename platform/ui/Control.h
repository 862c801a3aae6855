// Control: what every control of a window shares: identity (name, index, path), place and size
// in twips, visibility, enabled state, tag, colours, font, focus and the common events.
// Window code only sets properties and handles events; it never paints.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/automation/Dispatchable.h"
#include "platform/canvas/FontAttributes.h"
#include "platform/ui/Color.h"
#include "platform/ui/DirtyTracker.h"
#include "platform/ui/Event.h"
#include "platform/ui/PropertyTable.h"

namespace quillmet {
class DisplayList;
}  // namespace quillmet

namespace quillmet::ui {

class ControlPainter;
class Form;

// Mouse buttons and shift state as the mouse and key events pass them.
namespace MouseButton {
constexpr int16_t kLeft = 1;
constexpr int16_t kRight = 2;
constexpr int16_t kMiddle = 4;
}  // namespace MouseButton
namespace ShiftState {
constexpr int16_t kShift = 1;
constexpr int16_t kCtrl = 2;
constexpr int16_t kAlt = 4;
}  // namespace ShiftState

// Mouse pointers the windows use.
namespace MousePointer {
constexpr int16_t kDefault = 0;
constexpr int16_t kArrow = 1;
constexpr int16_t kIBeam = 3;
constexpr int16_t kUpArrow = 10;
constexpr int16_t kHourglass = 11;
}  // namespace MousePointer

// What became of a text a person pasted over a control's whole text.
enum class PasteResult : uint8_t {
    Pasted,  // the text is the control's now (one Change when it differs)
    Locked,  // the control takes no edits now
    NoText,  // the control has no text a person edits
};

// A control is an automation object too, so that window code can hand one to another object as
// the toolkit passes controls (a text box to the touch keypad, a picture box to the part graphic).
class Control : public Dispatchable {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The class as the toolkit names it ("CommandButton") and its property table.
    virtual std::string_view ClassName() const = 0;
    virtual const PropertyTable& Properties() const = 0;
    static const PropertyTable& ControlProperties();  // Name, Index, Tag: every control has them

    // Identity. Index is -1 for a control that is not an element of a control array.
    const std::string& Name() const { return m_name; }
    int16_t Index() const { return m_index; }
    bool IsArrayElement() const { return m_index >= 0; }
    // The window the control belongs to (the form itself for a form).
    Form& Parent() const;
    // The stable address of the control: "frmMessageBox.cmdButton(1)"; a form's is its name.
    virtual std::string Path() const;
    // A unique number per window and per control, standing in for a window handle.
    int32_t hWnd() const { return m_hWnd; }

    // The container the control sits in: its form, a frame or a picture box.
    Control* Container() const { return m_container; }
    void SetContainer(Control& container);
    virtual bool IsContainer() const { return false; }
    // The controls whose container this is, back to front.
    std::vector<Control*> ContainedControls() const { return m_children; }

    // Place and size in twips, in the container's coordinates (a form's and a picture box's
    // client area, a frame's own corner).
    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    virtual void SetLeft(float value);
    virtual void SetTop(float value);
    virtual void SetWidth(float value);
    virtual void SetHeight(float value);
    void Move(float left, float top);
    void Move(float left, float top, float width, float height);

    bool Visible() const { return m_visible; }
    virtual void SetVisible(bool value);
    bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool value);
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string value);
    const std::string& ToolTipText() const { return m_toolTipText; }
    void SetToolTipText(std::string value);
    int16_t MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int16_t value);

    virtual Color ForeColor() const { return m_foreColor; }
    virtual void SetForeColor(Color value);
    Color BackColor() const { return m_backColor; }
    virtual void SetBackColor(Color value);

    // The font; controls without one (timers, image lists) raise 438 on every font member.
    virtual bool HasFont() const { return true; }
    virtual const FontSpec& Font() const;
    virtual void SetFont(const FontSpec& value);
    const std::string& FontName() const { return Font().name; }
    void SetFontName(std::string value);
    float FontSize() const { return Font().size; }
    void SetFontSize(float value);
    bool FontBold() const { return Font().bold; }
    void SetFontBold(bool value);
    bool FontItalic() const { return Font().italic; }
    void SetFontItalic(bool value);
    bool FontUnderline() const { return Font().underline; }
    void SetFontUnderline(bool value);

    // Tab order: TabIndex numbers the form's controls from 0; setting one renumbers the others.
    int16_t TabIndex() const { return m_tabIndex; }
    void SetTabIndex(int16_t value);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool value);

    // Focus. Only some classes take the focus at all; a control takes it now when it, its
    // containers and its window are visible and enabled.
    virtual bool CanHaveFocus() const { return false; }
    bool CanTakeFocusNow() const;
    // Raises 5 (invalid procedure call) when the control cannot take the focus now. The window
    // decides how the focus moves.
    virtual void SetFocus();
    bool HasFocus() const;

    // Visible and enabled with all containers (not counting the window's own state).
    bool EffectivelyVisible() const;
    bool EffectivelyEnabled() const;

    // Back (1) or front (0) among the controls of its container.
    virtual void ZOrder(int16_t position = 0);
    int64_t ZOrderKey() const { return m_zOrder; }
    // Repaints now: a picture box raises its Paint event.
    virtual void Refresh();

    // Whether the control was created with its window (not loaded into an array at run time).
    bool DesignTime() const { return m_designTime; }
    // A new control of the same class with its defaults (a control array's next element).
    virtual std::shared_ptr<Control> NewOfSameClass() const = 0;
    // The window was loaded or unloaded (timers start and stop with it).
    virtual void OnWindowLoaded(bool loaded);

    // The shared pointer that owns the control (empty while it is being constructed).
    std::shared_ptr<Control> SharedSelf();
    std::weak_ptr<Control> WeakSelf();

    // A person's input as the driver routes it: the driver raises the events of a gesture and
    // each class gives the effect the gesture has on it.
    // A click once the mouse is released: Click by default; an option selects itself, a check
    // box toggles, a combo box drops down or closes up.
    virtual void ApplyClick();
    // What a typed character does once KeyPress has let it through. Returns whether anything changed.
    virtual bool ApplyTypedCharacter(char32_t character);
    // What a key that types nothing (arrows, Delete, Home, End, page keys) does after KeyDown.
    virtual void ApplyKey(int16_t keyCode);
    // A text pasted over the whole text.
    virtual PasteResult ApplyPaste(std::string_view text);
    // Space clicks buttons, options and check boxes.
    virtual bool ClickedBySpace() const { return false; }
    // Enter presses a focused push button, which then looks like the default button.
    virtual bool PressedByEnter() const { return false; }
    // A push button takes a double click as two clicks.
    virtual bool DoubleClickIsTwoClicks() const { return false; }

    // The control's look, recorded with the painter in its container's coordinates; a container
    // paints what it contains through the painter. Controls not seen at run time paint nothing.
    // (A picture box's Paint event is window code drawing on its canvas; OnPaint records the
    // box with that drawing.)
    virtual void OnPaint(ControlPainter& painter) const;

    // What a mirror of the tree records beyond the property table (the console's page draws from
    // it as the painter does): what painting derives from the properties, such as a list's row
    // height or a text box's shown text, and the drawing window code made on a picture box.
    virtual void AddMirrorLayout(nlohmann::json& layout) const;
    virtual const DisplayList* RecordedDrawing() const { return nullptr; }

    // Marks what a change affects; collected and flushed once per loop turn.
    void MarkDirty(Dirty what);
    // Called by the flush for what was collected on this control. A container whose look must be
    // redone tells what it contains (ContainerRepainted), so picture boxes inside repaint too.
    virtual void OnFlush(Dirty what);
    virtual void ContainerRepainted();

    Event<> Click{this, "Click"};
    Event<> DblClick{this, "DblClick"};
    Event<> GotFocus{this, "GotFocus"};
    Event<> LostFocus{this, "LostFocus"};
    // Button, Shift, X, Y (twips in the control).
    Event<int16_t, int16_t, float, float> MouseDown{this, "MouseDown"};
    Event<int16_t, int16_t, float, float> MouseUp{this, "MouseUp"};
    Event<int16_t, int16_t, float, float> MouseMove{this, "MouseMove"};
    // KeyCode (a handler may set it to 0), Shift.
    Event<int16_t&, int16_t> KeyDown{this, "KeyDown"};
    Event<int16_t&, int16_t> KeyUp{this, "KeyUp"};
    // KeyAscii: a handler sets it to 0 to drop the key, or changes it.
    Event<int16_t&> KeyPress{this, "KeyPress"};

protected:
    Control();

    // Every setter: return if unchanged, assign, mark what it affects. True when it changed.
    template <typename T, typename V>
    bool Update(T& field, V&& value, Dirty what) {
        if (field == value) return false;
        field = std::forward<V>(value);
        MarkDirty(what | Dirty::Mirror);
        return true;
    }
    void RequireFont() const;
    // Sets the font with one part of it changed.
    void ChangeFont(const std::function<void(FontSpec&)>& change);
    // Called when visibility or enablement changed, so that a focused control that can no
    // longer hold the focus hands it on.
    void FocusMayHaveGone();

    // Subclasses set their defaults here in their constructors; afterwards only setters change them.
    friend class Form;

    // Puts a control among what this contains, at the place its z-order key gives it; takes it out.
    void AddChild(Control& child);
    void RemoveChild(const Control& child);

    std::string m_name;
    int16_t m_index = -1;
    Form* m_form = nullptr;
    Control* m_container = nullptr;
    int32_t m_hWnd = 0;
    bool m_designTime = true;

    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    bool m_visible = true;
    bool m_enabled = true;
    std::string m_tag;
    std::string m_toolTipText;
    int16_t m_mousePointer = 0;
    Color m_foreColor = SystemColor::kButtonText;
    Color m_backColor = SystemColor::kButtonFace;
    FontSpec m_font;
    int16_t m_tabIndex = 0;
    bool m_tabStop = true;
    int64_t m_zOrder = 0;
    // What it contains, back to front (the z-order keys ascending): the order of painting.
    std::vector<Control*> m_children;
};

// Starts the window handles and the z-order keys afresh, as at program start; for a reset of the
// whole session between tests, when no control is alive.
void ResetControlCounters();

// The rows every visible control shares: place, size, Visible, Enabled, ToolTipText, MousePointer.
const PropertyTable& VisualProperties();
// VisualProperties with the font rows and the two colours.
const PropertyTable& FontAndColorProperties();
// FontAndColorProperties with TabIndex and TabStop: controls that take the focus.
const PropertyTable& FocusableProperties();

}  // namespace quillmet::ui
