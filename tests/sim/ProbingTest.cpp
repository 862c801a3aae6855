// The waiting commands and the operator: probing answers, prompts, position queries, the stop and
// delete priority lines, aborts, qualification, and actions queued ahead of the commands.
#include <gtest/gtest.h>

#include "platform/AsciiCase.h"
#include "tests/sim/SimHostFixture.h"

namespace quillmet::sim {
namespace {

using namespace operatorAction;

class ProbingTest : public testing::SimHostTest {
protected:
    // Posts a line that waits; returns its identifier once the host waits for the operator.
    int32_t PostWaiting(const std::string& line) {
        int32_t id = host->CommandPost(Variant(line), true, false);
        EXPECT_TRUE(host->WaitingForOperator()) << line;
        return id;
    }
    // Waits for a posted command's completion with a watchdog and returns S0.
    int32_t Await(int32_t id) {
        EXPECT_TRUE(loop.WaitUntil([&] { return sink->Has(id); }, std::chrono::milliseconds(2000)));
        return mlb->S0();
    }
};

TEST_F(ProbingTest, ProbingAnswersByWhatTheOperatorDoes) {
    Exact();
    struct Answer {
        const char* description;
        OperatorAction action;
        int32_t status;
        size_t buffer;  // points in the buffer afterwards
    };
    // clang-format off
    const Answer answers[] = {
        {"a touch", TouchFeature{"TOP", {-90, 0.0}}, 0, 1},
        {"finish", Finish{}, CoreData::kOperatorFinished, 1},
        {"a recorded move", RecordMove{}, CoreData::kMoveRecorded, 1},
        {"a deleted point leaves the buffer to 8&DV", DeletePoint{}, CoreData::kPointDeleted, 1},
        {"a touch that meets nothing", TouchAt{{100, 60, 300}, {0, 0, 1}}, status::kMissed, 1},
        {"a second touch", TouchFeature{"TOP", {-40, 10.0}}, 0, 2},
    };
    // clang-format on
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.description);
        int32_t id = PostWaiting("QQ $CRI");
        host->Operate(a.action);
        EXPECT_EQ(Await(id), a.status);
        EXPECT_FALSE(host->WaitingForOperator());
        EXPECT_EQ(host->State().buffer.size(), a.buffer);
    }
    // The wizard's probing: the point in S7, s8, s10, and no feature of its own.
    EXPECT_EQ(Vec3(mlb->S7(), mlb->s8(), mlb->s10()), Vec3(60, 70, 42));
    EXPECT_EQ(Run("EN"), status::kNoFeature);
    // The delete the agent posts ahead of the queue takes the newest point away.
    host->CommandPostPriority(Variant("8&DV"));
    EXPECT_EQ(host->State().buffer.size(), 1u);
}

TEST_F(ProbingTest, AutoFeatureProbingMakesAPointFeatureWithItsVector) {
    Exact();
    host->Operate(TouchFeature{"FRONT", {-50, 5.0}});
    ASSERT_EQ(Run("QQ $CRSD"), 0);
    EXPECT_EQ(Vec3(mlb->Actual(reportData::kX), mlb->Actual(reportData::kY), mlb->Actual(reportData::kZ)),
              Vec3(50, -2, 25));
    EXPECT_EQ(mlb->S4(), 1);
    ASSERT_EQ(Run("QV"), 0);
    EXPECT_EQ(Vec3(mlb->S7(), mlb->s8(), mlb->s10()), Vec3(0, -1, 0));
    EXPECT_EQ(Run("PO D"), 0);
}

TEST_F(ProbingTest, ActionsQueuedAheadAreTakenInOrderAndMisfitsDropped) {
    Exact();
    host->Operate(TouchFeature{"BORE1", {0, 5.0}});
    host->Operate(Answer{"D"});  // no command asks for an answer while probing: dropped
    host->Operate(TouchFeature{"BORE1", {90, 5.0}});
    host->Operate(Finish{});
    EXPECT_EQ(host->PendingActions(), 4u);
    EXPECT_EQ(Run("QQ $CRI"), 0);
    EXPECT_NEAR(mlb->S7(), 48, 1e-9);
    EXPECT_EQ(Run("QQ $CRI"), 0);
    EXPECT_NEAR(mlb->s8(), 48, 1e-9);
    EXPECT_EQ(Run("QQ $CRI"), CoreData::kOperatorFinished);
    EXPECT_EQ(host->PendingActions(), 0u);
    bool refused = false;
    for (const TraceEntry& e : host->Trace()) refused |= e.kind == TraceEntry::Kind::Refused && e.text == "answer D";
    EXPECT_TRUE(refused) << "the misfit is in the trace";
}

