// The posting link: one outstanding command, completion through the loop or inside the post, the
// operator walking away from a wait, the busy host's 5000 ms, and silence after Terminate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "agent/Measure.h"
#include "agent/Monitor.h"
#include "agent/MotionEditCode.h"
#include "agent/ProgramState.h"
#include "components/ComponentRegistration.h"
#include "platform/loop/MessageLoop.h"
#include "platform/loop/Timer.h"
#include "platform/ui/Form.h"
#include "platform/ui/PropertyTable.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/UiDriver.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/RegistryFixture.h"
#include "tests/testing/FakeHost.h"
#include "tests/testing/RecordingWindow.h"
#include "tests/testing/Watchdog.h"

namespace quillmet {
namespace {

using namespace std::chrono_literals;
using testing::FakeHost;
using testing::RecordingWindow;

class PostingLink : public testing::RegistryFixture {
protected:
    // Each test starts with components registered, a window factory that keeps the created window,
    // and the agent attached to the host.
    PostingLink() {
        // The message box and the keypad size themselves with the measuring-context server.
        RegisterComponents();
        SetWizardWindowFactory([this](bool autoFeature) {
            m_window = std::make_shared<RecordingWindow>(autoFeature);
            return m_window;
        });
        m_host->Attach(m_measure);
    }
    ~PostingLink() override {
        m_measure->Terminate();
        SetWizardWindowFactory(nullptr);
    }

    // An ASSERT inside a void helper ends only the helper, so the test itself continues after a
    // failed start.
    void Start(const std::string& command = "CIRCLE") { ASSERT_TRUE(m_measure->Initialize(m_host, command)); }

    // Raises a flag from the loop a moment after the wait has begun, as a button press would.
    void PressLater(std::function<void()> press) {
        // Each timer is kept until the fixture ends; the unique_ptr keeps its address fixed as the
        // vector grows, which the lambda's captured reference needs.
        m_presses.push_back(std::make_unique<Timer>(m_loop));
        Timer& timer = *m_presses.back();
        timer.SetInterval(10);
        // The timer switches itself off, so the press happens once, about 10 ms after the loop
        // begins waiting.
        timer.OnTimer([&timer, press = std::move(press)] {
            timer.SetEnabled(false);
            press();
        });
        timer.SetEnabled(true);
    }

