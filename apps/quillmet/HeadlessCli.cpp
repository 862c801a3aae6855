// HeadlessCli: the options and the output of the headless runs.
#include "apps/quillmet/HeadlessCli.h"

#include <cstdio>

#include "apps/quillmet/LanguageOption.h"
#include "apps/quillmet/Subcommand.h"

namespace quillmet::app {

// Each option writes straight into its m_options field when CLI11 parses, except the time-out,
// which goes into the plain int m_timeoutMs and reaches the options only through Options(); the
// command string and --script are required, and the files given must exist.
HeadlessCli::HeadlessCli(CLI::App& command) {
    command.add_option("command", m_options.command, "The command string, e.g. \"CIRCLE /NOREPORT\"")->required();
    command.add_option("--script", m_options.script, "The operator script (see examples/)")
        ->required()
        ->check(CLI::ExistingFile);
    command.add_option("--machine", m_options.machine, "A machine description (default the demo machine)")
        ->check(CLI::ExistingFile);
    command.add_option("--part", m_options.part, "A part description (default the demo part)")
        ->check(CLI::ExistingFile);
    command
        .add_option("--settings", m_options.programInformation,
                    "The part program's information file (ini) the host starts from; the run works on a copy")
        ->check(CLI::ExistingFile);
    command.add_flag("--offline", m_options.offline, "The machine is off line");
    command.add_flag("--manual-machine", m_options.manualMachine,
                     "The machine has no DCC controller (on line, moved by hand)");
    AddLanguageOption(command, m_options.language);
    // The range keeps one line's wait between 1 ms and 600000 ms (ten minutes); the field's
    // default of 5000 is the value used when the option is left out.
    command.add_option("--timeout", m_timeoutMs, "Milliseconds one script line may wait (default 5000)")
        ->check(CLI::Range(1, 600000));
}

// Call it only after parsing, in the subcommand's callback: it copies the parsed milliseconds into
// the chrono field, so "--timeout 200" becomes a timeout of 200 ms; before parsing it would hand
// on the default 5000.
const HeadlessOptions& HeadlessCli::Options() {
    m_options.timeout = std::chrono::milliseconds(m_timeoutMs);
    return m_options;
}

// The output always runs in this order: each posted command with the host's message, a blank line,
// the part program, then a "Results" heading only when at least one feature was saved.
void ReportHeadlessRun(const HeadlessResult& result, const char* program) {
    for (const PostedCommand& posted : result.commands) std::printf("%s\n", posted.Line(true).c_str());
    std::printf("\n");
    for (const std::string& line : result.program) std::printf("%s\n", line.c_str());
    if (!result.results.empty()) std::printf("\nResults\n");
    for (const sim::FeatureResult& feature : result.results) {
        std::printf("%s (%s%s)\n", feature.name.c_str(), feature.kind.c_str(), feature.reported ? ", reported" : "");
        // The label is left-aligned in 5 columns and the three values right-aligned in 12; the
        // values are printed as the strings they arrive as, with no formatting here.
        std::printf("  %-5s %12s %12s %12s\n", "Row", "Actual", "Nominal", "Deviation");
        for (const sim::ResultRow& row : feature.rows)
            std::printf("  %-5s %12s %12s %12s%s\n", row.label.c_str(), row.actual.c_str(), row.nominal.c_str(),
                        row.deviation.c_str(), row.outOfTolerance ? "  out of tolerance" : "");
    }
    // Flushing stdout before writing to stderr makes the error show after the report when both
    // streams share a terminal.
    std::fflush(stdout);
    if (!result.error.empty()) std::fprintf(stderr, "%s: %s\n", program, result.error.c_str());
    // The exit code is passed on as the run set it: 0, 1, or 2, which also covers any failure
    // caught in RunHeadless.
    SetExitCode(result.exitCode);
}

}  // namespace quillmet::app
