// CompletionFixture: the simulated host, the agent and the scripted operator of the report tests.
#include "tests/report/CompletionFixture.h"

#include "engine/EngineParts.h"
#include "report/ReportCompletion.h"
#include "sim/MachineSettings.h"
#include "sim/part/PartModel.h"
#include "tests/testing/TestFiles.h"

namespace quillmet::testing {

// Records what the engine handed over at this showing, runs the hook, then takes the next scripted
// answer, which is OK when the queue is empty. Only OK and Repeat append the save record and write
// the label back; Cancel and other answers leave both untouched.
int16_t ScriptedReportDialog::Invoke(int16_t mode, Measure& agent, std::string& label, bool, bool,
                                     std::vector<std::string>&, std::vector<std::string>&) {
    EXPECT_EQ(mode, 0);
    m_script.typesShown.push_back(agent.ChosenFeatureType());
    // Recorded as not visible when the fixture had no window when the dialog was made.
    m_script.windowVisible.push_back(m_window && m_window->Visible());
    m_script.pointsTaken.push_back(agent.PointsTaken());
    // The hook runs before the answer is taken and the save line is written, so it can change
    // report.name or the answers for this very showing.
    if (m_script.onInvoke) m_script.onInvoke(agent);
    int16_t answer = reportAnswer::kOk;
    if (!m_script.answers.empty()) {
        answer = m_script.answers.front();
        m_script.answers.pop_front();
    }
    if (answer == reportAnswer::kOk || answer == reportAnswer::kRepeat) {
        // Record type 1 carries the save line "SF " plus the script's name; with the default name
        // this gives "SF CIR1".
        agent.FmcOrRaise().AppendRecord(1, "SF " + m_script.name);
        label = m_script.name;
    }
    return answer;
}

CompletionFixture::CompletionFixture() {
    // The factory captures this and reads report and windows each time a dialog is made. Since the
    // script is held by reference, the fixture must outlive every dialog, and Restart's fresh
    // script is seen by later dialogs.
    SetReportDialogFactory(
        [this] { return std::make_shared<ScriptedReportDialog>(report, windows.empty() ? nullptr : windows.front()); });
    EngineParts parts;
    // Message boxes from the engine go to the scripted messages, so tests can check their text,
    // style and title.
    parts.messageBox = [this](const std::string& text, int16_t style, const std::string& title) {
        return messages.Show(text, style, title);
    };
    InstallMeasureEngine(WithReportCompletion(parts));
}

// 121060 is the text the save-line failure test expects in its message box.
void CompletionFixture::SetUp() { ExpectStringTables(121060); }

// The host is built only on the first call, so dcc counts only then. A test wanting DCC must call
// Host(true) before anything else calls Host(), as the streamlined test does right after Restart.
sim::SimHost& CompletionFixture::Host(bool dcc) {
    if (!m_host) {
        sim::MachineSettings machine = sim::MachineSettings::Load(DemoMachine());
        machine.dcc = dcc;
        m_host = sim::SimHost::Create(std::move(machine), sim::PartModel::Load(DemoPart()));
        // The sink is the agent alive at creation. Restart drops the host, so the next host sinks
        // to the new agent.
        m_host->SetCompletionSink(agent);
    }
    return *m_host;
}

bool CompletionFixture::Start(const std::string& command) {
    sim::SimHost& host = Host();
    // The information file is handed over only when set, so tests assign informationFile before
    // Run or Start.
    if (!informationFile.empty()) host.SetProgramInformationFile(informationFile);
    return agent->Initialize(m_host, command);
}

void CompletionFixture::Run(const std::string& command, std::initializer_list<int16_t> pagesWithNext) {
    ASSERT_TRUE(Start(command)) << command;
    // Each listed page gets a Next press, which sets the agent's advance flag when that page is
    // shown.
    for (int16_t step : pagesWithNext) Window().OnPage(step, [this] { agent->SetAdvance(true); });
    // The second lambda builds the message for a run that hangs: the wizard step, the completed
    // commands and how many pages were shown.
    Guarded([this] { agent->MainThread(); },
            [this] {
                std::string commands;
                for (const std::string& line : Commands()) commands += "  " + line + "\n";
                return "the run hung at step " + std::to_string(agent->WizardStep()) + " after these commands:\n" +
                       commands + "the pages shown: " + std::to_string(Window().pages.size());
            });
}

void CompletionFixture::Touch(const std::string& feature, double u, std::optional<double> v) {
    sim::TouchParameters at;
    at.u = u;
    at.v = v;
    Host().Operate(sim::operatorAction::TouchFeature{feature, at});
}

void CompletionFixture::Restart() {
    // The old agent is terminated before it is replaced. Dropping the host makes the next Host()
    // build a new one tied to the new agent, and the scripts and program state start over.
    agent->Terminate();
    agent = std::make_shared<Measure>();
    m_host.reset();
    windows.clear();
    messages = ScriptedMessages{};
    report = ScriptedReportDialog::Script{};
    ResetProgramState();
}

void CompletionFixture::FinishAtMachine() { Host().Operate(sim::operatorAction::Finish{}); }

// Only completed trace entries count, each with its status appended. The list is empty before any
// host exists.
std::vector<std::string> CompletionFixture::Commands() const {
    std::vector<std::string> lines;
    if (!m_host) return lines;
    for (const sim::TraceEntry& entry : m_host->Trace())
        if (entry.kind == sim::TraceEntry::Kind::Completed)
            lines.push_back(entry.text + "  => " + std::to_string(entry.status));
    return lines;
}

// Gives the tail from the first line starting with the prefix, or an empty list if none does.
// Matching is against the command text, so the "  => status" suffix does not get in the way.
std::vector<std::string> CompletionFixture::CommandsFrom(const std::string& prefix) const {
    std::vector<std::string> all = Commands();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].starts_with(prefix)) return {all.begin() + static_cast<std::ptrdiff_t>(i), all.end()};
    return {};
}

// Keeps only blocks of kind "3" and puts the kind first, so a block reads "3", then the label
// line, then the command lines.
std::vector<std::vector<std::string>> CompletionFixture::Blocks() const {
    std::vector<std::vector<std::string>> blocks;
    if (!m_host) return blocks;
    for (const sim::PartProgram::Block& block : m_host->Program().Blocks()) {
        if (block.kind != "3") continue;
        std::vector<std::string> lines{block.kind};
        lines.insert(lines.end(), block.lines.begin(), block.lines.end());
        blocks.push_back(lines);
    }
    return blocks;
}

}  // namespace quillmet::testing
