// WizardFixture: the fixture's set-up.
#include "tests/wizard/WizardFixture.h"

#include "agent/ProgramState.h"
#include "components/ComponentRegistration.h"
#include "platform/ui/DirtyTracker.h"
#include "platform/ui/Forms.h"
#include "support/modStringRes.h"
#include "wizard/modWizardWindows.h"

namespace quillmet::testing {

// m_folder is declared before m_hive, so the temporary folder exists when the hive opens its
// database file in it; the ScopedDefault then makes that hive the default for the fixture's life.
WizardTest::WizardTest() : m_hive(Hive::Open(m_folder / "hive.db")) {
    m_defaultHive.emplace(m_hive);
    modStringRes::ResetTexts();
    RegisterComponents();
    // The factory captures the shared pointer by value, so each object created under this class
    // name is the same FakeCoreData that the host holds.
    m_coreData.emplace("Dorrant.Dorrant", [data = m_data] { return data; });
    modWizardWindows::InstallWizardWindows();
    // Every engine the agent asks for records into the one m_engine script, whatever Measure it is
    // made for.
    SetMeasureEngineFactory([this](Measure&) { return std::make_unique<RecordingEngine>(m_engine); });
    m_host->Attach(m_measure);
    ui::Screen::ClearBeeps();
}

// The factories are cleared here because the engine factory captures this, and m_engine would
// otherwise outlive nothing that refers to it; scanMode and the texts are global and are put back
// for the next test.
WizardTest::~WizardTest() {
    m_measure->Terminate();
    ui::Forms::UnloadAll();
    ui::DirtyTracker::Instance().Flush();
    SetWizardWindowFactory(nullptr);
    SetMeasureEngineFactory(nullptr);
    Program().scanMode = 0;
    modStringRes::ResetTexts();
}

FormMeasure& WizardTest::Start(const std::string& command) {
    // EXPECT rather than ASSERT, so the failing command is reported and Wizard() still throws when
    // no window opened.
    EXPECT_TRUE(m_measure->Initialize(m_host, command)) << command;
    return Wizard();
}

void WizardTest::Restart() {
    // The old agent is terminated before it is replaced, so its windows close before the new agent
    // is attached to the same host.
    m_measure->Terminate();
    m_measure = std::make_shared<Measure>();
    m_host->Attach(m_measure);
}

FormAFRGetPoints& WizardTest::StartAutoFeature() {
    EXPECT_TRUE(m_measure->Initialize(m_host, "AUTOFEATURE"));
    auto window = std::dynamic_pointer_cast<FormAFRGetPoints>(Program().wizardWindow);
    if (!window) throw std::runtime_error("the agent opened no auto-feature window");
    return *window;
}

FormMeasure& WizardTest::Wizard() const {
    auto window = std::dynamic_pointer_cast<FormMeasure>(Program().wizardWindow);
    if (!window) throw std::runtime_error("the agent has no measure wizard");
    return *window;
}

void WizardTest::RunUntilEngineStarts() {
    // Only a first call of MainThread counts: if the engine's first recorded call is anything
    // else, the wait runs out after 2 seconds even if MainThread comes later.
    const bool started =
        m_loop.WaitUntil([this] { return !m_engine.calls.empty() && m_engine.calls.front() == "MainThread"; },
                         MessageLoop::Milliseconds(2000));
    ASSERT_TRUE(started) << "the window's timer did not start the engine";
}

void WizardTest::LoadStep(int16_t step) {
    int16_t page = step;
    Program().wizardWindow->PageLoad(page);
}

void WizardTest::TakePoints(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // Each point raises the count before MeasureComplete(true) is sent, so the window reads
        // the new count; from 0, a count of 3 reports 1, 2 and 3 in turn.
        m_measure->SetPointsTaken(m_measure->PointsTaken() + 1);
        Program().wizardWindow->MeasureComplete(true);
    }
}

}  // namespace quillmet::testing
