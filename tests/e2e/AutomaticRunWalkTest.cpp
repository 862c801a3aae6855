// A whole automatic run, the bore BORE1 measured from its motion list as examples/circle-automatic.qop
// measures it, interrupted at each of its wait points in turn: every command the agent waits for
// (the manual touches, the list's moves, touches and position queries, the build, the completion's
// record) and every page where it waits for the operator (the data page, the list before Start and
// after it). Cancel ends the feature with AgentComplete(True) and leaves the host clean: nothing
// outstanding, nothing asked of the operator, no block, no settings saved, no error. Terminate
// leaves the host untouched from that moment. A watchdog ends a run that hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "agent/Measure.h"
#include "apps/quillmet/HeadlessRun.h"
#include "apps/quillmet/SimOperator.h"
#include "components/ComponentRegistration.h"
#include "dialogs/FormDCC.h"
#include "engine/EngineParts.h"
#include "engine/MotionListEditor.h"
#include "platform/hive/Hive.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Forms.h"
#include "report/FormInspectionRpt.h"
#include "report/ReportCompletion.h"
#include "sim/SimHost.h"
#include "tests/platform/TempFolder.h"
#include "tests/testing/DefaultRegistry.h"
#include "tests/testing/TestFiles.h"
#include "tests/testing/Watchdog.h"
#include "wizard/OperatorScript.h"
#include "wizard/ScriptRunner.h"
#include "wizard/modWizardWindows.h"

namespace quillmet {
namespace {

using testing::FileText;
using testing::SourceDir;

// The operator's part of the run. The clicks are where the agent waits for the operator.
// clang-format off
const char* const kScript[] = {
    "expect page 3",
    "touch BORE1 at 0",
    "touch BORE1 at 90",
    "touch BORE1 at 180",
    "touch BORE1 at 270",
    "expect page 4",
    "click cmdNext",
    "expect page 6",
    "expect enabled tlbMotionEdit Start",
    "click tlbMotionEdit Start",
    "expect enabled tlbMotionEdit Restart",
    "expect disabled tlbMotionEdit Start",
    "click cmdNext",
};
// clang-format on
// The commands the run posts and the pages it waits on, without interruption (the count test
// keeps these true).
constexpr int kCommandWaits = 40;
constexpr int kOperatorWaits = 3;

enum class Interruption { kNone, kCancel, kTerminate };

struct WaitPoint {
    bool atCommand;  // the agent waits for the host's answer to its n-th command; else for the operator's n-th press
    int n;
};

struct WalkCase {
    WaitPoint at;
    Interruption what;
};

void PrintTo(const WalkCase& row, std::ostream* out) {
    *out << (row.what == Interruption::kCancel ? "Cancel" : "Terminate") << " while waiting for "
         << (row.at.atCommand ? "command " : "the operator's press ") << row.at.n;
}

// What the agent has done to the host.
struct Seen {
    size_t posts = 0, priority = 0, aborts = 0, completions = 0, events = 0;
    std::string program;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << seen.posts << " posts, " << seen.priority << " priority posts, " << seen.aborts << " aborts, "
               << seen.completions << " completions, " << seen.events << " events, program:\n"
               << seen.program;
}

Seen SeenBy(const sim::SimHost& host) {
    Seen seen;
    for (const sim::TraceEntry& entry : host.Trace()) {
        seen.posts += entry.kind == sim::TraceEntry::Kind::Posted;
        seen.priority += entry.kind == sim::TraceEntry::Kind::Priority;
        seen.aborts += entry.kind == sim::TraceEntry::Kind::Aborted;
    }
    seen.completions = host.AgentCompletions().size();
    seen.events = host.MonitorEvents().size();
    seen.program = host.Program().Text();
    return seen;
}

class AutomaticRunWalk : public ::testing::Test {
protected:
    static constexpr int kWatchdogMs = 10000;

    AutomaticRunWalk() : m_hive(Hive::Open(m_folder / "hive.db")), m_default(m_hive) {
        testing::ApplyDefaultRegistry(*m_hive);
        RegisterComponents();
        InstallMeasureEngine(WithMotionListActions(WithReportCompletion()));
        modWizardWindows::InstallWizardWindows();
        InstallReportDialog();
        InstallDccDialog();
    }
    ~AutomaticRunWalk() override { ui::Forms::UnloadAll(); }

