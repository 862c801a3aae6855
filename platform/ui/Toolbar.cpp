// Toolbar: buttons by key and their clicks.
#include "platform/ui/Toolbar.h"

#include <algorithm>
#include <cmath>

#include "platform/AsciiCase.h"
#include "platform/ui/ControlPainter.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {
Toolbar::Toolbar() {
    m_width = 4800;
    m_height = 420;
}

void Toolbar::SetImageList(std::string value) { Update(m_imageList, std::move(value), Dirty::Paint); }

// A negative width is refused before anything is stored. Zero is accepted, and OnPaint then
// advances by nothing for each non-separator button.
void Toolbar::SetButtonWidth(float value) {
    if (value < 0) ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: ButtonWidth");
    Update(m_buttonWidth, value, Dirty::Paint);
}

void Toolbar::SetButtonHeight(float value) {
    if (value < 0) ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: ButtonHeight");
    Update(m_buttonHeight, value, Dirty::Paint);
}

// An empty key skips both checks, so any number of keyless buttons may be added. ButtonIndex never
// matches an empty key, so such buttons can only be reached by index. A key that reads as a number
// is refused. A key equal to an existing one ignoring ASCII case, such as "Open" after "OPEN",
// raises kKeyNotUnique.
ToolbarButton& Toolbar::AddButton(std::string key, std::string caption, int16_t style, std::string image) {
    if (!key.empty()) {
        if (Variant(key).IsNumeric()) ThrowUiError(kInvalidKey, *this, "invalid key: '" + key + "'");
        if (ButtonIndex(key) != 0) ThrowUiError(kKeyNotUnique, *this, "key is not unique in collection: '" + key + "'");
    }
    ToolbarButton button;
    button.key = std::move(key);
    button.caption = std::move(caption);
    // Style goes through CheckedEnum with the range 0 to 4 before push_back, so if it throws,
    // m_buttons is left as it was.
    button.style = CheckedEnum(*this, "Style", style, 0, 4);
    button.image = std::move(image);
    m_buttons.push_back(std::move(button));
    MarkDirty(Dirty::Paint);
    // The reference points into m_buttons. A later AddButton may reallocate the vector, and
    // ClearButtons or SetButtonList replace its elements, so the reference must not be held across
    // those calls.
    return m_buttons.back();
}

// Indexes are 1-based. With three buttons, 1 to 3 are valid, while 0 and 4 raise
// kIndexOutOfBounds.
const ToolbarButton& Toolbar::Button(int32_t index) const {
    if (index < 1 || index > ButtonCount())
        ThrowUiError(kIndexOutOfBounds, *this, "index out of bounds: button " + std::to_string(index));
    return m_buttons[static_cast<size_t>(index - 1)];
}

// Searches linearly, comparing keys without regard to ASCII case. It returns the 1-based position
// of the first match, so a key found at vector slot 2 gives 3. It returns 0 for no match or an
// empty key.
int32_t Toolbar::ButtonIndex(std::string_view key) const {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (!key.empty() && AsciiCase::Equal(m_buttons[i].key, key)) return static_cast<int32_t>(i + 1);
    return 0;
}

const ToolbarButton& Toolbar::Button(std::string_view key) const {
    const int32_t index = ButtonIndex(key);
    if (index == 0) ThrowUiError(kElementNotFound, *this, "element not found: button '" + std::string(key) + "'");
    return m_buttons[static_cast<size_t>(index - 1)];
}

// Reuses the const lookup, including its kElementNotFound error. The cast only removes const from
// an element of this toolbar's own vector.
ToolbarButton& Toolbar::Mutable(std::string_view key) { return const_cast<ToolbarButton&>(Button(key)); }

