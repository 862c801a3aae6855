// AgentFixture: what the tests of a whole agent share: the test's own registry hive and English
// texts (RegistryFixture), the components registered, a message loop, the agent, the recording
// windows it opens, the process-wide program state and factories reset before and after each test,
// and runs guarded by a watchdog.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "agent/Measure.h"
#include "platform/loop/MessageLoop.h"
#include "tests/support/RegistryFixture.h"
#include "tests/testing/RecordingWindow.h"

namespace quillmet::testing {

class AgentFixture : public RegistryFixture {
protected:
    AgentFixture();
    // Ends the agent and what it opened, before the fixture's scripts and hosts go.
    void TearDown() override;

    // The process-wide program state as a new process has it.
    static void ResetProgramState();
    // Messages are compared by their texts: without the string tables every text would be the same.
    static void ExpectStringTables(int32_t textId);
    // Runs the body under a watchdog: a hang fails the test with what `describe` tells, and the
    // windows are unloaded and the agent terminated so that the body's waits end.
    void Guarded(const std::function<void()>& body, const std::function<std::string()>& describe);

    RecordingWindow& Window() { return *windows.front(); }

    MessageLoop loop;
    std::shared_ptr<Measure> agent = std::make_shared<Measure>();
    // The windows the agent opened, in order.
    std::vector<std::shared_ptr<RecordingWindow>> windows;
    // Windows created from now on fail their Initialize.
    bool windowsFail = false;
    bool watchdogFired = false;
};

}  // namespace quillmet::testing
