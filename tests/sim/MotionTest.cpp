// DCC motion: vector touches, search touches, scans, and a motion program of the kind the
// calculation component writes, run line by line, that measures a bore.
#include <gtest/gtest.h>

#include "tests/sim/SimHostFixture.h"

namespace quillmet::sim {
namespace {

class MotionTest : public testing::SimHostTest {};

TEST_F(MotionTest, VectorTouchTakesThePointAndBacksOff) {
    Exact();
    ASSERT_EQ(Run("AM X60,Y70,Z60"), 0);
    ASSERT_EQ(Run("VT 60,70,40,0,0,1,CV"), 0) << host->Trace().back().message;
    ASSERT_EQ(host->State().buffer.size(), 1u);
    EXPECT_LT((host->State().buffer.back().centre - Vec3(60, 70, 42)).norm(), 1e-9);
    EXPECT_EQ(Vec3(mlb->S7(), mlb->s8(), mlb->s10()), Vec3(60, 70, 42));
    EXPECT_LT((host->State().probe - Vec3(60, 70, 47)).norm(), 1e-9) << "back at the approach point";
    // Into the air: nothing within the search distance.
    EXPECT_EQ(Run("VT 60,70,80,0,0,1,CV"), status::kMissed);
    // The approach path runs through the part.
    ASSERT_EQ(Run("AM X60,Y70,Z60"), 0);
    EXPECT_EQ(Run("VT 40,50,30,0,1,0,NV"), status::kCollision) << "down through the top face to the bore wall";
}

TEST_F(MotionTest, SearchTouchMovesUntilContact) {
    Exact();
    ASSERT_EQ(Run("AM X40,Y40,Z30"), 0);  // inside the bore: from above the opening
    ASSERT_EQ(Run("SU INTERNAL,XI20"), 0) << host->Trace().back().message;
    EXPECT_LT((host->State().buffer.back().centre - Vec3(48, 40, 30)).norm(), 1e-9);
    EXPECT_EQ(host->State().probe, Vec3(40, 40, 30)) << "back where the search began";
    EXPECT_EQ(Run("SU INTERNAL,Z35"), status::kMissed) << "up the bore: nothing above";
}

TEST_F(MotionTest, ScansTouchAlongTheirPath) {
    Exact();
    ASSERT_EQ(Run("AG SCAN.SCAN ARC,40,40,35,0,0,1,20,0,360,30,INT"), 0) << host->Trace().back().message;
    EXPECT_EQ(mlb->S7(), 12);
    ASSERT_EQ(RunUnit({"XY", "CM INT", "BC INTERNAL"}), 0);
    EXPECT_NEAR(mlb->Actual(reportData::kDiameter), 20, 1e-9);
    ASSERT_EQ(RunUnit({"PO D", "CB INTERNAL"}), 0);

    ASSERT_EQ(Run("AG SCAN.SCAN LINE,20,0,30,180,0,30,0,-1,0,20"), 0);
    EXPECT_EQ(mlb->S7(), 9);
    ASSERT_EQ(RunUnit({"XY", "B2 INTERNAL, -Y"}), 0);
    EXPECT_NEAR(mlb->Actual(reportData::kY), 0, 1e-9);
    ASSERT_EQ(RunUnit({"PO D", "CB INTERNAL"}), 0);

    // The analog probe dragged past the front face, 2 mm off it.
    ASSERT_EQ(Run("AM X20,Y-2,Z20"), 0);
    ASSERT_EQ(Run("AG Mirevan.ScanSegment 10,AM X180,Y-2,Z20"), 0) << host->Trace().back().message;
    EXPECT_EQ(mlb->S7(), 17);
    for (const BufferPoint& b : host->State().buffer) EXPECT_NEAR(b.centre.y(), -2, 1e-9);
    EXPECT_EQ(host->State().probe, Vec3(180, -2, 20));
}

TEST_F(MotionTest, AMotionProgramMeasuresABore) {
    // What a generated list for a bore looks like: hidden set-up, a move above, then for each
    // target an approach move and a touch, the move out, and the build.
    const std::vector<std::string> program = {
        "MN",
        "CB INTERNAL",
        "AM X40,Y40,Z60",
        "AM X40,Y40,Z35",
        "VT 50,40,35,-1,0,0,CV",
        "WM XI0",
        "VT 40,50,35,0,-1,0,CV",
        "WM XI0",
        "VT 30,40,35,1,0,0,CV",
        "WM XI0",
        "VT 40,30,35,0,1,0,CV",
        "WM XI0",
        "AM X40,Y40,Z60",
        "XY",
        "CM INT",
        "BC INTERNAL",
    };
    for (const std::string& line : program) ASSERT_EQ(Run(line), 0) << line << ": " << host->Trace().back().message;
    EXPECT_NEAR(mlb->Actual(reportData::kDiameter), 20, 0.005);
    EXPECT_NEAR(mlb->Actual(reportData::kX), 40, 0.005);
    EXPECT_NEAR(mlb->Actual(reportData::kY), 40, 0.005);
    EXPECT_EQ(mlb->S4(), 6);
}

// A machine with a speed takes its time over a move, so that it can be stopped on the way.
class TravelTest : public MotionTest {
protected:
    // Posts the line at the speed: the machine is on its way, the command not done.
    int32_t StartOnTheWay(const std::string& line, double speed) {
        host->State().settings.speed = speed;
        const int32_t id = host->CommandPost(Variant(line), true, false);
        EXPECT_EQ(host->Outstanding(), 1u) << "the machine is on its way";
        return id;
    }
    int32_t Completion(int32_t id) {
        EXPECT_TRUE(loop.WaitUntil([&] { return sink->Has(id); }, std::chrono::milliseconds(2000)));
        return mlb->S0();
    }
};

TEST_F(TravelTest, AMoveStoppedOnItsWayLeavesTheProbeBetween) {
    Exact();
    for (bool priorityStop : {true, false}) {
        SCOPED_TRACE(priorityStop ? "the priority stop" : "the abort");
        host->State().settings.speed = 0;
        ASSERT_EQ(Run("AM X100,Y60,Z150"), 0);
        const int32_t id = StartOnTheWay("AM X100,Y60,Z250", 10);  // ten seconds at 10 mm/s
        if (priorityStop)
            host->CommandPostPriority(Variant("%&17=1"));
        else
            host->CommandAbort(id);
        EXPECT_EQ(Completion(id), status::kStopped);
        const double z = host->State().probe.z();
        EXPECT_GE(z, 150);
        EXPECT_LT(z, 200) << "stopped short of the target";
    }
}

TEST_F(TravelTest, ADeleteAtTheMachineDuringATouchTakesNoPoint) {
    Exact();
    host->State().settings.speed = 0;
    ASSERT_EQ(Run("AM X60,Y70,Z60"), 0);
    const int32_t id = StartOnTheWay("VT 60,70,40,0,0,1,CV", 5);
    host->Operate(operatorAction::DeletePoint{});
    EXPECT_EQ(Completion(id), CoreData::kPointDeleted);
    EXPECT_TRUE(host->State().buffer.empty());
    EXPECT_EQ(host->PendingActions(), 0u) << "the delete was the machine's answer, not one for later";
}

TEST_F(TravelTest, AMoveLeftToItsTimeArrivesAndTheNextCommandWaitsForIt) {
    Exact();
    host->State().settings.speed = 2000;
    const int32_t move = host->CommandPost(Variant("AM X100,Y60,Z200"), true, false);
    const int32_t query = host->CommandPost(Variant("QP"), true, false);
    EXPECT_EQ(Completion(query), 0);
    EXPECT_TRUE(sink->Has(move));
    EXPECT_EQ(Vec3(mlb->s8(), mlb->s10(), mlb->s11()), Vec3(100, 60, 200)) << "the position after the move";
}

TEST_F(MotionTest, AManualMachineMovesNothingByItself) {
    host->State().settings.dcc = false;
    EXPECT_EQ(Run("AM X1"), status::kNoDcc);
    EXPECT_EQ(Run("VT 60,70,40,0,0,1,CV"), status::kNoDcc);
    EXPECT_EQ(Run("WM XI0"), status::kNoDcc);
}

}  // namespace
}  // namespace quillmet::sim
