// ComboBox: items, the chosen item and the edit text.
#include "platform/ui/ComboBox.h"

#include <strings.h>

#include <algorithm>

#include "platform/AsciiCase.h"
#include "platform/ui/ControlPainter.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/UiError.h"
#include "platform/ui/Utf8Text.h"

namespace quillmet::ui {

namespace {
// Error number raised by CheckIndex when an index names no item.
constexpr int32_t kInvalidPropertyArrayIndex = 381;
}

// Sizes are in the same units as Left and Top. The colours are system colours, which the painter
// resolves when it draws.
ComboBox::ComboBox() {
    m_width = 1215;
    m_height = 315;
    m_backColor = SystemColor::kWindowBackground;
    m_foreColor = SystemColor::kWindowText;
}

// Update returns false when the style is unchanged, so nothing below runs. A drop-down list can
// only show an item's text, so switching to it with nothing chosen drops any free text the edit
// part held.
void ComboBox::SetStyle(int16_t value) {
    if (!Update(m_style, CheckedEnum(*this, "Style", value, 0, 2), Dirty::Paint)) return;
    if (m_style == ComboStyle::kDropDownList && m_listIndex < 0) m_text.clear();
}

// Only turning Sorted on reorders the items; turning it off keeps the current order. stable_sort
// compares without case, so items equal apart from case keep their relative order. The chosen item
// is found again by exact text afterwards, and since the loop does not stop at the first match,
// the last item with that text becomes the chosen one.
void ComboBox::SetSorted(bool value) {
    if (!Update(m_sorted, value, Dirty::Paint) || !value) return;
    const std::string chosen = m_listIndex >= 0 ? m_items[static_cast<size_t>(m_listIndex)].text : std::string();
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const Item& a, const Item& b) { return strcasecmp(a.text.c_str(), b.text.c_str()) < 0; });
    if (m_listIndex >= 0)
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].text == chosen) m_listIndex = static_cast<int16_t>(i);
}

void ComboBox::SetLocked(bool value) { Update(m_locked, value, Dirty::None); }

// allowEnd widens the range by one to admit ListCount itself. Example: with 3 items, allowEnd
// false accepts 0 to 2 and true accepts 0 to 3.
void ComboBox::CheckIndex(int16_t index, bool allowEnd) const {
    const int16_t limit = allowEnd ? ListCount() : static_cast<int16_t>(ListCount() - 1);
    if (index < 0 || index > limit)
        ThrowUiError(kInvalidPropertyArrayIndex, *this, "invalid property array index: " + std::to_string(index));
}

// An explicit index may equal ListCount, which appends. A sorted list uses its order only when no
// index is given; an explicit index always wins.
void ComboBox::AddItem(std::string text, int16_t index) {
    if (index >= 0 && index > ListCount())
        ThrowUiError(kInvalidProcedureCall, *this, "invalid procedure call: AddItem at " + std::to_string(index));
    size_t place = m_items.size();
    if (index >= 0) {
        place = static_cast<size_t>(index);
    } else if (m_sorted) {
        // The scan stops at the first item that sorts after the new text without case, so the new
        // item goes after all its equals. Example: with "apple" and "Banana", adding "banana"
        // stops at index 2.
        place = 0;
        while (place < m_items.size() && strcasecmp(m_items[place].text.c_str(), text.c_str()) <= 0) ++place;
    }
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(place), Item{std::move(text), 0});
    // A chosen item at or after the insertion point has moved down one place, so ListIndex follows
    // it.
    if (m_listIndex >= static_cast<int16_t>(place)) ++m_listIndex;
    m_newIndex = static_cast<int16_t>(place);
    MarkDirty(Dirty::Paint);
}

void ComboBox::RemoveItem(int16_t index) {
    CheckIndex(index, false);
    m_items.erase(m_items.begin() + index);
    // Removing the chosen item leaves nothing chosen and empties the text, without raising Click.
    // A later chosen item shifts up by one.
    if (m_listIndex == index) {
        m_listIndex = -1;
        m_text.clear();
    } else if (m_listIndex > index) {
        --m_listIndex;
    }
    m_newIndex = -1;
    MarkDirty(Dirty::Paint);
}

void ComboBox::Clear() {
    // Returns early when already empty so no repaint is marked.
    if (m_items.empty() && m_listIndex < 0 && m_text.empty()) return;
    m_items.clear();
    m_listIndex = -1;
    m_newIndex = -1;
    m_text.clear();
    MarkDirty(Dirty::Paint);
}

const std::string& ComboBox::List(int16_t index) const {
    CheckIndex(index, false);
    return m_items[static_cast<size_t>(index)].text;
}

