// UiTestFixture: a message loop with a watchdog, a screen of known size, a driver, and an event
// log, torn down so that no window outlives its test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/AgentError.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/Timer.h"
#include "platform/ui/DirtyTracker.h"
#include "platform/ui/Event.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"

namespace quillmet {

// The number of the AgentError an action raises, or nullopt when it raises none.
inline std::optional<int32_t> ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AgentError& error) {
        return error.Number();
    }
    return std::nullopt;
}

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        // A hang (a modal window nobody answers) fails the test within seconds.
        m_watchdog.SetInterval(10000);
        m_watchdog.OnTimer([] {
            ADD_FAILURE() << "watchdog: the window test hung";
            std::abort();
        });
        m_watchdog.SetEnabled(true);
        ui::Screen::ClearBeeps();
    }

    ~UiTest() override {
        ui::Forms::UnloadAll();
        ui::DirtyTracker::Instance().Flush();
        ui::Screen::ClearBeeps();
    }

    // The events raised since the last call, as "path.Event".
    std::vector<std::string> TakeEvents() {
        auto events = std::move(m_events);
        m_events.clear();
        return events;
    }

    MessageLoop m_loop;
    quillmet::Timer m_watchdog{m_loop};
    ui::ScopedScreen m_screen{1280, 1024, 15};
    ui::UiDriver m_driver;
    std::vector<std::string> m_events;
    ui::ScopedEventObserver m_log{[this](ui::Control& control, std::string_view event) {
        m_events.push_back(control.Path() + "." + std::string(event));
    }};
};

}  // namespace quillmet
