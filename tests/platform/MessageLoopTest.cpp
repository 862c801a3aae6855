// The message loop: posting, nested waits, time-outs, timers, and waits that cost no CPU.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <thread>

#include "platform/loop/MessageLoop.h"
#include "platform/loop/Timer.h"
#include "tests/testing/Watchdog.h"

namespace quillmet {
namespace {

using namespace std::chrono_literals;

// Sums the user and system CPU time the whole process has used so far, in milliseconds, so a test
// can subtract two readings; for example 1 s plus 250000 µs of user time and no system time gives
// 1250.0.
double ProcessCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Dividing tv_usec by 1000.0 rather than 1000 keeps the fraction, so 1500 µs counts as 1.5 ms
    // and not 1.
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Each test gets its own loop; m_loop must stay declared above m_watchdog, because members are
// built in declaration order and the watchdog is handed the loop, a ten-second limit and a message
// for a hung test.
class MessageLoopTest : public ::testing::Test {
protected:
    MessageLoop m_loop;
    testing::Watchdog m_watchdog{m_loop, std::chrono::seconds(10), "the loop test hung"};
};

// Post only queues the two handlers; it is the wait that runs them, and the expected {1, 2} shows
// they run in the order they were posted.
TEST_F(MessageLoopTest, RunsPostedHandlersInOrderInsideWaits) {
    std::vector<int> order;
    m_loop.Post([&] { order.push_back(1); });
    m_loop.Post([&] { order.push_back(2); });
    EXPECT_TRUE(m_loop.WaitUntil([&] { return order.size() == 2; }, 1s));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(MessageLoopTest, DoEventsRunsWhatIsReadyWithoutBlocking) {
    int ran = 0;
    m_loop.Post([&] { ++ran; });
    m_loop.Post([&] { ++ran; });
    auto before = std::chrono::steady_clock::now();
    m_loop.DoEvents();
    // One DoEvents call is expected to run both handlers that were queued before it.
    EXPECT_EQ(ran, 2);
    m_loop.DoEvents();  // nothing is ready: returns at once
    // The 100 ms bound covers both calls, so the second DoEvents, with an empty queue, must return
    // without waiting for work.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);
}

TEST_F(MessageLoopTest, WaitsNestInsideHandlers) {
    // A handler waits (as a modal window or the command gate does) for something posted later;
    // the outer wait resumes only after the inner one has ended.
    std::vector<std::string> events;
    bool innerDone = false, outerDone = false;
    m_loop.Post([&] {
        events.push_back("outer handler starts");
        m_loop.Post([&] {
            events.push_back("completion");
            innerDone = true;
        });
        // This wait runs while the outer handler is still on the stack; it must dispatch the
        // completion handler posted just above, or innerDone never turns true and the wait fails
        // after its 1 s.
        EXPECT_TRUE(m_loop.WaitUntil([&] { return innerDone; }, 1s));
        events.push_back("outer handler ends");
        outerDone = true;
    });
    // The 2 s limit leaves room for the inner wait's full 1 s inside the handler this wait
    // dispatches.
    EXPECT_TRUE(m_loop.WaitUntil([&] { return outerDone; }, 2s));
    EXPECT_EQ(events, (std::vector<std::string>{"outer handler starts", "completion", "outer handler ends"}));
}

// done is set by a handler queued before any nested wait starts, so the deepest wait must still
// dispatch that earlier handler and not only the one it posted itself.
TEST_F(MessageLoopTest, NestedWaitSeesWhatItsOwnHandlerPostedBefore) {
    bool done = false;
    m_loop.Post([&] {
        m_loop.Post([&] { done = true; });
        // Three levels deep, as a modal message box inside a command wait inside the engine.
        EXPECT_TRUE(m_loop.WaitUntil(
            [&] {
                bool inner = false;
                m_loop.Post([&] { inner = true; });
                // The predicate holds only once the innermost wait has seen its own handler run
                // and the outer handler's earlier post has also run.
                return m_loop.WaitUntil([&] { return inner; }, 1s) && done;
            },
            1s));
    });
    EXPECT_TRUE(m_loop.WaitUntil([&] { return done; }, 2s));
}

TEST_F(MessageLoopTest, TimesOutWhenThePredicateStaysFalse) {
    auto before = std::chrono::steady_clock::now();
    // A predicate that never holds makes WaitUntil return false, not before the 50 ms have passed;
    // the 1 s upper bound catches a wait that overshoots badly.
    EXPECT_FALSE(m_loop.WaitUntil([] { return false; }, 50ms));
    auto elapsed = std::chrono::steady_clock::now() - before;
    EXPECT_GE(elapsed, 50ms);
    EXPECT_LT(elapsed, 1s);
    EXPECT_TRUE(m_loop.WaitUntil([] { return true; }, 0ms)) << "a predicate that holds needs no time";
}

TEST_F(MessageLoopTest, WaitingCostsNoCpu) {
    double before = ProcessCpuMilliseconds();
    EXPECT_FALSE(m_loop.WaitUntil([] { return false; }, 1s));
    // A full second of waiting may use less than 20 ms of process CPU, a bound that a wait
    // spinning on the predicate would break.
    EXPECT_LT(ProcessCpuMilliseconds() - before, 20.0);
}

TEST_F(MessageLoopTest, PostFromAnotherThreadWakesTheWait) {
    bool flag = false;
    // The handler is posted from a second thread after 20 ms while this thread blocks in
    // WaitUntil; the wait must wake for it rather than sleep out its 2 s.
    std::thread other([&] {
        std::this_thread::sleep_for(20ms);
        m_loop.Post([&] { flag = true; });
    });
    EXPECT_TRUE(m_loop.WaitUntil([&] { return flag; }, 2s));
    // The thread captures flag by reference, so it is joined before flag goes out of scope.
    other.join();
}

TEST_F(MessageLoopTest, TimerTicksUntilDisabledAndOneShotFiresOnce) {
    Timer periodic(m_loop);
    int ticks = 0;
    periodic.SetInterval(5);
    periodic.OnTimer([&] {
        // The handler disables its own timer on the third tick; the 40 ms wait after the first
        // wait checks that no fourth tick follows.
        if (++ticks == 3) periodic.SetEnabled(false);
    });
    periodic.SetEnabled(true);
    EXPECT_TRUE(m_loop.WaitUntil([&] { return ticks == 3; }, 2s));
    m_loop.WaitUntil([] { return false; }, 40ms);
    EXPECT_EQ(ticks, 3);

    Timer oneShot(m_loop);
    int shots = 0;
    oneShot.SetInterval(1);
    oneShot.OnTimer([&] {
        // Disabling first thing in the handler turns the periodic timer into a one-shot, so shots
        // must still be 1 after 40 ms.
        oneShot.SetEnabled(false);
        ++shots;
    });
    oneShot.SetEnabled(true);
    m_loop.WaitUntil([] { return false; }, 40ms);
    EXPECT_EQ(shots, 1);
}

TEST_F(MessageLoopTest, TimerObeysIntervalAndDestruction) {
    int ticks = 0;
    {
        Timer timer(m_loop);
        timer.OnTimer([&] { ++ticks; });
        timer.SetEnabled(true);  // interval 0: a timer that never ticks
        m_loop.WaitUntil([] { return false; }, 20ms);
        EXPECT_EQ(ticks, 0);
        // Setting an interval on a timer that is already enabled starts it ticking without another
        // SetEnabled call.
        timer.SetInterval(1);
        EXPECT_TRUE(m_loop.WaitUntil([&] { return ticks > 0; }, 1s));
    }
    // The timer was destroyed at the closing brace; its handler still refers to ticks, so any
    // later call would change the count checked below.
    int after = ticks;
    m_loop.WaitUntil([] { return false; }, 20ms);
    EXPECT_EQ(ticks, after) << "a destroyed timer never ticks again";
}

TEST_F(MessageLoopTest, TickCountIsMonotonicMilliseconds) {
    // The tick count is compared against a 30 ms wait, so the difference must be at least 30 and
    // well under 1000.
    int64_t start = m_loop.GetTickCount();
    m_loop.WaitUntil([] { return false; }, 30ms);
    int64_t elapsed = m_loop.GetTickCount() - start;
    EXPECT_GE(elapsed, 30);
    EXPECT_LT(elapsed, 1000);
}

TEST_F(MessageLoopTest, RunEndsOnQuit) {
    // Run returns only because the posted handler calls Quit; QuitRequested then still reads true
    // afterwards.
    m_loop.Post([&] { m_loop.Quit(); });
    m_loop.Run();
    EXPECT_TRUE(m_loop.QuitRequested());
}

}  // namespace
}  // namespace quillmet
