// HeadlessRun: the simulated host, the agent, its windows and the operator script on one loop.
#include "apps/quillmet/HeadlessRun.h"

#include <memory>
#include <sstream>
#include <stdexcept>

#include "agent/Measure.h"
#include "components/ComponentRegistration.h"
#include "engine/EngineParts.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/Timer.h"
#include "platform/resources/ProgramFolder.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Label.h"
#include "report/FormInspectionRpt.h"
#include "report/ReportCompletion.h"
#include "sim/SimHost.h"
#include "wizard/MachineOperator.h"
#include "wizard/OperatorScript.h"
#include "wizard/ScriptRunner.h"
#include "wizard/modWizardWindows.h"

namespace quillmet::app {
namespace {

constexpr int32_t kErrorEvent = 9;
constexpr int32_t kCancelEvent = 20;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The simulated machine as the script's operator reaches it.
class SimOperator : public MachineOperator {
public:
    SimOperator(sim::SimHost& host, const Measure& agent) : m_host(host), m_agent(agent) {}

    void Touch(const std::string& feature, const std::vector<double>& parameters) override {
        const sim::PartFeature* found = m_host.State().part.Find(feature);
        if (!found) throw std::invalid_argument("the part has no feature " + feature);
        sim::TouchParameters at;
        if (!parameters.empty()) at.u = parameters[0];
        if (parameters.size() > 1) at.v = parameters[1];
        if (parameters.size() > 2) at.w = parameters[2];
        try {
            found->At(at);
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument(found->Name() + " cannot be touched there: " + error.what());
        }
        m_host.Operate(sim::operatorAction::TouchFeature{found->Name(), at});
    }
    void Finish() override { m_host.Operate(sim::operatorAction::Finish{}); }
    void DeletePoint() override { m_host.Operate(sim::operatorAction::DeletePoint{}); }
    void RecordMove() override { m_host.Operate(sim::operatorAction::RecordMove{}); }
    void Answer(const std::string& text) override { m_host.Operate(sim::operatorAction::Answer{text}); }
    void MoveProbe(double x, double y, double z) override { m_host.Operate(sim::operatorAction::MoveProbe{sim::Vec3(x, y, z)}); }
    void CancelAtHost() override { m_host.RaiseEvent(kCancelEvent); }
    size_t PendingActions() const override { return m_host.PendingActions(); }
    // The agent waits for a command it posted, and the host is not waiting for the operator: its
    // answer may still be on its way through the loop even when the host has finished.
    bool Busy() const override { return m_agent.Busy() && !m_host.WaitingForOperator(); }
    std::vector<std::string> PostedLines() const override {
        std::vector<std::string> lines;
        for (const sim::TraceEntry& entry : m_host.Trace()) {
            if (entry.kind != sim::TraceEntry::Kind::Posted) continue;
            size_t start = 0;
            while (true) {
                const size_t end = entry.text.find(" | ", start);
                lines.push_back(entry.text.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos) break;
                start = end + 3;
            }
        }
        return lines;
    }
    void Subscribe(std::function<void()> listener) override { m_host.Subscribe(std::move(listener)); }

private:
    sim::SimHost& m_host;
    const Measure& m_agent;
};

std::filesystem::path Beside(const std::filesystem::path& given, const char* folder, const char* name) {
    return given.empty() ? ProgramFolder() / folder / name : given;
}

}  // namespace

std::string PostedCommand::Line(bool withMessage) const {
    std::string line = text + "  => " + std::to_string(status);
    if (withMessage && !message.empty()) line += "  (" + message + ")";
    return line;
}

HeadlessResult RunHeadless(const HeadlessOptions& options) {
    HeadlessResult result;
    try {
        const OperatorScript script = OperatorScript::Load(options.script);
        sim::MachineSettings machine = sim::MachineSettings::Load(Beside(options.machine, "machines", "demo-cmm.json"));
        if (options.offline) machine.onLine = false;
        if (options.manualMachine) machine.dcc = false;
        sim::PartModel part = sim::PartModel::Load(Beside(options.part, "parts", "demo-block.json"));

        MessageLoop loop;
        RegisterComponents();
        InstallMeasureEngine(WithReportCompletion());
        modWizardWindows::InstallWizardWindows();
        InstallReportDialog();
        auto host = sim::SimHost::Create(std::move(machine), std::move(part));
        auto agent = std::make_shared<Measure>();
        host->SetCompletionSink(agent);
        SimOperator machineOperator(*host, *agent);
        ScriptRunner runner(script, machineOperator, options.timeout);

        bool ended = false;
        const auto end = [&](const std::string& why) {
            if (ended) return;
            ended = true;
            result.error = why;
            // The agent's waits end on its terminated flag; a message nobody answers goes too.
            agent->Terminate();
            while (ui::Form* modal = ui::Forms::TopModal()) modal->Unload();
        };
        runner.OnFailure(end);
        // Once the script is done, the agent has the time-out to complete.
        Timer grace(loop);
        grace.SetInterval(static_cast<int32_t>(options.timeout.count()));
        grace.OnTimer([&] {
            grace.SetEnabled(false);
            if (!host->AgentCompletions().empty()) return;
            std::string why = "the script has ended but the agent did not complete within " +
                              std::to_string(options.timeout.count()) + " ms";
            if (const ui::Form* modal = ui::Forms::TopModal()) {
                why += "; " + modal->Name() + " is open";
                if (const auto* message = dynamic_cast<const ui::Label*>(modal->Find("lblMsg")))
                    why += " saying '" + message->Caption() + "'";
            }
            end(why);
        });
        runner.OnFinished([&] { grace.SetEnabled(true); });

        if (!agent->Initialize(host, options.command)) {
            end("the agent could not start with \"" + options.command + "\"");
        } else {
            runner.Start();
            loop.WaitUntil([&] { return ended || !host->AgentCompletions().empty(); });
        }
        if (!ended && !runner.Finished())
            result.error = script.Where(script.Lines()[runner.LinesDone()]) + ": the agent completed before this line";
        agent->Terminate();
        ui::Forms::UnloadAll();

        for (const sim::TraceEntry& entry : host->Trace())
            if (entry.kind == sim::TraceEntry::Kind::Completed) result.commands.push_back({entry.text, entry.status, entry.message});
        result.program = SplitLines(host->Program().Text());
        for (const sim::PartProgram::Block& block : host->Program().Blocks()) {
            if (block.kind != "3") continue;
            result.blocks.push_back(block.kind);
            result.blocks.insert(result.blocks.end(), block.lines.begin(), block.lines.end());
        }
        for (const auto& [event, data] : host->MonitorEvents()) {
            if (event != kErrorEvent || !result.error.empty()) continue;
            const VariantArray& report = data.ToArray();
            result.error = "the agent reported error " + report.At(0).ToString() + " (" + report.At(1).ToString() +
                           "): " + report.At(2).ToString();
        }
        if (result.error.empty() && !host->AgentCompletions().empty())
            result.exitCode = host->AgentCompletions().back() ? 1 : 0;
        else
            result.exitCode = 2;
    } catch (const std::exception& error) {
        result.error = error.what();
        result.exitCode = 2;
    }
    return result;
}

}  // namespace quillmet::app