TEST_F(ProbingTest, StopAndAbortEndTheWaitingCommand) {
    int32_t id = PostWaiting("QQ $CRI");
    host->CommandPostPriority(Variant("%&17=1"));
    EXPECT_EQ(Await(id), status::kStopped);
    EXPECT_FALSE(host->WaitingForOperator());

    id = PostWaiting("G$ @DPR@,@Teach the position@");
    host->CommandAbort(id);
    EXPECT_EQ(Await(id), status::kStopped);
    EXPECT_EQ(host->Prompt(), "") << "the pendant shows no prompt once it is stopped";

    // A stop with nothing waiting changes nothing.
    host->CommandPostPriority(Variant("%&17=1"));
    EXPECT_EQ(Run("PR"), 0);
    // An abort of a command that already ended changes nothing either.
    host->CommandAbort(id);
    EXPECT_EQ(host->Outstanding(), 0u);
}

TEST_F(ProbingTest, PromptsWaitForDPOrR) {
    const std::pair<const char*, const char*> answers[] = {{"d", "D"}, {"P", "P"}, {" r ", "R"}};
    for (const auto& [typed, expected] : answers) {
        SCOPED_TRACE(typed);
        int32_t id = PostWaiting("G$ @DPR@,@Teach the position@");
        EXPECT_EQ(host->Prompt(), "Teach the position");
        host->Operate(Answer{"X"});  // not an answer this prompt takes
        EXPECT_TRUE(host->WaitingForOperator());
        host->Operate(Answer{typed});
        EXPECT_EQ(Await(id), 0);
        EXPECT_EQ(mlb->S0D(), expected);
        EXPECT_EQ(host->Prompt(), "") << "the pendant shows no prompt once it is answered";
    }
    // The two-line form of Japanese sessions: the first line, then the prompt, as one unit.
    Variant unit(VariantArray::Of({Variant("~1@Record the moves@"), Variant("G$ @DPR@")}));
    int32_t id = host->CommandPost(unit, true, false);
    EXPECT_TRUE(host->WaitingForOperator());
    EXPECT_EQ(host->Prompt(), "Record the moves");
    host->Operate(Answer{"R"});
    EXPECT_EQ(Await(id), 0);
    EXPECT_EQ(mlb->S0D(), "R");
}

TEST_F(ProbingTest, PositionQueriesAndTheProbeButton) {
    Exact();
    host->Operate(MoveProbe{{10, 20, 80}});
    ASSERT_EQ(Run("QP"), 0);
    EXPECT_EQ(Vec3(mlb->s8(), mlb->s10(), mlb->s11()), Vec3(10, 20, 80)) << "a probe move applies at once";

    int32_t id = PostWaiting("QP Q");
    host->Operate(RecordMove{});
    EXPECT_EQ(Await(id), 0);
    EXPECT_EQ(mlb->S7(), 0);
    EXPECT_EQ(mlb->s11(), 80);

    id = PostWaiting("QP Q");
    host->Operate(TouchFeature{"TOP", {-90, 0.0}});
    EXPECT_EQ(Await(id), 0);
    EXPECT_EQ(mlb->S7(), 1);
    EXPECT_EQ(Vec3(mlb->s8(), mlb->s10(), mlb->s11()), Vec3(10, 60, 42));
    ASSERT_EQ(Run("IM"), 0);
    EXPECT_EQ(mlb->Actual(reportData::kZ), 42);
    ASSERT_EQ(Run("PO D"), 0);

    struct Button {
        const char* description;
        OperatorAction action;
        double s7;
    };
    // clang-format off
    const Button buttons[] = {
        {"a touch", TouchFeature{"TOP", {40, 0.0}}, 2}, {"a move", RecordMove{}, 1}, {"finish", Finish{}, 0}};
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.description);
        id = PostWaiting("PB");
        host->Operate(b.action);
        EXPECT_EQ(Await(id), 0);
        EXPECT_EQ(mlb->S7(), b.s7);
    }
    ASSERT_EQ(Run("RE"), 0);
    EXPECT_EQ(Vec3(mlb->Actual(reportData::kX), mlb->Actual(reportData::kY), mlb->Actual(reportData::kZ)), Vec3(140, 60, 42)) << "the button's touch";
}

