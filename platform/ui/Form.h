// Form: a window: caption, border, its controls (with control arrays), the focused control,
// default and cancel buttons, Load/Show/Hide/Unload with the query-unload step, and modal show
// as a nested wait on the message loop that ends when the window is hidden or unloaded.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Control.h"

namespace quillmet::ui {

class CommandButton;

enum class FormBorderStyle : int16_t {
    None = 0,
    FixedSingle = 1,
    Sizable = 2,
    FixedDialog = 3,
    FixedToolWindow = 4,
    SizableToolWindow = 5,
};

// Why a window is being unloaded (QueryUnload's second argument).
enum class UnloadMode : int16_t {
    FormControlMenu = 0,  // the close box or the control menu: a person asked
    FormCode = 1,         // Unload in code
    AppWindows = 2,
    AppTaskManager = 3,
    FormMDIForm = 4,
    FormOwner = 5,
};

enum class ShowMode : int16_t { Modeless = 0, Modal = 1 };

class Form : public Control {
public:
    explicit Form(std::string name);
    ~Form() override;

    std::string_view ClassName() const override { return "Form"; }
    const PropertyTable& Properties() const override;
    std::string Path() const override;
    std::shared_ptr<Control> NewOfSameClass() const override;
    bool IsContainer() const override { return true; }
    // Drawn in FormPaint.cpp, as is the mirror layout.
    void OnPaint(ControlPainter& painter) const override;
    void AddMirrorLayout(nlohmann::json& layout) const override;

    // Design: adds a control created with the window. Index -1 for a plain control, 0 or more for
    // a design-time element of a control array. The container defaults to the form.
    template <typename T>
    T& Add(std::string name, int16_t index = -1, Control* container = nullptr) {
        auto control = std::make_shared<T>();
        Adopt(control, std::move(name), index, container, true);
        return *control;
    }

    // The control of that name and index (-1: not an array element); nullptr when missing.
    Control* Find(std::string_view name, int16_t index = -1) const;
    // All controls in creation order (the toolkit's Controls collection).
    std::vector<Control*> Controls() const;
    // The loaded elements of a control array, by index.
    std::vector<Control*> Elements(std::string_view name) const;

    // Control arrays at run time: a new element copies the properties of the array's lowest
    // element, except that it starts hidden, takes the last tab index and keeps its own index.
    // Raise 340 when there is no such array, 360 when the element exists.
    Control& LoadElement(std::string_view name, int16_t index);
    // Raise 340 for a missing element and 362 for one created with the window.
    void UnloadElement(std::string_view name, int16_t index);
    // Runs a setup (connecting handlers) on every element of an array now and on every element
    // loaded later.
    void ForEachElement(std::string_view name, std::function<void(Control&)> setup);

    // Life cycle.
    bool Loaded() const { return m_loaded; }
    // Raises Load once; showing or touching a window loads it first.
    void Load();
    // Raises QueryUnload (Cancel, mode) and Unload (Cancel); either may keep the window.
    // Returns whether the window was unloaded. The controls keep their state: a window loaded
    // again starts from where it was (the program makes a new window object for each opening).
    bool Unload(UnloadMode mode = UnloadMode::FormCode);
    // Modeless returns at once; Modal waits on the loop until the window is hidden or unloaded.
    // Raise 400 for a modal show of a window already shown, 401 for a modeless show while a
    // modal window is up.
    void Show(ShowMode mode = ShowMode::Modeless);
    void Hide();
    void SetVisible(bool value) override;
    bool ShownModally() const { return m_modal; }
    // A close-box request as a person makes it: the same as Unload with FormControlMenu.
    bool RequestClose();

