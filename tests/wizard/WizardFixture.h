// WizardFixture: the real wizard windows on an agent for the window tests: a loop with a watchdog,
// the test's own registry hive, English texts, a screen of known size, the real calculation object,
// the shared scripted host, whose registers and answers a test sets, and an engine that only records
// what the window asks of it (or runs what the test gives it), so that the window's own behaviour
// shows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/Measure.h"
#include "agent/MeasureEngine.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/hive/Hive.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "tests/platform/TempFolder.h"
#include "tests/testing/FakeHost.h"
#include "tests/testing/Watchdog.h"
#include "wizard/FormAFRGetPoints.h"
#include "wizard/FormMeasure.h"

namespace quillmet::testing {

// What the test's engine was asked, and what it does when asked: the hooks run the test's body.
struct EngineScript {
    std::vector<std::string> calls;
    std::function<void()> mainThread;
    std::function<void()> deletePoint;
    std::function<void()> loadCommandList;
};

// An engine that records the agent's engine calls in the test's script and runs its hooks.
class RecordingEngine : public MeasureEngine {
public:
    explicit RecordingEngine(EngineScript& script) : m_script(script) {}
    void MainThread() override { Run("MainThread", m_script.mainThread); }
    void DeletePoint() override { Run("DeletePoint", m_script.deletePoint); }
    void MELoadCommandList() override { Run("MELoadCommandList", m_script.loadCommandList); }
    void MESetCommand(const std::string& sKey) override { m_script.calls.push_back("MESetCommand " + sKey); }
    void InternalInsertCommand(const std::string& sKey, const std::string& sCmd, int16_t iType) override {
        m_script.calls.push_back("InternalInsertCommand " + sKey + " " + sCmd + " " + std::to_string(iType));
    }

private:
    void Run(const char* call, const std::function<void()>& hook) {
        m_script.calls.push_back(call);
        if (hook) hook();
    }
    EngineScript& m_script;
};

class WizardTest : public ::testing::Test {
protected:
    WizardTest();
    ~WizardTest() override;

    // Starts the agent on the test host with the command string; the wizard is the real window.
    FormMeasure& Start(const std::string& command);
    FormAFRGetPoints& StartAutoFeature();
    // Ends the agent (and its windows) and makes a new one for the next row of a table.
    void Restart();
    // Runs the loop until the window's timer has started the engine.
    void RunUntilEngineStarts();
    // PageLoad as the engine calls it.
    void LoadStep(int16_t step);
    // The agent's point count changes as the engine reports it.
    void TakePoints(int32_t count);

    FormMeasure& Wizard() const;
    Measure& Agent() { return *m_measure; }
    FeatureCalculation& FmcOrRaise() { return m_measure->FmcOrRaise(); }

    TempFolder m_folder;
    std::shared_ptr<Hive> m_hive;
    std::optional<Hive::ScopedDefault> m_defaultHive;
    MessageLoop m_loop;
    Watchdog m_watchdog{m_loop, std::chrono::seconds(20), "the wizard test hung"};
    ui::ScopedScreen m_screen{1280, 1024, 15};
    ui::UiDriver m_driver;
    std::shared_ptr<FakeCoreData> m_data = std::make_shared<FakeCoreData>();
    std::shared_ptr<FakeHost> m_host = std::make_shared<FakeHost>(m_data);
    std::optional<ScopedClassRegistration> m_coreData;
    std::shared_ptr<Measure> m_measure = std::make_shared<Measure>();
    EngineScript m_engine;
};

}  // namespace quillmet::testing
