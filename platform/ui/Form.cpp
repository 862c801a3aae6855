// Form: the window's controls, life cycle, focus and modal show.
#include "platform/ui/Form.h"

#include <algorithm>

#include "platform/loop/MessageLoop.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

// A new window is 4800 × 3600 twips, captioned with its name and hidden until shown.
Form::Form(std::string name) {
    m_name = std::move(name);
    m_caption = m_name;
    m_width = 4800;
    m_height = 3600;
    m_visible = false;
    m_foreColor = SystemColor::kButtonText;
    m_backColor = SystemColor::kButtonFace;
}

Form::~Form() = default;

std::string Form::Path() const { return m_name; }

// The copy has only the name: it starts with no controls and default properties.
std::shared_ptr<Control> Form::NewOfSameClass() const { return std::make_shared<Form>(m_name); }

void Form::Adopt(std::shared_ptr<Control> control, std::string name, int16_t index, Control* container,
                 bool designTime) {
    if (name.empty()) ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: a control needs a name");
    for (const auto& existing : m_controls) {
        if (existing->m_name != name) continue;
        // A name is either a plain control (index −1) or an array, never both: adding "cmd" with
        // index 0 when "cmd" with index −1 exists is refused.
        if ((existing->m_index < 0) != (index < 0))
            ThrowUiError(kObjectAlreadyLoaded, *this,
                         "object already loaded: " + name + " is both a control and an array");
        if (existing->m_index == index)
            ThrowUiError(kObjectAlreadyLoaded, *this,
                         "object already loaded: " + name + (index >= 0 ? "(" + std::to_string(index) + ")" : ""));
    }
    Control* place = container ? container : this;
    // The container must be one whose Parent() is this form and that reports IsContainer.
    if (&place->Parent() != this || !place->IsContainer())
        ThrowUiError(kInvalidPropertyValue, *this,
                     "invalid property value: " + place->Path() + " cannot contain " + name);
    control->m_form = this;
    control->m_name = std::move(name);
    control->m_index = index;
    control->m_container = place;
    place->AddChild(*control);
    control->m_designTime = designTime;
    // The tab index is the count of controls before this one, so each new control goes last in the
    // tab order.
    control->m_tabIndex = static_cast<int16_t>(m_controls.size());
    if (control->HasFont()) control->SetFont(Font());
    m_controls.push_back(std::move(control));
    MarkDirty(Dirty::Layout | Dirty::Paint);
    // A control added to a window that is already loaded is told at once, as Load tells the
    // controls that were there before.
    if (m_loaded) m_controls.back()->OnWindowLoaded(true);
}

Control* Form::Find(std::string_view name, int16_t index) const {
    // Linear search; index −1 matches only a plain control, never an array element.
    for (const auto& control : m_controls)
        if (control->m_name == name && control->m_index == index) return control.get();
    return nullptr;
}

std::vector<Control*> Form::Controls() const {
    std::vector<Control*> all;
    all.reserve(m_controls.size());
    for (const auto& control : m_controls) all.push_back(control.get());
    return all;
}

// Only array elements (index 0 or more), sorted by index so the front is the lowest loaded
// element.
std::vector<Control*> Form::Elements(std::string_view name) const {
    std::vector<Control*> elements;
    for (const auto& control : m_controls)
        if (control->m_name == name && control->m_index >= 0) elements.push_back(control.get());
    std::sort(elements.begin(), elements.end(),
              [](const Control* a, const Control* b) { return a->m_index < b->m_index; });
    return elements;
}

Control& Form::LoadElement(std::string_view name, int16_t index) {
    const auto elements = Elements(name);
    // A run-time element needs at least one existing element to copy from; a negative index is
    // refused here too.
    if (elements.empty() || index < 0)
        ThrowUiError(kElementDoesNotExist, *this,
                     "control array element does not exist: " + std::string(name) + "(" + std::to_string(index) + ")");
    if (Find(name, index))
        ThrowUiError(kObjectAlreadyLoaded, *this,
                     "object already loaded: " + std::string(name) + "(" + std::to_string(index) + ")");
    const Control& source = *elements.front();
    auto created = source.NewOfSameClass();
    Control& control = *created;
    // The new element goes into the same container as the lowest element.
    Adopt(std::move(created), std::string(name), index, source.m_container, false);
    for (const PropertyInfo* property : source.Properties().All())
        if (!property->ReadOnly() && property->copiedOnLoad) property->set(control, property->get(source));
    // Set after the property copy, which would otherwise carry the source's Visible over.
    control.m_visible = false;
    const auto setups = m_elementSetups.find(name);
    if (setups != m_elementSetups.end()) {
        // Setups run from a copy, so a setup that calls ForEachElement for this name does not
        // disturb the loop.
        const auto copy = setups->second;
        for (const auto& setup : copy) setup(control);
    }
    return control;
}

