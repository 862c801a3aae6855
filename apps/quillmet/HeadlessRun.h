// HeadlessRun: one feature measured without a screen: the simulated host with a machine and a part,
// the agent with its engine and its real windows, and an operator script playing the person at the
// windows and at the machine. The result holds the command lines the agent posted with the host's
// answers, the part program, what was measured, and how the run ended.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/FeatureResults.h"

namespace quillmet::sim {
class SimHost;
}

namespace quillmet::app {

struct HeadlessOptions {
    std::string command = "CIRCLE /NOREPORT";  // the host's command string for the agent
    std::filesystem::path script;              // the operator script
    std::filesystem::path machine;             // empty: the demo machine beside the program
    std::filesystem::path part;                // empty: the demo part beside the program
    bool offline = false;                      // the machine is off line
    bool manualMachine = false;                // the machine has no DCC controller
    // The part program information file (ini) the host starts from, as a part program carries the
    // operator's last choices; the run reads and writes a copy of it. Empty: the host has none.
    std::filesystem::path programInformation;
    std::optional<int32_t> language;  // the session's; unset: the machine file's, else the locale's
    // How long one line of the script may wait, and how long the agent may take to complete after
    // the script's last line.
    std::chrono::milliseconds timeout{5000};
};

// The copy of the part program information file a run works on, removed when the run ends; no
// file when the run was given none.
class ProgramInformationCopy {
public:
    explicit ProgramInformationCopy(const std::filesystem::path& original);
    ~ProgramInformationCopy();
    ProgramInformationCopy(const ProgramInformationCopy&) = delete;
    ProgramInformationCopy& operator=(const ProgramInformationCopy&) = delete;
    const std::filesystem::path& Path() const { return m_copy; }

private:
    std::filesystem::path m_copy;
};

// A command the agent posted and the host's answer.
struct PostedCommand {
    std::string text;     // its lines joined by " | "
    int32_t status = 0;   // S0 when it completed
    std::string message;  // what the host did
    // "XY | BC INTERNAL  => 0", and the host's message in brackets when asked for.
    std::string Line(bool withMessage = false) const;
};

struct HeadlessResult {
    // 0 the agent completed, 1 it was cancelled, 2 an error (the script, the run or the agent).
    int exitCode = 2;
    std::string error;                        // why the run failed, empty otherwise
    std::vector<PostedCommand> commands;      // each command the agent posted, with the host's answer
    std::vector<std::string> program;         // the part program as text, line by line
    std::vector<std::string> blocks;          // the lines of the feature blocks recorded ("3", label, lines…)
    std::vector<sim::FeatureResult> results;  // each feature saved, with its report rows
};

// Runs the whole feature on a loop of its own. Errors in the options (a missing file, a script that
// cannot be read) are in the result too.
HeadlessResult RunHeadless(const HeadlessOptions& options);

// The simulated host with the options' machine and part (the demo ones beside the program by default).
std::shared_ptr<sim::SimHost> CreateSimHost(const HeadlessOptions& options);
// What the host saw of a run, into the result: the commands completed, the part program, its
// feature blocks, the saved features' results, an error the agent reported, and the exit code
// (kept error or not).
void ReadHostRecords(const sim::SimHost& host, HeadlessResult& result);

}  // namespace quillmet::app
