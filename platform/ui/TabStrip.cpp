// TabStrip: tabs, the chosen one, and the cancellable change.
#include "platform/ui/TabStrip.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/AsciiCase.h"
#include "platform/ui/CaptionText.h"
#include "platform/ui/ControlPainter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

TabStrip::TabStrip() {
    m_width = 4815;
    m_height = 2775;
}

// Empty keys skip both checks and may repeat. A numeric key is refused. Uniqueness is checked
// without case through TabIndexOf. The first tab added becomes selected directly, without
// BeforeClick or Click.
Tab& TabStrip::AddTab(std::string key, std::string caption, std::string toolTipText) {
    if (!key.empty()) {
        if (Variant(key).IsNumeric()) ThrowUiError(kInvalidKey, *this, "invalid key: '" + key + "'");
        if (TabIndexOf(key) != 0) ThrowUiError(kKeyNotUnique, *this, "key is not unique in collection: '" + key + "'");
    }
    m_tabs.push_back(Tab{std::move(key), std::move(caption), std::move(toolTipText)});
    if (m_selected == 0) m_selected = 1;
    MarkDirty(Dirty::Paint);
    // The reference points into the vector, so a later AddTab may reallocate it and leave the
    // reference dangling.
    return m_tabs.back();
}

const Tab& TabStrip::TabAt(int32_t index) const {
    // Indexes are 1-based; 0, negatives and anything past TabCount throw.
    if (index < 1 || index > TabCount())
        ThrowUiError(kIndexOutOfBounds, *this, "index out of bounds: tab " + std::to_string(index));
    return m_tabs[static_cast<size_t>(index - 1)];
}

// Linear search, equal without regard to ASCII case; an empty key never matches and gives 0.
int32_t TabStrip::TabIndexOf(std::string_view key) const {
    for (size_t i = 0; i < m_tabs.size(); ++i)
        if (!key.empty() && AsciiCase::Equal(m_tabs[i].key, key)) return static_cast<int32_t>(i + 1);
    return 0;
}

void TabStrip::SetTabCaption(int32_t index, std::string caption) {
    // Calls TabAt only for its bounds check before indexing the vector directly.
    TabAt(index);
    Update(m_tabs[static_cast<size_t>(index - 1)].caption, std::move(caption), Dirty::Paint);
}

// Keeps the selection on a valid tab without raising events. With three tabs and tab 3 chosen,
// removing tab 1 leaves tab 2 chosen. Removing the chosen tab moves the choice to tab 1. Removing
// the last tab leaves 0.
void TabStrip::RemoveTab(int32_t index) {
    TabAt(index);
    m_tabs.erase(m_tabs.begin() + (index - 1));
    if (m_selected > TabCount() || m_selected == index)
        m_selected = TabCount() > 0 ? 1 : 0;
    else if (m_selected > index)
        --m_selected;
    MarkDirty(Dirty::Paint);
}

// Order matters: check the bounds, ignore the tab already chosen, let BeforeClick cancel, then
// check the bounds again, because a handler may have removed tabs. Only then set the choice, mark
// paint and mirror, and raise Click.
bool TabStrip::Select(int32_t index) {
    TabAt(index);
    if (index == m_selected) return false;
    int16_t cancel = 0;
    BeforeClick.Raise(cancel);
    if (cancel != 0) return false;
    if (index > TabCount()) return false;  // a handler removed the tab
    m_selected = index;
    MarkDirty(Dirty::Paint | Dirty::Mirror);
    Click.Raise();
    return true;
}

// Takes the same path as a person's click, events included; the result is dropped.
void TabStrip::SetSelectedIndex(int32_t value) { Select(value); }

// Null when no tab exists (m_selected is 0).
const Tab* TabStrip::SelectedItem() const {
    return m_selected > 0 ? &m_tabs[static_cast<size_t>(m_selected - 1)] : nullptr;
}

float TabStrip::TabRowHeight() const {
    // The font size times 4/3, rounded up, plus 10 pixels, then converted to twips. A size of 8
    // gives ceil(10.67) = 11, plus 10 = 21 pixels, times 15 = 315 twips.
    const double pixels = std::ceil(FontSize() * 4.0 / 3.0) + 10;
    return static_cast<float>(pixels * Screen::TwipsPerPixelY());
}

