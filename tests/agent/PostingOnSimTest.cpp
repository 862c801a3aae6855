// The posting link against the simulated host: completion through the loop or inside the post, the
// stuck host's 5000 ms, and the agent's queries answered from the machine's registers.
#include <gtest/gtest.h>

#include <algorithm>

#include "agent/Measure.h"
#include "components/ComponentRegistration.h"
#include "platform/loop/Timer.h"
#include "platform/ui/Form.h"
#include "platform/ui/PropertyTable.h"
#include "platform/ui/UiDriver.h"
#include "support/modStringRes.h"
#include "tests/sim/SimHostFixture.h"
#include "tests/support/RegistryFixture.h"
#include "tests/testing/RecordingWindow.h"
#include "tests/testing/Watchdog.h"

namespace quillmet {
namespace {

using sim::SimHost;
using sim::TraceEntry;
using testing::RecordingWindow;

// Each test gets its own simulated host built from the demo machine and part, its own Measure
// agent, and a message loop watched for 30 seconds. The constructor routes the host's completions
// back into the agent and makes every wizard window a RecordingWindow.
class PostingOnSim : public testing::RegistryFixture {
protected:
    PostingOnSim() {
        RegisterComponents();
        // The factory runs when the agent creates its window. Keeping the pointer in m_window lets
        // a test read the recorded calls. The bool argument is ignored.
        SetWizardWindowFactory([this](bool) {
            m_window = std::make_shared<RecordingWindow>();
            return m_window;
        });
        // This sink is what lets Busy clear once the host finishes a command.
        m_host->SetCompletionSink(m_measure);
    }
    // The factory lambda captures this, so it is cleared here. Otherwise a later test could call
    // into a fixture that has already been destroyed.
    ~PostingOnSim() override {
        m_measure->Terminate();
        SetWizardWindowFactory(nullptr);
    }

    // Binds the agent to the host for a circle. An ASSERT inside this void helper returns only
    // from Start, so the calling test goes on after recording the failure.
    void Start() { ASSERT_TRUE(m_measure->Initialize(m_host, "CIRCLE")); }

    // Counts over the whole trace, so a test that runs several rows takes the difference from a
    // count saved earlier.
    size_t Count(TraceEntry::Kind kind) const {
        const auto& trace = m_host->Trace();
        return static_cast<size_t>(
            std::count_if(trace.begin(), trace.end(), [&](const TraceEntry& e) { return e.kind == kind; }));
    }

    MessageLoop m_loop;
    // Members are built in declaration order, so the loop exists before the watchdog that takes
    // it. The watchdog fails the test with this message if the loop is still running after 30
    // seconds.
    testing::Watchdog m_watchdog{m_loop, std::chrono::seconds(30), "the posting link hung on the simulated host"};
    std::shared_ptr<SimHost> m_host = SimHost::Create(sim::MachineSettings::Load(sim::testing::DemoMachine()),
                                                      sim::PartModel::Load(sim::testing::DemoPart()));
    std::shared_ptr<Measure> m_measure = std::make_shared<Measure>();
    std::shared_ptr<RecordingWindow> m_window;
};

// Both completion modes must leave the link idle by the time InternalSendCommand returns: the host
// finishing later through the loop, and the host finishing inside the post itself.
TEST_F(PostingOnSim, EachCommandCompletesBeforeTheNextIsPostedInEitherOrder) {
    struct Case {
        const char* description;
        SimHost::Completion completion;
    } const cases[] = {
        {"completion through the loop", SimHost::Completion::ThroughLoop},
        {"completion inside CommandPost", SimHost::Completion::Immediate},
    };
    Start();
    for (const Case& row : cases) {
        m_host->SetCompletion(row.completion);
        // The first row already left three completions in the trace, so only this row's increase
        // is checked.
        const size_t before = Count(TraceEntry::Kind::Completed);
        for (const char* line : {"CM OFF,LSQ", "PR", "RV -1"}) {
            m_measure->InternalSendCommand(line);
            EXPECT_FALSE(m_measure->Busy()) << row.description << ": " << line;
            EXPECT_EQ(m_host->Outstanding(), 0u) << row.description << ": " << line;
            // The last trace entry belongs to the line just sent, and its status 0 is what is
            // checked.
            EXPECT_EQ(m_host->Trace().back().status, 0) << row.description << ": " << line;
        }
        EXPECT_EQ(Count(TraceEntry::Kind::Completed) - before, 3u) << row.description;
    }
}

TEST_F(PostingOnSim, QueriesReadTheMachinesRegisters) {
    struct Case {
        const char* description;
        const char* tip;
        double version;
        double probeSize;
        bool versionTwo;
    } const cases[] = {
        {"the demo machine's 4 mm tip, controller 2.1", "T1A0B0", 2.1, 4, true},
        {"a 2 mm tip, controller 1.9", "T2A0B0", 1.9, 2, false},
        {"controller exactly 2", "T1A90B0", 2.0, 4, true},
    };
    Start();
    for (const Case& row : cases) {
        m_host->State().settings.activeTip = row.tip;
        m_host->State().settings.version = row.version;
        EXPECT_DOUBLE_EQ(m_measure->QueryProbeSize(), row.probeSize) << row.description;
        EXPECT_EQ(m_measure->QueryVersionTwo(), row.versionTwo) << row.description;
    }
}

TEST_F(PostingOnSim, AStuckHostCancelsTheFeatureAndNothingMoreIsPosted) {
    Start();
    // A stuck host accepts posts but never completes them, so the first send leaves the agent
    // Busy.
    m_host->SetStuck(true);
    // The operator walks away from the first wait with Back, leaving the command with the host.
    Timer press(m_loop);
    press.SetInterval(10);
    press.OnTimer([&] {
        press.SetEnabled(false);
        m_measure->SetbAck(true);
    });
    press.SetEnabled(true);
    m_measure->InternalSendCommand("PR", false);
    // The second send below depends on the link still being busy from this one.
    ASSERT_TRUE(m_measure->Busy());

    ui::UiDriver driver;
    std::string shownText;
    // The handler records the shown caption and clicks cmdButton(1). That closes the blocking
    // message box, so the second send can return.
    driver.WhenShown("frmMessageBox", [&](ui::UiDriver& d, ui::Form&) {
        shownText = ui::GetProperty(d.Resolve("frmMessageBox.lblMsg"), "Caption").ToString();
        d.Click("frmMessageBox.cmdButton(1)");
    });
    // Ticks come from the test loop. The second send must have waited at least kBusyTimeoutMs
    // before giving up.
    const int64_t before = m_loop.GetTickCount();
    m_measure->InternalSendCommand("RV -1");
    EXPECT_GE(m_loop.GetTickCount() - before, Measure::kBusyTimeoutMs);
    EXPECT_TRUE(m_measure->Cancel());
    EXPECT_EQ(shownText, modStringRes::GetText(113101));
    // Only the first "PR" reached the host; "RV -1" was refused while the host was busy.
    EXPECT_EQ(Count(TraceEntry::Kind::Posted), 1u) << "nothing is posted over a busy host";

    // Once the host moves again, its late completion frees the link.
    m_host->SetStuck(false);
    // WaitUntil runs the loop for up to 2 s until the late completion clears Busy. One completion
    // in total means only "PR" ever completed.
    EXPECT_TRUE(m_loop.WaitUntil([&] { return !m_measure->Busy(); }, std::chrono::milliseconds(2000)));
    EXPECT_EQ(Count(TraceEntry::Kind::Completed), 1u);
}

}  // namespace
}  // namespace quillmet
