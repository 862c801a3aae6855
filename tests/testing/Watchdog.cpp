// Watchdog: the timer and the failure it reports.
#include "tests/testing/Watchdog.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillmet::testing {
namespace {

// Turns the limit into the plain millisecond count that the timer's interval takes as a 32-bit
// integer.
int32_t Milliseconds(std::chrono::milliseconds limit) { return static_cast<int32_t>(limit.count()); }

}  // namespace

// The handler records the failure and then aborts the whole process, so no later test in the
// program runs once a fixture's wait hangs.
Watchdog::Watchdog(MessageLoop& loop, std::chrono::milliseconds limit, std::string what) : m_timer(loop) {
    m_timer.SetInterval(Milliseconds(limit));
    m_timer.OnTimer([what = std::move(what)] {
        ADD_FAILURE() << "watchdog: " << what;
        std::abort();
    });
    m_timer.SetEnabled(true);
}

// The timer is left on its default loop. The handler disables the timer before anything else so
// that it fires once, sets the flag that Fired reports, reads describe only at that moment, and
// then calls end to break the wait.
Watchdog::Watchdog(std::chrono::milliseconds limit, std::function<std::string()> describe, std::function<void()> end) {
    m_timer.SetInterval(Milliseconds(limit));
    m_timer.OnTimer([this, describe = std::move(describe), end = std::move(end)] {
        m_timer.SetEnabled(false);
        m_fired = true;
        ADD_FAILURE() << "watchdog: " << describe();
        end();
    });
    m_timer.SetEnabled(true);
}

}  // namespace quillmet::testing
