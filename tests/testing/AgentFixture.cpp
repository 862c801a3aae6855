// AgentFixture: the set-up and tear-down every whole-agent fixture shares.
#include "tests/testing/AgentFixture.h"

#include <gtest/gtest.h>

#include "agent/AgentDialog.h"
#include "agent/MeasureEngine.h"
#include "agent/ProgramState.h"
#include "agent/Session.h"
#include "agent/WizardWindow.h"
#include "components/ComponentRegistration.h"
#include "platform/ui/Forms.h"
#include "support/modStringRes.h"
#include "tests/testing/Watchdog.h"

namespace quillmet::testing {
namespace {

// The time Guarded gives a body before the watchdog's action runs.
constexpr std::chrono::seconds kRunLimit(10);

}  // namespace

AgentFixture::AgentFixture() {
    RegisterComponents();
    Session::Current().Reset();
    // Each window the agent asks for is made here: it reads windowsFail when it is created, so
    // setting windowsFail affects only windows made later. Windows are kept in creation order, and
    // Window() returns the first.
    SetWizardWindowFactory([this](bool autoFeature) {
        auto window = std::make_shared<RecordingWindow>(autoFeature);
        window->initializeResult = !windowsFail;
        windows.push_back(window);
        return window;
    });
}

void AgentFixture::TearDown() {
    // The agent ends first, then every form is unloaded, and only then is the session reset, so
    // nothing the agent still holds refers to a cleared session.
    agent->Terminate();
    ui::Forms::UnloadAll();
    Session::Current().Reset();
}

void AgentFixture::ResetProgramState() { Program() = ProgramState{}; }

void AgentFixture::ExpectStringTables(int32_t textId) {
    ASSERT_NE(modStringRes::GetText(textId), modStringRes::kResourceFileNotFound)
        << "the string tables are not next to the test program";
}

void AgentFixture::Guarded(const std::function<void()>& body, const std::function<std::string()>& describe) {
    // The action marks the run as timed out, then unloads the forms and terminates the agent, so
    // the body's waits return and it can finish.
    Watchdog watchdog(kRunLimit, describe, [this] {
        watchdogFired = true;
        ui::Forms::UnloadAll();
        agent->Terminate();
    });
    body();
}

}  // namespace quillmet::testing
