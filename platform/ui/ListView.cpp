// ListView: items, columns, selection, scrolling and sorting.
#include "platform/ui/ListView.h"

#include <strings.h>
#include <algorithm>
#include <cmath>

#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

// The item keeps a raw pointer back to its list. The list sets it to null when it removes the
// item, so a removed item that is still held elsewhere acts as ownerless.
ListItem::ListItem(ListView& owner, std::string key, std::string text)
    : m_owner(&owner), m_key(std::move(key)), m_text(std::move(text)) {}

// An equal value is a no-op. Otherwise the field is stored and the owner is told to repaint; a
// detached item only stores it.
template <typename T>
void ListItem::Change(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    if (m_owner) m_owner->ItemChanged();
}

// Found by a linear scan of the owner's items. It is 0 for a detached item.
int32_t ListItem::Index() const {
    if (!m_owner) return 0;
    for (size_t i = 0; i < m_owner->m_items.size(); ++i)
        if (m_owner->m_items[i].get() == this) return static_cast<int32_t>(i + 1);
    return 0;
}

void ListItem::SetText(std::string value) { Change(m_text, std::move(value)); }

// Index 1 reads m_subItems[0]; any index past the stored ones reads as empty.
std::string ListItem::SubItem(int32_t index) const {
    if (index < 1) return {};
    const auto i = static_cast<size_t>(index - 1);
    return i < m_subItems.size() ? m_subItems[i] : std::string();
}

// When the list has columns, the index must be below ColumnCount: with 3 columns, sub-items 1 and
// 2 are accepted and 3 raises. With no columns, any positive index is accepted.
void ListItem::SetSubItem(int32_t index, std::string value) {
    if (index < 1 || (m_owner && m_owner->ColumnCount() > 0 && index >= m_owner->ColumnCount()))
        throw AgentError(kInvalidPropertyValue, "Quillmet.ListItem",
                         "invalid property value: sub-item " + std::to_string(index));
    // Works on a copy so that Change can compare old and new and repaint only on a real change.
    // Setting index 4 on an item with two sub-items pads index 3 with an empty string.
    auto items = m_subItems;
    if (items.size() < static_cast<size_t>(index)) items.resize(static_cast<size_t>(index));
    items[static_cast<size_t>(index - 1)] = std::move(value);
    Change(m_subItems, std::move(items));
}

void ListItem::SetTag(std::string value) { Change(m_tag, std::move(value)); }
void ListItem::SetIcon(std::string value) { Change(m_icon, std::move(value)); }
void ListItem::SetSmallIcon(std::string value) { Change(m_smallIcon, std::move(value)); }
void ListItem::SetGhosted(bool value) { Change(m_ghosted, value); }
void ListItem::SetBold(bool value) { Change(m_bold, value); }

bool ListItem::Selected() const { return m_owner && m_owner->m_selected == this; }

// False deselects only when this item is the selected one, so it leaves another item's selection
// alone. A detached item ignores the call.
void ListItem::SetSelected(bool value) {
    if (!m_owner) return;
    if (value)
        m_owner->SetSelectedItem(this);
    else if (Selected())
        m_owner->SetSelectedItem(nullptr);
}

// Scrolls as little as possible. For example, with 5 rows shown, top 1 and index 8, top becomes 4
// and rows 4 to 8 show. An index above the top simply becomes the top.
void ListItem::EnsureVisible() {
    if (!m_owner) return;
    const int32_t index = Index();
    const int32_t rows = std::max(1, m_owner->RowsShown());
    int32_t top = m_owner->m_topIndex;
    if (index < top) top = index;
    if (index >= top + rows) top = index - rows + 1;
    if (top != m_owner->m_topIndex) {
        m_owner->m_topIndex = top;
        m_owner->MarkDirty(Dirty::Paint);
    }
}

ListView::ListView() {
    m_width = 3015;
    m_height = 1815;
    m_backColor = SystemColor::kWindowBackground;
    m_foreColor = SystemColor::kWindowText;
}