void ComboBox::SetList(int16_t index, std::string text) {
    CheckIndex(index, false);
    if (!Update(m_items[static_cast<size_t>(index)].text, std::move(text), Dirty::Paint)) return;
    // Renaming the chosen item keeps the edit text in step with it.
    if (index == m_listIndex) m_text = m_items[static_cast<size_t>(index)].text;
}

int32_t ComboBox::ItemData(int16_t index) const {
    CheckIndex(index, false);
    return m_items[static_cast<size_t>(index)].data;
}

void ComboBox::SetItemData(int16_t index, int32_t value) {
    CheckIndex(index, false);
    Update(m_items[static_cast<size_t>(index)].data, value, Dirty::None);
}

// Raises Click only on a real change, after the text and repaint are updated, so handlers see the
// new text.
void ComboBox::SetListIndex(int16_t value) {
    if (value < -1 || value >= ListCount())
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: ListIndex " + std::to_string(value));
    if (value == m_listIndex) return;
    m_listIndex = value;
    m_text = value >= 0 ? m_items[static_cast<size_t>(value)].text : std::string();
    MarkDirty(Dirty::Paint);
    Click.Raise();
}

void ComboBox::SetText(std::string value) {
    // A drop-down list matches the text against the items without case and selects through
    // SetListIndex, which raises Click and not Change. Text that matches no item is refused.
    if (m_style == ComboStyle::kDropDownList) {
        if (value == m_text) return;
        for (size_t i = 0; i < m_items.size(); ++i)
            if (AsciiCase::Equal(m_items[i].text, value)) {
                SetListIndex(static_cast<int16_t>(i));
                return;
            }
        ThrowUiError(kPropertyReadOnly, *this, "'Text' property is read-only: '" + value + "' is not in the list");
    }
    if (value == m_text) return;
    m_text = std::move(value);
    // Typing text that differs from the chosen item's text leaves nothing chosen; ListIndex stays
    // only while the two still match exactly.
    if (m_listIndex >= 0 && m_items[static_cast<size_t>(m_listIndex)].text != m_text) m_listIndex = -1;
    MarkDirty(Dirty::Paint);
    Change.Raise();
}

void ComboBox::SetDroppedDown(bool value) {
    if (!Update(m_droppedDown, value, Dirty::Paint)) return;
    // DropDown is raised only when the list opens, not when it closes.
    if (value) DropDown.Raise();
}

VariantArray ComboBox::ItemList() const {
    std::vector<Variant> items;
    for (const auto& item : m_items) items.emplace_back(item.text);
    return VariantArray::FromVector(std::move(items));
}

// Equal lists return at once, so setting the same list keeps ListIndex and the text. Sorted is
// switched off while refilling so the items keep the given order, then restored without sorting
// again. Clear leaves nothing chosen.
void ComboBox::SetItemList(const VariantArray& items) {
    if (items == ItemList()) return;
    const bool sorted = m_sorted;
    m_sorted = false;
    Clear();
    for (const auto& item : items.Elements()) AddItem(item.ToString());
    m_sorted = sorted;
    MarkDirty(Dirty::Paint);
}

VariantArray ComboBox::ItemDataList() const {
    std::vector<Variant> values;
    for (const auto& item : m_items) values.emplace_back(item.data);
    return VariantArray::FromVector(std::move(values));
}

void ComboBox::SetItemDataList(const VariantArray& values) {
    // Needs exactly one value per item. Elements are read from LBound upward, so an array that
    // does not start at 0 still maps its first element to item 0.
    if (values.Count() != ListCount())
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: ItemData needs one value per item");
    for (int16_t i = 0; i < ListCount(); ++i) SetItemData(i, values.At(values.LBound() + i).ToLong());
}

bool ComboBox::ApplyTypedCharacter(char32_t character) {
    if (m_locked) return false;
    if (m_style == ComboStyle::kDropDownList) {
        // A key chooses the next item that starts with it, as in the toolkit's list.
        const std::string typed = Utf8Text::Encode(character);
        for (int16_t step = 1; step <= ListCount(); ++step) {
            // The search starts after the chosen item and wraps around, ending on the chosen item
            // itself. Example: with 3 items and ListIndex 1 it tries 2, 0, 1; with ListIndex -1 it
            // tries 0, 1, 2. With no items the loop never runs, so there is no modulo by zero.
            const auto i = static_cast<int16_t>((m_listIndex + step + ListCount()) % ListCount());
            if (strncasecmp(m_items[static_cast<size_t>(i)].text.c_str(), typed.c_str(), typed.size()) == 0) {
                SetListIndex(i);
                return true;
            }
        }
        return false;
    }
    // Character 8 (backspace) shortens the text by one character as Utf8Text counts them, so a
    // multi-byte character goes as a whole.
    if (character == 8) {
        if (m_text.empty()) return false;
        SetText(Utf8Text::Mid(m_text, 0, Utf8Text::Length(m_text) - 1));
        return true;
    }
    // Other control characters and 127 are not typed into the text.
    if (character < 32 || character == 127) return false;
    SetText(m_text + Utf8Text::Encode(character));
    return true;
}

