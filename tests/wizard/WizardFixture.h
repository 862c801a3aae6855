// WizardFixture: the real wizard windows on an agent for the window tests: a loop with a watchdog,
// the test's own registry hive, English texts, a screen of known size, the real calculation object,
// a small host whose registers and answers a test sets, and an engine that only records what the
// window asks of it (or runs what the test gives it), so that the window's own behaviour shows.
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
#include "agent/host/CoreData.h"
#include "agent/host/HostContext.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/hive/Hive.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "tests/platform/TempFolder.h"
#include "tests/testing/Watchdog.h"
#include "wizard/FormAFRGetPoints.h"
#include "wizard/FormMeasure.h"

namespace quillmet::testing {

// The machine's registers as the core data object shows them.
struct Registers {
    bool onLine = false;
    bool inches = false;
    int32_t s1 = 2;  // XY
    int32_t status = 0;
    double s7 = 0, s8 = 0, s10 = 0, s11 = 0;
    int32_t lengthDecimals = 4;
    int32_t angleDecimals = 3;
};

// A host that records the commands posted and completes each through the loop, after running the
// test's answer for it (which may set registers).
class TestHost : public HostContext {
public:
    Registers registers;
    std::map<std::string, Variant> machine;
    std::map<std::string, Variant> session;
    std::map<std::string, std::function<void(Registers&)>> answers;  // by the command's text
    std::vector<std::string> posted;
    std::vector<std::pair<int32_t, Variant>> events;
    std::vector<bool> completions;
    CommandCompletionSink* sink = nullptr;

    Variant SessionProperty(std::string_view name) const override { return Lookup(session, name); }
    int32_t Language() const override { return 1033; }
    std::string UserKey() const override { return "Users\\Test"; }
    std::string ProgramInformationFile() const override { return {}; }
    Variant MachineProperty(std::string_view name) const override { return Lookup(machine, name); }
    Variant HostMlbVersion() const override { return Variant(); }
    std::string MachineKey() const override { return "Machines\\Test"; }
    Variant CommonDataProcess() const override { return 1; }
    Variant CommonDataHandle() const override { return 1; }
    int32_t CommandPost(const Variant& command, bool wait, bool reportErrors) override;
    void CommandPostPriority(const Variant& command) override { posted.push_back("priority " + command.ToString()); }
    void CommandAbort(int32_t id) override { posted.push_back("abort " + std::to_string(id)); }
    void SetInstructionAccumulator(const VariantArray&) override {}
    void MonitorAttach(std::shared_ptr<HostEventSink>, const std::vector<int32_t>&) override {}
    void MonitorDetach(const std::shared_ptr<HostEventSink>&) override {}
    void MonitorEventPost(int32_t event, const Variant& data) override { events.emplace_back(event, data); }
    void AgentComplete(bool cancelled) override { completions.push_back(cancelled); }

private:
    static Variant Lookup(const std::map<std::string, Variant>& table, std::string_view name);
};

// The core data object of the test host ("Dorrant.Dorrant").
class TestCoreData : public CoreData {
public:
    explicit TestCoreData(std::shared_ptr<TestHost> host) : m_host(std::move(host)) {}
    bool Initialize(const Variant&, const Variant&) override { return true; }
    int32_t S0() const override { return m_host->registers.status; }
    std::string S0D() const override { return m_s0d; }
    void SetS0D(std::string value) override { m_s0d = std::move(value); }
    double S7() const override { return m_host->registers.s7; }
    double s8() const override { return m_host->registers.s8; }
    double s10() const override { return m_host->registers.s10; }
    double s11() const override { return m_host->registers.s11; }
    double s(int32_t, int32_t) const override { return 0; }
    void SetS(int32_t, int32_t, double) override {}
    int32_t s1() const override { return m_host->registers.s1; }
    int32_t S4() const override { return 0; }
    int32_t S6A(int32_t index) const override;
    bool MpOnLine() const override { return m_host->registers.onLine; }
    bool Inches() const override { return m_host->registers.inches; }
    bool Snapshot() const override { return false; }
    double Altitude() const override { return 0; }
    double Clearance() const override { return 0; }
    void Reset() override {}
    bool LimitTolerancing() const override { return false; }
    bool MMCTolerancing() const override { return false; }
    int32_t DataAddress() const override { return 0; }

private:
    std::shared_ptr<TestHost> m_host;
    std::string m_s0d;
};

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
    std::shared_ptr<TestHost> m_host = std::make_shared<TestHost>();
    std::optional<ScopedClassRegistration> m_coreData;
    std::shared_ptr<Measure> m_measure = std::make_shared<Measure>();
    EngineScript m_engine;
};

}  // namespace quillmet::testing