void ListView::SetView(int16_t value) { Update(m_view, CheckedEnum(*this, "View", value, 0, 3), Dirty::Paint); }
void ListView::SetFullRowSelect(bool value) { Update(m_fullRowSelect, value, Dirty::Paint); }
void ListView::SetHideSelection(bool value) { Update(m_hideSelection, value, Dirty::Paint); }
void ListView::SetGridLines(bool value) { Update(m_gridLines, value, Dirty::Paint); }
void ListView::SetHideColumnHeaders(bool value) { Update(m_hideColumnHeaders, value, Dirty::Paint); }
void ListView::SetIcons(std::string value) { Update(m_icons, std::move(value), Dirty::Paint); }
void ListView::SetSmallIcons(std::string value) { Update(m_smallIcons, std::move(value), Dirty::Paint); }

// Sorts only when Sorted turns from false to true.
void ListView::SetSorted(bool value) {
    if (Update(m_sorted, value, Dirty::Paint) && value) Sort();
}

// Negative keys raise. A key past the sub-items reads every item as empty, so the stable sort
// keeps the current order.
void ListView::SetSortKey(int16_t value) {
    if (value < 0)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: SortKey " + std::to_string(value));
    if (Update(m_sortKey, value, Dirty::Paint) && m_sorted) Sort();
}

void ListView::SetSortOrder(int16_t value) {
    if (Update(m_sortOrder, CheckedEnum(*this, "SortOrder", value, 0, 1), Dirty::Paint) && m_sorted) Sort();
}

// Keys are compared without ASCII case. Empty keys are allowed and may repeat. Mirror is marked
// too because the columns are part of the mirror layout.
ColumnHeader& ListView::AddColumn(std::string key, std::string text, float width, int16_t alignment) {
    if (!key.empty()) CheckKey(key);
    for (const auto& column : m_columns)
        if (!key.empty() && AsciiCase::Equal(column.key, key))
            ThrowUiError(kKeyNotUnique, *this, "key is not unique in collection: column '" + key + "'");
    m_columns.push_back(
        ColumnHeader{std::move(key), std::move(text), width, CheckedEnum(*this, "Alignment", alignment, 0, 2)});
    MarkDirty(Dirty::Paint | Dirty::Mirror);
    return m_columns.back();
}

// Also used by the column setters as their bounds check.
const ColumnHeader& ListView::Column(int32_t index) const {
    if (index < 1 || index > ColumnCount())
        ThrowUiError(kIndexOutOfBounds, *this, "index out of bounds: column " + std::to_string(index));
    return m_columns[static_cast<size_t>(index - 1)];
}

// The call only validates the index; its result is not used.
void ListView::SetColumnWidth(int32_t index, float width) {
    Column(index);
    if (width < 0)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: column width " + std::to_string(width));
    Update(m_columns[static_cast<size_t>(index - 1)].width, width, Dirty::Paint);
}

void ListView::SetColumnText(int32_t index, std::string text) {
    Column(index);
    Update(m_columns[static_cast<size_t>(index - 1)].text, std::move(text), Dirty::Paint);
}

void ListView::ClearColumns() {
    if (m_columns.empty()) return;
    m_columns.clear();
    MarkDirty(Dirty::Paint | Dirty::Mirror);
}

// For example, "12" is rejected while "a12" is accepted.
void ListView::CheckKey(const std::string& key) const {
    // Keys must not read as numbers, so that an index and a key can never be confused.
    if (Variant(key).IsNumeric()) ThrowUiError(kInvalidKey, *this, "invalid key: '" + key + "'");
}

