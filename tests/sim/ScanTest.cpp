// Scanning on the simulated host: the agent's scan lines touch-scanned and tracked over the demo
// part's real surface (its form error and noise), the filters on what they measured, and the fits
// of the scanned features against the part's geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "sim/ScanFilter.h"
#include "tests/sim/SimHostFixture.h"

namespace quillmet::sim {
namespace {

class ScanTest : public testing::SimHostTest {
protected:
    // Scans the lines one after the other into an empty buffer; the points they took.
    size_t Scan(const std::vector<std::string>& lines) {
        EXPECT_EQ(Run("CB INTERNAL"), 0);
        for (const std::string& line : lines) EXPECT_EQ(Run(line), 0) << line << ": " << host->Trace().back().message;
        return host->State().buffer.size();
    }
};

std::string MoveText(const Vec3& to) {
    return "AM X" + std::to_string(to.x()) + ",Y" + std::to_string(to.y()) + ",Z" + std::to_string(to.z());
}

// BORE1 at mid-depth, CYLBORE at two levels, the top face along its front and back strips.
std::string BoreArc(const char* probing, const char* filter = "NONE") {
    return std::string("AG Scan.Scan ARC,") + probing + ",40,40,30,0,0,1,1,0,0,10,360,INT,PA,10,5,2," + filter;
}

TEST_F(ScanTest, TouchAndAnalogScansFitThePartsGeometry) {
    struct Row {
        const char* description;
        std::vector<std::string> lines;
        std::vector<std::string> build;
        size_t points;
        double diameter;  // 0: a plane
        double formLow, formHigh;
    };
    const double sigma = host->State().part.Find("BORE1")->Noise();
    // clang-format off
    const Row rows[] = {
        // Every 10 degrees round the bore: 36 touches.
        {"touch-scanned bore", {BoreArc("TOUCH")}, {"XY", "CM INT", "BC INTERNAL"}, 36, 20, 0.0015, 0.002 + 8 * sigma},
        // An analog probe at 5 mm/s read 50 times a second: a point every 0.1 mm of the 62.8 mm round.
        {"analog-scanned bore", {BoreArc("ANALOG")}, {"XY", "CM INT", "BC INTERNAL"}, 629, 20, 0.0018, 0.002 + 9 * sigma},
        {"analog-scanned bore, averaged", {BoreArc("ANALOG", "AVG3")}, {"XY", "CM INT", "BC INTERNAL"}, 629, 20, 0.0018,
         0.002 + 4 * sigma},
        {"touch-scanned cylinder",
         {"AG Scan.Scan ARC,TOUCH,30,95,15,0,0,1,1,0,0,9,360,INT,PA,15,0,0,NONE",
          "AG Scan.Scan ARC,TOUCH,30,95,30,0,0,1,1,0,0,9,360,INT,PA,15,0,0,NONE"},
         {"CM INT", "BI INTERNAL,PLNE"}, 48, 18, 0.0015, 0.002 + 8 * sigma},
        {"analog-scanned cylinder",
         {"AG Scan.Scan ARC,ANALOG,30,95,15,0,0,1,1,0,0,9,360,INT,PA,15,5,2,NONE",
          "AG Scan.Scan ARC,ANALOG,30,95,30,0,0,1,1,0,0,9,360,INT,PA,15,5,2,NONE"},
         {"CM INT", "BI INTERNAL,PLNE"}, 2 * 566, 18, 0.0018, 0.002 + 9 * sigma},
        // Two strips of the top face clear of its openings and of what stands on it.
        {"touch-scanned plane",
         {"AG Scan.Scan LINE,TOUCH,25,3,40,170,3,40,0,0,1,PS,5,0,0,NONE",
          "AG Scan.Scan LINE,TOUCH,5,115,40,195,115,40,0,0,1,PS,5,0,0,NONE"},
         {"BP INTERNAL, +Z"}, 30 + 39, 0, 0.0015, 0.003 + 8 * sigma},
        {"analog-scanned plane",
         {"AG Scan.Scan LINE,ANALOG,25,3,40,170,3,40,0,0,1,PS,5,5,2,AVG2",
          "AG Scan.Scan LINE,ANALOG,5,115,40,195,115,40,0,0,1,PS,5,5,2,AVG2"},
         {"BP INTERNAL, +Z"}, 1451 + 1901, 0, 0.002, 0.003 + 6 * sigma},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        EXPECT_EQ(Scan(row.lines), row.points);
        // The program's next move goes straight back out along the surface normal: the scan must
        // leave the probe clear of the real surface, however the filter and the noise left the last point.
        const BufferPoint last = host->State().buffer.back();
        EXPECT_GT(host->State().part.Distance(host->State().probe), host->State().TipRadius() + 0.5);
        EXPECT_EQ(Run(MoveText(last.centre + last.vector * 5)), 0) << host->Trace().back().message;
        ASSERT_EQ(RunUnit(row.build), 0) << host->Trace().back().message;
        if (row.diameter > 0) {
            EXPECT_NEAR(mlb->Actual(reportData::kDiameter), row.diameter, 0.001);
        }
        const double form = mlb->s(reportData::kForm, reportColumn::kDeviation);
        EXPECT_GE(form, row.formLow) << "the lobes of the real surface";
        EXPECT_LE(form, row.formHigh) << "no more than the noise on top";
        ASSERT_EQ(Run("PO D"), 0);
    }
}

TEST_F(ScanTest, UndulationsPerRevolutionKeepOnlyTheLobesTheyCount) {
    // The bore's three lobes survive a filter of 15 undulations and vanish under one of 2.
    EXPECT_EQ(Scan({BoreArc("ANALOG", "UND15")}), 629u);
    ASSERT_EQ(RunUnit({"XY", "CM INT", "BC INTERNAL"}), 0);
    EXPECT_NEAR(mlb->s(reportData::kForm, reportColumn::kDeviation), 0.002, 0.0004);
    ASSERT_EQ(Run("PO D"), 0);
    Scan({BoreArc("ANALOG", "UND2")});
    ASSERT_EQ(RunUnit({"XY", "CM INT", "BC INTERNAL"}), 0);
    EXPECT_LT(mlb->s(reportData::kForm, reportColumn::kDeviation), 0.0003);
    EXPECT_NEAR(mlb->Actual(reportData::kDiameter), 20, 0.001);
}

TEST_F(ScanTest, TheProbeTracksTheRealSurface) {
    Exact();
    // Without form and noise every point lies on the nominal bore, the probe centre a tip's radius in.
    EXPECT_EQ(Scan({BoreArc("ANALOG")}), 629u);
    const double tip = host->State().TipRadius();
    for (const BufferPoint& b : host->State().buffer) {
        EXPECT_NEAR((b.centre - Vec3(40, 40, 30)).norm(), 10 - tip, 1e-9);
        EXPECT_NEAR(b.centre.z(), 30, 1e-9);
    }
    EXPECT_EQ(mlb->S7(), 629);
    // A partial arc scanned the other way round (the axis reversed) from its start.
    EXPECT_EQ(Scan({"AG Scan.Scan ARC,TOUCH,40,40,30,0,0,-1,1,0,0,10,90,INT,PA,10,0,0,NONE"}), 10u);
    EXPECT_NEAR(host->State().buffer.back().centre.y(), 40 - (10 - tip), 1e-9) << "a quarter turn clockwise ends at -Y";
}

TEST_F(ScanTest, LinesThatCannotBeScannedAreRefused) {
    // clang-format off
    const char* lines[] = {
        "AG Scan.Scan SPIRAL,TOUCH,0,0,0",
        "AG Scan.Scan LINE,TOUCH,25,3,40,170,3,40,0,0,1,PS,5,0,0",           // no filter
        "AG Scan.Scan LINE,TOUCH,25,3,40,170,3,40,0,0,0,PS,5,0,0,NONE",      // no normal
        "AG Scan.Scan LINE,TOUCH,25,3,40,170,3,40,0,0,1,PQ,5,0,0,NONE",      // no such method
        "AG Scan.Scan LINE,TOUCH,25,3,40,170,3,40,0,0,1,PS,0,0,0,NONE",      // no distance
        "AG Scan.Scan ARC,TOUCH,40,40,30,0,0,1,1,0,0,10,360,SIDE,PA,10,0,0,NONE",
        "AG Scan.Scan ARC,ANALOG,40,40,30,0,0,1,0,0,1,10,360,INT,PA,10,5,2,NONE",  // starts along the axis
        "AG Scan.Scan ARC,ANALOG,40,40,30,0,0,1,1,0,0,10,360,INT,PA,10,5,2,RWC0",
        "AG Scan.Scan ARC,ANALOG,40,40,30,0,0,1,1,0,0,10,360,INT,PA,10,1e-6,2,NONE",  // beyond any controller
    };
    // clang-format on
    for (const char* line : lines) EXPECT_EQ(Run(line), status::kMalformed) << line;
    EXPECT_EQ(Run("AG Scan.Scan ARC,TOUCH,40,40,80,0,0,1,1,0,0,10,360,INT,PA,10,0,0,NONE"), status::kMissed)
        << "above the part";
}

TEST(ScanFilterTest, EachFilterPassesWhatItShouldAndStopsTheRest) {
    // A sequence round a full turn of 360 samples: a slow wave of 3 undulations and a fast one of 40.
    const auto wave = [](int undulations, size_t i) {
        return std::cos(2 * std::numbers::pi * undulations * double(i) / 360);
    };
    const auto amplitude = [&](const std::vector<double>& d, int undulations) {
        double re = 0, im = 0;
        for (size_t i = 0; i < d.size(); ++i) {
            re += d[i] * std::cos(2 * std::numbers::pi * undulations * double(i) / double(d.size()));
            im += d[i] * std::sin(2 * std::numbers::pi * undulations * double(i) / double(d.size()));
        }
        return 2 * std::hypot(re, im) / double(d.size());
    };
    struct Row {
        const char* description;
        ScanFilter filter;
        double slow, fast;  // the amplitudes left, within 0.05
    };
    // clang-format off
    const Row rows[] = {
        {"none", {}, 1, 1},
        {"undulations up to 15", {ScanFilter::Kind::kUndulations, 15}, 1, 0},
        // 0.1 mm apart, the fast wave is 0.9 mm long: a cutoff of 0.9 mm passes half of it.
        {"cutoff as long as the fast wave", {ScanFilter::Kind::kCutoff, 0.9}, 1, 0.5},
        // The slow wave is 12 mm long: a cutoff of 2.5 mm passes nearly all of it.
        {"cutoff of 2.5 mm", {ScanFilter::Kind::kCutoff, 2.5}, 0.97, 0},
        // Nine samples, exactly one period of the fast wave: it averages out.
        {"averaging 4 each side", {ScanFilter::Kind::kAveraging, 4}, 0.99, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        std::vector<double> d(360);
        for (size_t i = 0; i < d.size(); ++i) d[i] = wave(3, i) + wave(40, i);
        scanFilter::Apply(row.filter, d, true, 0.1);
        EXPECT_NEAR(amplitude(d, 3), row.slow, 0.05);
        EXPECT_NEAR(amplitude(d, 40), row.fast, 0.05);
    }
    // An open path's ends average over what they have: a constant stays constant.
    std::vector<double> flat(10, 2.5);
    scanFilter::Apply({ScanFilter::Kind::kCutoff, 2.5}, flat, false, 0.1);
    for (double v : flat) EXPECT_NEAR(v, 2.5, 1e-12);
}

}  // namespace
}  // namespace quillmet::sim
