// ComboBox: a list with an edit part (style 0, drop-down combo) or without one (style 2,
// drop-down list). Choosing an item raises Click, typing in the edit part raises Change.
#pragma once

#include <vector>

#include "platform/automation/VariantArray.h"
#include "platform/ui/Control.h"

namespace quillmet::ui {

namespace ComboStyle {
constexpr int16_t kDropDownCombo = 0;
constexpr int16_t kSimpleCombo = 1;
constexpr int16_t kDropDownList = 2;
}  // namespace ComboStyle

class ComboBox : public Control {
public:
    ComboBox();
    std::string_view ClassName() const override { return "ComboBox"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<ComboBox>(); }
    void OnPaint(ControlPainter& painter) const override;
    bool CanHaveFocus() const override { return true; }
    // A click drops the list down or closes it up.
    void ApplyClick() override;
    // Up and Down choose the item before or after the chosen one.
    void ApplyKey(int16_t keyCode) override;
    // The edit part of a drop-down combo takes the text; a drop-down list has no text to edit.
    PasteResult ApplyPaste(std::string_view text) override;

    int16_t Style() const { return m_style; }
    void SetStyle(int16_t value);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool value);
    bool Locked() const { return m_locked; }
    void SetLocked(bool value);

    // Items. AddItem inserts at index (or at the end, or in order when Sorted); raises 5 for an
    // index beyond the end. RemoveItem and List raise 381 for a missing index.
    void AddItem(std::string text, int16_t index = -1);
    void RemoveItem(int16_t index);
    void Clear();
    int16_t ListCount() const { return static_cast<int16_t>(m_items.size()); }
    const std::string& List(int16_t index) const;
    void SetList(int16_t index, std::string text);
    int32_t ItemData(int16_t index) const;
    void SetItemData(int16_t index, int32_t value);
    // The index the last AddItem used; -1 after removals.
    int16_t NewIndex() const { return m_newIndex; }

    // -1 for none. A change shows the item in the text and raises Click. Raises 380 outside
    // -1 to ListCount − 1.
    int16_t ListIndex() const { return m_listIndex; }
    void SetListIndex(int16_t value);
    // The edit part. A drop-down combo takes any text (raising Change); a drop-down list only an
    // item's text, which then becomes the chosen item (raising Click), else 383.
    const std::string& Text() const { return m_text; }
    void SetText(std::string value);
    // Whether the list part is dropped down (a person opened it).
    bool DroppedDown() const { return m_droppedDown; }
    void SetDroppedDown(bool value);

    // The items as a list property, and the item data alongside.
    VariantArray ItemList() const;
    void SetItemList(const VariantArray& items);
    VariantArray ItemDataList() const;
    void SetItemDataList(const VariantArray& values);

    // What a typed character does in the edit part of a drop-down combo once KeyPress has let it
    // through (a drop-down list selects the next item starting with it). Returns whether
    // anything changed.
    bool ApplyTypedCharacter(char32_t character) override;

    Event<> Change{this, "Change"};
    Event<> DropDown{this, "DropDown"};

private:
    void CheckIndex(int16_t index, bool allowEnd) const;

    struct Item {
        std::string text;
        int32_t data = 0;
    };
    std::vector<Item> m_items;
    int16_t m_style = ComboStyle::kDropDownCombo;
    bool m_sorted = false;
    bool m_locked = false;
    int16_t m_listIndex = -1;
    int16_t m_newIndex = -1;
    std::string m_text;
    bool m_droppedDown = false;
};

}  // namespace quillmet::ui
