// EngineFixture: a whole agent (AgentFixture) for the engine's tests: the scripted host and core data
// object, the real calculation object, scripted message boxes, completion steps and motion list
// actions, and stand-in scan plots.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "engine/EngineParts.h"
#include "engine/WizardEngine.h"
#include "platform/automation/ClassRegistry.h"
#include "support/MessageBoxCodes.h"
#include "tests/testing/AgentFixture.h"
#include "tests/testing/FakeHost.h"
#include "tests/testing/ScriptedMessages.h"

namespace quillmet::testing {

// Step 8 and step 10 as the tests script them; records what the engine asked for.
class ScriptedCompletion : public CompletionSteps {
public:
    struct Script {
        std::vector<std::string> calls;
        std::deque<CompletionOutcome> outcomes;  // kDone when empty
        std::function<void(WizardEngine&)> onComplete;
        std::function<void(WizardEngine&)> onRecognise;
    };
    ScriptedCompletion(WizardEngine& engine, Script& script) : m_engine(engine), m_script(script) {}
    CompletionOutcome Complete() override;
    void RecogniseFeature() override;
    void SaveSettings() override { m_script.calls.push_back("SaveSettings"); }

private:
    WizardEngine& m_engine;
    Script& m_script;
};

// The motion list's toolbar actions as the tests script them: by default Play runs to the end.
class ScriptedListActions : public MotionListActions {
public:
    struct Script {
        std::vector<int32_t> codes;
        std::function<void(WizardEngine&, int32_t)> onEdit;
    };
    ScriptedListActions(WizardEngine& engine, Script& script) : m_engine(engine), m_script(script) {}
    void HandleEdit(int32_t code) override;

private:
    WizardEngine& m_engine;
    Script& m_script;
};

// A scan plot object: only its class matters to the engine.
class FakePlot : public Dispatchable {
public:
    explicit FakePlot(std::string classId) : classId(std::move(classId)) {}
    std::string classId;
};

class EngineFixture : public AgentFixture {
protected:
    EngineFixture();
    void SetUp() override;
    void TearDown() override;

    // Initialises the agent with the command string, as the host does.
    bool Start(const std::string& command);
    // Runs the wizard (the window's timer would); a watchdog ends a run that hangs.
    void Run();
    // Runs part of the engine under the same watchdog.
    void Guarded(const std::function<void()>& body);
    // An engine of the test's own on the agent, to run single programs and decisions.
    WizardEngine& Engine();

    FeatureCalculation& FmcOrRaise() { return agent->FmcOrRaise(); }
    // The operator's buttons, as actions for a page or a probing wait.
    std::function<void()> Next() {
        return [this] { agent->SetAdvance(true); };
    }
    std::function<void()> Back() {
        return [this] { agent->SetbAck(true); };
    }
    std::function<void()> CancelButton() {
        return [this] { agent->SetCancel(true); };
    }
    std::function<void()> AdvancedButton() {
        return [this] { agent->SetAdvanced(true); };
    }
    std::function<void()> DriveButton() {
        return [this] { agent->SetDrive(true); };
    }
    // Every page of a manual run through the mode, process and plane pages with Next.
    void NextOnPages(std::initializer_list<int16_t> steps);
    // Posts that begin with the prefix (after the "~" mark).
    std::vector<std::string> PostsStartingWith(const std::string& prefix) const;

    std::shared_ptr<FakeCoreData> mlb = std::make_shared<FakeCoreData>();
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>(mlb);
    ScriptedMessages messages;
    ScriptedCompletion::Script completion;
    ScriptedListActions::Script listActions;
    std::vector<std::string> plotsCreated;

private:
    ScopedClassRegistration m_coreData;
    std::vector<std::unique_ptr<ScopedClassRegistration>> m_plots;
    std::unique_ptr<WizardEngine> m_engine;
};

}  // namespace quillmet::testing
