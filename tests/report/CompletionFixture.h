// CompletionFixture: whole features on the simulated host with the demo part: the agent
// (AgentFixture) with its engine and the real completion steps, scripted message boxes and a
// scripted inspection report dialog, and the operator's touches queued at the machine.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/AgentDialog.h"
#include "agent/Measure.h"
#include "sim/SimHost.h"
#include "tests/testing/AgentFixture.h"
#include "tests/testing/ScriptedMessages.h"

namespace quillmet::testing {

// The report dialog as the operator answers it. On OK and Repeat it does what the real dialog does
// with the records: it appends the save line of the feature name it is given and writes the name
// back as the label.
class ScriptedReportDialog : public ReportDialog {
public:
    struct Script {
        std::deque<int16_t> answers;  // OK when none is left
        std::string name = "CIR1";    // the feature name the operator keeps
        // Runs in the dialog before it answers (an answer of -1 leaves the answer to the script).
        std::function<void(Measure&)> onInvoke;
        // What the engine handed over at each showing.
        std::vector<int16_t> typesShown;
        std::vector<bool> windowVisible;
        std::vector<int32_t> pointsTaken;
    };
    ScriptedReportDialog(Script& script, std::shared_ptr<WizardWindow> window)
        : m_script(script), m_window(std::move(window)) {}
    int16_t Invoke(int16_t mode, Measure& agent, std::string& label, bool touch, bool large,
                   std::vector<std::string>& keptRows, std::vector<std::string>& keptColumns) override;
    void ShowSelf() override {}
    void Terminate() override {}

private:
    Script& m_script;
    std::shared_ptr<WizardWindow> m_window;
};

class CompletionFixture : public AgentFixture {
protected:
    CompletionFixture();
    void SetUp() override;

    // The machine for the run: manual (no DCC) unless the test wants DCC; created on first use.
    sim::SimHost& Host(bool dcc = false);
    // Initialises the agent with the command string, as the host does.
    bool Start(const std::string& command);
    // Initialises the agent with the command string and runs the wizard to its end; the operator
    // presses Next on every page in pagesWithNext, in order.
    void Run(const std::string& command, std::initializer_list<int16_t> pagesWithNext = {});
    // Queues a touch of a part feature at the machine.
    void Touch(const std::string& feature, double u, std::optional<double> v = std::nullopt);
    void FinishAtMachine();
    // A new agent on a new host, for the next row of a table of runs.
    void Restart();

    FeatureCalculation& FmcOrRaise() { return agent->FmcOrRaise(); }
    // The commands the host completed, as "lines  => status".
    std::vector<std::string> Commands() const;
    // The commands posted from the first one that starts with the prefix.
    std::vector<std::string> CommandsFrom(const std::string& prefix) const;
    // The feature blocks recorded in the part program: "3", the label line, the command lines.
    std::vector<std::vector<std::string>> Blocks() const;
    std::vector<bool> Completions() const { return m_host ? m_host->AgentCompletions() : std::vector<bool>{}; }

    ScriptedMessages messages;
    ScriptedReportDialog::Script report;
    std::string informationFile;  // set before Run to give the host a part program information file

private:
    std::shared_ptr<sim::SimHost> m_host;
};

}  // namespace quillmet::testing
