// Watchdog: a timer on the message loop that fails a test whose wait hangs, so that the test ends
// within seconds instead of stalling the whole run.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/loop/Timer.h"

namespace quillmet {
class MessageLoop;
}

namespace quillmet::testing {

class Watchdog {
public:
    // For a fixture's whole life: a hang fails the test with "watchdog: <what>" and ends the test
    // program, since nothing else could end the wait.
    Watchdog(MessageLoop& loop, std::chrono::milliseconds limit, std::string what);
    // Around one run on the current loop: a hang fails the test with what `describe` tells (read
    // when it fires, so that it can say how far the run got), then `end` ends the hung wait. It
    // fires once; destroying it stops it.
    Watchdog(std::chrono::milliseconds limit, std::function<std::string()> describe, std::function<void()> end);
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    bool Fired() const { return m_fired; }

private:
    Timer m_timer;
    bool m_fired = false;
};

}  // namespace quillmet::testing
