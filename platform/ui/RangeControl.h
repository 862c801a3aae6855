// RangeControl: what the slider and the scroll bar share: Min, Max and Value, with Change when the
// value changes (in code or by a person) and Scroll while a person drags the thumb.
#pragma once

#include "platform/ui/Control.h"

namespace quillmet::ui {

class RangeControl : public Control {
public:
    bool CanHaveFocus() const override { return true; }
    // The arrows move the value by SmallChange, the page keys by LargeChange, Home and End to the ends.
    void ApplyKey(int16_t keyCode) override;

    int32_t Min() const { return m_min; }
    void SetMin(int32_t value);
    int32_t Max() const { return m_max; }
    void SetMax(int32_t value);
    // Raises 380 outside Min to Max (either may be the larger); a change raises Change.
    int32_t Value() const { return m_value; }
    void SetValue(int32_t value);
    int32_t SmallChange() const { return m_smallChange; }
    void SetSmallChange(int32_t value);
    int32_t LargeChange() const { return m_largeChange; }
    void SetLargeChange(int32_t value);

    int32_t Lowest() const { return m_min < m_max ? m_min : m_max; }
    int32_t Highest() const { return m_min < m_max ? m_max : m_min; }

    // A person dragging the thumb to a value (kept in range): Scroll at each position on the
    // way, then Change when the thumb is let go somewhere else than it started.
    void DragTo(int32_t value);

    Event<> Change{this, "Change"};
    Event<> Scroll{this, "Scroll"};

protected:
    RangeControl(int32_t min, int32_t max, int32_t largeChange);
    // The limits a property of this class accepts (a scroll bar's are 16-bit).
    virtual void CheckLimit(std::string_view property, int32_t value) const;

private:
    // Pulls the value back into the range after Min or Max moved (raising Change).
    void Reclamp();

    int32_t m_min;
    int32_t m_max;
    int32_t m_value;
    int32_t m_smallChange = 1;
    int32_t m_largeChange;
};

// The table rows of Min, Max, Value, SmallChange and LargeChange.
const PropertyTable& RangeProperties();

}  // namespace quillmet::ui