// Index 0 and ItemCount()+1 both append; anything larger raises. The key is checked for duplicates
// without case. The icons are set directly, with no repaint, before the item joins the list.
ListItem& ListView::AddItem(int32_t index, std::string key, std::string text, std::string icon, std::string smallIcon) {
    if (index < 0 || index > ItemCount() + 1)
        ThrowUiError(kIndexOutOfBounds, *this, "index out of bounds: item " + std::to_string(index));
    if (!key.empty()) {
        CheckKey(key);
        if (FindItem(key)) ThrowUiError(kKeyNotUnique, *this, "key is not unique in collection: '" + key + "'");
    }
    auto item = std::make_shared<ListItem>(*this, std::move(key), std::move(text));
    item->m_icon = std::move(icon);
    item->m_smallIcon = std::move(smallIcon);
    // For example, with 3 items and index 2, place is 1, so the new item goes before the old item
    // 2. When Sorted is on, the index is ignored.
    size_t place = index == 0 ? m_items.size() : static_cast<size_t>(index - 1);
    if (m_sorted) place = SortedPlace(*item);
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(place), item);
    MarkDirty(Dirty::Paint);
    return *item;
}

ListItem& ListView::Item(int32_t index) const {
    if (index < 1 || index > ItemCount())
        ThrowUiError(kIndexOutOfBounds, *this, "index out of bounds: item " + std::to_string(index));
    return *m_items[static_cast<size_t>(index - 1)];
}

// An empty key never matches, so items without a key cannot be found by key.
ListItem* ListView::FindItem(std::string_view key) const {
    if (key.empty()) return nullptr;
    for (const auto& item : m_items)
        if (AsciiCase::Equal(item->m_key, key)) return item.get();
    return nullptr;
}

ListItem& ListView::Item(std::string_view key) const {
    ListItem* item = FindItem(key);
    if (!item) ThrowUiError(kElementNotFound, *this, "element not found: item '" + std::string(key) + "'");
    return *item;
}

// Item validates the index. Clearing the owner makes the removed item stop notifying and report
// Index 0. TopIndex is then kept within 1 to max(1, count).
void ListView::RemoveItem(int32_t index) {
    ListItem& item = Item(index);
    if (m_selected == &item) m_selected = nullptr;
    item.m_owner = nullptr;
    m_items.erase(m_items.begin() + (index - 1));
    m_topIndex = std::clamp(m_topIndex, 1, std::max(1, ItemCount()));
    MarkDirty(Dirty::Paint);
}

// Looks the key up, raising if it is absent, then removes by that item's position.
void ListView::RemoveItem(std::string_view key) { RemoveItem(Item(key).Index()); }

void ListView::ClearItems() {
    for (auto& item : m_items) item->m_owner = nullptr;
    m_items.clear();
    m_selected = nullptr;
    m_topIndex = 1;
    MarkDirty(Dirty::Paint);
}

ListItem* ListView::SelectedItem() const { return m_selected; }

// An item from another list, or a detached one, raises. Selecting the current item again does not
// repaint.
void ListView::SetSelectedItem(ListItem* item) {
    if (item && item->m_owner != this)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: the item is not in this list");
    if (item == m_selected) return;
    m_selected = item;
    MarkDirty(Dirty::Paint);
}

// Only Up and Down move. With nothing selected, Down selects item 1 and Up does nothing; at either
// end nothing happens. shared_from_this keeps the item alive while ItemClick handlers run, even if
// they remove it.
void ListView::ApplyKey(int16_t keyCode) {
    const int32_t step = keyCode == KeyCodes::kDown ? 1 : keyCode == KeyCodes::kUp ? -1 : 0;
    const int32_t next = (m_selected ? m_selected->Index() : 0) + step;
    if (step == 0 || next < 1 || next > ItemCount()) return;
    auto item = Item(next).shared_from_this();
    SetSelectedItem(item.get());
    item->EnsureVisible();
    ItemClick.Raise(*item);
}

void ListView::ItemChanged() { MarkDirty(Dirty::Paint); }

// SortKey 0 sorts by the item text; SortKey 1 uses SubItem 1, the second column.
std::string ListView::SortText(const ListItem& item) const {
    return m_sortKey == 0 ? item.m_text : item.SubItem(m_sortKey);
}

// strcasecmp compares bytes, ignoring ASCII case. Equal texts give false in both orders, so the
// comparison stays a strict ordering.
bool ListView::Before(const ListItem& a, const ListItem& b) const {
    const int order = strcasecmp(SortText(a).c_str(), SortText(b).c_str());
    return m_sortOrder == 0 ? order < 0 : order > 0;
}

