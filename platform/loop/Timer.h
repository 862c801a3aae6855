// Timer: the toolkit's timer control on the message loop: an interval and an Enabled switch.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace quillmet {

class MessageLoop;

class Timer {
public:
    using Handler = std::function<void()>;

    explicit Timer(MessageLoop& loop);
    Timer();  // on the current loop
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Milliseconds between ticks; 0 stops the timer as the toolkit's does.
    int32_t Interval() const;
    void SetInterval(int32_t milliseconds);
    bool Enabled() const;
    // Enabling (re)starts the interval; a handler that disables its timer makes it fire once.
    void SetEnabled(bool enabled);
    void OnTimer(Handler handler);

private:
    struct State;
    void Arm();
    std::shared_ptr<State> m_state;
};

}  // namespace quillmet