// Each per-button setter looks the button up by key first, so an unknown key raises before Update
// runs. Paint is the flag for fields that OnPaint draws.
void Toolbar::SetButtonEnabled(std::string_view key, bool value) { Update(Mutable(key).enabled, value, Dirty::Paint); }
void Toolbar::SetButtonVisible(std::string_view key, bool value) { Update(Mutable(key).visible, value, Dirty::Paint); }
void Toolbar::SetButtonImage(std::string_view key, std::string value) {
    Update(Mutable(key).image, std::move(value), Dirty::Paint);
}
// The tool tip uses Dirty::None because OnPaint never reads toolTipText.
void Toolbar::SetButtonToolTip(std::string_view key, std::string value) {
    Update(Mutable(key).toolTipText, std::move(value), Dirty::None);
}
// Value is limited to 0 or 1. PressButton uses this setter to toggle check buttons.
void Toolbar::SetButtonValue(std::string_view key, int16_t value) {
    Update(Mutable(key).value, CheckedEnum(*this, "Value", value, 0, 1), Dirty::Paint);
}

void Toolbar::ClearButtons() {
    // Clearing an already empty list returns early, so no repaint is requested.
    if (m_buttons.empty()) return;
    m_buttons.clear();
    MarkDirty(Dirty::Paint);
}

VariantArray Toolbar::ButtonList() const {
    // Each button becomes an eight-element array in the same field order that SetButtonList reads,
    // so the list property can be read and written back unchanged.
    std::vector<Variant> buttons;
    for (const auto& b : m_buttons)
        buttons.emplace_back(
            VariantArray::Of({b.key, b.caption, b.image, b.toolTipText, b.enabled, b.visible, b.style, b.value}));
    return VariantArray::FromVector(std::move(buttons));
}

void Toolbar::SetButtonList(const VariantArray& buttons) {
    // An identical list returns early, without reparsing or repainting.
    if (buttons == ButtonList()) return;
    // Elements are parsed into a separate vector first. A bad element throws before m_buttons is
    // replaced, so the toolbar keeps its old buttons.
    std::vector<ToolbarButton> parsed;
    for (const auto& element : buttons.Elements()) {
        const auto& fields = element.ToArray().Elements();
        // Every element must have exactly eight fields; an element of seven fields raises
        // kInvalidPropertyValue.
        if (fields.size() != 8)
            ThrowUiError(
                kInvalidPropertyValue, *this,
                "invalid property value: a button is (key, caption, image, tool tip, enabled, visible, style, value)");
        parsed.push_back(ToolbarButton{fields[0].ToString(), fields[1].ToString(), fields[2].ToString(),
                                       fields[3].ToString(), fields[4].ToBoolean(), fields[5].ToBoolean(),
                                       CheckedEnum(*this, "Style", fields[6].ToInteger(), 0, 4),
                                       CheckedEnum(*this, "Value", fields[7].ToInteger(), 0, 1)});
    }
    m_buttons = std::move(parsed);
    MarkDirty(Dirty::Paint);
}

bool Toolbar::PressButton(std::string_view key) {
    // Returns false and raises nothing for a missing key, or for a disabled, hidden or separator
    // button.
    const int32_t index = ButtonIndex(key);
    if (index == 0) return false;
    const ToolbarButton& button = m_buttons[static_cast<size_t>(index - 1)];
    if (!button.enabled || !button.visible || button.style == ToolbarButtonStyle::kSeparator) return false;
    // A check button's value flips, 0 to 1 or 1 to 0, before the event, and the copy below is
    // taken after this. The handler therefore sees the new state. Other styles, button groups
    // included, keep their value.
    if (button.style == ToolbarButtonStyle::kCheck) SetButtonValue(key, button.value == 0 ? 1 : 0);
    // The handler gets a copy: it may change or clear the buttons.
    const ToolbarButton pressed = m_buttons[static_cast<size_t>(index - 1)];
    ButtonClick.Raise(pressed);
    return true;
}

