// UiTestFixture: a message loop with a watchdog, a screen of known size, a driver, and an event
// log, torn down so that no window outlives its test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/AgentError.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/DirtyTracker.h"
#include "platform/ui/Event.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "tests/testing/Watchdog.h"

namespace quillmet {

class UiTest : public ::testing::Test {
protected:
    UiTest() { ui::Screen::ClearBeeps(); }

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
    testing::Watchdog m_watchdog{m_loop, std::chrono::seconds(10), "the window test hung"};
    ui::ScopedScreen m_screen{1280, 1024, 15};
    ui::UiDriver m_driver;
    std::vector<std::string> m_events;
    ui::ScopedEventObserver m_log{[this](ui::Control& control, std::string_view event) {
        m_events.push_back(control.Path() + "." + std::string(event));
    }};
};

}  // namespace quillmet