    // Runs the feature and interrupts it at the wait point.
    void Walk(WaitPoint at, Interruption what) {
        host = app::CreateSimHost(app::HeadlessOptions{});
        // Quick moves that still take the machine's time, and every answer a moment after its
        // command, so that an interruption posted when a command goes out comes while the agent waits.
        host->State().settings.speed = 10000;
        host->SetCommandDelay(std::chrono::milliseconds(1));
        information = std::make_unique<app::ProgramInformationCopy>(SourceDir() / "examples" / "automatic.ini");
        host->SetProgramInformationFile(information->Path().string());
        settingsBefore = SavedSettings();
        agent = std::make_shared<Measure>();
        host->SetCompletionSink(agent);
        std::weak_ptr<Measure> weakAgent = agent;
        app::SimOperator machine(*host, [weakAgent] {
            auto alive = weakAgent.lock();
            return alive && alive->Busy();
        });

        // The operator's lines; when the interruption comes at a press, the script stops before it.
        std::string text;
        int presses = 0;
        for (const char* line : kScript) {
            const bool press = std::string(line).starts_with("click");
            if (press && !at.atCommand && ++presses == at.n && what != Interruption::kNone) break;
            text += std::string(line) + "\n";
        }
        const OperatorScript script = OperatorScript::Parse(text, "walk");
        ScriptRunner runner(script, machine, std::chrono::milliseconds(kWatchdogMs));

        const auto interrupt = [this, what, weakAgent] {
            auto alive = weakAgent.lock();
            if (interrupted || !alive) return;
            interrupted = true;
            if (what == Interruption::kCancel) {
                alive->SetCancel(true);
            } else {
                alive->Terminate();
                atTerminate = SeenBy(*host);
                // The host lets the agent go; the agent's run holds it until it returns.
                agent.reset();
            }
        };
        // The host outlives the walk: its listener keeps to the fixture.
        host->Subscribe([this, at, what, interrupt] {
            for (; traced < host->Trace().size(); ++traced) {
                if (host->Trace()[traced].kind != sim::TraceEntry::Kind::Posted) continue;
                if (++commands == at.n && at.atCommand && what != Interruption::kNone) loop.Post(interrupt);
            }
        });
        runner.OnFinished([&] {
            if (!at.atCommand && what != Interruption::kNone) loop.Post(interrupt);
        });

        testing::Watchdog watchdog(
            std::chrono::milliseconds(kWatchdogMs),
            [&] {
                return "the run hung after " + std::to_string(commands) + " commands, the last " +
                       (host->Trace().empty() ? std::string("none") : host->Trace().back().text);
            },
            [&] {
                watchdogFired = true;
                if (auto alive = weakAgent.lock()) alive->Terminate();
            });

        EXPECT_TRUE(agent->Initialize(host, "CIRCLE /NOREPORT"));
        runner.Start();
        if (what == Interruption::kTerminate) {
            loop.WaitUntil([&] { return watchdogFired || (interrupted && weakAgent.expired() && Settled()); });
        } else {
            loop.WaitUntil([&] { return watchdogFired || (!host->AgentCompletions().empty() && Settled()); });
        }
        EXPECT_FALSE(runner.Failed()) << runner.Error();
    }

    // The operator's choices the run saves when it ends normally (the sequence number of the
    // feature's name is taken before its record is posted, and kept).
    std::string SavedSettings() const {
        const std::string text = FileText(information->Path());
        const size_t start = text.find("[MeasureWizard]");
        const size_t end = text.find("\n[", start + 1);
        return text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
    }
    // No command left running: done, aborted, or waiting for an operator nobody will be.
    bool Settled() const { return host->Outstanding() == 0 || host->WaitingForOperator(); }

    testing::TempFolder m_folder;
    std::shared_ptr<Hive> m_hive;
    Hive::ScopedDefault m_default;
    MessageLoop loop;
    std::shared_ptr<sim::SimHost> host;
    std::shared_ptr<Measure> agent;
    std::unique_ptr<app::ProgramInformationCopy> information;
    std::string settingsBefore;
    size_t traced = 0;  // the host's trace entries looked at
    int commands = 0;   // the commands posted so far
    bool interrupted = false;
    bool watchdogFired = false;
    Seen atTerminate;
};

TEST_F(AutomaticRunWalk, TheRunWithoutInterruptionHasTheWalksWaitPoints) {
    Walk({true, 0}, Interruption::kNone);
    // The walk below interrupts each of these in turn.
    EXPECT_EQ(commands, kCommandWaits);
    EXPECT_EQ(host->AgentCompletions(), std::vector<bool>{false});
    EXPECT_FALSE(host->Program().Blocks().empty());
    agent->Terminate();
}

class AutomaticRunWalkTest : public AutomaticRunWalk, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(AutomaticRunWalkTest, EveryWaitPointEndsCleanly) {
    const WalkCase& row = GetParam();
    Walk(row.at, row.what);
    ASSERT_TRUE(interrupted) << "the run never reached the wait point";
    EXPECT_FALSE(watchdogFired);
    EXPECT_EQ(ui::Forms::TopModal(), nullptr) << "a message is left open";
    if (row.what == Interruption::kCancel) {
        EXPECT_EQ(host->AgentCompletions(), std::vector<bool>{true});
        EXPECT_EQ(host->Outstanding(), 0u) << "the cancelled run left " << host->Trace().back().text << " running";
        EXPECT_FALSE(host->WaitingForOperator()) << "the machine still asks the operator: " << host->WaitingFor();
        EXPECT_TRUE(host->Program().Blocks().empty()) << host->Program().Text();
        EXPECT_TRUE(host->MonitorEvents().empty()) << "the agent reported an error";
        EXPECT_EQ(SavedSettings(), settingsBefore) << "a cancelled feature saved its settings";
        // The host lets the agent go; nothing more reaches it.
        const Seen cancelled = SeenBy(*host);
        agent->Terminate();
        loop.WaitUntil([&] { return Settled(); }, std::chrono::milliseconds(kWatchdogMs));
        EXPECT_EQ(SeenBy(*host), cancelled);
    } else {
        EXPECT_EQ(SeenBy(*host), atTerminate) << "the agent acted on the host after Terminate";
        EXPECT_TRUE(host->AgentCompletions().empty());
    }
}

std::vector<WalkCase> WalkCases() {
    std::vector<WalkCase> cases;
    for (Interruption what : {Interruption::kCancel, Interruption::kTerminate}) {
        for (int n = 1; n <= kCommandWaits; ++n) cases.push_back({{true, n}, what});
        for (int n = 1; n <= kOperatorWaits; ++n) cases.push_back({{false, n}, what});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Walk, AutomaticRunWalkTest, ::testing::ValuesIn(WalkCases()));

}  // namespace
}  // namespace quillmet