void Form::UnloadElement(std::string_view name, int16_t index) {
    // A negative index never matches, so it reports a missing element.
    Control* control = index >= 0 ? Find(name, index) : nullptr;
    if (!control)
        ThrowUiError(kElementDoesNotExist, *this,
                     "control array element does not exist: " + std::string(name) + "(" + std::to_string(index) + ")");
    if (control->m_designTime)
        ThrowUiError(kCannotUnloadDesignControl, *control, "can't unload controls created at design time");
    // What the element contains goes with it; controls created with the window move to the form.
    for (Control* child : control->ContainedControls()) {
        if (child->m_designTime) {
            control->RemoveChild(*child);
            child->m_container = this;
            AddChild(*child);
        } else {
            UnloadElement(child->m_name, child->m_index);
        }
    }
    // FocusLeaving hands the focus to the next tab stop; the second check clears it when a
    // LostFocus handler gave it back to this control.
    if (m_activeControl == control) FocusLeaving(*control);
    if (m_activeControl == control) ForgetFocus();
    control->m_container->RemoveChild(*control);
    auto found = std::find_if(m_controls.begin(), m_controls.end(), [&](const auto& p) { return p.get() == control; });
    // The extra reference keeps the control alive after it leaves m_controls, while
    // OnWindowLoaded(false) still runs on it.
    std::shared_ptr<Control> keep = *found;
    m_controls.erase(found);
    keep->OnWindowLoaded(false);
    MarkDirty(Dirty::Layout | Dirty::Paint);
}

void Form::ForEachElement(std::string_view name, std::function<void(Control&)> setup) {
    for (Control* element : Elements(name)) setup(*element);
    // Setups are stored per name and run again by every later LoadElement.
    m_elementSetups[std::string(name)].push_back(std::move(setup));
}

void Form::Load() {
    if (m_loaded) return;
    // SharedSelf yields nothing for a window not owned by a shared_ptr, and Forms::Add needs one.
    auto self = std::static_pointer_cast<Form>(SharedSelf());
    if (!self)
        ThrowUiError(kInvalidProcedureCall, *this, "invalid procedure call: a window is created with std::make_shared");
    // The flag is set before the Load event, so a Load handler that shows or loads the window
    // again returns at once.
    m_loaded = true;
    Forms::Add(self);
    for (const auto& control : Controls()) control->OnWindowLoaded(true);
    MarkDirty(Dirty::Layout | Dirty::Paint);
    LoadEvent.Raise();
}

bool Form::Unload(UnloadMode mode) {
    if (!m_loaded) return true;
    // Holds the window alive through the handlers and Forms::Remove, which may drop the last other
    // reference.
    auto self = SharedSelf();
    int16_t cancel = 0;
    // QueryUnload then Unload share one Cancel variable; any nonzero value from either keeps the
    // window loaded.
    QueryUnload.Raise(cancel, static_cast<int16_t>(mode));
    if (cancel != 0) return false;
    UnloadEvent.Raise(cancel);
    if (cancel != 0) return false;
    // A handler may have called Unload itself; the nested call already did the teardown.
    if (!m_loaded) return true;  // a handler unloaded it already
    // Taken before Forms::Remove, which takes the window out of the list of windows.
    const bool wasActive = Forms::Active() == this;
    m_visible = false;
    m_loaded = false;
    ForgetFocus();
    for (const auto& control : Controls()) control->OnWindowLoaded(false);
    Forms::Remove(*this);
    MarkDirty(Dirty::Layout | Dirty::Paint);
    if (wasActive) Forms::ActivateNext(nullptr, false);
    return true;
}

