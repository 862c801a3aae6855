// HeadlessCli: what the subcommands that measure headless share on the command line: their options
// (the command string, the operator script, the machine and part, the time-out) and their output
// (each command with the host's answer, a blank line, the part program, the results of each feature
// saved: actual, nominal and deviation of its report's rows; the exit code).
#pragma once

#include <memory>

#include <CLI/CLI.hpp>

#include "apps/quillmet/HeadlessRun.h"

namespace quillmet::app {

// Adds the options to the subcommand; they are read into the options when it runs (Options).
class HeadlessCli {
public:
    explicit HeadlessCli(CLI::App& command);
    const HeadlessOptions& Options();

private:
    HeadlessOptions m_options;
    int m_timeoutMs = 5000;
};

// Prints the run's commands, part program and results to stdout and its error to stderr, as the program
// named; sets the exit code.
void ReportHeadlessRun(const HeadlessResult& result, const char* program);

}  // namespace quillmet::app
