// Timer: a steady_timer re-armed after each tick while the timer stays enabled.
#include "platform/loop/Timer.h"

#include <boost/asio/steady_timer.hpp>

#include "platform/loop/MessageLoop.h"

namespace quillmet {

struct Timer::State {
    explicit State(MessageLoop& loop) : timer(loop.Context()) {}
    boost::asio::steady_timer timer;
    Handler handler;
    int32_t interval = 0;
    bool enabled = false;
    // Counts arms, so that a completion from an earlier arm (cancelled or raced) is ignored.
    uint64_t generation = 0;
};

Timer::Timer(MessageLoop& loop) : m_state(std::make_shared<State>(loop)) {}
Timer::Timer() : Timer(MessageLoop::Current()) {}

Timer::~Timer() {
    m_state->enabled = false;
    m_state->timer.cancel();
}

int32_t Timer::Interval() const { return m_state->interval; }

void Timer::SetInterval(int32_t milliseconds) {
    if (milliseconds < 0) milliseconds = 0;
    if (m_state->interval == milliseconds) return;
    m_state->interval = milliseconds;
    Arm();
}

bool Timer::Enabled() const { return m_state->enabled; }

void Timer::SetEnabled(bool enabled) {
    if (m_state->enabled == enabled) return;
    m_state->enabled = enabled;
    Arm();
}

void Timer::OnTimer(Handler handler) { m_state->handler = std::move(handler); }

void Timer::Arm() {
    auto& state = *m_state;
    ++state.generation;
    state.timer.cancel();
    if (!state.enabled || state.interval <= 0) return;
    state.timer.expires_after(std::chrono::milliseconds(state.interval));
    std::weak_ptr<State> weak = m_state;
    state.timer.async_wait([weak, generation = state.generation, this](const boost::system::error_code& error) {
        auto alive = weak.lock();
        if (error || !alive || alive->generation != generation || !alive->enabled) return;
        // Re-arm first so the interval does not drift by the handler's time; a handler that
        // disables the timer cancels this arm again.
        Arm();
        if (alive->handler) {
            Handler handler = alive->handler;
            handler();
        }
    });
}

}  // namespace quillmet