// Steps past every item the new one does not precede, so an item with equal text lands after
// existing ones, as the stable sort would place it.
size_t ListView::SortedPlace(const ListItem& item) const {
    size_t place = 0;
    while (place < m_items.size() && !Before(item, *m_items[place])) ++place;
    return place;
}

// stable_sort keeps items with equal sort text in their current order.
void ListView::Sort() {
    std::stable_sort(m_items.begin(), m_items.end(), [this](const auto& a, const auto& b) { return Before(*a, *b); });
    MarkDirty(Dirty::Paint);
}

// An 8-point font gives ceil(10.67) = 11, plus 6 = 17 pixels, which is 255 twips at 15 twips per
// pixel.
float ListView::RowHeight() const {
    const double pixels = std::ceil(FontSize() * 4.0 / 3.0) + 6;
    return static_cast<float>(pixels * Screen::TwipsPerPixelY());
}

// A header shows only in report view with headers on; it is a row plus 4 pixels.
float ListView::HeaderHeight() const {
    if (m_view != ListViewStyle::kReport || m_hideColumnHeaders) return 0;
    return RowHeight() + static_cast<float>(4 * Screen::TwipsPerPixelY());
}

// 4 pixels are taken off the height, and the result truncates to at least 1 row. For example, with
// height 1815, header 315 and 60 taken off, 1440 / 255 gives 5 rows.
int32_t ListView::RowsShown() const {
    const float inner = m_height - HeaderHeight() - static_cast<float>(4 * Screen::TwipsPerPixelY());
    return std::max(1, static_cast<int32_t>(inner / RowHeight()));
}

VariantArray ListView::ColumnList() const {
    std::vector<Variant> columns;
    for (const auto& column : m_columns)
        columns.emplace_back(VariantArray::Of({column.key, column.text, column.width, column.alignment}));
    return VariantArray::FromVector(std::move(columns));
}

// An equal list returns early and leaves the columns untouched. A missing width keeps
// ColumnHeader's 1440 and a missing alignment keeps 0; fields past the fourth are ignored.
void ListView::SetColumnList(const VariantArray& columns) {
    if (columns == ColumnList()) return;
    std::vector<ColumnHeader> parsed;
    for (const auto& element : columns.Elements()) {
        const auto& fields = element.ToArray().Elements();
        if (fields.size() < 2)
            ThrowUiError(kInvalidPropertyValue, *this,
                         "invalid property value: a column is (key, text[, width, alignment])");
        ColumnHeader column{fields[0].ToString(), fields[1].ToString()};
        if (fields.size() > 2) column.width = fields[2].ToSingle();
        if (fields.size() > 3) column.alignment = CheckedEnum(*this, "Alignment", fields[3].ToInteger(), 0, 2);
        parsed.push_back(std::move(column));
    }
    m_columns = std::move(parsed);
    MarkDirty(Dirty::Paint | Dirty::Mirror);
}

// The fields follow the order that SetItemList reads: seven fixed ones, then the sub-items.
VariantArray ListView::ItemList() const {
    std::vector<Variant> items;
    for (const auto& item : m_items) {
        std::vector<Variant> fields{item->m_key,       item->m_text,    item->m_tag, item->m_icon,
                                    item->m_smallIcon, item->m_ghosted, item->m_bold};
        for (const auto& sub : item->m_subItems) fields.emplace_back(sub);
        items.emplace_back(VariantArray::FromVector(std::move(fields)));
    }
    return VariantArray::FromVector(std::move(items));
}