TEST_F(ProbingTest, QualifiedProbingRefusesTouchesOffTheirFeature) {
    Exact();
    // Aimed at the top face right beside the pin: the tip meets the pin first.
    host->Operate(TouchFeature{"TOP", {82, -50.0}});
    EXPECT_EQ(Run("QQ $CRI"), status::kMissed);
    EXPECT_EQ(host->State().buffer.size(), 0u);
    host->Operate(TouchFeature{"TOP", {82, -50.0}});
    EXPECT_EQ(Run("QQ $CRQI"), 0) << "without qualification the touch is taken where it landed";
    EXPECT_EQ(host->State().lastTouch->feature->Name(), "PIN");
}

TEST_F(ProbingTest, AnOffLineMachineCannotProbe) {
    host->State().settings.onLine = false;
    EXPECT_EQ(Run("QQ $CRI"), status::kOffLine);
    EXPECT_EQ(Run("QP"), status::kOffLine);
    EXPECT_EQ(Run("AM X1"), status::kOffLine);
    EXPECT_FALSE(mlb->MpOnLine());
}

TEST_F(ProbingTest, CompensationOfPointsAndRadialPoints) {
    Exact();
    struct PointCase {
        const char* description;
        OperatorAction touch;
        const char* option;
        const char* answer;
        Vec3 compensated;
    };
    // clang-format on
    const double s = std::sqrt(0.5);
    // clang-format off
    const PointCase cases[] = {
        {"on the top face", TouchFeature{"TOP", {-90, 0.0}}, "", "0,0,NPR", {10, 60, 40}},
        {"on the front face", TouchFeature{"FRONT", {-50, 5.0}}, "", "0,PR,0", {50, 0, 25}},
        {"on the left face", TouchFeature{"LEFT", {0, 5.0}}, "", "PR,0,0", {0, 60, 15}},
        {"radially on the right face", TouchFeature{"RIGHT", {0, 5.0}}, " P", "RNPR", {0, 0, 0}},
        {"radially in a bore, facing the origin", TouchFeature{"BORE1", {45, 5.0}}, " P", "RPR", {40 + 10 * s, 40 + 10 * s, 35}},
        {"radially on the front face, sideways", TouchFeature{"FRONT", {-50, 5.0}}, " P", "SURF", {0, 0, 0}},
    };
    // clang-format on
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.description);
        ASSERT_EQ(Run("CB INTERNAL"), 0);
        host->Operate(c.touch);
        TakePoints(1);
        ASSERT_EQ(RunUnit({"RB 1,INTERNAL", std::string("CP") + c.option}), 0);
        EXPECT_EQ(mlb->S0D(), c.answer);
        const Vec3 judged(mlb->Actual(reportData::kX), mlb->Actual(reportData::kY), mlb->Actual(reportData::kZ));
        if (c.compensated.norm() > 0) {
            EXPECT_LT((judged - c.compensated).norm(), 1e-9) << "CP leaves the point compensated as it judged";
            ASSERT_EQ(RunUnit({"PO D", "RB 1,INTERNAL", std::string("MV ") + c.answer}), 0);
            EXPECT_LT((Vec3(mlb->Actual(reportData::kX), mlb->Actual(reportData::kY), mlb->Actual(reportData::kZ)) -
                       c.compensated)
                          .norm(),
                      1e-9);
            // The agent writes the operator's own forms in lower case ("MV 0,0,npr"): the same point.
            const std::string lower = AsciiCase::Lower(c.answer);
            ASSERT_EQ(RunUnit({"PO D", "RB 1,INTERNAL", "MV " + lower}), 0);
            EXPECT_LT((Vec3(mlb->Actual(reportData::kX), mlb->Actual(reportData::kY), mlb->Actual(reportData::kZ)) -
                       c.compensated)
                          .norm(),
                      1e-9)
                << "MV " << lower;
        }
        ASSERT_EQ(Run("PO D"), 0);
    }
}

}  // namespace
}  // namespace quillmet::sim