void Form::Show(ShowMode mode) {
    // Holds the window alive while the Load handler and the modal wait run.
    auto self = SharedSelf();
    if (mode == ShowMode::Modal) {
        if (m_visible) ThrowUiError(kFormAlreadyShown, *this, "form already displayed; can't show modally");
        Load();
        // A Load handler may have unloaded the window, in which case there is nothing to show.
        if (!m_loaded) return;
        m_modal = true;
        Forms::PushModal(*this);
        // An error escaping a handler inside the wait leaves the modal state as it found it.
        struct ModalEnd {
            Form& form;
            ~ModalEnd() {
                Forms::PopModal(form);
                form.m_modal = false;
            }
        } modalEnd{*this};
        m_visible = true;
        MarkDirty(Dirty::Layout | Dirty::Paint | Dirty::Content);
        Forms::Activate(*this);
        Forms::NotifyShown(*this);
        auto& loop = MessageLoop::Current();
        // The modal window's own message loop: everything else runs inside this wait.
        loop.WaitUntil([this, &loop] { return !m_visible || !m_loaded || loop.QuitRequested(); });
        return;
    }
    // Re-showing a window that is already visible, or the top modal window itself, is allowed; a
    // hidden one under another modal window is not.
    if (!m_visible && Forms::TopModal() && Forms::TopModal() != this)
        ThrowUiError(kModelessOverModal, *this, "can't show non-modal form when modal form is displayed");
    Load();
    if (!m_loaded) return;
    const bool wasVisible = m_visible;
    if (!wasVisible) {
        m_visible = true;
        MarkDirty(Dirty::Layout | Dirty::Paint | Dirty::Content);
    }
    // Activation only when no modal window blocks this one; NotifyShown only on the change from
    // hidden to visible.
    if (!Forms::BlockedByModal(*this)) Forms::Activate(*this);
    if (!wasVisible) Forms::NotifyShown(*this);
}

void Form::Hide() {
    if (!m_visible) return;
    m_visible = false;
    MarkDirty(Dirty::Layout | Dirty::Paint);
    // Only the active window hands activation on; hiding an inactive one changes no activation.
    if (Forms::Active() == this) Forms::ActivateNext(this, true);
}

void Form::SetVisible(bool value) {
    // Setting Visible true goes through Show, so it also loads the window.
    if (value)
        Show();
    else
        Hide();
}

bool Form::RequestClose() { return Unload(UnloadMode::FormControlMenu); }

void Form::SetCaption(std::string value) { Update(m_caption, std::move(value), Dirty::Paint); }

void Form::SetBorderStyle(FormBorderStyle value) { Update(m_borderStyle, value, Dirty::Paint | Dirty::Layout); }

// Valid values are the FormBorderStyle enumerators 0 to 5.
void Form::SetBorderStyleValue(int16_t value) {
    if (value < 0 || value > 5)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: border style " + std::to_string(value));
    SetBorderStyle(static_cast<FormBorderStyle>(value));
}

void Form::SetControlBox(bool value) { Update(m_controlBox, value, Dirty::Paint); }
void Form::SetMinButton(bool value) { Update(m_minButton, value, Dirty::Paint); }
void Form::SetMaxButton(bool value) { Update(m_maxButton, value, Dirty::Paint); }
// These three flags do not change how the window is drawn, so no repaint is requested.
void Form::SetShowInTaskbar(bool value) { Update(m_showInTaskbar, value, Dirty::None); }
void Form::SetKeyPreview(bool value) { Update(m_keyPreview, value, Dirty::None); }
void Form::SetHelpContextID(int32_t value) { Update(m_helpContextId, value, Dirty::None); }

void Form::SetTopMost(bool value) {
    // Update reports whether the value changed; an unchanged value or an unloaded window leaves
    // the z-order alone.
    if (!Update(m_topMost, value, Dirty::Paint)) return;
    if (m_loaded) Forms::BringToFront(*this);
}

void Form::SetWidth(float value) {
    const float before = m_width;
    Control::SetWidth(value);
    // Resize is raised only when loaded and only when the width really changed after
    // Control::SetWidth.
    if (m_loaded && before != m_width) Resize.Raise();
}

void Form::SetHeight(float value) {
    const float before = m_height;
    Control::SetHeight(value);
    if (m_loaded && before != m_height) Resize.Raise();
}

void Form::ZOrder(int16_t position) {
    Control::ZOrder(position);
    if (!m_loaded) return;
    // Position 0 brings the window to the front; any other value sends it to the back.
    if (position == 0)
        Forms::BringToFront(*this);
    else
        Forms::SendToBack(*this);
}

bool Form::HasTitleBar() const {
    // With no border there is never a title bar; otherwise a caption or a control box is enough,
    // so an empty caption with ControlBox off gives none.
    return m_borderStyle != FormBorderStyle::None && (!m_caption.empty() || m_controlBox);
}

float Form::BorderWidth() const {
    // The desktop's frame widths in pixels: 3 for fixed frames, 4 for sizable ones.
    int pixels = 0;
    switch (m_borderStyle) {
        case FormBorderStyle::None: pixels = 0; break;
        case FormBorderStyle::FixedSingle:
        case FormBorderStyle::FixedDialog:
        case FormBorderStyle::FixedToolWindow: pixels = 3; break;
        case FormBorderStyle::Sizable:
        case FormBorderStyle::SizableToolWindow: pixels = 4; break;
    }
    // At 15 twips per pixel, a sizable frame is 4 × 15 = 60 twips on each side.
    return static_cast<float>(pixels * Screen::TwipsPerPixelX());
}

