// ListView: a list of items with keys, texts, sub-items (in report view, one per column after the
// first), tags and icons; one selected item; sorting by a column; ItemClick, ColumnClick.
#pragma once

#include <memory>
#include <vector>

#include "platform/automation/VariantArray.h"
#include "platform/ui/Control.h"

namespace quillmet::ui {

class ListView;

class ListItem : public std::enable_shared_from_this<ListItem> {
public:
    ListItem(ListView& owner, std::string key, std::string text);

    const std::string& Key() const { return m_key; }
    // 1-based position in the list.
    int32_t Index() const;
    const std::string& Text() const { return m_text; }
    void SetText(std::string value);
    // Sub-items from 1 (the second column); a missing one reads as empty.
    std::string SubItem(int32_t index) const;
    void SetSubItem(int32_t index, std::string value);
    const std::vector<std::string>& SubItems() const { return m_subItems; }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string value);
    // Image keys of the large and small icon lists.
    const std::string& Icon() const { return m_icon; }
    void SetIcon(std::string value);
    const std::string& SmallIcon() const { return m_smallIcon; }
    void SetSmallIcon(std::string value);
    // The dimmed look of an item (the Boolean display flag of the list).
    bool Ghosted() const { return m_ghosted; }
    void SetGhosted(bool value);
    bool Bold() const { return m_bold; }
    void SetBold(bool value);
    // True makes it the selected item (in code: no event); false deselects it.
    bool Selected() const;
    void SetSelected(bool value);
    // Scrolls the list so that the item shows.
    void EnsureVisible();

private:
    friend class ListView;
    template <typename T>
    void Change(T& field, T value);

    ListView* m_owner;
    std::string m_key;
    std::string m_text;
    std::vector<std::string> m_subItems;
    std::string m_tag;
    std::string m_icon;
    std::string m_smallIcon;
    bool m_ghosted = false;
    bool m_bold = false;
};

struct ColumnHeader {
    std::string key;
    std::string text;
    float width = 1440;
    int16_t alignment = 0;  // 0 left, 1 right, 2 centre
    bool operator==(const ColumnHeader&) const = default;
};

namespace ListViewStyle {
constexpr int16_t kIcon = 0;
constexpr int16_t kSmallIcon = 1;
constexpr int16_t kList = 2;
constexpr int16_t kReport = 3;
}  // namespace ListViewStyle

class ListView : public Control {
public:
    ListView();
    std::string_view ClassName() const override { return "ListView"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<ListView>(); }
    // Drawn in ListViewPaint.cpp, as is the mirror layout.
    void OnPaint(ControlPainter& painter) const override;
    void AddMirrorLayout(nlohmann::json& layout) const override;
    bool CanHaveFocus() const override { return true; }
    // Up and Down select and click the item before or after the selected one.
    void ApplyKey(int16_t keyCode) override;

    int16_t View() const { return m_view; }
    void SetView(int16_t value);
    bool FullRowSelect() const { return m_fullRowSelect; }
    void SetFullRowSelect(bool value);
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool value);
    bool GridLines() const { return m_gridLines; }
    void SetGridLines(bool value);
    bool HideColumnHeaders() const { return m_hideColumnHeaders; }
    void SetHideColumnHeaders(bool value);
    // Names of the image lists of the window that give the icons.
    const std::string& Icons() const { return m_icons; }
    void SetIcons(std::string value);
    const std::string& SmallIcons() const { return m_smallIcons; }
    void SetSmallIcons(std::string value);

    // Sorting: by column SortKey (0 the item text), 0 ascending or 1 descending, comparing the
    // texts without case. Setting Sorted true sorts now; while it is true added items are sorted in.
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool value);
    int16_t SortKey() const { return m_sortKey; }
    void SetSortKey(int16_t value);
    int16_t SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int16_t value);

    // Columns, 1-based.
    ColumnHeader& AddColumn(std::string key, std::string text, float width = 1440, int16_t alignment = 0);
    int32_t ColumnCount() const { return static_cast<int32_t>(m_columns.size()); }
    const ColumnHeader& Column(int32_t index) const;
    void SetColumnWidth(int32_t index, float width);
    void SetColumnText(int32_t index, std::string text);
    void ClearColumns();

    // Items. Keys are optional but unique and not numbers (raise 35602, 35603). Index 0 or
    // beyond the end adds at the end; otherwise the item takes that 1-based place.
    ListItem& AddItem(int32_t index, std::string key, std::string text, std::string icon = {},
                      std::string smallIcon = {});
    int32_t ItemCount() const { return static_cast<int32_t>(m_items.size()); }
    // Raise 35600 for an index and 35601 for a key that is not there.
    ListItem& Item(int32_t index) const;
    ListItem& Item(std::string_view key) const;
    ListItem* FindItem(std::string_view key) const;
    void RemoveItem(int32_t index);
    void RemoveItem(std::string_view key);
    void ClearItems();

    // The selected item, or nullptr; setting one (or nullptr) in code raises no event.
    ListItem* SelectedItem() const;
    void SetSelectedItem(ListItem* item);
    // The 1-based index of the first item shown.
    int32_t TopIndex() const { return m_topIndex; }
    // Sorts now by SortKey and SortOrder.
    void Sort();
    // Row and column-header heights in twips, from the font.
    float RowHeight() const;
    float HeaderHeight() const;

    // The columns and items as list properties: a column is (key, text, width, alignment); an
    // item is (key, text, tag, icon, small icon, ghosted, bold, sub-items …).
    VariantArray ColumnList() const;
    void SetColumnList(const VariantArray& columns);
    VariantArray ItemList() const;
    void SetItemList(const VariantArray& items);
    int32_t SelectedIndex() const;
    void SetSelectedIndex(int32_t value);

    Event<ListItem&> ItemClick{this, "ItemClick"};
    Event<const ColumnHeader&> ColumnClick{this, "ColumnClick"};

private:
    friend class ListItem;
    void CheckKey(const std::string& key) const;
    void ItemChanged();
    size_t SortedPlace(const ListItem& item) const;
    bool Before(const ListItem& a, const ListItem& b) const;
    std::string SortText(const ListItem& item) const;
    int32_t RowsShown() const;

    std::vector<std::shared_ptr<ListItem>> m_items;
    std::vector<ColumnHeader> m_columns;
    ListItem* m_selected = nullptr;
    int32_t m_topIndex = 1;
    int16_t m_view = ListViewStyle::kReport;
    bool m_fullRowSelect = false;
    bool m_hideSelection = true;
    bool m_gridLines = false;
    bool m_hideColumnHeaders = false;
    std::string m_icons;
    std::string m_smallIcons;
    bool m_sorted = false;
    int16_t m_sortKey = 0;
    int16_t m_sortOrder = 0;
};

}  // namespace quillmet::ui