const PropertyTable& Toolbar::Properties() const {
    // The table is built on the first call and shared by every toolbar. It extends the visual
    // properties, and its Buttons default is one button keyed "Start" with style and value 0.
    static const PropertyTable table(
        &VisualProperties(),
        {
            Property<Toolbar>("ImageList", PropertyType::String, &Toolbar::ImageList, &Toolbar::SetImageList,
                              Variant("imlToolbar")),
            Property<Toolbar>("ButtonWidth", PropertyType::Single, &Toolbar::ButtonWidth, &Toolbar::SetButtonWidth,
                              Variant(480.0F)),
            Property<Toolbar>("ButtonHeight", PropertyType::Single, &Toolbar::ButtonHeight, &Toolbar::SetButtonHeight,
                              Variant(450.0F)),
            Property<Toolbar>("Buttons", PropertyType::List, &Toolbar::ButtonList, &Toolbar::SetButtonList,
                              Variant(VariantArray::Of({Variant(VariantArray::Of(
                                  {"Start", "", "Start", "Start", true, true, int16_t{0}, int16_t{0}}))})),
                              {}, false),
        });
    return table;
}

namespace {

// A checkerboard of the face colour over a disabled image.
void DisabledVeil(ControlPainter& painter, float x, float y, float size) {
    const float px = painter.Px();
    // Each row starts at offset 0 or one Px unit alternately, because fmod(row / px, 2) is 0 on
    // even rows and 1 on odd rows. Each row then steps by two units. For a 16-unit square, row 0
    // paints columns 0, 2 and so on up to 14, and row 1 paints columns 1, 3 and so on up to 15.
    for (float row = 0; row < size; row += px)
        for (float column = std::fmod(row / px, 2.0F) * px; column < size; column += 2 * px)
            painter.Rectangle(x + column, y + row, px, px, SystemColor::kButtonFace);
}

}  // namespace

void Toolbar::OnPaint(ControlPainter& painter) const {
    const float px = painter.Px();
    const float x = Left(), y = Top(), w = Width(), h = Height();
    painter.Rectangle(x, y, w, h, SystemColor::kButtonFace);
    const ui::ImageList* images = ImageListNamed(*this, ImageList());
    float bx = x + 2 * px;
    // Buttons are centred vertically. With h 420 and ButtonHeight 330, they start 45 below the
    // top. A button taller than the toolbar is clamped to the top edge, not placed above it.
    const float by = y + std::max(0.0F, (h - ButtonHeight()) / 2);
    for (int32_t i = 1; i <= ButtonCount(); ++i) {
        const ToolbarButton& button = Button(i);
        // Hidden buttons take no room, so the buttons after them shift left.
        if (!button.visible) continue;
        // A separator takes 8 Px units, with its line drawn 3 units in.
        if (button.style == ToolbarButtonStyle::kSeparator) {
            painter.Line(bx + 3 * px, by + 2 * px, bx + 3 * px, by + ButtonHeight() - 2 * px,
                         SystemColor::kButtonShadow);
            bx += 8 * px;
            continue;
        }
        const float bw = ButtonWidth(), bh = ButtonHeight();
        // A pressed button is drawn sunken whether or not it is enabled. A disabled, unpressed
        // button gets no frame at all.
        if (button.value != 0)
            painter.Sunken(bx, by, bw, bh);
        else if (button.enabled)
            painter.Raised(bx, by, bw, bh);
        // A null image list, or an image key missing from it, falls back to the caption. An empty
        // caption falls back to the key.
        const ListImage* image = images ? images->Find(button.image) : nullptr;
        if (image) {
            // The image is a fixed 16 Px units square, centred in the button whatever the button's
            // size.
            const float size = 16 * px;
            painter.Image(bx + (bw - size) / 2, by + (bh - size) / 2, size, size, image->picture);
            // A disabled button's image is veiled in the face colour, as the desktop greys it.
            if (!button.enabled) DisabledVeil(painter, bx + (bw - size) / 2, by + (bh - size) / 2, size);
        } else {
            const std::string caption = button.caption.empty() ? button.key : button.caption;
            FontSpec font = Font();
            // The caption keeps the control's font but is capped at size 7.
            font.size = std::min(font.size, 7.0F);
            painter.Text(bx + bw / 2, by + (bh - painter.LineHeight(font)) / 2, caption, font,
                         button.enabled ? SystemColor::kButtonText : SystemColor::kGrayText, TextAlign::Centre);
        }
        bx += bw;
    }
}

}  // namespace quillmet::ui