float Form::TitleBarHeight() const {
    if (!HasTitleBar()) return 0;
    const bool tool =
        m_borderStyle == FormBorderStyle::FixedToolWindow || m_borderStyle == FormBorderStyle::SizableToolWindow;
    // Tool windows have a 16-pixel title bar, others 19; at 15 twips per pixel that is 285 twips.
    return static_cast<float>((tool ? 16 : 19) * Screen::TwipsPerPixelY());
}

// For the default 4800 × 3600 sizable window at 15 twips per pixel: 4800 − 120 = 4680 wide and
// 3600 − 120 − 285 = 3195 high; both clamp at 0.
float Form::ScaleWidth() const { return std::max(0.0F, m_width - 2 * BorderWidth()); }
float Form::ScaleHeight() const { return std::max(0.0F, m_height - 2 * BorderWidth() - TitleBarHeight()); }

std::vector<Control*> Form::TabOrder() const {
    std::vector<Control*> order;
    for (const auto& control : m_controls)
        if (control->CanHaveFocus()) order.push_back(control.get());
    // Stable sort: controls with equal tab indexes stay in creation order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->m_tabIndex < b->m_tabIndex; });
    return order;
}

Control* Form::NextTabStop(const Control* from, bool forward) const {
    std::vector<Control*> stops;
    // Only controls with TabStop set that can take the focus at this moment are candidates.
    for (Control* control : TabOrder())
        if (control->m_tabStop && control->CanTakeFocusNow()) stops.push_back(control);
    if (stops.empty()) return nullptr;
    if (!from) return forward ? stops.front() : stops.back();
    // The starting control need not be a candidate itself: with stops at tab indexes 0, 2 and 5,
    // forward from 2 gives 5 and from 5 wraps to 0; backward from 0 wraps to 5.
    if (forward) {
        for (Control* control : stops)
            if (control->m_tabIndex > from->m_tabIndex) return control;
        return stops.front();
    }
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        if ((*it)->m_tabIndex < from->m_tabIndex) return *it;
    return stops.back();
}

void Form::MoveInTabOrder(Control& moved, int16_t position) {
    std::vector<Control*> order;
    for (const auto& control : m_controls)
        if (control.get() != &moved) order.push_back(control.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->m_tabIndex < b->m_tabIndex; });
    // A position past the end, or a negative one (which converts to a huge size_t), puts the
    // control last.
    const size_t place = std::min(static_cast<size_t>(position), order.size());
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(place), &moved);
    // Renumbers every control 0 … n−1, and only those whose index changed are marked for the
    // mirror.
    for (size_t i = 0; i < order.size(); ++i) {
        const auto index = static_cast<int16_t>(i);
        if (order[i]->m_tabIndex != index) {
            order[i]->m_tabIndex = index;
            order[i]->MarkDirty(Dirty::Mirror);
        }
    }
}

CommandButton* Form::DefaultButton() const {
    // The first Default button in creation order wins; CancelButton follows the same rule.
    for (const auto& control : m_controls)
        if (auto* button = dynamic_cast<CommandButton*>(control.get()); button && button->Default()) return button;
    return nullptr;
}

CommandButton* Form::CancelButton() const {
    for (const auto& control : m_controls)
        if (auto* button = dynamic_cast<CommandButton*>(control.get()); button && button->Cancel()) return button;
    return nullptr;
}

bool Form::AcceptsInput() const { return m_loaded && m_visible && m_enabled && !Forms::BlockedByModal(*this); }

bool Form::IsActive() const { return Forms::Active() == this; }

void Form::SetFocus() {
    if (!m_visible || !m_enabled)
        ThrowUiError(kInvalidProcedureCall, *this,
                     "invalid procedure call: a hidden or disabled window cannot take the focus");
    // A window blocked by a modal one stays inactive without error.
    if (!Forms::BlockedByModal(*this)) Forms::Activate(*this);
}

void Form::GiveFocus(Control& control) {
    if (IsActive()) {
        MoveFocus(&control);
        return;
    }
    // Behind a modal window it is remembered, and given when the window is active again.
    m_activeControl = &control;
    m_focusHeld = false;
    if (!Forms::BlockedByModal(*this)) Forms::Activate(*this);
}

void Form::RecheckFocus() {
    // Only the active control is checked; FocusLeaving moves the focus to the next tab stop or
    // clears it.
    if (m_activeControl && !m_activeControl->CanTakeFocusNow()) FocusLeaving(*m_activeControl);
}

