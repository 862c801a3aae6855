// A walk through whole circle runs that, at every point where the engine waits (for the operator
// on a page, or for the host on a command) in turn, cancels or terminates: no crash, nothing
// posted, recorded or reported after Terminate, AgentComplete(True) exactly once after Cancel.
#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"

namespace quillmet::testing {
namespace {

enum class Interruption { kNone, kCancel, kTerminate };

struct Scenario {
    const char* name;
    bool automatic;  // automatic, touch scan: adds the data, scan and motion list pages
    int waits;       // wait points of the run without interruption
};

const Scenario kManual{"manual circle", false, 12};
const Scenario kAutomatic{"automatic scanned circle", true, 19};

void PrintTo(const Scenario* scenario, std::ostream* out) { *out << scenario->name; }

struct WalkCase {
    const Scenario* scenario;
    int wait;
    Interruption what;
};

void PrintTo(const WalkCase& row, std::ostream* out) {
    *out << row.scenario->name << ", " << (row.what == Interruption::kCancel ? "Cancel" : "Terminate") << " at wait "
         << row.wait;
}

class CancelWalk : public EngineFixture {
protected:
    // Runs the scenario and interrupts it at the given wait point (1-based); returns how many
    // wait points the run reached.
    int Walk(const Scenario& scenario, int at, Interruption what) {
        EXPECT_TRUE(Start("CIRCLE"));
        host->Answer("B", Registers().Triple(2, 10, 20, 0).Cell(5, 0, 25).Triple(14, 0, 0, 1));
        host->Answer("CP", Registers().Answer("OFF"));  // the compensation page shows
        host->Answer("PR", Registers().Values(2, 0, 0));
        for (int i = 0; i < 3; ++i) host->Touch(10 + i, 20, 0);
        listActions.onEdit = [](WizardEngine& engine, int32_t) {
            engine.Core().Agent().SetPointsTaken(3);
            engine.Core().Window()->MESetCurrent("END");
        };

        auto interrupt = [this, what] {
            interrupted = true;
            if (what == Interruption::kCancel) {
                agent->SetCancel(true);
            } else {
                agent->Terminate();
                atTerminate = Snapshot();
            }
        };
        Window().onPageLoad = [this, &scenario, at, interrupt](int16_t step) {
            // The measuring page waits on the probing commands, which count as its wait points.
            if (step == wizardStep::kMeasure) return;
            if (++waits == at) {
                WhenIdle(*agent, interrupt);
                return;
            }
            WhenIdle(*agent, [this, &scenario, step] {
                if (step == wizardStep::kMode && scenario.automatic) {
                    agent->SetMode(1);
                    agent->SetScanMode(1);
                }
                if (step == wizardStep::kProgram) agent->SetProbeCompType(0);
                agent->SetAdvance(true);
            });
        };
        host->interceptPost = [this, at, interrupt](const std::string&) {
            if (++waits != at) return false;
            loop.Post(interrupt);
            return true;
        };
        Run();
        return waits;
    }

    // What the host has seen so far.
    struct Seen {
        size_t posts, priority, aborts, instructions, events, completions;
        bool operator==(const Seen&) const = default;
    };
    Seen Snapshot() const {
        return {host->posts.size(),        host->priority.size(), host->aborts.size(),
                host->instructions.size(), host->events.size(),   host->completions.size()};
    }

    int waits = 0;
    bool interrupted = false;
    Seen atTerminate{};
};

class CancelWalkCountTest : public CancelWalk, public ::testing::WithParamInterface<const Scenario*> {};

TEST_P(CancelWalkCountTest, TheRunWithoutInterruptionHasTheWalksWaitPoints) {
    const Scenario& scenario = *GetParam();
    // The walk below interrupts each of these wait points in turn.
    EXPECT_EQ(Walk(scenario, 0, Interruption::kNone), scenario.waits);
    EXPECT_EQ(host->completions, std::vector<bool>{false});
}

INSTANTIATE_TEST_SUITE_P(Scenarios, CancelWalkCountTest, ::testing::Values(&kManual, &kAutomatic));

class CancelWalkTest : public CancelWalk, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(CancelWalkTest, EveryWaitPointEndsCleanly) {
    const WalkCase& row = GetParam();
    Walk(*row.scenario, row.wait, row.what);
    ASSERT_TRUE(interrupted);
    EXPECT_FALSE(watchdogFired);
    if (row.what == Interruption::kCancel) {
        EXPECT_EQ(host->completions, std::vector<bool>{true});
        EXPECT_TRUE(std::find(completion.calls.begin(), completion.calls.end(), "SaveSettings") ==
                    completion.calls.end());
    } else {
        EXPECT_EQ(Snapshot(), atTerminate) << "the agent acted on the host after Terminate";
        EXPECT_TRUE(host->completions.empty());
    }
    EXPECT_TRUE(messages.shown.empty());
}

std::vector<WalkCase> WalkCases() {
    std::vector<WalkCase> cases;
    for (const Scenario* scenario : {&kManual, &kAutomatic})
        for (Interruption what : {Interruption::kCancel, Interruption::kTerminate})
            for (int wait = 1; wait <= scenario->waits; ++wait) cases.push_back({scenario, wait, what});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Walk, CancelWalkTest, ::testing::ValuesIn(WalkCases()));

}  // namespace
}  // namespace quillmet::testing