void ComboBox::ApplyClick() { SetDroppedDown(!m_droppedDown); }

void ComboBox::ApplyKey(int16_t keyCode) {
    // Keys other than Up and Down give -2, which the range test rejects. Down from -1 chooses item
    // 0, while Up from 0 gives -1, so nothing changes.
    const int16_t next = keyCode == KeyCodes::kDown ? m_listIndex + 1 : keyCode == KeyCodes::kUp ? m_listIndex - 1 : -2;
    if (next >= 0 && next < ListCount()) SetListIndex(next);
}

PasteResult ComboBox::ApplyPaste(std::string_view text) {
    // The drop-down list is checked first, so it reports NoText even when Locked.
    if (m_style == ComboStyle::kDropDownList) return PasteResult::NoText;
    if (m_locked) return PasteResult::Locked;
    SetText(std::string(text));
    return PasteResult::Pasted;
}

const PropertyTable& ComboBox::Properties() const {
    // Built once and shared by every ComboBox. The shared focusable rows are chained in as the
    // parent table.
    static const PropertyTable table(
        &FocusableProperties(),
        {
            Property<ComboBox>("Style", PropertyType::Integer, &ComboBox::Style, &ComboBox::SetStyle,
                               Variant(int16_t{2})),
            Property<ComboBox>("Sorted", PropertyType::Boolean, &ComboBox::Sorted, &ComboBox::SetSorted, Variant(true)),
            Property<ComboBox>("Locked", PropertyType::Boolean, &ComboBox::Locked, &ComboBox::SetLocked, Variant(true)),
            Property<ComboBox>("List", PropertyType::List, &ComboBox::ItemList, &ComboBox::SetItemList,
                               Variant(VariantArray::Of({"Alpha", "Beta"})), {}, false),
            Property<ComboBox>("ItemData", PropertyType::List, &ComboBox::ItemDataList, &ComboBox::SetItemDataList,
                               Variant(VariantArray::Of({int32_t{7}, int32_t{9}})), {}, false),
            ReadOnlyProperty<ComboBox>("ListCount", PropertyType::Integer, &ComboBox::ListCount),
            Property<ComboBox>("ListIndex", PropertyType::Integer, &ComboBox::ListIndex, &ComboBox::SetListIndex,
                               Variant(int16_t{1}), "Click", false),
            Property<ComboBox>("Text", PropertyType::String, &ComboBox::Text, &ComboBox::SetText, Variant("Alpha"),
                               "Click", false),
            Property<ComboBox>("DroppedDown", PropertyType::Boolean, &ComboBox::DroppedDown, &ComboBox::SetDroppedDown,
                               Variant(true), "DropDown", false),
        });
    return table;
}

void ComboBox::OnPaint(ControlPainter& painter) const {
    const float px = painter.Px();
    const float x = Left(), y = Top(), w = Width(), h = Height();
    // px is the size of one pixel in the control's units, so the border and the 17-pixel button
    // scale with it.
    const float inset = 2 * px;
    const float buttonW = 17 * px;
    painter.Rectangle(x, y, w, h, EffectivelyEnabled() ? BackColor() : SystemColor::kButtonFace);
    painter.Sunken(x, y, w, h);
    // The text area excludes the button. Its width is clamped at 0 for very narrow controls.
    // Coordinates inside the group are relative to its corner.
    painter.BeginGroup(x + inset, y + inset, std::max(0.0F, w - 2 * inset - buttonW), h - 2 * inset);
    // Only a focused drop-down list shows its text as selected; a drop-down combo draws it
    // plainly.
    const bool highlighted = HasFocus() && m_style == ComboStyle::kDropDownList;
    const float lineHeight = painter.LineHeight(Font());
    // Centres the line vertically in the group. Example: px 15 and Height 315 give inset 30 and a
    // group 255 high; a 195-high line then starts at 30.
    if (highlighted)
        painter.Rectangle(px, (h - 2 * inset - lineHeight) / 2, painter.TextWidth(m_text, Font()) + 2 * px, lineHeight,
                          SystemColor::kHighlight);
    painter.Text(2 * px, (h - 2 * inset - lineHeight) / 2, m_text, Font(),
                 highlighted ? SystemColor::kHighlightText : ControlPainter::TextColor(*this, ForeColor()));
    painter.EndGroup();
    const float bx = x + w - inset - buttonW, by = y + inset, bh = h - 2 * inset;
    painter.Rectangle(bx, by, buttonW, bh, SystemColor::kButtonFace);
    painter.Raised(bx, by, buttonW, bh);
    painter.DropArrow(bx, by, buttonW, bh, EffectivelyEnabled());
}

}  // namespace quillmet::ui
