// Timer: the control on a loop timer.
#include "platform/ui/Timer.h"

#include "platform/loop/MessageLoop.h"
#include "platform/loop/Timer.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

Timer::Timer() {
    m_width = 420;
    m_height = 420;
}

Timer::~Timer() = default;

void Timer::SetInterval(int32_t value) {
    if (value < 0)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: Interval " + std::to_string(value));
    if (Update(m_interval, value, Dirty::None)) Arm();
}

void Timer::SetEnabled(bool value) {
    if (value == Enabled()) return;
    Control::SetEnabled(value);
    Arm();
}

void Timer::OnWindowLoaded(bool loaded) {
    m_windowLoaded = loaded;
    // An unloaded window lets go of its loop timer, which belongs to the loop of its time.
    if (!loaded) {
        m_timer.reset();
        return;
    }
    Arm();
}

void Timer::Arm() {
    const bool running = m_windowLoaded && Enabled() && m_interval > 0;
    if (!m_timer) {
        if (!running || !MessageLoop::HasCurrent()) return;
        m_timer = std::make_unique<quillmet::Timer>(MessageLoop::Current());
        m_timer->OnTimer([this] {
            // The window (and with it this control) must outlive the handler.
            auto self = SharedSelf();
            TimerEvent.Raise();
        });
    }
    // Restarting counts the interval afresh, as the toolkit's timer does when set again.
    m_timer->SetEnabled(false);
    m_timer->SetInterval(m_interval);
    m_timer->SetEnabled(running);
}

const PropertyTable& Timer::Properties() const {
    static const PropertyTable table(
        &ControlProperties(),
        {
            Property<Timer>("Enabled", PropertyType::Boolean, &Timer::Enabled, &Timer::SetEnabled, Variant(false)),
            Property<Timer>("Interval", PropertyType::Long, &Timer::Interval, &Timer::SetInterval,
                            Variant(int32_t{250})),
        });
    return table;
}

}  // namespace quillmet::ui
