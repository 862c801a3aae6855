// UiDriver: the person's gestures as sequences of events on the controls.
#include "platform/ui/UiDriver.h"

#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlPath.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RangeControl.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Utf8Text.h"

namespace quillmet::ui {
namespace {

// The source name carried by every AgentError that Refuse throws.
constexpr const char* kSource = "Quillmet.UiDriver";

// Every refusal reads "cannot <action> <path>: <why>", such as "cannot click <path>: it is
// disabled", and uses kInvalidProcedureCall.
[[noreturn]] void Refuse(std::string_view action, std::string_view path, std::string_view why) {
    throw AgentError(vbError::kInvalidProcedureCall, kSource,
                     "cannot " + std::string(action) + " " + std::string(path) + ": " + std::string(why));
}

// Downcasts a control for an action that needs one class. A mismatch is refused with both names,
// such as "it is a Timer, not a toolbar".
template <typename T>
T& As(Control& control, std::string_view action, const char* what) {
    auto* typed = dynamic_cast<T*>(&control);
    if (!typed)
        Refuse(action, control.Path(), std::string("it is a ") + std::string(control.ClassName()) + ", not " + what);
    return *typed;
}

// Whether the control is still there for a person after a handler ran (it may have closed the
// window, unloaded the element, hidden or disabled it).
bool StillReachable(Control& control) {
    // Unlike RequireReachable, this returns false instead of refusing, so a gesture simply stops
    // after a handler interferes. The Find comparison also treats a control that was unloaded and
    // replaced under the same name and index as gone.
    Form& form = control.Parent();
    if (!form.AcceptsInput()) return false;
    if (&control == &form) return true;
    return form.Find(control.Name(), control.Index()) == &control && control.EffectivelyVisible() &&
           control.EffectivelyEnabled();
}

}  // namespace

// A window name paired with the answer to run once a window of that name is shown.
struct UiDriver::Pending {
    std::string formName;
    Answer answer;
};

// The observer captures only a weak pointer to the pending list. Once the driver is destroyed, the
// lock fails and a show does nothing.
UiDriver::UiDriver() : m_pending(std::make_shared<std::vector<std::shared_ptr<Pending>>>()) {
    std::weak_ptr<std::vector<std::shared_ptr<Pending>>> weak = m_pending;
    m_observer = Forms::AddShownObserver([this, weak](Form& form) {
        auto pending = weak.lock();
        if (!pending) return;
        // Each show consumes at most one answer: the first one registered under exactly that name.
        // Two answers for one window are therefore used by two successive shows.
        for (auto it = pending->begin(); it != pending->end(); ++it) {
            if ((*it)->formName != form.Name()) continue;
            auto answer = *it;
            // The entry is erased before anything runs, and the loop returns right after, so the
            // invalidated iterator is never advanced.
            pending->erase(it);
            // Runs inside the window's own wait, as a person acts once the window is up.
            MessageLoop::Current().Post([this, weak, answer, keep = form.SharedSelf()] {
                if (weak.expired() || !keep) return;
                answer->answer(*this, static_cast<Form&>(*keep));
            });
            return;
        }
    });
}

// Unregisters the observer so that later shows no longer reach this driver.
UiDriver::~UiDriver() { Forms::RemoveShownObserver(m_observer); }

void UiDriver::WhenShown(std::string formName, Answer answer) {
    m_pending->push_back(std::make_shared<Pending>(Pending{std::move(formName), std::move(answer)}));
}

// Counts answers registered but not yet consumed by a show.
size_t UiDriver::PendingAnswers() const { return m_pending->size(); }

Form& UiDriver::ResolveForm(std::string_view formName) const {
    // Only the form part of the parsed path is used, so a path naming a control resolves to its
    // window.
    const ControlPath path = ControlPath::Parse(formName);
    auto form = Forms::Find(path.form);
    if (!form) Refuse("find", formName, "no such window is loaded");
    return *form;
}

// Finds the control without checking visibility or enabled state; Reachable adds those checks.
Control& UiDriver::Resolve(std::string_view text) const {
    const ControlPath path = ControlPath::Parse(text);
    Form& form = ResolveForm(path.form);
    if (path.IsForm()) return form;
    Control* control = form.Find(path.control, path.index);
    if (!control) Refuse("find", text, "no such control is loaded");
    return *control;
}

// Window checks come first, then control checks, so the reason reported is the outermost one that
// fails. The form itself gets the window checks only.
void UiDriver::RequireReachable(Control& control, std::string_view action) const {
    Form& form = control.Parent();
    const std::string path = control.Path();
    if (!form.Loaded()) Refuse(action, path, "its window is not loaded");
    if (!form.Visible()) Refuse(action, path, "its window is hidden");
    if (Forms::BlockedByModal(form)) Refuse(action, path, "a modal window is in front of it");
    if (!form.Enabled()) Refuse(action, path, "its window is disabled");
    if (&control == &form) return;
    if (!control.EffectivelyVisible()) Refuse(action, path, "it is hidden");
    if (!control.EffectivelyEnabled()) Refuse(action, path, "it is disabled");
}

Control& UiDriver::Reachable(std::string_view path, std::string_view action) const {
    Control& control = Resolve(path);
    RequireReachable(control, action);
    return control;
}

// The form calls SetFocus only when it is not already active. A control calls it only when it can
// take the focus now and lacks it, so repeating the call does nothing.
void UiDriver::FocusControl(Control& control) {
    if (&control == &control.Parent()) {
        if (!control.Parent().IsActive()) control.SetFocus();
        return;
    }
    if (control.CanTakeFocusNow() && !control.HasFocus()) control.SetFocus();
}

void UiDriver::MouseDown(std::string_view path, int16_t button, int16_t shift, float x, float y) {
    Control& control = Reachable(path, "press the mouse on");
    // keep holds the control alive while the handlers run. Focus then follows the press, as it
    // does for a person.
    auto keep = control.SharedSelf();
    control.MouseDown.Raise(button, shift, x, y);
    if (StillReachable(control)) FocusControl(control);
}

void UiDriver::MouseUp(std::string_view path, int16_t button, int16_t shift, float x, float y) {
    Control& control = Reachable(path, "release the mouse on");
    auto keep = control.SharedSelf();
    control.MouseUp.Raise(button, shift, x, y);
}

// Runs MouseDown, then focus, then MouseUp, then ApplyClick. Each step runs only if the control is
// still reachable after the one before, so a handler that hides, disables or unloads it ends the
// click.
void UiDriver::Click(std::string_view path) {
    Control& control = Reachable(path, "click");
    auto keep = control.SharedSelf();
    auto keepForm = control.Parent().SharedSelf();
    control.MouseDown.Raise(MouseButton::kLeft, 0, 0, 0);
    if (!StillReachable(control)) return;
    FocusControl(control);
    if (!StillReachable(control)) return;
    control.MouseUp.Raise(MouseButton::kLeft, 0, 0, 0);
    if (!StillReachable(control)) return;
    control.ApplyClick();
}

// A first full Click runs either way. Controls that count a double click as two clicks get a
// second Click. Others get DblClick and a closing MouseUp.
void UiDriver::DoubleClick(std::string_view path) {
    Control& control = Reachable(path, "double-click");
    auto keep = control.SharedSelf();
    Click(path);
    if (!StillReachable(control)) return;
    if (control.DoubleClickIsTwoClicks()) {
        Click(path);
        return;
    }
    control.DblClick.Raise();
    if (StillReachable(control)) control.MouseUp.Raise(MouseButton::kLeft, 0, 0, 0);
}

void UiDriver::Focus(std::string_view path) {
    Control& control = Reachable(path, "focus");
    // The form itself can always be focused; a control must be able to have the focus, or it is
    // refused.
    if (&control != &control.Parent() && !control.CanHaveFocus())
        Refuse("focus", path, std::string("a ") + std::string(control.ClassName()) + " does not take the focus");
    FocusControl(control);
}

void UiDriver::KeyToControl(Control& target, int16_t keyCode, int16_t shift, std::optional<char32_t> character) {
    Form& form = target.Parent();
    auto keep = target.SharedSelf();
    // With KeyPreview on, the form sees each key event before the target; a key sent to the form
    // itself is not doubled.
    const bool preview = form.KeyPreview() && &target != &form;
    int16_t code = keyCode;
    if (code != 0) {
        if (preview) form.KeyDown.Raise(code, shift);
        if (code != 0) target.KeyDown.Raise(code, shift);
    }
    // Given a character, the key goes through KeyPress and ApplyTypedCharacter, and ApplyKey is
    // not called. Without one, ApplyKey handles a non-zero code.
    if (character) {
        // The narrowing fits because TypeCharacter refuses anything above 0x7FFF. The value is
        // widened back through uint16_t, so U+00E9 arrives as 233.
        auto ascii = static_cast<int16_t>(*character);
        if (preview) form.KeyPress.Raise(ascii);
        if (ascii != 0) target.KeyPress.Raise(ascii);
        if (ascii != 0 && StillReachable(target))
            target.ApplyTypedCharacter(static_cast<char32_t>(static_cast<uint16_t>(ascii)));
    } else if (code != 0 && StillReachable(target)) {
        target.ApplyKey(code);
    }
    // KeyUp is sent only for a non-zero key code and only while the window is still loaded.
    if (keyCode != 0 && form.Loaded()) {
        int16_t up = keyCode;
        if (preview) form.KeyUp.Raise(up, shift);
        if (up != 0 && StillReachable(target)) target.KeyUp.Raise(up, shift);
    }
}

void UiDriver::TypeCharacter(Control& control, char32_t character) {
    if (character > 0x7FFF) Refuse("type into", control.Path(), "the character is beyond what a key code holds");
    // A character with no key mapping gets key code 0. It then raises KeyPress and is typed, but
    // has no KeyDown or KeyUp.
    const auto key = KeyCodes::KeyFor(character);
    KeyToControl(control, key ? key->keyCode : 0, key ? key->shift : 0, character);
}

void UiDriver::TypeText(std::string_view path, std::string_view text) {
    Control& control = Reachable(path, "type into");
    if (!control.CanHaveFocus())
        Refuse("type into", path, std::string("a ") + std::string(control.ClassName()) + " takes no keys");
    FocusControl(control);
    Form& form = control.Parent();
    auto keepForm = form.SharedSelf();
    // Decodes one UTF-8 character per pass, and length advances the offset. A refusal partway
    // through leaves the earlier characters already typed.
    for (size_t offset = 0; offset < text.size();) {
        size_t length = 0;
        const char32_t character = Utf8Text::Decode(text, offset, &length);
        offset += length;
        // Keys go where the focus is, as they do for a person: a handler may have moved it.
        Control* target = form.FocusedControl() ? form.FocusedControl() : &control;
        RequireReachable(*target, "type into");
        TypeCharacter(*target, character);
    }
}

// The whole text goes in through ApplyPaste, with no key events. The control is focused first and
// is refused if that made it go away.
void UiDriver::SetText(std::string_view path, std::string_view text) {
    Control& control = Reachable(path, "set the text of");
    FocusControl(control);
    if (!StillReachable(control)) Refuse("set the text of", path, "it went away when it got the focus");
    switch (control.ApplyPaste(text)) {
        case PasteResult::Pasted: return;
        case PasteResult::Locked: Refuse("set the text of", path, "it is locked");
        case PasteResult::NoText:
            Refuse("set the text of", path,
                   std::string("a ") + std::string(control.ClassName()) + " has no text to edit");
    }
}

// Enter clicks a focused control that takes Enter, or else a visible and enabled default button;
// otherwise it is delivered as a key with '\r'. Escape clicks the cancel button, or is delivered
// with character 27. Tab only moves the focus and raises no key events. Space fully clicks a
// focused control that is clicked by space.
void UiDriver::PressKey(std::string_view formName, int16_t keyCode, int16_t shift) {
    Form& form = ResolveForm(formName);
    RequireReachable(form, "press a key in");
    auto keep = form.SharedSelf();
    Control* focused = form.FocusedControl();
    const auto pressable = [](CommandButton* button) {
        return button && button->EffectivelyVisible() && button->EffectivelyEnabled();
    };
    switch (keyCode) {
        case KeyCodes::kReturn: {
            if (focused && focused->PressedByEnter()) {
                focused->Click.Raise();
                return;
            }
            if (CommandButton* button = form.DefaultButton(); pressable(button)) {
                button->Click.Raise();
                return;
            }
            KeyToControl(focused ? *focused : form, keyCode, shift, U'\r');
            return;
        }
        case KeyCodes::kEscape: {
            if (CommandButton* button = form.CancelButton(); pressable(button)) {
                button->Click.Raise();
                return;
            }
            KeyToControl(focused ? *focused : form, keyCode, shift, char32_t{27});
            return;
        }
        case KeyCodes::kTab: {
            if (Control* next = form.NextTabStop(focused, (shift & ShiftState::kShift) == 0); next && next != focused)
                next->SetFocus();
            return;
        }
        case KeyCodes::kSpace:
            if (focused && focused->ClickedBySpace()) {
                Click(focused->Path());
                return;
            }
            break;
        default: break;
    }
    // Space, backspace (8), unshifted digits and letters get a character. With no Shift, 'A' (65)
    // gives 'a', and with Shift it stays 'A'. Shifted digits and all other keys carry no
    // character, so they go through ApplyKey.
    std::optional<char32_t> character;
    if (keyCode == KeyCodes::kSpace) character = U' ';
    if (keyCode == KeyCodes::kBack) character = char32_t{8};
    if (keyCode >= '0' && keyCode <= '9' && (shift & ShiftState::kShift) == 0)
        character = static_cast<char32_t>(keyCode);
    if (keyCode >= 'A' && keyCode <= 'Z')
        character = static_cast<char32_t>((shift & ShiftState::kShift) != 0 ? keyCode : keyCode - 'A' + 'a');
    KeyToControl(focused ? *focused : form, keyCode, shift, character);
}

void UiDriver::PressEnter(std::string_view formName) { PressKey(formName, KeyCodes::kReturn); }
void UiDriver::PressEscape(std::string_view formName) { PressKey(formName, KeyCodes::kEscape); }
// Backwards sets the Shift state, so NextTabStop searches toward the previous tab stop.
void UiDriver::PressTab(std::string_view formName, bool backwards) {
    PressKey(formName, KeyCodes::kTab, backwards ? ShiftState::kShift : int16_t{0});
}

// List view items are 1-based and are chosen by a full item click. Combo box items are 0-based and
// are chosen by focus, drop-down, selection and close. The index is checked again after the
// drop-down because its handlers may shrink the list.
void UiDriver::ChooseItem(std::string_view path, int16_t index) {
    Control& control = Reachable(path, "choose an item of");
    if (auto* list = dynamic_cast<ListView*>(&control)) {
        if (index < 1 || index > list->ItemCount())
            Refuse("choose an item of", path, "there is no item " + std::to_string(index));
        ClickListItem(path, list->Item(index).Key());
        return;
    }
    auto& combo = As<ComboBox>(control, "choose an item of", "a combo box or a list view");
    if (index < 0 || index >= combo.ListCount())
        Refuse("choose an item of", path, "there is no item " + std::to_string(index));
    auto keep = combo.SharedSelf();
    FocusControl(combo);
    if (!StillReachable(combo)) return;
    combo.SetDroppedDown(true);
    if (!StillReachable(combo) || index >= combo.ListCount()) return;
    combo.SetListIndex(index);
    combo.SetDroppedDown(false);
}

void UiDriver::ChooseItemText(std::string_view path, std::string_view text) {
    // Picks the first entry that matches ignoring ASCII case, then goes through ChooseItem, which
    // resolves and checks again.
    auto& combo = As<ComboBox>(Reachable(path, "choose an item of"), "choose an item of", "a combo box");
    for (int16_t i = 0; i < combo.ListCount(); ++i)
        if (AsciiCase::Equal(combo.List(i), text)) {
            ChooseItem(path, i);
            return;
        }
    Refuse("choose an item of", path, "no item reads '" + std::string(text) + "'");
}

// The order is MouseDown, focus, selection, ItemClick, MouseUp, then Click. shared_from_this keeps
// the item alive through the handlers. The key is looked up again after focus, so an item removed
// by a handler is not selected.
void UiDriver::ClickListItem(std::string_view path, std::string_view key) {
    auto& list = As<ListView>(Reachable(path, "click an item of"), "click an item of", "a list view");
    ListItem* found = list.FindItem(key);
    if (!found) Refuse("click an item of", path, "there is no item '" + std::string(key) + "'");
    auto item = found->shared_from_this();
    auto keep = list.SharedSelf();
    list.MouseDown.Raise(MouseButton::kLeft, 0, 0, 0);
    if (!StillReachable(list)) return;
    FocusControl(list);
    if (!StillReachable(list) || !list.FindItem(key)) return;
    list.SetSelectedItem(item.get());
    list.ItemClick.Raise(*item);
    if (!StillReachable(list)) return;
    list.MouseUp.Raise(MouseButton::kLeft, 0, 0, 0);
    if (StillReachable(list)) list.Click.Raise();
}

void UiDriver::DoubleClickListItem(std::string_view path, std::string_view key) {
    ClickListItem(path, key);
    // The path is resolved again because the click's handlers may have unloaded the list; Resolve
    // refuses if it is gone.
    Control& list = Resolve(path);
    if (StillReachable(list)) list.DblClick.Raise();
}

// Columns are 1-based. The header is copied before the event, and no mouse or focus events are
// raised.
void UiDriver::ClickColumn(std::string_view path, int32_t column) {
    auto& list = As<ListView>(Reachable(path, "click a column of"), "click a column of", "a list view");
    if (column < 1 || column > list.ColumnCount())
        Refuse("click a column of", path, "there is no column " + std::to_string(column));
    const ColumnHeader header = list.Column(column);
    auto keep = list.SharedSelf();
    list.ColumnClick.Raise(header);
}

// The value goes to DragTo as given and is not range-checked here. MouseUp follows only if the
// control is still reachable.
void UiDriver::DragSlider(std::string_view path, int32_t value) {
    auto& range = As<RangeControl>(Reachable(path, "drag"), "drag", "a slider or a scroll bar");
    auto keep = range.SharedSelf();
    range.MouseDown.Raise(MouseButton::kLeft, 0, 0, 0);
    if (!StillReachable(range)) return;
    FocusControl(range);
    if (!StillReachable(range)) return;
    range.DragTo(value);
    if (StillReachable(range)) range.MouseUp.Raise(MouseButton::kLeft, 0, 0, 0);
}

// Hidden and disabled buttons are refused with a reason, where PressButton would just return
// false. A separator passes these checks, and PressButton then ignores it.
void UiDriver::ClickToolbarButton(std::string_view path, std::string_view key) {
    auto& toolbar = As<Toolbar>(Reachable(path, "click a button of"), "click a button of", "a toolbar");
    const int32_t index = toolbar.ButtonIndex(key);
    if (index == 0) Refuse("click a button of", path, "there is no button '" + std::string(key) + "'");
    const ToolbarButton& button = toolbar.Button(index);
    if (!button.visible) Refuse("click a button of", path, "button '" + std::string(key) + "' is hidden");
    if (!button.enabled) Refuse("click a button of", path, "button '" + std::string(key) + "' is disabled");
    auto keep = toolbar.SharedSelf();
    toolbar.PressButton(key);
}

void UiDriver::ClickTab(std::string_view path, std::string_view key) {
    auto& tabs = As<TabStrip>(Reachable(path, "click a tab of"), "click a tab of", "a tab strip");
    const int32_t index = tabs.TabIndexOf(key);
    if (index == 0) Refuse("click a tab of", path, "there is no tab '" + std::string(key) + "'");
    auto keep = tabs.SharedSelf();
    tabs.MouseDown.Raise(MouseButton::kLeft, 0, 0, 0);
    if (!StillReachable(tabs)) return;
    FocusControl(tabs);
    // The tab index is checked again against TabCount after focus, because handlers may have
    // removed tabs.
    if (!StillReachable(tabs) || index > tabs.TabCount()) return;
    tabs.Select(index);
    if (StillReachable(tabs)) tabs.MouseUp.Raise(MouseButton::kLeft, 0, 0, 0);
}

void UiDriver::CloseForm(std::string_view formName) {
    Form& form = ResolveForm(formName);
    RequireReachable(form, "close");
    // The window must have both a title bar and a control box; the close is then asked of the form
    // itself.
    if (!form.HasTitleBar() || !form.ControlBox()) Refuse("close", form.Path(), "the window has no close box");
    auto keep = form.SharedSelf();
    form.RequestClose();
}

// Action names match ignoring ASCII case. For "key", a non-string number is a key code, "ShiftTab"
// is a backward Tab, and any other text is a key name; only the window part of the path is used.
// For "choose", a string picks by text and anything else by index. An unknown action is refused.
void UiDriver::Perform(std::string_view action, std::string_view path, const Variant& argument) {
    const auto is = [&](std::string_view name) { return AsciiCase::Equal(action, name); };
    if (is("click")) return Click(path);
    if (is("dblclick")) return DoubleClick(path);
    if (is("mousedown")) return MouseDown(path);
    if (is("mouseup")) return MouseUp(path);
    if (is("focus")) return Focus(path);
    if (is("type")) return TypeText(path, argument.ToString());
    if (is("settext")) return SetText(path, argument.ToString());
    if (is("key")) {
        const ControlPath at = ControlPath::Parse(path);
        if (argument.IsNumeric() && !argument.IsString()) return PressKey(at.form, argument.ToInteger());
        const std::string name = argument.ToString();
        if (name == "ShiftTab") return PressTab(at.form, true);
        const auto code = KeyCodes::KeyNamed(name);
        if (!code) Refuse("press a key in", path, "there is no key named '" + name + "'");
        return PressKey(at.form, *code);
    }
    if (is("choose")) {
        if (argument.IsString()) return ChooseItemText(path, argument.ToString());
        return ChooseItem(path, argument.ToInteger());
    }
    if (is("listitem")) return ClickListItem(path, argument.ToString());
    if (is("dbllistitem")) return DoubleClickListItem(path, argument.ToString());
    if (is("column")) return ClickColumn(path, argument.ToLong());
    if (is("drag")) return DragSlider(path, argument.ToLong());
    if (is("toolbar")) return ClickToolbarButton(path, argument.ToString());
    if (is("tab")) return ClickTab(path, argument.ToString());
    if (is("close")) return CloseForm(path);
    Refuse(std::string(action), path, "there is no such action");
}

}  // namespace quillmet::ui
