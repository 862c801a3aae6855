// Command lines and the registers they leave: the machine queries, declarations, moves, and every
// kind of malformed or impossible line, which sets a non-zero S0 with a message and never more.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/sim/SimHostFixture.h"

namespace quillmet::sim {
namespace {

// Adds nothing of its own: Run, RunUnit, SetUp, host and mlb all come from SimHostTest.
class CommandTableTest : public testing::SimHostTest {};

// One row of the table: lines that prepare the host, the line under test, the status Run must
// return for it, and optional further expectations.
struct LineCase {
    const char* description;
    std::vector<std::string> before;  // lines run first, each expected to succeed
    std::string line;
    // 0 for success, otherwise one of the status constants the line must fail with.
    int32_t status;
    // Called after the status check with the core data object and the host, so a row can inspect
    // registers or host state; rows with an empty function skip it.
    std::function<void(CoreData&, SimHost&)> check;  // more expectations; may be empty
};

// For each row: fresh host, every "before" line must return 0, then the line under test must
// return its status, then the row's check runs.
TEST_F(CommandTableTest, LinesLeaveTheirRegisters) {
    // clang-format off
    const LineCase cases[] = {
        {"probe size", {}, "PR", 0, [](CoreData& m, SimHost&) { EXPECT_EQ(m.S7(), 4); }},
        {"controller version", {}, "RV -1", 0, [](CoreData& m, SimHost&) { EXPECT_DOUBLE_EQ(m.S7(), 2.1); }},
        {"scan speeds", {}, "KS", 0, [](CoreData& m, SimHost&) { EXPECT_EQ(m.S7(), 5); EXPECT_EQ(m.s8(), 2); }},
        {"averaging filter", {}, "FS", 0, [](CoreData& m, SimHost&) { EXPECT_EQ(m.S7(), 3); }},
        {"plane YZ", {}, "YZ", 0, [](CoreData& m, SimHost&) { EXPECT_EQ(m.s1(), 3); }},
        {"plane ZX", {}, "ZX", 0, [](CoreData& m, SimHost&) { EXPECT_EQ(m.s1(), 4); }},
        {"plane XY", {"YZ"}, "XY", 0, [](CoreData& m, SimHost&) { EXPECT_EQ(m.s1(), 2); }},
        {"best fit in force", {"CM OFF,MIC"}, "CM", 0, [](CoreData& m, SimHost&) { EXPECT_EQ(m.s8(), 2); }},
        {"compensation mode kept", {}, "CM INT", 0, [](CoreData&, SimHost& h) { EXPECT_EQ(h.State().compensation, "INT"); }},
        {"declared internal circle", {}, "ST 0,0,0,6,0,0,1,10", 0, [](CoreData& m, SimHost&) { EXPECT_EQ(m.S4(), 6); }},
        {"declared point", {}, "ST 0,0,0", 0, [](CoreData& m, SimHost&) { EXPECT_EQ(m.S4(), 1); }},
        {"probe position", {}, "QP", 0,
         [](CoreData& m, SimHost&) {
             // After QP, S7 is 0 and s8, s10 and s11 carry the probe position; 100, 60, 150 is
             // where a fresh host's probe stands, as the "wait for the machine" row shows.
             EXPECT_EQ(m.S7(), 0);
             EXPECT_EQ(Vec3(m.s8(), m.s10(), m.s11()), Vec3(100, 60, 150));
         }},
        {"probe vector of an empty buffer", {}, "QV", 0, [](CoreData& m, SimHost&) { EXPECT_EQ(Vec3(m.S7(), m.s8(), m.s10()), Vec3::Zero()); }},
        {"tip change", {"GT T2A0B0"}, "PR", 0, [](CoreData& m, SimHost&) { EXPECT_EQ(m.S7(), 2); }},
        {"unknown tip", {}, "GT T9", status::kUnknownTip, {}},
        {"tracking on an axis", {}, "AK +X", 0, [](CoreData&, SimHost& h) { EXPECT_EQ(h.State().tracking, "AK +X"); }},
        {"tracking on a vector", {}, "AK 0.707107,0.707107,0", 0, {}},
        {"tracking off", {"AK +Z"}, "AD 0", 0, [](CoreData&, SimHost& h) { EXPECT_EQ(h.State().tracking, "AD 0"); }},
        {"wait for the machine", {}, "WM XI0", 0, [](CoreData&, SimHost& h) { EXPECT_EQ(h.State().probe, Vec3(100, 60, 150)); }},
        {"absolute move", {}, "AM X10,Y20,Z100", 0, [](CoreData&, SimHost& h) { EXPECT_EQ(h.State().probe, Vec3(10, 20, 100)); }},
        {"incremental move", {"AM X10,Y20,Z100"}, "WM XI5,YI-2.5", 0,
         [](CoreData&, SimHost& h) { EXPECT_EQ(h.State().probe, Vec3(15, 17.5, 100)); }},
        {"move into the part", {}, "AM X100,Y60,Z30", status::kCollision,
         [](CoreData&, SimHost& h) { EXPECT_NEAR(h.State().probe.z(), 42.5, 0.01) << "stopped just above the top face"; }},
        {"move beyond the travel", {}, "AM X2000", status::kOutsideTravel, {}},
        {"rotary table the machine lacks", {}, "AM W90", status::kNotNow, {}},
        {"plot request", {}, "AG Scorvel.PlotCircle 2, FullArc, INTERNAL", 0, {}},
        {"unknown component", {}, "AG Nope.Thing 1", status::kUnknownCommand, {}},
        {"beep", {}, "BZ 3,5", 0, {}},
        {"manual mode", {}, "MN", 0, [](CoreData&, SimHost& h) { EXPECT_TRUE(h.State().manualMode); }},
        {"rms without a feature", {}, "EN", status::kNoFeature, {}},
        {"drop without a feature", {}, "PO D", status::kNoFeature, {}},
        {"switch without a step cylinder", {}, "XC", status::kNotNow, {}},
        {"compensate without a point", {}, "MV 0,0,NPR", status::kNoFeature, {}},
        {"recall from an empty buffer", {}, "RB 1,INTERNAL", status::kNoSuchPoint, {}},
        {"remove from an empty buffer", {}, "UM INTERNAL", status::kNoSuchPoint, {}},
        {"circle of no points", {}, "BC INTERNAL", status::kTooFewPoints, {}},
        {"circle of two points", {"BM INTERNAL,0,0,0,0,0,1", "BM INTERNAL,1,0,0,0,0,1"}, "BC INTERNAL", status::kTooFewPoints, {}},
        {"circle of collinear points", {"BM INTERNAL,0,0,0,0,0,1", "BM INTERNAL,1,0,0,0,0,1", "BM INTERNAL,2,0,0,0,0,1"},
         "BC INTERNAL", status::kDegenerate, {}},
        {"a point loaded and recalled", {"BM INTERNAL,1,2,3,0,0,1"}, "RB -1,INTERNAL", 0,
         [](CoreData& m, SimHost&) {
             // A recalled point shows up twice: as the actual X, Y and Z, and again in S7, s8 and
             // s10; S4 is 1, the same code "ST 0,0,0" gives a declared point.
             EXPECT_EQ(Vec3(m.Actual(reportData::kX), m.Actual(reportData::kY), m.Actual(reportData::kZ)), Vec3(1, 2, 3));
             EXPECT_EQ(Vec3(m.S7(), m.s8(), m.s10()), Vec3(1, 2, 3));
             EXPECT_EQ(m.S4(), 1);
         }},
        {"the recalled point compensated", {"BM INTERNAL,1,2,3,0,0,1", "RB 1,INTERNAL"}, "MV 0,0,NPR", 0,
         [](CoreData& m, SimHost&) { EXPECT_EQ(m.Actual(reportData::kZ), 1) << "the tip radius below the centre"; }},
        {"its probe vector", {"BM INTERNAL,1,2,3,0,0,2"}, "QV", 0, [](CoreData& m, SimHost&) { EXPECT_EQ(m.s10(), 1) << "made unit"; }},
    };
    // clang-format on
    for (const LineCase& c : cases) {
        // Names the row in every failure message from the loop body.
        SCOPED_TRACE(c.description);
        // Calling SetUp again gives every row a fresh host, so no row sees an earlier row's moves,
        // tip, buffer points, plane or compensation; the "empty buffer" and "without a feature"
        // rows rely on this.
        SetUp();  // a fresh host for every row
        for (const std::string& line : c.before)
            ASSERT_EQ(Run(line), 0) << line << ": " << host->Trace().back().message;
        // The last trace entry is the completion of this line, so its message explains a wrong
        // status.
        EXPECT_EQ(Run(c.line), c.status) << host->Trace().back().message;
        // Rows with an empty check function skip this step.
        if (c.check) c.check(*mlb, *host);
    }
}

// All rows run on one host with no SetUp between them; each must return its status and leave a
// Completed trace entry with a non-empty message, and the final PR shows the host still answers
// after all of them.
TEST_F(CommandTableTest, MalformedLinesAreRefusedWithAMessage) {
    struct Bad {
        const char* line;
        int32_t status;
    };
    // clang-format off
    const Bad cases[] = {
        {"", status::kMalformed},          {"ZZ", status::kUnknownCommand},       {"ZZ 1,2", status::kUnknownCommand},
        {"QQ", status::kMalformed},        {"QQ $CRX", status::kMalformed},       {"ST 0,0", status::kMalformed},
        {"ST 0,0,0,99,0,0,1,10", status::kMalformed},                             {"ST a,0,0", status::kMalformed},
        {"CM OFF,XYZ", status::kMalformed}, {"CM A,B,C", status::kMalformed},     {"BC EXTERNAL", status::kMalformed},
        {"BC INTERNAL,XX", status::kMalformed}, {"BI INTERNAL,AP", status::kMalformed}, {"B3 INTERNAL, +Y", status::kMalformed},
        {"BP INTERNAL,0,0", status::kMalformed}, {"BP INTERNAL,0,0,0", status::kMalformed}, {"OP INTERNAL", status::kMalformed},
        {"OP INTERNAL,+z,0,x,+z", status::kMalformed}, {"DT 18", status::kMalformed}, {"DT x", status::kMalformed},
        {"DT -1", status::kMalformed},     {"FM 1,A:X", status::kMalformed},      {"FM 0,AZ:X", status::kMalformed},
        {"FM 0,A:QQ", status::kMalformed}, {"FM 0,ANX", status::kMalformed},      {"RP A:Q", status::kMalformed},
        {"DV 5,9,1", status::kMalformed},  {"DV 5,1", status::kMalformed},        {"DV 5,1,x", status::kMalformed},
        {"SF", status::kMalformed},        {"SF A,x", status::kMalformed},        {"AM Q10", status::kMalformed},
        {"AM X", status::kMalformed},      {"AM", status::kMalformed},            {"VT 1,2,3", status::kMalformed},
        {"VT 1,2,3,0,0,0,CV", status::kMalformed}, {"VT 1,2,3,0,0,1,XX", status::kMalformed}, {"SU X10", status::kMalformed},
        {"G$ DPR", status::kMalformed},    {"G$ @XYZ@", status::kMalformed},      {"G$ @DPR@,text", status::kMalformed},
        {"~1 text", status::kMalformed},   {"RB 0,INTERNAL", status::kMalformed}, {"RB 1.5,INTERNAL", status::kMalformed},
        {"BM INTERNAL,1,2", status::kMalformed}, {"BM SOMEWHERE,1,2,3,0,0,1", status::kMalformed}, {"PO X", status::kMalformed},
        {"CP Q", status::kMalformed},      {"QP X", status::kMalformed},          {"AK +W", status::kMalformed},
        {"AD 1", status::kMalformed},      {"AG SCAN.SCAN HELIX,1", status::kMalformed},
        {"AG SCAN.SCAN LINE,0,0,40,10,0,40,0,0,1,0", status::kMalformed},        {"AG Mirevan.ScanSegment 0.5,XX", status::kMalformed},
        {"XY 1", status::kMalformed},      {"PR 2", status::kMalformed},          {"MN 1", status::kMalformed},
    };
    // clang-format on
    for (const Bad& b : cases) {
        // The quotes make the empty-line row visible in the trace.
        SCOPED_TRACE(std::string("line '") + b.line + "'");
        EXPECT_EQ(Run(b.line), b.status);
        // The completion entry of the line just run.
        const TraceEntry& done = host->Trace().back();
        EXPECT_EQ(done.kind, TraceEntry::Kind::Completed);
        EXPECT_FALSE(done.message.empty()) << "a failure says why";
    }
    // The host still works after all of them.
    EXPECT_EQ(Run("PR"), 0);
}

// RunUnit runs lines in order and stops at the first failure: "ZZ" fails, so "YZ" never runs and
// s1 stays 2 (the XY code). In the second unit every line runs, so both the plane (3) and the
// compensation take effect.
TEST_F(CommandTableTest, AUnitStopsAtItsFirstFailingLine) {
    ASSERT_EQ(RunUnit({"CM OFF", "ZZ", "YZ"}), status::kUnknownCommand);
    EXPECT_EQ(mlb->s1(), 2) << "the line after the failure did not run";
    ASSERT_EQ(RunUnit({"CM INT", "YZ"}), 0);
    EXPECT_EQ(mlb->s1(), 3);
    EXPECT_EQ(host->State().compensation, "INT");
}

// With inches on, lengths go out divided by 25.4 and come in multiplied by it. For example, the 4
// mm probe reads 4/25.4, and "AM X1,Y2,Z5" puts the probe at 25.4, 50.8, 127 mm.
TEST_F(CommandTableTest, InchMachineSpeaksInches) {
    host->State().settings.inches = true;
    ASSERT_EQ(Run("PR"), 0);
    EXPECT_DOUBLE_EQ(mlb->S7(), 4 / 25.4);
    ASSERT_EQ(Run("KS"), 0);
    EXPECT_DOUBLE_EQ(mlb->S7(), 5 / 25.4);
    // The clearance register carries the same value KS leaves in S7.
    EXPECT_DOUBLE_EQ(mlb->Clearance(), 5 / 25.4);
    ASSERT_EQ(Run("AM X1,Y2,Z5"), 0);
    EXPECT_TRUE(host->State().probe.isApprox(Vec3(25.4, 50.8, 127)));
    ASSERT_EQ(Run("QP"), 0);
    // QP answers in inches: the X of 1 given to AM comes back as 1.
    EXPECT_DOUBLE_EQ(mlb->s8(), 1);
    ASSERT_EQ(Run("BM INTERNAL,1,1,1,0,0,1"), 0);
    // The host keeps its buffer in millimetres whatever units the lines use.
    EXPECT_TRUE(host->State().buffer.back().centre.isApprox(Vec3(25.4, 25.4, 25.4)));
    // A bore measured in inches: 20 mm.
    Exact();
    Touch("BORE1", {0, 90, 180, 270}, 5);
    // The buffer is opened with CB INTERNAL before the touched points are taken, as before every
    // feature in FeatureMeasureTest.
    ASSERT_EQ(Run("CB INTERNAL"), 0);
    TakePoints(4);
    ASSERT_EQ(RunUnit({"XY", "CM INT", "BC INTERNAL"}), 0);
    // BORE1 is 20 mm across with its centre at X 40 mm (its row in FeatureMeasureTest), so the
    // results read 20/25.4 and 40/25.4.
    EXPECT_NEAR(mlb->Actual(reportData::kDiameter), 20 / 25.4, 1e-9);
    EXPECT_NEAR(mlb->Actual(reportData::kX), 40 / 25.4, 1e-9);
}

}  // namespace
}  // namespace quillmet::sim
