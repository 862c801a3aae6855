// HeadlessRun: the simulated host, the agent, its windows and the operator script on one loop.
#include "apps/quillmet/HeadlessRun.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "agent/Measure.h"
#include "apps/quillmet/AgentParts.h"
#include "apps/quillmet/ScriptedRun.h"
#include "apps/quillmet/SimOperator.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "sim/SimHost.h"
#include "sim/SimResources.h"
#include "wizard/OperatorScript.h"

namespace quillmet::app {
namespace {

// ReadHostRecords reads the monitor event with this number as the agent's error report, taking its
// first three array items.
constexpr int32_t kErrorEvent = 9;

// Splits on '\n' only. A trailing newline yields no empty last line, and empty text yields an
// empty vector.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// With an empty path nothing is copied and Path() stays empty. The name joins the process id and a
// per-process counter, so consecutive runs and concurrent processes each get their own file.
// overwrite_existing replaces a leftover file. A failed copy throws, and RunHeadless turns that
// into exit code 2.
ProgramInformationCopy::ProgramInformationCopy(const std::filesystem::path& original) {
    if (original.empty()) return;
    static int runs = 0;
    m_copy = std::filesystem::temp_directory_path() /
             ("quillmet-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".ini");
    std::filesystem::copy_file(original, m_copy, std::filesystem::copy_options::overwrite_existing);
}

// The error_code overload keeps the destructor from throwing if the file is already gone.
ProgramInformationCopy::~ProgramInformationCopy() {
    std::error_code ignored;
    if (!m_copy.empty()) std::filesystem::remove(m_copy, ignored);
}

// For example, text "XY | BC INTERNAL", status 0 and message "done" give "XY | BC INTERNAL  => 0
// (done)"; the bracket is left off when the message is empty or was not asked for.
std::string PostedCommand::Line(bool withMessage) const {
    std::string line = text + "  => " + std::to_string(status);
    if (withMessage && !message.empty()) line += "  (" + message + ")";
    return line;
}

// The program information copy lives for the whole try block, so the host can use it until the
// records are read and it is removed on any exit. A failed Initialize ends the run with a message
// and skips the loop.
HeadlessResult RunHeadless(const HeadlessOptions& options) {
    HeadlessResult result;
    try {
        OperatorScript script = OperatorScript::Load(options.script);
        MessageLoop loop;
        InstallAgentParts();
        auto host = CreateSimHost(options);
        const ProgramInformationCopy information(options.programInformation);
        host->SetProgramInformationFile(information.Path().string());
        auto agent = std::make_shared<Measure>();
        host->SetCompletionSink(agent);
        // The busy check captures agent by reference, so it reads the same Measure the host
        // completes to.
        SimOperator machineOperator(*host, [&agent] { return agent->Busy(); });
        ScriptedRun run(
            std::move(script), machineOperator, options.timeout, [&] { return !host->AgentCompletions().empty(); },
            [&] { agent->Terminate(); });

        if (!agent->Initialize(host, options.command)) {
            run.End("the agent could not start with \"" + options.command + "\"");
        } else {
            run.Start();
            // The loop returns as soon as the script has ended or the host has recorded any
            // completion, whichever comes first.
            loop.WaitUntil([&] { return run.Ended() || !host->AgentCompletions().empty(); });
        }
        // The script's error is taken before the agent is terminated and the forms unloaded; only
        // then are the host's records read.
        result.error = run.Error();
        agent->Terminate();
        ui::Forms::UnloadAll();
        ReadHostRecords(*host, result);
    } catch (const std::exception& error) {
        result.error = error.what();
        result.exitCode = 2;
    }
    return result;
}

// The command-line flags override the machine file: going off line or manual only ever clears its
// setting, and the language replaces it only when one was given.
std::shared_ptr<sim::SimHost> CreateSimHost(const HeadlessOptions& options) {
    sim::MachineSettings machine = sim::MachineSettings::Load(sim::SimResources::MachineOrDemo(options.machine));
    if (options.offline) machine.onLine = false;
    if (options.manualMachine) machine.dcc = false;
    if (options.language) machine.language = options.language;
    return sim::SimHost::Create(std::move(machine), sim::PartModel::Load(sim::SimResources::PartOrDemo(options.part)));
}

// Only Completed trace entries become commands. Blocks of kind "3" are flattened into the kind
// followed by their lines. The first error event is kept only when no error is recorded yet. Exit
// code: with no error and at least one completion, a true last completion gives 1 and a false one
// 0. Otherwise it is 2, which includes an agent that never completed.
void ReadHostRecords(const sim::SimHost& host, HeadlessResult& result) {
    for (const sim::TraceEntry& entry : host.Trace())
        if (entry.kind == sim::TraceEntry::Kind::Completed)
            result.commands.push_back({entry.text, entry.status, entry.message});
    result.program = SplitLines(host.Program().Text());
    for (const sim::PartProgram::Block& block : host.Program().Blocks()) {
        if (block.kind != "3") continue;
        result.blocks.push_back(block.kind);
        result.blocks.insert(result.blocks.end(), block.lines.begin(), block.lines.end());
    }
    result.results = sim::FeatureResults(host.State());
    for (const auto& [event, data] : host.MonitorEvents()) {
        if (event != kErrorEvent || !result.error.empty()) continue;
        const VariantArray& report = data.ToArray();
        result.error = "the agent reported error " + report.At(0).ToString() + " (" + report.At(1).ToString() +
                       "): " + report.At(2).ToString();
    }
    if (result.error.empty() && !host.AgentCompletions().empty())
        result.exitCode = host.AgentCompletions().back() ? 1 : 0;
    else
        result.exitCode = 2;
}

}  // namespace quillmet::app