VariantArray TabStrip::TabList() const {
    std::vector<Variant> tabs;
    // Each tab becomes a three-element array: key, caption and tool tip.
    for (const auto& tab : m_tabs) tabs.emplace_back(VariantArray::Of({tab.key, tab.caption, tab.toolTipText}));
    return VariantArray::FromVector(std::move(tabs));
}

void TabStrip::SetTabList(const VariantArray& tabs) {
    // Setting an equal list changes nothing and keeps the current selection.
    if (tabs == TabList()) return;
    std::vector<Tab> parsed;
    // Parses every entry before touching m_tabs, so an entry without exactly three fields throws
    // and leaves the old tabs in place.
    for (const auto& element : tabs.Elements()) {
        const auto& fields = element.ToArray().Elements();
        if (fields.size() != 3)
            ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: a tab is (key, caption, tool tip)");
        parsed.push_back(Tab{fields[0].ToString(), fields[1].ToString(), fields[2].ToString()});
    }
    m_tabs = std::move(parsed);
    // A new list always selects its first tab, without BeforeClick or Click.
    m_selected = m_tabs.empty() ? 0 : 1;
    MarkDirty(Dirty::Paint);
}

const PropertyTable& TabStrip::Properties() const {
    // The focusable control rows form the parent table.
    static const PropertyTable table(
        &FocusableProperties(),
        {
            Property<TabStrip>(
                "Tabs", PropertyType::List, &TabStrip::TabList, &TabStrip::SetTabList,
                Variant(VariantArray::Of({Variant(VariantArray::Of({"Format", "Format", "Report Format"})),
                                          Variant(VariantArray::Of({"NomTol", "Nominals", ""}))})),
                {}, false),
            Property<TabStrip>("SelectedIndex", PropertyType::Long, &TabStrip::SelectedIndex,
                               &TabStrip::SetSelectedIndex, Variant(int32_t{2}), "Click", false),
        });
    return table;
}

// Lays tabs left to right, each as wide as its caption plus 12 pixels. The chosen tab is raised 2
// pixels, widened 2 on each side and extended 1 pixel down over the panel's top edge.
void TabStrip::OnPaint(ControlPainter& painter) const {
    const float px = painter.Px();
    const float x = Left(), y = Top(), w = Width(), h = Height();
    const float rowH = TabRowHeight();
    // The panel fills everything below the tab row.
    painter.Rectangle(x, y + rowH, w, h - rowH, SystemColor::kButtonFace);
    painter.Raised(x, y + rowH - 2 * px, w, h - rowH + 2 * px);
    float tx = x + 2 * px;
    const float lineHeight = painter.LineHeight(Font());
    for (int32_t i = 1; i <= TabCount(); ++i) {
        const std::string caption = CaptionText(TabAt(i).caption);
        const float tw = painter.TextWidth(caption, Font()) + 12 * px;
        const bool chosen = i == SelectedIndex();
        const float lift = chosen ? 2 * px : 0;
        const float top = y + 2 * px - lift, height = rowH - 2 * px + lift + (chosen ? px : 0);
        painter.Rectangle(tx - lift, top, tw + 2 * lift, height, SystemColor::kButtonFace);
        painter.Line(tx - lift, top, tx + tw + lift, top, SystemColor::k3DHighlight);
        painter.Line(tx - lift, top, tx - lift, top + height, SystemColor::k3DHighlight);
        painter.Line(tx + tw + lift, top, tx + tw + lift, top + height, SystemColor::k3DDKShadow);
        painter.Text(tx + tw / 2, top + (height - lineHeight) / 2, caption, Font(),
                     ControlPainter::TextColor(*this, SystemColor::kButtonText), TextAlign::Centre);
        tx += tw;
    }
}

// Hands the row height, in twips, to the mirror layout.
void TabStrip::AddMirrorLayout(nlohmann::json& layout) const { layout["tabRowHeight"] = TabRowHeight(); }

}  // namespace quillmet::ui
