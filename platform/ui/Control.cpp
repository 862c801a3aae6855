// Control: the shared properties, focus rules and dirty marking of every control.
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/automation/AgentError.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {
namespace {

// The process's handle numbers and z-order keys: a control brought to the front takes the next
// key above all others, one sent to the back the next below.
struct ControlCounters {
    // Handles start at 0x1000 and each new control adds 4 first, so the first control gets 0x1004.
    // front counts up from 0 and back down from 0, so keys from ZOrder(1) are negative and sort
    // below every key a constructor gives.
    int32_t handle = 0x1000;
    int64_t front = 0;
    int64_t back = 0;
};

ControlCounters& Counters() {
    static ControlCounters counters;
    return counters;
}

int32_t NextHandle() { return Counters().handle += 4; }
int64_t NextZOrder() { return ++Counters().front; }
int64_t PreviousZOrder() { return --Counters().back; }

}  // namespace

// Restores the starting counters, so handle and z-order numbering starts over.
void ResetControlCounters() { Counters() = {}; }

// Each new control takes a fresh handle and a z-order key above every existing one.
Control::Control() : m_hWnd(NextHandle()), m_zOrder(NextZOrder()) {}

Control::~Control() = default;

// A control with no form must itself be a Form; otherwise the reference dynamic_cast throws
// std::bad_cast.
Form& Control::Parent() const {
    if (m_form) return *m_form;
    // A form is its own parent.
    return const_cast<Form&>(dynamic_cast<const Form&>(*this));
}

std::string Control::Path() const {
    // Example: control "List1" with index 2 on form "Form1" gives "Form1.List1(2)". An index below
    // 0 adds no brackets.
    std::string path = m_form ? m_form->Path() + "." + m_name : m_name;
    if (m_index >= 0) path += "(" + std::to_string(m_index) + ")";
    return path;
}

void Control::SetContainer(Control& container) {
    if (&container == m_container) return;
    // The container must accept children, belong to the same form and not be the control itself.
    if (!container.IsContainer() || &container.Parent() != &Parent() || &container == this)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: " + container.Path() + " cannot contain");
    // Walks up from the new container; finding this control there would make a cycle.
    for (const Control* up = &container; up; up = up->Container())
        if (up == this)
            ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: a control cannot contain itself");
    // Detaches from the old container before attaching, so the control is never listed twice.
    // Focus is rechecked last, because the new container may be hidden or disabled.
    if (m_container) m_container->RemoveChild(*this);
    m_container = &container;
    container.AddChild(*this);
    MarkDirty(Dirty::Layout | Dirty::Paint | Dirty::Mirror);
    FocusMayHaveGone();
}

void Control::AddChild(Control& child) {
    // upper_bound keeps m_children sorted by z key, lowest first, and places a control after
    // others with the same key.
    const auto place = std::upper_bound(m_children.begin(), m_children.end(), child.m_zOrder,
                                        [](int64_t key, const Control* other) { return key < other->m_zOrder; });
    m_children.insert(place, &child);
}

void Control::RemoveChild(const Control& child) { std::erase(m_children, &child); }

void Control::SetLeft(float value) { Update(m_left, value, Dirty::Layout | Dirty::Paint); }
void Control::SetTop(float value) { Update(m_top, value, Dirty::Layout | Dirty::Paint); }

void Control::SetWidth(float value) {
    // Zero is accepted; only negative sizes raise.
    if (value < 0) ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: width " + std::to_string(value));
    Update(m_width, value, Dirty::Layout | Dirty::Paint | Dirty::Content);
}

void Control::SetHeight(float value) {
    if (value < 0)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: height " + std::to_string(value));
    Update(m_height, value, Dirty::Layout | Dirty::Paint | Dirty::Content);
}

void Control::Move(float left, float top) {
    SetLeft(left);
    SetTop(top);
}

// Each setter runs on its own, so a throw from SetWidth or SetHeight leaves the new Left and Top
// in place.
void Control::Move(float left, float top, float width, float height) {
    Move(left, top);
    SetWidth(width);
    SetHeight(height);
}

void Control::SetVisible(bool value) {
    // Only hiding can take the focus away, so only that rechecks it.
    if (!Update(m_visible, value, Dirty::Layout | Dirty::Paint | Dirty::Content)) return;
    if (!value) FocusMayHaveGone();
}

void Control::SetEnabled(bool value) {
    if (!Update(m_enabled, value, Dirty::Paint)) return;
    if (!value) FocusMayHaveGone();
}

void Control::SetTag(std::string value) { Update(m_tag, std::move(value), Dirty::None); }
void Control::SetToolTipText(std::string value) { Update(m_toolTipText, std::move(value), Dirty::None); }
// Accepts 0 to 15 only.
void Control::SetMousePointer(int16_t value) {
    if (value < 0 || value > 15)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: mouse pointer " + std::to_string(value));
    Update(m_mousePointer, value, Dirty::None);
}

void Control::SetForeColor(Color value) { Update(m_foreColor, value, Dirty::Paint); }
void Control::SetBackColor(Color value) { Update(m_backColor, value, Dirty::Paint | Dirty::Content); }

// Controls without a font raise the member-not-found error on every font getter and setter that
// comes through here.
void Control::RequireFont() const {
    if (!HasFont()) ThrowUiError(vbError::kMemberNotFound, *this, "object doesn't support this property: Font");
}

const FontSpec& Control::Font() const {
    RequireFont();
    return m_font;
}

void Control::SetFont(const FontSpec& value) {
    RequireFont();
    // Sizes must lie above 0 and at most 2048.
    if (value.size <= 0 || value.size > 2048)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: font size " + std::to_string(value.size));
    Update(m_font, value, Dirty::Paint | Dirty::Layout | Dirty::Content);
}

// Copies the whole font, changes one field and sets it back, so each single-field setter gets
// SetFont's checks and dirty marking. A rejected size leaves the font as it was.
void Control::ChangeFont(const std::function<void(FontSpec&)>& change) {
    FontSpec font = Font();
    change(font);
    SetFont(font);
}

void Control::SetFontName(std::string value) {
    ChangeFont([&](FontSpec& font) { font.name = std::move(value); });
}
void Control::SetFontSize(float value) {
    ChangeFont([&](FontSpec& font) { font.size = value; });
}
void Control::SetFontBold(bool value) {
    ChangeFont([&](FontSpec& font) { font.bold = value; });
}
void Control::SetFontItalic(bool value) {
    ChangeFont([&](FontSpec& font) { font.italic = value; });
}
void Control::SetFontUnderline(bool value) {
    ChangeFont([&](FontSpec& font) { font.underline = value; });
}

void Control::SetTabIndex(int16_t value) {
    if (value < 0)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: tab index " + std::to_string(value));
    // A control with no form has no tab order to join, so the call does nothing after the range
    // check.
    if (!m_form) return;
    m_form->MoveInTabOrder(*this, value);
}

void Control::SetTabStop(bool value) { Update(m_tabStop, value, Dirty::None); }

bool Control::EffectivelyVisible() const {
    // Stops at the form, so the form's own Visible flag is not checked here; CanTakeFocusNow
    // checks the form separately.
    for (const Control* c = this; c && c != m_form; c = c->m_container)
        if (!c->m_visible) return false;
    return true;
}

bool Control::EffectivelyEnabled() const {
    for (const Control* c = this; c && c != m_form; c = c->m_container)
        if (!c->m_enabled) return false;
    return true;
}

bool Control::CanTakeFocusNow() const {
    // A control with no form cannot take the focus.
    if (!CanHaveFocus() || !m_form) return false;
    const Form& form = *m_form;
    return form.Loaded() && form.Visible() && form.Enabled() && EffectivelyVisible() && EffectivelyEnabled();
}

void Control::SetFocus() {
    if (!CanTakeFocusNow())
        ThrowUiError(kInvalidProcedureCall, *this, "invalid procedure call: the control cannot take the focus now");
    m_form->GiveFocus(*this);
}

bool Control::HasFocus() const { return m_form && m_form->FocusedControl() == this; }

void Control::ZOrder(int16_t position) {
    // Position 0 brings the control to the front with a new top key; any other value sends it to
    // the back with a new bottom key.
    m_zOrder = position == 0 ? NextZOrder() : PreviousZOrder();
    if (m_container) {
        // The new key is above (or below) every other: the control goes to the end (or the front).
        m_container->RemoveChild(*this);
        m_container->AddChild(*this);
    }
    MarkDirty(Dirty::Paint | Dirty::Mirror);
}

void Control::Refresh() { MarkDirty(Dirty::Paint); }

// weak_from_this is empty when no shared_ptr owns the control, so the result is then null.
std::shared_ptr<Control> Control::SharedSelf() { return std::static_pointer_cast<Control>(weak_from_this().lock()); }

std::weak_ptr<Control> Control::WeakSelf() { return SharedSelf(); }

void Control::MarkDirty(Dirty what) {
    if (what == Dirty::None) return;
    // Mirror is added to every mark, so any change also updates the mirror.
    DirtyTracker::Instance().Mark(*this, what | Dirty::Mirror);
}

void Control::OnFlush(Dirty what) {
    // A Content change tells the contained controls, all the way down, that their container was
    // repainted.
    if (Any(what & Dirty::Content)) ContainerRepainted();
}

void Control::ContainerRepainted() {
    // Controls that cannot contain others stop the walk.
    if (!IsContainer()) return;
    for (Control* child : ContainedControls()) child->ContainerRepainted();
}

void Control::OnWindowLoaded(bool) {}

void Control::OnPaint(ControlPainter&) const {}

void Control::AddMirrorLayout(nlohmann::json&) const {}

// The base click just raises Click. The base control takes no typed characters, ignores keys and
// has no text to paste.
void Control::ApplyClick() { Click.Raise(); }
bool Control::ApplyTypedCharacter(char32_t) { return false; }
void Control::ApplyKey(int16_t) {}
PasteResult Control::ApplyPaste(std::string_view) { return PasteResult::NoText; }

void Control::FocusMayHaveGone() {
    // The form decides whether its focused control can still keep the focus.
    if (m_form) m_form->RecheckFocus();
}

// The property tables of the shared rows.

const PropertyTable& Control::ControlProperties() {
    // The shared tables form a chain: ControlProperties, then VisualProperties,
    // FontAndColorProperties and FocusableProperties, each adding rows to its parent. Each table
    // is built once as a function static.
    static const PropertyTable table(
        nullptr, {
                     ReadOnlyProperty<Control>("Name", PropertyType::String, &Control::Name),
                     ReadOnlyProperty<Control>("Index", PropertyType::Integer, &Control::Index),
                     Property<Control>("Tag", PropertyType::String, &Control::Tag, &Control::SetTag, Variant("tag")),
                 });
    return table;
}

// Adds position, size, visibility, enabled state, tool tip and mouse pointer.
const PropertyTable& VisualProperties() {
    static const PropertyTable table(
        &Control::ControlProperties(),
        {
            Property<Control>("Left", PropertyType::Single, &Control::Left, &Control::SetLeft, Variant(120.0F)),
            Property<Control>("Top", PropertyType::Single, &Control::Top, &Control::SetTop, Variant(240.0F)),
            Property<Control>("Width", PropertyType::Single, &Control::Width, &Control::SetWidth, Variant(1335.0F)),
            Property<Control>("Height", PropertyType::Single, &Control::Height, &Control::SetHeight, Variant(435.0F)),
            Property<Control>("Visible", PropertyType::Boolean, &Control::Visible, &Control::SetVisible, Variant(false),
                              {}, false),
            Property<Control>("Enabled", PropertyType::Boolean, &Control::Enabled, &Control::SetEnabled,
                              Variant(false)),
            Property<Control>("ToolTipText", PropertyType::String, &Control::ToolTipText, &Control::SetToolTipText,
                              Variant("tip")),
            Property<Control>("MousePointer", PropertyType::Integer, &Control::MousePointer, &Control::SetMousePointer,
                              Variant(int16_t{11})),
        });
    return table;
}

// Adds the colours and the font fields, each font field going through ChangeFont.
const PropertyTable& FontAndColorProperties() {
    static const PropertyTable table(
        &VisualProperties(), {
                                 Property<Control>("ForeColor", PropertyType::Color, &Control::ForeColor,
                                                   &Control::SetForeColor, Variant(int32_t{0xFF})),
                                 Property<Control>("BackColor", PropertyType::Color, &Control::BackColor,
                                                   &Control::SetBackColor, Variant(int32_t{0xFFFFFF})),
                                 Property<Control>("FontName", PropertyType::String, &Control::FontName,
                                                   &Control::SetFontName, Variant("Terminal")),
                                 Property<Control>("FontSize", PropertyType::Single, &Control::FontSize,
                                                   &Control::SetFontSize, Variant(14.0F)),
                                 Property<Control>("FontBold", PropertyType::Boolean, &Control::FontBold,
                                                   &Control::SetFontBold, Variant(true)),
                                 Property<Control>("FontItalic", PropertyType::Boolean, &Control::FontItalic,
                                                   &Control::SetFontItalic, Variant(true)),
                                 Property<Control>("FontUnderline", PropertyType::Boolean, &Control::FontUnderline,
                                                   &Control::SetFontUnderline, Variant(true)),
                             });
    return table;
}

// Adds the tab order rows used by controls that can take the focus.
const PropertyTable& FocusableProperties() {
    static const PropertyTable table(&FontAndColorProperties(),
                                     {
                                         Property<Control>("TabIndex", PropertyType::Integer, &Control::TabIndex,
                                                           &Control::SetTabIndex, Variant(int16_t{0}), {}, false),
                                         Property<Control>("TabStop", PropertyType::Boolean, &Control::TabStop,
                                                           &Control::SetTabStop, Variant(false)),
                                     });
    return table;
}

}  // namespace quillmet::ui
