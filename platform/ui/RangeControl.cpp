// RangeControl: range, value and the thumb drag.
#include "platform/ui/RangeControl.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/KeyCodes.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

RangeControl::RangeControl(int32_t min, int32_t max, int32_t largeChange)
    : m_min(min), m_max(max), m_value(min), m_largeChange(largeChange) {}

// Called by the Min, Max, SmallChange and LargeChange setters before they store anything; here it
// accepts every value.
void RangeControl::CheckLimit(std::string_view, int32_t) const {}

void RangeControl::SetMin(int32_t value) {
    CheckLimit("Min", value);
    // Update returns true only when the value changed, and only then is the current value pulled
    // back into range.
    if (Update(m_min, value, Dirty::Paint)) Reclamp();
}

void RangeControl::SetMax(int32_t value) {
    CheckLimit("Max", value);
    if (Update(m_max, value, Dirty::Paint)) Reclamp();
}

void RangeControl::Reclamp() {
    // Clamps into Lowest to Highest and raises Change only if the value moved: Min 0, Max 10 and
    // value 8, then Max set to 5, gives value 5 and one Change.
    const int32_t clamped = std::clamp(m_value, Lowest(), Highest());
    if (clamped == m_value) return;
    m_value = clamped;
    MarkDirty(Dirty::Paint);
    Change.Raise();
}

void RangeControl::SetValue(int32_t value) {
    // An out-of-range Value throws instead of being clamped; the range check uses Lowest and
    // Highest.
    if (value < Lowest() || value > Highest())
        ThrowUiError(kInvalidPropertyValue, *this,
                     "invalid property value: Value " + std::to_string(value) + " outside " + std::to_string(m_min) +
                         " to " + std::to_string(m_max));
    // Change is raised only when the value actually differs.
    if (Update(m_value, value, Dirty::Paint)) Change.Raise();
}

void RangeControl::SetSmallChange(int32_t value) {
    CheckLimit("SmallChange", value);
    // Zero is accepted, so the arrow keys then leave the value unchanged.
    if (value < 0)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: SmallChange " + std::to_string(value));
    Update(m_smallChange, value, Dirty::None);
}

void RangeControl::SetLargeChange(int32_t value) {
    CheckLimit("LargeChange", value);
    if (value < 0)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: LargeChange " + std::to_string(value));
    Update(m_largeChange, value, Dirty::None);
}

void RangeControl::ApplyKey(int16_t keyCode) {
    int32_t value = m_value;
    switch (keyCode) {
        case KeyCodes::kRight:
        case KeyCodes::kDown: value += m_smallChange; break;
        case KeyCodes::kLeft:
        case KeyCodes::kUp: value -= m_smallChange; break;
        case KeyCodes::kPageDown: value += m_largeChange; break;
        case KeyCodes::kPageUp: value -= m_largeChange; break;
        case KeyCodes::kHome: value = Lowest(); break;
        case KeyCodes::kEnd: value = Highest(); break;
        default: break;
    }
    // The result is clamped before SetValue, so a key press never throws; an unknown key or an
    // unchanged value raises no Change.
    SetValue(std::clamp(value, Lowest(), Highest()));
}

void RangeControl::DragTo(int32_t value) {
    const int32_t start = m_value;
    // The target is clamped first, so dragging past either end stops at the limit.
    const int32_t target = std::clamp(value, Lowest(), Highest());
    const int32_t distance = std::abs(target - start);
    // Every position on a short way; about a hundred on a long one.
    const int32_t steps = std::min(distance, 100);
    for (int32_t step = 1; step <= steps; ++step) {
        // Each position is interpolated from the start, with a 64-bit product so a large range
        // cannot overflow: start 0, target 1000, step 37 gives 370.
        const int32_t position = start + static_cast<int32_t>(static_cast<int64_t>(target - start) * step / steps);
        // A Scroll handler may change the value during the loop; the next position is still
        // computed from the start, and a step that lands on the current value is skipped.
        if (position == m_value) continue;
        m_value = position;
        MarkDirty(Dirty::Paint | Dirty::Mirror);
        Scroll.Raise();
    }
    // Change is raised once, after all the Scroll events, and only if the drag ended away from
    // where it started.
    if (m_value != start) Change.Raise();
}

const PropertyTable& RangeProperties() {
    // One table shared by every range control; the example values differ from the defaults and
    // stay inside each other's limits, with Value 3 between Min -5 and Max 30.
    static const PropertyTable table(
        &FocusableProperties(),
        {
            Property<RangeControl>("Min", PropertyType::Long, &RangeControl::Min, &RangeControl::SetMin,
                                   Variant(int32_t{-5})),
            Property<RangeControl>("Max", PropertyType::Long, &RangeControl::Max, &RangeControl::SetMax,
                                   Variant(int32_t{30})),
            Property<RangeControl>("Value", PropertyType::Long, &RangeControl::Value, &RangeControl::SetValue,
                                   Variant(int32_t{3}), "Change"),
            Property<RangeControl>("SmallChange", PropertyType::Long, &RangeControl::SmallChange,
                                   &RangeControl::SetSmallChange, Variant(int32_t{2})),
            Property<RangeControl>("LargeChange", PropertyType::Long, &RangeControl::LargeChange,
                                   &RangeControl::SetLargeChange, Variant(int32_t{4})),
        });
    return table;
}

}  // namespace quillmet::ui
