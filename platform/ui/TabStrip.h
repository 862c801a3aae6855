// TabStrip: tabs addressed by key; choosing one (by a person or in code) raises BeforeClick,
// whose handler may cancel, and then Click.
#pragma once

#include <vector>

#include "platform/automation/VariantArray.h"
#include "platform/ui/Control.h"

namespace quillmet::ui {

struct Tab {
    std::string key;
    std::string caption;
    std::string toolTipText;
    bool operator==(const Tab&) const = default;
};

class TabStrip : public Control {
public:
    TabStrip();
    std::string_view ClassName() const override { return "TabStrip"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<TabStrip>(); }
    void OnPaint(ControlPainter& painter) const override;
    void AddMirrorLayout(nlohmann::json& layout) const override;
    bool CanHaveFocus() const override { return true; }

    // Tabs, 1-based; the first tab added is chosen (without events). Keys unique and not numbers.
    Tab& AddTab(std::string key, std::string caption, std::string toolTipText = {});
    int32_t TabCount() const { return static_cast<int32_t>(m_tabs.size()); }
    // Raise 35600 or 35601 for a missing tab.
    const Tab& TabAt(int32_t index) const;
    int32_t TabIndexOf(std::string_view key) const;  // 0 when missing
    void SetTabCaption(int32_t index, std::string caption);
    void RemoveTab(int32_t index);

    // The chosen tab, 1-based (0 when there are no tabs). Choosing another raises BeforeClick
    // and, unless cancelled, Click. Returns whether the choice was made.
    int32_t SelectedIndex() const { return m_selected; }
    void SetSelectedIndex(int32_t value);
    bool Select(int32_t index);
    const Tab* SelectedItem() const;
    // The height of the row of tabs, in twips.
    float TabRowHeight() const;

    VariantArray TabList() const;
    void SetTabList(const VariantArray& tabs);

    // Cancel: set to a non-zero value to keep the current tab.
    Event<int16_t&> BeforeClick{this, "BeforeClick"};

private:
    std::vector<Tab> m_tabs;
    int32_t m_selected = 0;
};

}  // namespace quillmet::ui
