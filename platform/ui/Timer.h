// Timer: the timer control: while its window is loaded, enabled and with a non-zero interval it
// raises Timer on the message loop every Interval milliseconds. A handler that disables it makes
// it fire once.
#pragma once

#include <memory>

#include "platform/ui/Control.h"

namespace quillmet {
class Timer;
}

namespace quillmet::ui {

class Timer : public Control {
public:
    Timer();
    ~Timer() override;
    std::string_view ClassName() const override { return "Timer"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<Timer>(); }
    bool HasFont() const override { return false; }

    int32_t Interval() const { return m_interval; }
    void SetInterval(int32_t value);
    void SetEnabled(bool value) override;
    void OnWindowLoaded(bool loaded) override;

    Event<> TimerEvent{this, "Timer"};

private:
    void Arm();

    int32_t m_interval = 0;
    bool m_windowLoaded = false;
    // Created on first use, so that a window can be built before any loop exists.
    std::unique_ptr<quillmet::Timer> m_timer;
};

}  // namespace quillmet::ui