    // Properties.
    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string value);
    FormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(FormBorderStyle value);
    int16_t BorderStyleValue() const { return static_cast<int16_t>(m_borderStyle); }
    void SetBorderStyleValue(int16_t value);
    bool ControlBox() const { return m_controlBox; }
    void SetControlBox(bool value);
    bool MinButton() const { return m_minButton; }
    void SetMinButton(bool value);
    bool MaxButton() const { return m_maxButton; }
    void SetMaxButton(bool value);
    bool ShowInTaskbar() const { return m_showInTaskbar; }
    void SetShowInTaskbar(bool value);
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool value);
    int32_t HelpContextID() const { return m_helpContextId; }
    void SetHelpContextID(int32_t value);
    // Kept above the windows that are not top-most (the desktop's HWND_TOPMOST request).
    bool TopMost() const { return m_topMost; }
    void SetTopMost(bool value);

    // The border metrics of the border style, in twips: each side's frame and the title bar.
    float BorderWidth() const;
    float TitleBarHeight() const;
    // The client area in twips: Width − 2 × border, Height − 2 × border − title bar.
    float ScaleWidth() const;
    float ScaleHeight() const;
    bool HasTitleBar() const;

    // Focus within the window: the window alone moves it. The active control is the one that has
    // the focus while the window is active (and gets it back when the window is activated).
    Control* ActiveControl() const { return m_activeControl; }
    // The control holding the focus now (between its GotFocus and LostFocus); nullptr when none.
    Control* FocusedControl() const { return m_focusHeld ? m_activeControl : nullptr; }
    // A window's SetFocus activates it; raises 5 when it is hidden or disabled.
    void SetFocus() override;
    // Gives the focus to a control of the window that can take it now: at once when the window
    // is active; else the control is remembered, and the window is activated unless a modal
    // window blocks it.
    void GiveFocus(Control& control);
    // Hands the focus on when the active control can no longer hold it (hidden, disabled).
    void RecheckFocus();
    // Puts a control at a place in the tab order and renumbers the others.
    void MoveInTabOrder(Control& control, int16_t position);
    // The controls that take the focus, in tab order.
    std::vector<Control*> TabOrder() const;
    // The next (or previous) control that takes the focus now, after the given one; wraps.
    Control* NextTabStop(const Control* from, bool forward = true) const;
    // The buttons set Default and Cancel; nullptr when none.
    CommandButton* DefaultButton() const;
    CommandButton* CancelButton() const;

    // Whether a person can act on the window: loaded, visible, enabled and not behind a modal one.
    bool AcceptsInput() const;
    bool IsActive() const;

    Event<> LoadEvent{this, "Load"};
    Event<> Activate{this, "Activate"};
    Event<> Deactivate{this, "Deactivate"};
    Event<> Resize{this, "Resize"};
    // Cancel, UnloadMode.
    Event<int16_t&, int16_t> QueryUnload{this, "QueryUnload"};
    // Cancel.
    Event<int16_t&> UnloadEvent{this, "Unload"};

    void SetWidth(float value) override;
    void SetHeight(float value) override;
    // In front of (0) or behind (1) the other windows; top-most windows stay in front.
    void ZOrder(int16_t position = 0) override;

private:
    friend class Forms;

    void Adopt(std::shared_ptr<Control> control, std::string name, int16_t index, Control* container, bool designTime);
    void MoveFocus(Control* target);
    // No control is active (the window or the control went away).
    void ForgetFocus();
    void FocusLeaving(Control& control);
    void ActivatedByForms();
    void DeactivatedByForms();

    std::vector<std::shared_ptr<Control>> m_controls;
    std::map<std::string, std::vector<std::function<void(Control&)>>, std::less<>> m_elementSetups;
    std::string m_caption;
    FormBorderStyle m_borderStyle = FormBorderStyle::Sizable;
    bool m_controlBox = true;
    bool m_minButton = true;
    bool m_maxButton = true;
    bool m_showInTaskbar = true;
    bool m_keyPreview = false;
    bool m_topMost = false;
    int32_t m_helpContextId = 0;
    bool m_loaded = false;
    bool m_modal = false;
    Control* m_activeControl = nullptr;
    // Whether the active control holds the focus now (it had GotFocus and no LostFocus since).
    bool m_focusHeld = false;
};

}  // namespace quillmet::ui