    MessageLoop m_loop;
    // Fails a test whose wait never ends, rather than letting it hang the run.
    testing::Watchdog m_watchdog{m_loop, std::chrono::seconds(30), "the posting link hung"};
    std::vector<std::unique_ptr<Timer>> m_presses;
    std::shared_ptr<FakeHost> m_host = std::make_shared<FakeHost>();
    std::shared_ptr<Measure> m_measure = std::make_shared<Measure>();
    std::shared_ptr<RecordingWindow> m_window;
};

TEST_F(PostingLink, WaitsForTheHostsCompletion) {
    Start();
    // The host's default completion through the loop ends this wait before InternalSendCommand
    // returns.
    m_measure->InternalSendCommand("PR");
    EXPECT_FALSE(m_measure->Busy());
    EXPECT_EQ(m_host->posts, (std::vector<std::string>{"PR"}));
    // The host numbers posts from 1, and the agent keeps the id it was given.
    EXPECT_EQ(m_measure->LastCommandId(), 1);

    m_host->completion = FakeHost::Completion::InsidePost;
    // An array is posted as a single command; the host shows it as its elements in brackets,
    // joined by " | ".
    m_measure->InternalSendCommand(Variant(VariantArray::Of({"CB INTERNAL", "MN"})));
    EXPECT_FALSE(m_measure->Busy()) << "a completion before CommandPost returns ends the wait at once";
    EXPECT_EQ(m_host->posts.back(), "[CB INTERNAL | MN]");
}

TEST_F(PostingLink, PostingConsumesTheOperatorsFlagsButNotDrive) {
    Start();
    m_measure->SetAdvance(true);
    m_measure->SetbAck(true);
    m_measure->SetCancel(true);
    m_measure->SetAdvanced(true);
    m_measure->SetQualifyChanged(true);
    m_measure->InternalSendCommand("MN");
    // All five of these flags are cleared by the post.
    EXPECT_FALSE(m_measure->Advance() || m_measure->bAck() || m_measure->Cancel() || m_measure->Advanced() ||
                 m_measure->QualifyChanged());
    EXPECT_FALSE(m_measure->Busy());

    m_measure->SetDrive(true);
    // From here on the host never completes a post by itself.
    m_host->completion = FakeHost::Completion::Never;
    m_measure->InternalSendCommand("QQ $CRI");
    EXPECT_TRUE(m_measure->Busy()) << "Drive is not consumed and ends the wait with the command outstanding";
    // The completion that comes after the wait still clears Busy.
    m_host->CompleteOutstanding();
    EXPECT_FALSE(m_measure->Busy());
}

TEST_F(PostingLink, BackLeavesTheCommandOutstandingAndTheNextPostWaitsForTheHost) {
    Start();
    m_host->completion = FakeHost::Completion::Never;
    PressLater([this] { m_measure->SetbAck(true); });
    // The back press 10 ms in ends the wait; the command stays outstanding and bAck stays set.
    m_measure->InternalSendCommand("QQ $CRI", false);
    EXPECT_TRUE(m_measure->Busy());
    EXPECT_TRUE(m_measure->bAck());

    // The host finishes the abandoned command 100 ms into the next post's wait.
    Timer late(m_loop);
    late.SetInterval(100);
    // Switching to Loop before completing also lets the next post, PO D, complete through the
    // loop.
    late.OnTimer([&] {
        late.SetEnabled(false);
        m_host->completion = FakeHost::Completion::Loop;
        m_host->CompleteOutstanding();
    });
    late.SetEnabled(true);
    auto before = m_loop.GetTickCount();
    m_measure->InternalSendCommand("PO D");
    // The 90 ms shows that PO D waited for the late completion instead of posting at once.
    EXPECT_GE(m_loop.GetTickCount() - before, 90);
    // The abandoned command shows in the host's list with a leading "~".
    EXPECT_EQ(m_host->posts, (std::vector<std::string>{"~QQ $CRI", "PO D"}));
    EXPECT_FALSE(m_measure->Busy());
    EXPECT_FALSE(m_measure->Cancel());
}

TEST_F(PostingLink, AStuckHostCancelsTheFeatureAfterFiveSeconds) {
    Start();
    m_host->completion = FakeHost::Completion::Never;
    PressLater([this] { m_measure->SetbAck(true); });
    m_measure->InternalSendCommand("QQ $CRI", false);
    ASSERT_TRUE(m_measure->Busy());

    ui::UiDriver driver;
    std::string shownText, shownTitle;
    // Answers the message box by clicking its button 1, and keeps its text and caption for the
    // checks below.
    driver.WhenShown("frmMessageBox", [&](ui::UiDriver& d, ui::Form& form) {
        shownTitle = form.Caption();
        shownText = ui::GetProperty(d.Resolve("frmMessageBox.lblMsg"), "Caption").ToString();
        d.Click("frmMessageBox.cmdButton(1)");
    });
    auto before = m_loop.GetTickCount();
    m_measure->InternalSendCommand("PO D");
    // The post gives up only after the busy host's full timeout.
    EXPECT_GE(m_loop.GetTickCount() - before, Measure::kBusyTimeoutMs);
    EXPECT_TRUE(m_measure->Cancel());
    EXPECT_EQ(m_host->posts, (std::vector<std::string>{"~QQ $CRI"})) << "nothing is posted over a busy host";
    EXPECT_EQ(shownText, modStringRes::GetText(113101));
    // The message box takes its title from the wizard window's caption.
    EXPECT_EQ(shownTitle, m_window->caption);
}

TEST_F(PostingLink, RecordsReportsAndCompletes) {
    Start("CIRCLE /NOCODE");
    VariantArray block = VariantArray::Of({"3", "MeasureCIRC1", "BC INTERNAL"});
    // The block is a count followed by its elements.
    m_measure->RecordInstructions(block);
    EXPECT_TRUE(m_host->instructions.empty()) << "NOCODE records nothing";
    m_measure->InternalSendCommand("SF _CIRC1,2");
    EXPECT_EQ(m_host->posts.size(), 1u) << "while commands still post";

    auto recording = std::make_shared<Measure>();
    m_host->Attach(recording);
    ASSERT_TRUE(recording->Initialize(m_host, "CIRCLE"));
    recording->RecordInstructions(block);
    // With recording on, the host receives the block's elements joined by "|".
    EXPECT_EQ(m_host->instructions, std::vector<std::string>{"3|MeasureCIRC1|BC INTERNAL"});

    recording->ReportError(1234, "Quillmet.Measure", "the probe is lost");
    ASSERT_EQ(m_host->events.size(), 1u);
    EXPECT_EQ(m_host->events[0].first, 9);
    // The report gets an empty help context, so it ends in "|".
    EXPECT_EQ(m_host->events[0].second, "1234|Quillmet.Measure|the probe is lost|");

    recording->InternalPostPriority("%&17=1");
    recording->AbortCommand(7);
    recording->CompleteAgent(false);
    EXPECT_EQ(m_host->completions, (std::vector<bool>{false}));
    EXPECT_EQ(m_host->priority, std::vector<std::string>{"%&17=1"});
    EXPECT_EQ(m_host->aborts, std::vector<int32_t>{7});
    recording->Terminate();
}

TEST_F(PostingLink, NothingReachesTheHostAfterTerminate) {
    Start();
    // Calls each member that can reach the host, so a single list of calls checks all of them.
    const auto callEveryMember = [this] {
        m_measure->InternalSendCommand("PR");
        m_measure->InternalPostPriority("%&17=1");
        m_measure->PostPriorityAndWait("%&17=1");
        m_measure->AbortCommand(1);
        m_measure->CompleteAgent(true);
        m_measure->RecordInstructions(VariantArray::Of({"3"}));
        m_measure->ReportError(1, "x", "y");
        m_measure->CommandComplete(1);
    };
    // The window is released before the context: what it does then finds the host still held,
    // so only the terminated flag keeps it from the host.
    bool calledWhileReleasing = false;
    // Runs during Terminate's release of the window, while the context is still held.
    m_window->onTerminate = [&] {
        calledWhileReleasing = m_measure->Context() != nullptr;
        callEveryMember();
    };
    m_measure->Terminate();
    ASSERT_TRUE(calledWhileReleasing);
    // Once Terminate has returned, the same calls must also stay away from the host.
    callEveryMember();
    EXPECT_TRUE(m_host->posts.empty());
    EXPECT_TRUE(m_host->completions.empty());
    EXPECT_TRUE(m_host->instructions.empty());
    EXPECT_TRUE(m_host->events.empty());
    // Reading FMC and MLB after Terminate must not make the objects anew.
    EXPECT_FALSE(m_measure->FMC()) << "nothing is made anew after Terminate";
    EXPECT_FALSE(m_measure->MLB());
}

TEST_F(PostingLink, AStopFromTheMotionListEndsTheWaitWithTheCommandOutstanding) {
    Start();
    m_host->completion = FakeHost::Completion::Never;
    // The motion list's stop ends a post's wait, as the flags table in OperatorFlagsTest shows.
    PressLater([this] { m_measure->SetPendingEdit(editCode::kStop); });
    m_measure->InternalSendCommand("QQ $CRI");
    EXPECT_TRUE(m_measure->Busy()) << "the caller stops the command";
    EXPECT_EQ(m_host->posts, (std::vector<std::string>{"QQ $CRI"}));
}

TEST_F(PostingLink, TerminateDuringTheBusyHostsWaitEndsItQuietly) {
    Start();
    m_host->completion = FakeHost::Completion::Never;
    PressLater([this] { m_measure->SetbAck(true); });
    // Back ends this first wait, leaving the host busy with QQ $CRI.
    m_measure->InternalSendCommand("QQ $CRI", false);
    ASSERT_TRUE(m_measure->Busy());

    ui::UiDriver driver;
    bool messageShown = false;
    driver.WhenShown("frmMessageBox", [&](ui::UiDriver& d, ui::Form&) {
        messageShown = true;
        d.Click("frmMessageBox.cmdButton(1)");
    });
    // This timer fires about 10 ms into PO D's wait for the busy host, well before the timeout.
    PressLater([this] { m_measure->Terminate(); });
    m_measure->InternalSendCommand("PO D");
    EXPECT_FALSE(messageShown) << "the wait ends with Terminate, before the host's time is up";
    EXPECT_FALSE(m_measure->Cancel());
    // PO D was never posted, because the host was still busy.
    EXPECT_EQ(m_host->posts, (std::vector<std::string>{"~QQ $CRI"}));
}

TEST_F(PostingLink, TerminateDuringAWaitEndsIt) {
    Start();
    m_host->completion = FakeHost::Completion::Never;
    PressLater([this] { m_measure->Terminate(); });
    // Terminate ends the wait of this post even though the host never completes it.
    m_measure->InternalSendCommand("QQ $CRI");
    EXPECT_TRUE(m_measure->Terminated());
    EXPECT_EQ(m_host->posts.size(), 1u);
    // A priority post after Terminate must return without waiting.
    m_measure->PostPriorityAndWait("%&17=1");
    EXPECT_FALSE(m_measure->Busy()) << "a terminated agent does not wait on the host";
}

TEST_F(PostingLink, PriorityPostsWaitForTheOutstandingCommand) {
    Start();
    m_host->completion = FakeHost::Completion::Never;
    // Cancel ends the first wait with QQ $CRI still outstanding.
    PressLater([this] { m_measure->SetCancel(true); });
    m_measure->InternalSendCommand("QQ $CRI");
    ASSERT_TRUE(m_measure->Busy());
    // The outstanding command completes 10 ms into the priority post's wait, and only then is the
    // priority command posted.
    PressLater([this] { m_host->CompleteOutstanding(); });
    m_measure->PostPriorityAndWait("%&17=1");
    EXPECT_FALSE(m_measure->Busy());
    EXPECT_EQ(m_host->priority, std::vector<std::string>{"%&17=1"});
}

TEST_F(PostingLink, WritesTheCadPathCommandFile) {
    testing::TempFolder folder;
    auto file = folder / "path.txt";
    // Inside quotes a slash escapes the next character, so a path's slashes are doubled.
    std::string escaped;
    // For example "/tmp/x/path.txt" becomes "//tmp//x//path.txt", which the parse turns back into
    // the real path.
    for (char c : file.string()) escaped += c == '/' ? std::string("//") : std::string(1, c);
    Start("CIRCLE /FILE=\"" + escaped + "\"");
    // The first element is not written to the file; each command after it is written as one line
    // ending in CR LF.
    m_measure->CommandsToCADPath(Variant(VariantArray::Of({"2", "AM X1,Y2,Z3", "VT X0,Y0,Z1"})));
    std::ifstream in(file);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "AM X1,Y2,Z3\r\nVT X0,Y0,Z1\r\n");
    m_measure->CommandsToCADPath(Variant(7));  // not an array: swallowed, file untouched
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(PostingLink, TheHostsCancelEventPressesCancelInAutoFeatureMode) {
    Start("AUTOFEATURE");
    auto monitor = std::make_shared<Monitor>();
    monitor->Initialize(m_host);
    Variant nothing;
    // Event 19 leaves Cancel alone, and event 20 presses it in auto-feature mode.
    monitor->ProcessEvent(19, nothing);
    EXPECT_FALSE(m_measure->Cancel());
    monitor->ProcessEvent(20, nothing);
    EXPECT_TRUE(m_measure->Cancel());
    EXPECT_EQ(m_window->calls.back(), "cmdCancel_Click");

    // With the window out of auto-feature mode, event 20 no longer presses Cancel.
    m_window->SetAutoFeatureMode(false);
    m_measure->SetCancel(false);
    monitor->ProcessEvent(20, nothing);
    EXPECT_FALSE(m_measure->Cancel()) << "the wizard ignores the host's cancel";
    monitor->Terminate();
}

TEST_F(PostingLink, ShowSelfWaitsForTheAutoFeatureWindow) {
    Start("AUTOFEATURE");
    // Before the auto-feature window has been shown, ShowSelf does not reach the window.
    m_measure->ShowSelf();
    EXPECT_EQ(std::count(m_window->calls.begin(), m_window->calls.end(), "ShowSelf"), 0);
    // Once the window is marked as shown, the next ShowSelf passes through.
    m_measure->SetAutoWindowShown(true);
    m_measure->ShowSelf();
    EXPECT_EQ(std::count(m_window->calls.begin(), m_window->calls.end(), "ShowSelf"), 1);
}

TEST_F(PostingLink, TheKeypadFillsATextBoxOnTouchSessionsOnly) {
    m_host->session["TOUCHSCREEN"] = true;
    Start();
    ui::Form form("frmTest");
    auto& box = form.Add<ui::TextBox>("txtValue");
    box.SetText("1.5");
    ui::UiDriver driver;
    // The scripted keypad clears the box and types 4.2, which replaces the 1.5.
    driver.WhenShown("FormKeypad", [](ui::UiDriver& d, ui::Form&) {
        d.Click("FormKeypad.cmdClr");
        d.Click("FormKeypad.cmdDigit(4)");
        d.Click("FormKeypad.cmdPeriod");
        d.Click("FormKeypad.cmdDigit(2)");
        d.Click("FormKeypad.cmdEnter");
    });
    m_measure->TouchKeyPad("Diameter", box);
    EXPECT_EQ(box.Text(), "4.2");

    box.SetLocked(true);
    // On a locked box no keypad appears, so the scripted clicks are never used and the text stays.
    m_measure->TouchKeyPad("Diameter", box);
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    EXPECT_EQ(box.Text(), "4.2") << "a locked box opens no keypad";
}

}  // namespace
}  // namespace quillmet
