// WizardFixture: the test host, its core data object and the fixture's set-up.
#include "tests/wizard/WizardFixture.h"

#include "agent/ProgramState.h"
#include "components/ComponentRegistration.h"
#include "platform/ui/DirtyTracker.h"
#include "platform/ui/Forms.h"
#include "support/modStringRes.h"
#include "wizard/modWizardWindows.h"

namespace quillmet::testing {

int32_t TestHost::CommandPost(const Variant& command, bool, bool) {
    const std::string text = command.IsArray() ? "unit" : command.ToString();
    posted.push_back(text);
    const auto answer = answers.find(text);
    if (answer != answers.end()) answer->second(registers);
    const auto id = static_cast<int32_t>(posted.size());
    if (sink) MessageLoop::Current().Post([sink = sink, id] { sink->CommandComplete(id); });
    return id;
}

Variant TestHost::Lookup(const std::map<std::string, Variant>& table, std::string_view name) {
    const auto found = table.find(std::string(name));
    return found == table.end() ? Variant::Null() : found->second;
}

int32_t TestCoreData::S6A(int32_t index) const {
    if (index == 1) return m_host->registers.lengthDecimals;
    if (index == 2) return m_host->registers.angleDecimals;
    return 0;
}

WizardTest::WizardTest() : m_hive(Hive::Open(m_folder / "hive.db")) {
    m_defaultHive.emplace(m_hive);
    modStringRes::ResetTexts();
    RegisterComponents();
    m_coreData.emplace("Dorrant.Dorrant", [host = m_host] { return std::make_shared<TestCoreData>(host); });
    modWizardWindows::InstallWizardWindows();
    SetMeasureEngineFactory([this](Measure&) { return std::make_unique<RecordingEngine>(m_engine); });
    m_host->sink = m_measure.get();
    ui::Screen::ClearBeeps();
}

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
    EXPECT_TRUE(m_measure->Initialize(m_host, command)) << command;
    return Wizard();
}

void WizardTest::Restart() {
    m_measure->Terminate();
    m_measure = std::make_shared<Measure>();
    m_host->sink = m_measure.get();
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
        m_measure->SetPointsTaken(m_measure->PointsTaken() + 1);
        Program().wizardWindow->MeasureComplete(true);
    }
}

}  // namespace quillmet::testing