// An equal list returns early. Otherwise ClearItems drops the selection and scroll position.
// Sorting is switched off so the items keep the order given, and it is switched back on afterwards
// without re-sorting. Keys are still checked through AddItem, and the other fields are set
// directly, with no repaint for each item.
void ListView::SetItemList(const VariantArray& items) {
    if (items == ItemList()) return;
    ClearItems();
    const bool sorted = m_sorted;
    m_sorted = false;  // the list comes in the order it is given
    for (const auto& element : items.Elements()) {
        const auto& fields = element.ToArray().Elements();
        if (fields.size() < 2)
            ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: an item is (key, text, tag, icon, …)");
        ListItem& item = AddItem(0, fields[0].ToString(), fields[1].ToString());
        if (fields.size() > 2) item.m_tag = fields[2].ToString();
        if (fields.size() > 3) item.m_icon = fields[3].ToString();
        if (fields.size() > 4) item.m_smallIcon = fields[4].ToString();
        if (fields.size() > 5) item.m_ghosted = fields[5].ToBoolean();
        if (fields.size() > 6) item.m_bold = fields[6].ToBoolean();
        for (size_t i = 7; i < fields.size(); ++i) item.m_subItems.push_back(fields[i].ToString());
    }
    m_sorted = sorted;
}

int32_t ListView::SelectedIndex() const { return m_selected ? m_selected->Index() : 0; }

// 0 clears the selection; any other value goes through Item, which raises when it is out of range.
void ListView::SetSelectedIndex(int32_t value) { SetSelectedItem(value == 0 ? nullptr : &Item(value)); }

// Built once on first use; the focus-related entries come from the chained parent table.
const PropertyTable& ListView::Properties() const {
    static const PropertyTable table(
        &FocusableProperties(),
        {
            Property<ListView>("View", PropertyType::Integer, &ListView::View, &ListView::SetView, Variant(int16_t{2})),
            Property<ListView>("FullRowSelect", PropertyType::Boolean, &ListView::FullRowSelect,
                               &ListView::SetFullRowSelect, Variant(true)),
            Property<ListView>("HideSelection", PropertyType::Boolean, &ListView::HideSelection,
                               &ListView::SetHideSelection, Variant(false)),
            Property<ListView>("GridLines", PropertyType::Boolean, &ListView::GridLines, &ListView::SetGridLines,
                               Variant(true)),
            Property<ListView>("HideColumnHeaders", PropertyType::Boolean, &ListView::HideColumnHeaders,
                               &ListView::SetHideColumnHeaders, Variant(true)),
            Property<ListView>("Icons", PropertyType::String, &ListView::Icons, &ListView::SetIcons,
                               Variant("imlCommands")),
            Property<ListView>("SmallIcons", PropertyType::String, &ListView::SmallIcons, &ListView::SetSmallIcons,
                               Variant("imlCommands")),
            Property<ListView>("SortKey", PropertyType::Integer, &ListView::SortKey, &ListView::SetSortKey,
                               Variant(int16_t{1})),
            Property<ListView>("SortOrder", PropertyType::Integer, &ListView::SortOrder, &ListView::SetSortOrder,
                               Variant(int16_t{1})),
            Property<ListView>("Sorted", PropertyType::Boolean, &ListView::Sorted, &ListView::SetSorted, Variant(true)),
            Property<ListView>(
                "ColumnHeaders", PropertyType::List, &ListView::ColumnList, &ListView::SetColumnList,
                Variant(VariantArray::Of({Variant(VariantArray::Of({"Name", "Name", 1200.0F, int16_t{0}})),
                                          Variant(VariantArray::Of({"Date", "Date", 900.0F, int16_t{1}}))})),
                {}, false),
            Property<ListView>(
                "ListItems", PropertyType::List, &ListView::ItemList, &ListView::SetItemList,
                Variant(VariantArray::Of(
                    {Variant(VariantArray::Of({"_1", "ST 0,0,0", "", "Blank", "", false, false})),
                     Variant(VariantArray::Of({"_END", "End", "END", "Blank", "", true, false, "sub"}))})),
                {}, false),
            Property<ListView>("SelectedIndex", PropertyType::Long, &ListView::SelectedIndex,
                               &ListView::SetSelectedIndex, Variant(int32_t{2}), {}, false),
        });
    return table;
}

}  // namespace quillmet::ui
