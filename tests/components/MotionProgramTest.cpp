// The generated motion program: its records and flags, touches on the nominal surface, paths that
// keep the probe out of the material, the build lines, scans, and the failure codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "components/calc/Calvex.h"
#include "platform/AsciiCase.h"
#include "tests/components/FeatureSamples.h"

namespace quillmet {
namespace {

using test::Vec;

// Resetting first starts the cursor at the first record whatever was read before. Resetting
// afterwards leaves it there for later reads, such as a second Records call on the same list.
std::vector<CommandRecord> Records(FeatureCalculation& calc) {
    std::vector<CommandRecord> records;
    calc.ResetCommandList();
    CommandRecord record;
    while (calc.GetNextRecord(record)) records.push_back(record);
    calc.ResetCommandList();
    return records;
}

// The numbers in a line, in order: runs of digits with an optional sign and decimal point.
std::vector<double> Numbers(const std::string& text) {
    std::vector<double> numbers;
    // A sign counts only when a digit follows it, so "+z" and "-x" are skipped as text. Example:
    // "AM X1,Y2,Z3" gives 1, 2, 3, and "VT 20.12,30,0,0,0,1,NV" gives 20.12, 30, 0, 0, 0, 1.
    for (size_t i = 0; i < text.size();) {
        bool signed_ = (text[i] == '-' || text[i] == '+') && i + 1 < text.size() &&
                       std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (!signed_ && !std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        size_t used = 0;
        // stod reports how many characters it consumed, so i jumps past the whole number:
        // "1.5,-2.25" yields 1.5, then the comma is skipped, then -2.25.
        numbers.push_back(std::stod(text.substr(i), &used));
        i += used;
    }
    return numbers;
}

// A line is a mnemonic of two characters (upper-case letters, digits, "$"), then nothing or a
// blank and parameters that do not start with a blank.
bool IsCommandLine(const std::string& text) {
    // A mnemonic's second character may be a digit or "$", as in "B2" and "G$"; the first must be
    // an upper-case letter.
    auto mnemonicCharacter = [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '$';
    };
    if (text.size() < 2 || !std::isupper(static_cast<unsigned char>(text[0])) || !mnemonicCharacter(text[1]))
        return false;
    // "XY" passes on its length alone. "CM INT" passes. "CM " fails, because a blank must be
    // followed by parameters. "CM  INT" fails on its second blank.
    return text.size() == 2 || (text.size() > 3 && text[2] == ' ' && text[3] != ' ');
}

// rfind at position 0 is a prefix test. Only absolute moves that begin with an X word count, such
// as "AM X1,Y2,Z3".
bool IsMove(const CommandRecord& r) { return r.text.rfind("AM X", 0) == 0; }
bool IsTouch(const CommandRecord& r) { return r.text.rfind("VT ", 0) == 0; }
// Takes a move's first three numbers as X, Y and Z; the move must carry all three.
Vec MoveTarget(const CommandRecord& r) {
    auto n = Numbers(r.text);
    return {n[0], n[1], n[2]};
}

// A generated list read back: the touches, and the probe's path through the moves.
struct ListRead {
    // A touch line gives six numbers: the surface point, then the normal.
    std::vector<std::pair<Vec, Vec>> touches;  // surface point, normal
    // NaN when the record before a touch is not a move. Any distance compared against NaN then
    // fails the check, so it cannot pass by accident.
    std::vector<Vec> approaches;               // end of the listed move before each touch
    std::vector<Vec> path;                     // every move's end, in order
};

// One pass over the list. A record can be both a move and a touch only if it matches both
// prefixes, which "AM X" and "VT " never do together.
ListRead Read(const std::vector<CommandRecord>& records) {
    ListRead read;
    for (size_t i = 0; i < records.size(); ++i) {
        const CommandRecord& r = records[i];
        if (IsMove(r)) read.path.push_back(MoveTarget(r));
        if (IsTouch(r)) {
            auto n = Numbers(r.text);
            read.touches.push_back({Vec(n[0], n[1], n[2]), Vec(n[3], n[4], n[5])});
            read.approaches.push_back(i > 0 && IsMove(records[i - 1]) ? MoveTarget(records[i - 1])
                                                                      : Vec(NAN, NAN, NAN));
        }
    }
    return read;
}

// The clearance of 4 and the altitude of 30 are the numbers the tests below check against.
// Approaches stand 4 off along each normal, and the clearance plane is at least 30.
Calvex Generated(const test::FeatureSample& sample, int32_t points) {
    Calvex calc;
    test::Settle(calc, sample);
    calc.SetAutoMode(true);
    calc.SetClearance(4);
    calc.SetAltitude(30);
    EXPECT_EQ(calc.MakeCommandList(points), 0) << sample.description;
    return calc;
}

// Point and radial point take one touch, the offset plane three, the step cylinder six. Every
// other type takes as many touches as its sample has points.
int32_t PointsFor(const test::FeatureSample& sample) {
    if (sample.type == featureType::kPoint || sample.type == featureType::kRadialPoint) return 1;
    if (sample.type == featureType::kOffsetPlane) return 3;
    if (sample.type == featureType::kStepCylinder) return 6;
    return static_cast<int32_t>(sample.points.size());
}

// Each touch is checked four ways: it lies on the nominal surface within 1e-3; its normal is a
// unit vector; the move before it ends 4 out along that normal; and 0.5 along the normal is free
// space while 0.5 behind is material.
TEST(MotionProgram, TouchesTheNominalSurfaceFromOutsideTheMaterialForEveryType) {
    for (const auto& sample : test::MeasuredSamples()) {
        int32_t points = PointsFor(sample);
        Calvex calc = Generated(sample, points);
        ListRead read = Read(Records(calc));
        // An ASSERT, because the loop below indexes approaches by touch; a wrong count stops the
        // test rather than reading past the end.
        ASSERT_EQ(static_cast<int32_t>(read.touches.size()), points) << sample.description;
        for (size_t i = 0; i < read.touches.size(); ++i) {
            auto [point, normal] = read.touches[i];
            EXPECT_LT(sample.surfaceDistance(point), 1e-3)
                << sample.description << ": touch " << i << " " << point.transpose();
            EXPECT_NEAR(normal.norm(), 1, 1e-5) << sample.description;
            EXPECT_LT((read.approaches[i] - (point + 4 * normal)).norm(), 1e-3)
                << sample.description << ": the approach stands the clearance off along the normal";
            EXPECT_FALSE(sample.inMaterial(point + 0.5 * normal))
                << sample.description << ": the normal points out of the material";
            EXPECT_TRUE(sample.inMaterial(point - 0.5 * normal))
                << sample.description << ": behind the surface is material";
        }
    }
}

// Every straight move between listed move ends is sampled at 51 points, both ends included, and no
// sample may lie in the material.
TEST(MotionProgram, MovesThatNeverPassThroughTheMaterial) {
    for (const auto& sample : test::MeasuredSamples()) {
        Calvex calc = Generated(sample, PointsFor(sample));
        ListRead read = Read(Records(calc));
        ASSERT_GE(read.path.size(), 2u) << sample.description;
        for (size_t i = 0; i + 1 < read.path.size(); ++i) {
            for (int step = 0; step <= 50; ++step) {
                Vec p = read.path[i] + (read.path[i + 1] - read.path[i]) * step / 50.0;
                ASSERT_FALSE(sample.inMaterial(p))
                    << sample.description << ": the move from " << read.path[i].transpose() << " to "
                    << read.path[i + 1].transpose() << " cuts the material";
            }
        }
        // The clearance plane is the altitude, or the clearance above the feature where that is higher.
        double highest = -INFINITY;
        for (const auto& touch : read.touches) highest = std::max(highest, touch.first.z());
        // Example: touches at most at z 28 give a plane at max(30, 32) = 32. Touches at z -5 give
        // 30, the altitude.
        double plane = std::max(30.0, highest + 4);
        EXPECT_GE(read.path.front().z(), plane - 1e-6)
            << sample.description << ": the program comes in over the clearance plane";
        EXPECT_GE(read.path.back().z(), plane - 1e-6) << sample.description << ": and leaves to it";
    }
}

TEST(MotionProgram, RecordsCarryTheFlagsTheMotionListNeeds) {
    for (const auto& sample : test::MeasuredSamples()) {
        Calvex calc = Generated(sample, PointsFor(sample));
        std::vector<CommandRecord> records = Records(calc);
        ASSERT_FALSE(records.empty());
        // The list opens with the same set-up line for every type. It is executable but not
        // listed, so it has no target.
        EXPECT_EQ(records.front().text, "CB INTERNAL") << sample.description;
        EXPECT_EQ(records.front().flags, recordFlag::kExecutable) << "set-up lines are hidden";
        size_t solve = 0;
        int solveMarkers = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            const CommandRecord& r = records[i];
            if (r.flags & recordFlag::kSolveMarker) {
                ++solveMarkers;
                solve = i;
            }
            // Keys run 1, 2, 3, ... in list order; the key is what GetRecordTarget and
            // InsertRecordByKey take.
            EXPECT_EQ(r.key, static_cast<int32_t>(i) + 1) << "keys in list order";
            EXPECT_TRUE(r.IsSent()) << sample.description << ": " << r.text;
            EXPECT_TRUE(IsCommandLine(r.text)) << "a mnemonic and its parameters: " << r.text;
            EXPECT_EQ(r.text.find(",,"), std::string::npos) << r.text;
            if (IsTouch(r)) {
                // A touch carries exactly these three flags, and the record just before it is a
                // listed move without TakesPoint.
                EXPECT_EQ(r.flags, recordFlag::kExecutable | recordFlag::kListed | recordFlag::kTakesPoint) << r.text;
                ASSERT_GT(i, 0u);
                EXPECT_EQ(records[i - 1].flags, recordFlag::kExecutable | recordFlag::kListed)
                    << "a listed approach before each touch";
            }
            double x, y, z;
            // GetRecordTarget answers true exactly for listed records, whatever else their flags
            // hold.
            EXPECT_EQ(calc.GetRecordTarget(r.key, x, y, z), (r.flags & recordFlag::kListed) != 0)
                << "listed records, and only they, have a target: " << r.text;
            if (r.flags & recordFlag::kListed) {
                // The target is where the probe stands when the record starts: the previous move's end.
                for (size_t j = i; j-- > 0;) {
                    if (IsMove(records[j])) {
                        EXPECT_LT((MoveTarget(records[j]) - Vec(x, y, z)).norm(), 1e-3) << r.text;
                        break;
                    }
                }
            }
        }
        // Exactly one solve marker. The loop below starts at the marker itself, so the marker must
        // not be listed either.
        EXPECT_EQ(solveMarkers, 1) << sample.description;
        for (size_t i = solve; i < records.size(); ++i) {
            EXPECT_EQ(records[i].flags & recordFlag::kListed, 0)
                << "nothing listed after the solve marker: " << records[i].text;
        }
    }
}

// The lines from the solve marker on, by type, compensated and not.
TEST(MotionProgram, BuildsTheFeatureAsItsProgramDoes) {
    struct Case {
        const char* sample;
        bool compensate;
        std::vector<std::string> build;
    };
    // clang-format off
    const Case cases[] = {
        {"bore in the top face", true, {"XY", "CM INT", "BC INTERNAL"}},
        {"bore in the top face", false, {"XY", "CM OFF", "BC INTERNAL"}},
        {"edge line on a side face", true, {"XY", "B2 INTERNAL, -x"}},
        {"edge line on a side face", false, {"XY", "B2 INTERNAL"}},
        {"top face", true, {"BP INTERNAL, +z"}},
        {"top face", false, {"BP INTERNAL,0,0,1"}},
        {"ring face", false, {"BP INTERNAL,0,0,1"}},
        {"cylinder bore", true, {"CM INT", "BI INTERNAL,PLNE"}},
        {"conical bore", false, {"CM OFF", "BK INTERNAL"}},
        {"elliptic pocket", true, {"XY", "CM INT", "BD INTERNAL"}},
        {"ball", true, {"CM EXT", "BS INTERNAL"}},
        {"counterbore", true, {"CM INT", "SC INTERNAL"}},
        {"slot", true, {"XY", "CM INT", "BW INTERNAL"}},
        {"offset plane", true, {"OP INTERNAL,+z,0,1.5,-2.25,+z"}},
        {"offset plane", false, {"OP INTERNAL,off,0,1.5,-2.25,+z"}},
        {"point on the top face", true, {"RB -1,INTERNAL", "MV 0,0,npr"}},
        {"radial point in a bore", false, {"RB -1,INTERNAL"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case settles its sample afresh, so compensation and offsets from one case cannot
        // carry into the next.
        Calvex calc;
        const test::FeatureSample& sample = test::SampleNamed(c.sample);
        test::Settle(calc, sample);
        if (sample.type == featureType::kOffsetPlane) {
            // Both offsets are set here; 1.5 and -2.25 appear as the fourth and fifth parameters
            // of the expected "OP INTERNAL,...".
            calc.SetOffset(1.5);
            calc.SetOffset2(-2.25);
        }
        // Settle switched compensation on, so this overrides it. Uncompensated cases expect "CM
        // OFF", a plane normal written as numbers ("0,0,1") instead of "+z", and no "MV" line for
        // the point.
        calc.SetProbeCompState(c.compensate);
        calc.SetAutoMode(true);
        ASSERT_EQ(calc.MakeCommandList(PointsFor(sample)), 0) << c.sample;
        std::vector<std::string> build;
        bool solving = false;
        for (const CommandRecord& r : Records(calc)) {
            // Latches at the first marker, so the marker line and every line after it are
            // collected.
            solving = solving || (r.flags & recordFlag::kSolveMarker);
            if (solving) build.push_back(r.text);
        }
        EXPECT_EQ(build, c.build) << c.sample << (c.compensate ? ", compensated" : ", uncompensated");
    }
}

// The table pairs each best-fit mode with the compensation line expected. A negative mode keeps
// the plain "CM INT", and the conical bore gets no suffix even with mode 1.
TEST(MotionProgram, AddsTheBestFitCodeWhereTheMachineHasBestFits) {
    struct Case {
        const char* sample;
        int16_t mode;
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        {"bore in the top face", 1, "CM INT,MCC"}, {"bore in the top face", 0, "CM INT,LSQ"},
        {"bore in the top face", -1, "CM INT"},    {"cylinder bore", 3, "CM INT,MRS"},
        {"ball", 2, "CM EXT,MIC"},                 {"conical bore", 1, "CM INT"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const test::FeatureSample& sample = test::SampleNamed(c.sample);
        Calvex calc;
        test::Settle(calc, sample);
        calc.SetAutoMode(true);
        calc.SetBestfitMode(c.mode);
        ASSERT_EQ(calc.MakeCommandList(PointsFor(sample)), 0);
        std::vector<CommandRecord> records = Records(calc);
        // The line may be anywhere in the list; it must only match exactly.
        bool found = std::any_of(records.begin(), records.end(), [&](const auto& r) { return r.text == c.line; });
        EXPECT_TRUE(found) << c.sample << " with best fit " << c.mode << " has " << c.line;
    }
}

// Teach mode needs no nominal and no points. The list is the set-up line, the plane line as solve
// marker, the compensation line taken verbatim from the comp type ("ext"), and the build line.
TEST(MotionProgram, TeachModeLeavesRoomForTheOperatorBeforeTheSolveMarker) {
    Calvex calc;
    calc.NewFeature(featureType::kCircle);
    calc.SetActivePlane("YZ");
    calc.SetAutoMode(true);
    calc.SetTeachMode(true);
    calc.SetProbeCompState(true);
    calc.SetProbeCompType("ext");
    ASSERT_EQ(calc.MakeCommandList(4), 0) << "teaching needs no nominal";
    std::vector<CommandRecord> records = Records(calc);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].text, "CB INTERNAL");
    EXPECT_EQ(records[1].text, "YZ");
    EXPECT_EQ(records[1].flags, recordFlag::kExecutable | recordFlag::kSolveMarker);
    EXPECT_EQ(records[2].text, "CM ext");
    EXPECT_EQ(records[3].text, "BC INTERNAL");

    // The operator's recorded moves and points go in at the solve marker's key.
    calc.InsertRecordByKey(11, "AM X1,Y2,Z3", records[1].key);
    calc.InsertRecordByKey(75, "SU INTERNAL,X1,Y2,Z0", records[1].key);
    std::vector<CommandRecord> taught = Records(calc);
    EXPECT_EQ(taught[1].text, "AM X1,Y2,Z3");
    EXPECT_EQ(taught[2].text, "SU INTERNAL,X1,Y2,Z0");
    EXPECT_EQ(taught[3].text, "YZ");
}

// Without SetAutoMode there are no moves or touches, only one "QQ" line per point. Compensation is
// never switched on, so the build writes "CM OFF". The prompt case adds a "G$" line carrying the
// prompt text before the points.
TEST(MotionProgram, ManualModeProbesEachPointAfterThePrompt) {
    struct Case {
        bool qualify;
        std::string prompt;
        std::vector<std::string> lines;
    };
    // clang-format off
    const Case cases[] = {
        {true, "", {"CB INTERNAL", "QQ $CRI", "QQ $CRI", "QQ $CRI", "XY", "CM OFF", "BC INTERNAL"}},
        {false, "Bore A", {"CB INTERNAL", "G$ @DPR@,@Bore A@", "QQ $CRQI", "QQ $CRQI", "QQ $CRQI", "XY", "CM OFF", "BC INTERNAL"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Calvex calc;
        calc.NewFeature(featureType::kCircle);
        calc.SetActivePlane("XY");
        calc.SetQualifyPoint(c.qualify);
        calc.SetPrompt(c.prompt);
        ASSERT_EQ(calc.MakeCommandList(3), 0);
        std::vector<std::string> lines;
        for (const CommandRecord& r : Records(calc)) {
            lines.push_back(r.text);
            if (r.text.rfind("QQ", 0) == 0) {
                // Manual point lines take a point but are not listed, so unlike auto-mode touches
                // they have no target.
                EXPECT_EQ(r.flags, recordFlag::kExecutable | recordFlag::kTakesPoint);
            }
        }
        EXPECT_EQ(lines, c.lines);
    }
}

// Each case spoils one thing and expects its own failure code. The unknown feature type is checked
// after the table, on an object with no sample settled.
TEST(MotionProgram, FailsWithACodeAndAnEmptyList) {
    struct Case {
        const char* description;
        const char* sample;
        int32_t points;
        std::function<void(Calvex&)> spoil;
        int16_t result;
    };
    // clang-format off
    const Case cases[] = {
        {"an incomplete nominal", "bore in the top face", 4, [](Calvex& c) { c.SetDiameter(0); }, 1},
        {"too few points for a cylinder", "cylinder bore", 4, [](Calvex&) {}, 2},
        {"too few points for a line", "edge line on a side face", 1, [](Calvex&) {}, 2},
        {"a clearance wider than the bore", "bore in the top face", 4, [](Calvex& c) { c.SetClearance(12); }, 3},
        {"no clearance", "top face", 4, [](Calvex& c) { c.SetClearance(0); }, 3},
        {"a touch scan without a distance", "bore in the top face", 36,
         [](Calvex& c) {
             c.SetScanMode(true);
             c.SetDistTouch(0);
         },
         4},
        {"a cylinder scan with one slice", "cylinder bore", 36,
         [](Calvex& c) {
             c.SetScanMode(true);
             c.SetDistSlice(1);
         },
         4},
        {"an analog scan without speed", "bore in the top face", 36,
         [](Calvex& c) {
             c.SetScanMode(true);
             c.SetAnalogMode(true);
             c.SetTrackSpeed(0);
         },
         4},
        {"a bore neither inside nor outside", "bore in the top face", 4, [](Calvex& c) { c.SetProbeCompType("OFF"); }, 5},
        {"a radial point with no side", "radial point in a bore", 1, [](Calvex& c) { c.SetProbeCompType("off"); }, 5},
        {"more targets than a list holds", "top face", 10001, [](Calvex&) {}, 6},
        {"more slices than a list holds", "cylinder bore", 36,
         [](Calvex& c) {
             c.SetScanMode(true);
             c.SetDistTouch(10);
             c.SetDistSlice(1e12);
         },
         6},
    };
    // clang-format on
    for (const Case& c : cases) {
        const test::FeatureSample& sample = test::SampleNamed(c.sample);
        Calvex calc;
        test::Settle(calc, sample);
        calc.SetAutoMode(true);
        // A record is added before the call so the test can see that a failure empties the list,
        // rather than keeping earlier records.
        calc.AppendRecord(1, "OLD");
        c.spoil(calc);
        EXPECT_EQ(calc.MakeCommandList(c.points), c.result) << c.description;
        // Zero records means neither the old line nor any part of the new list survives the
        // failure.
        EXPECT_EQ(calc.RecordCount(), 0) << c.description << ": nothing half-made is left";
    }
    Calvex unknown;
    unknown.NewFeature(featureType::kUnknown);
    unknown.SetAutoMode(true);
    // Code 7 comes from the feature type alone; no nominal or points are needed to reach it.
    EXPECT_EQ(unknown.MakeCommandList(5), 7) << "an unrecognised feature has no program";
}

TEST(MotionProgram, WritesLengthsAtTheHostsResolutionAndInItsUnits) {
    const test::FeatureSample& sample = test::SampleNamed("top face");
    Calvex calc;
    test::Settle(calc, sample);
    calc.SetAutoMode(true);
    calc.SetClearance(25.4);  // millimetres, one inch
    calc.SetAltitude(101.6);
    // Two decimals: the first position 20.123456 must be written as 20.12.
    calc.SetLinearResolution(2);
    calc.SetFirstPosition(20.123456, 30, 0);
    ASSERT_EQ(calc.MakeCommandList(4), 0);
    ListRead millimetres = Read(Records(calc));
    // Record 1 is the first line after the set-up line, where the first position would otherwise
    // show more than two decimals.
    EXPECT_EQ(Records(calc)[1].text.find("20.123"), std::string::npos) << "two decimals";
    EXPECT_NEAR(millimetres.approaches[0].z() - millimetres.touches[0].first.z(), 25.4, 1e-9);
    // Record 3 is the first touch: the first position at two decimals, then the top face's normal
    // 0,0,1.
    EXPECT_NE(Records(calc)[3].text.find("VT 20.12,30,0,0,0,1,NV"), std::string::npos) << Records(calc)[3].text;

    // The lengths stay as they were set; inch mode divides them by 25.4 when writing, so the
    // clearance 25.4 becomes 1 and the altitude 101.6 becomes 4.
    calc.SetInchMode(true);  // the part is in inches: the clearance is one
    ASSERT_EQ(calc.MakeCommandList(4), 0);
    ListRead inches = Read(Records(calc));
    EXPECT_NEAR(inches.approaches[0].z() - inches.touches[0].first.z(), 1, 1e-9);
    // The millimetre read was taken before the switch, so both lists can be compared here.
    EXPECT_NEAR(millimetres.path.front().z(), 101.6, 1e-9) << "the clearance plane";
    EXPECT_NEAR(inches.path.front().z(), 4, 1e-9) << "the clearance plane in inches";
}

// In scan mode a scan line replaces the touches. The expected lines show DistTouch -10 flipping
// the direction from 0,0,1 to 0,0,-1, analog mode writing the two track speeds where touch scans
// write 0,0, and the cylinder giving one arc per level, 10 apart in z.
TEST(MotionProgram, ScansInPlaceOfTouches) {
    struct Case {
        const char* sample;
        bool analog;
        std::function<void(Calvex&)> set;
        std::vector<std::string> scans;
    };
    // clang-format off
    const Case cases[] = {
        {"bore in the top face", false, [](Calvex& c) { c.SetDistTouch(10); },
         {"AG Scan.Scan ARC,TOUCH,10,20,-5,0,0,1,0.984808,0.173648,0,10,360,INT,PA,10,0,0,NONE"}},
        {"bore in the top face", false, [](Calvex& c) { c.SetDistTouch(-10); },
         {"AG Scan.Scan ARC,TOUCH,10,20,-5,0,0,-1,0.984808,0.173648,0,10,360,INT,PA,10,0,0,NONE"}},
        {"bore in the top face", true,
         [](Calvex& c) {
             c.SetDistTouch(10);
             c.SetTrackSpeed(20);
             c.SetTrackSpeed2(5);
             c.SetFilterModeUnd(true);
             c.SetFilterModeRwc(true);
             c.SetFilterUnd(50);
         },
         {"AG Scan.Scan ARC,ANALOG,10,20,-5,0,0,1,0.984808,0.173648,0,10,360,INT,PA,10,20,5,UND50"}},
        {"edge line on a side face", true,
         [](Calvex& c) {
             c.SetDistTouch(5);
             c.SetTrackSpeed(10);
             c.SetFilterModeRwc(true);
             c.SetFilterRwc(0.8);
         },
         {"AG Scan.Scan LINE,ANALOG,-100,-30,-10,-100,20,-10,-1,0,0,PS,5,10,0,RWC0.8"}},
        {"cylinder bore", false,
         [](Calvex& c) {
             c.SetDistTouch(30);
             c.SetDistSlice(3);
             c.SetFilterSimpleAvg(3);
         },
         {"AG Scan.Scan ARC,TOUCH,50,40,-25,0,0,1,1,0,0,15,360,INT,PA,30,0,0,AVG3",
          "AG Scan.Scan ARC,TOUCH,50,40,-15,0,0,1,1,0,0,15,360,INT,PA,30,0,0,AVG3",
          "AG Scan.Scan ARC,TOUCH,50,40,-5,0,0,1,1,0,0,15,360,INT,PA,30,0,0,AVG3"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const test::FeatureSample& sample = test::SampleNamed(c.sample);
        Calvex calc;
        test::Settle(calc, sample);
        calc.SetAutoMode(true);
        calc.SetScanMode(true);
        calc.SetAnalogMode(c.analog);
        c.set(calc);
        // 36 points are asked for in every case; the scan line does not carry that number.
        ASSERT_EQ(calc.MakeCommandList(36), 0) << c.sample;
        std::vector<std::string> scans;
        for (const CommandRecord& r : Records(calc)) {
            EXPECT_FALSE(IsTouch(r)) << "no single touches while scanning";
            // Upper-cased first, so the match ignores case. A scan record is executable and listed
            // but takes no point.
            if (AsciiCase::Upper(r.text).find("SCAN.SCAN") == std::string::npos) continue;
            EXPECT_EQ(r.flags, recordFlag::kExecutable | recordFlag::kListed) << r.text;
            scans.push_back(r.text);
        }
        EXPECT_EQ(scans, c.scans) << c.sample;
    }
}

// Only the five types without a scan are run. For them scan mode keeps the usual touches even with
// DistTouch 0, which makes a bore scan fail with code 4.
TEST(MotionProgram, TypesWithoutAScanKeepTheirTouches) {
    for (const auto& sample : test::MeasuredSamples()) {
        if (sample.type != featureType::kStepCylinder && sample.type != featureType::kWidth &&
            sample.type != featureType::kOffsetPlane && sample.type != featureType::kPoint &&
            sample.type != featureType::kRadialPoint)
            continue;
        Calvex calc;
        test::Settle(calc, sample);
        calc.SetAutoMode(true);
        calc.SetScanMode(true);
        calc.SetDistTouch(0);
        ASSERT_EQ(calc.MakeCommandList(PointsFor(sample)), 0) << sample.description;
        EXPECT_EQ(static_cast<int32_t>(Read(Records(calc)).touches.size()), PointsFor(sample)) << sample.description;
    }
}

}  // namespace
}  // namespace quillmet