void Form::ForgetFocus() {
    m_activeControl = nullptr;
    m_focusHeld = false;
}

void Form::MoveFocus(Control* target) {
    // Returns when the target already holds the focus, or when both target and active control are
    // null.
    if (target == m_activeControl && (m_focusHeld || !target)) return;
    Control* losing = m_focusHeld ? m_activeControl : nullptr;
    // The new target is recorded before LostFocus runs, so the handler sees where the focus is
    // going and may redirect it.
    m_activeControl = target;
    m_focusHeld = false;
    if (losing) {
        losing->MarkDirty(Dirty::Paint);
        losing->LostFocus.Raise();
    }
    // A LostFocus handler that moved the focus itself has the last word.
    if (target && m_activeControl == target && !m_focusHeld) {
        m_focusHeld = true;
        target->MarkDirty(Dirty::Paint);
        target->GotFocus.Raise();
    }
}

void Form::FocusLeaving(Control& control) {
    if (m_activeControl != &control) return;
    Control* next = NextTabStop(&control);
    // A control that is its own only tab stop cannot pass the focus on, so the window is left with
    // none.
    if (next == &control) next = nullptr;
    if (IsActive()) {
        MoveFocus(next);
    } else {
        // An inactive window only remembers the next control; no focus events are raised until it
        // is activated.
        m_activeControl = next;
        m_focusHeld = false;
    }
}

void Form::ActivatedByForms() {
    MarkDirty(Dirty::Paint);
    Activate.Raise();
    // An Activate handler may have activated another window; focus handling then belongs to that
    // one.
    if (!IsActive()) return;
    if (m_activeControl && !m_focusHeld) {
        // The remembered control gets GotFocus back if it still can take it; otherwise it is
        // dropped and the first tab stop is chosen.
        if (m_activeControl->CanTakeFocusNow()) {
            m_focusHeld = true;
            m_activeControl->GotFocus.Raise();
            return;
        }
        m_activeControl = nullptr;
    }
    if (!m_activeControl) {
        if (Control* first = NextTabStop(nullptr)) MoveFocus(first);
    }
}

void Form::DeactivatedByForms() {
    MarkDirty(Dirty::Paint);
    // LostFocus is raised before Deactivate, and the active control is kept so activation gives it
    // the focus back.
    if (m_activeControl && m_focusHeld) {
        m_focusHeld = false;
        m_activeControl->LostFocus.Raise();
    }
    Deactivate.Raise();
}

const PropertyTable& Form::Properties() const {
    // Built once and shared by every window; the font and color properties are chained in as the
    // base table.
    static const PropertyTable table(
        &FontAndColorProperties(),
        {
            Property<Form>("Caption", PropertyType::String, &Form::Caption, &Form::SetCaption, Variant("Caption")),
            Property<Form>("Visible", PropertyType::Boolean, &Form::Visible, &Form::SetVisible, Variant(true), {},
                           false),
            Property<Form>("BorderStyle", PropertyType::Integer, &Form::BorderStyleValue, &Form::SetBorderStyleValue,
                           Variant(int16_t{3})),
            Property<Form>("ControlBox", PropertyType::Boolean, &Form::ControlBox, &Form::SetControlBox,
                           Variant(false)),
            Property<Form>("MinButton", PropertyType::Boolean, &Form::MinButton, &Form::SetMinButton, Variant(false)),
            Property<Form>("MaxButton", PropertyType::Boolean, &Form::MaxButton, &Form::SetMaxButton, Variant(false)),
            Property<Form>("ShowInTaskbar", PropertyType::Boolean, &Form::ShowInTaskbar, &Form::SetShowInTaskbar,
                           Variant(false)),
            Property<Form>("KeyPreview", PropertyType::Boolean, &Form::KeyPreview, &Form::SetKeyPreview, Variant(true)),
            Property<Form>("HelpContextID", PropertyType::Long, &Form::HelpContextID, &Form::SetHelpContextID,
                           Variant(int32_t{12001})),
            Property<Form>("TopMost", PropertyType::Boolean, &Form::TopMost, &Form::SetTopMost, Variant(true)),
            ReadOnlyProperty<Form>("ScaleWidth", PropertyType::Single, &Form::ScaleWidth),
            ReadOnlyProperty<Form>("ScaleHeight", PropertyType::Single, &Form::ScaleHeight),
            ReadOnlyProperty<Form>("hWnd", PropertyType::Long, &Form::hWnd),
        });
    return table;
}

}  // namespace quillmet::ui
