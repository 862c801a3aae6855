// The report value table: loading a measured feature, the deviation arithmetic of "DT" in
// bilateral and limit tolerancing, the true position with and without MMC, the report the host
// formats ("FM"), prints ("RP") and saves ("DV", "SF", "ID"), and the session's results read from
// the saved features.
#include <gtest/gtest.h>

#include <cmath>

#include "agent/host/FormattedReport.h"
#include "sim/FeatureResults.h"
#include "tests/sim/SimHostFixture.h"

namespace quillmet::sim {
namespace {

// Each test measures BORE1 fresh through this fixture, so the report table starts from the same
// exactly measured circle.
class ReportTest : public testing::SimHostTest {
protected:
    // A bore measured exactly: diameter 20 at (40, 40, 35).
    void MeasureBore() {
        // Exact() turns off form and noise, so the fitted circle is exactly the nominal bore.
        Exact();
        Touch("BORE1", {0, 90, 180, 270}, 5);
        ASSERT_EQ(Run("CB INTERNAL"), 0);
        TakePoints(4);
        // After this unit the report table holds the circle's values, which the tests then
        // overwrite row by row.
        ASSERT_EQ(RunUnit({"XY", "CM INT", "BC INTERNAL"}), 0);
    }
};

// A freshly measured feature takes its actuals as nominals, so every deviation starts at 0. The
// default tolerances are ±0.05 on size, 0.05 on form and 0.1 on position.
TEST_F(ReportTest, AFreshFeatureIsItsOwnNominalWithTheDefaultTolerances) {
    MeasureBore();
    EXPECT_EQ(mlb->Actual(reportData::kDiameter), 20);
    EXPECT_EQ(mlb->s(reportData::kDiameter, reportColumn::kNominal), 20) << "nominal";
    EXPECT_EQ(mlb->s(reportData::kDiameter, reportColumn::kPlus), 0.05) << "plus tolerance";
    EXPECT_EQ(mlb->s(reportData::kDiameter, reportColumn::kMinus), -0.05) << "minus tolerance";
    EXPECT_EQ(mlb->s(reportData::kDiameter, reportColumn::kDeviation), 0);
    EXPECT_EQ(mlb->s(reportData::kDiameter, reportColumn::kOutOfTolerance), 0);
    EXPECT_EQ(mlb->Actual(reportData::kRadius), 10) << "radius";
    // The centre (40, 40) gives a polar radius of hypot(40, 40) ≈ 56.57 and an angle of 45
    // degrees, since x equals y.
    EXPECT_NEAR(mlb->Actual(reportData::kPolarRadius), std::hypot(40, 40), 1e-9) << "polar radius";
    EXPECT_NEAR(mlb->Actual(reportData::kPolarAngle), 45, 1e-9) << "polar angle";
    EXPECT_EQ(mlb->s(reportData::kForm, reportColumn::kPlus), 0.05) << "form tolerance";
    EXPECT_EQ(mlb->s(reportData::kPosition, reportColumn::kPlus), 0.1) << "position tolerance";
}

// The deviation is always actual minus nominal. The out-of-tolerance figure is the excess beyond
// the band and is 0 inside it. For example, 20.08 against +0.05 is 0.08 − 0.05 = 0.03 out. A
// positive minus tolerance of 0.05 is taken as −0.05, and a one-sided band of +0.02/0 counts any
// reading below nominal as out by its full deviation.
TEST_F(ReportTest, DeviationArithmetic) {
    struct Row {
        const char* description;
        bool limit;
        double actual, nominal, plus, minus;
        double deviation, outOfTolerance;
    };
    // clang-format off
    const Row rows[] = {
        {"inside a bilateral tolerance", false, 20.03, 20, 0.05, -0.05, 0.03, 0},
        {"above it", false, 20.08, 20, 0.05, -0.05, 0.08, 0.03},
        {"below it", false, 19.90, 20, 0.05, -0.05, -0.10, -0.05},
        {"a minus tolerance copied from the plus", false, 19.90, 20, 0.05, 0.05, -0.10, -0.05},
        {"one-sided above", false, 20.01, 20, 0.02, 0, 0.01, 0},
        {"one-sided, below the nominal", false, 19.99, 20, 0.02, 0, -0.01, -0.01},
        {"inside limits", true, 20.03, 20, 20.05, 19.95, 0.03, 0},
        {"above the upper limit", true, 20.07, 20, 20.05, 19.95, 0.07, 0.02},
        {"below the lower limit", true, 19.90, 20, 20.05, 19.95, -0.10, -0.05},
    };
    // clang-format on
    MeasureBore();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.description);
        // In limit mode plus and minus are absolute limits. For example, 20.07 against an upper
        // limit of 20.05 is 0.02 out, while the deviation still measures from the nominal 20.
        host->State().settings.limitTolerancing = r.limit;
        // Row 5 is the diameter, with columns 0 to 3 being actual, nominal, plus and minus. Every
        // row sets all four, so values left from the previous row cannot leak.
        mlb->SetS(5, 0, r.actual);
        mlb->SetS(5, 1, r.nominal);
        mlb->SetS(5, 2, r.plus);
        mlb->SetS(5, 3, r.minus);
        ASSERT_EQ(Run("DT 5"), 0);
        EXPECT_NEAR(mlb->s(reportData::kDiameter, reportColumn::kDeviation), r.deviation, 1e-12);
        EXPECT_NEAR(mlb->s(reportData::kDiameter, reportColumn::kOutOfTolerance), r.outOfTolerance, 1e-12);
    }
}

TEST_F(ReportTest, FormAndTruePosition) {
    MeasureBore();
    // Form: a value checked against its plus tolerance alone.
    mlb->SetS(13, 0, 0.08);
    mlb->SetS(13, 2, 0.05);
    ASSERT_EQ(Run("DT 13"), 0);
    EXPECT_NEAR(mlb->s(reportData::kForm, reportColumn::kDeviation), 0.08, 1e-12);
    EXPECT_NEAR(mlb->s(reportData::kForm, reportColumn::kOutOfTolerance), 0.03, 1e-12);

    struct Position {
        const char* description;
        bool mmc;
        double nominalX, nominalY, actualDiameter;
        double position, outOfTolerance;
    };
    // clang-format off
    const Position cases[] = {
        {"on its nominal", false, 40, 40, 20, 0, 0},
        {"0.03 and 0.04 off: 0.1 as a diameter", false, 40.03, 39.96, 20, 0.1, 0},
        {"0.06 and 0.08 off: out by 0.1", false, 40.06, 40.08, 20, 0.2, 0.1},
        {"out, but the bore is 0.04 above its smallest size", true, 40.06, 40.08, 19.99, 0.2, 0.06},
        {"in with the bonus of a bore at its largest", true, 40.06, 40.08, 20.05, 0.2, 0},
    };
    // clang-format on
    for (const Position& p : cases) {
        SCOPED_TRACE(p.description);
        host->State().settings.mmcTolerancing = p.mmc;
        // Rows 2 and 3 hold the nominal X and Y, set against the measured centre (40, 40); only
        // the actual diameter changes besides.
        mlb->SetS(2, 1, p.nominalX);
        mlb->SetS(3, 1, p.nominalY);
        mlb->SetS(5, 0, p.actualDiameter);
        ASSERT_EQ(Run("DT 9"), 0);
        EXPECT_NEAR(mlb->s(reportData::kPosition, reportColumn::kDeviation), p.position, 1e-9);
        EXPECT_NEAR(mlb->s(reportData::kPosition, reportColumn::kOutOfTolerance), p.outOfTolerance, 1e-9);
        EXPECT_EQ(mlb->s(reportData::kPosition, reportColumn::kPlus), 0.1)
            << "the tolerance itself is left as the operator set it";
    }
}

TEST_F(ReportTest, FormattedReportFollowsTheLayout) {
    MeasureBore();
    // A nominal of 19.98 against an actual of 20 makes the diameter row's deviation 0.02, inside
    // the ±0.05 band.
    mlb->SetS(5, 1, 19.98);
    ASSERT_EQ(Run("DT 5"), 0);
    ASSERT_EQ(Run("FM 0,%?#ANPMD:X,Y,DI,PS"), 0);
    // The formatted report is kept in a store keyed by this address, which must be non-zero to be
    // found.
    int32_t address = mlb->DataAddress();
    ASSERT_NE(address, 0);
    auto report = FormattedReportStore::Instance().Find(address);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->headings,
              (std::vector<std::string>{"Feature: Circle 1", "Type: Circle (internal)", "Sequence: 1"}));
    EXPECT_EQ(report->columns, (std::vector<std::string>{"Actual", "Nominal", "+Tol", "-Tol", "Dev"}));
    // The rows follow the names after the colon in order, and PS appears as TP.
    ASSERT_EQ(report->rows.size(), 4u);
    EXPECT_EQ(report->rows[0].label, "X");
    EXPECT_EQ(report->rows[0].cells, (std::vector<std::string>{"40.0000", "40.0000", "0.0500", "-0.0500", "0.0000"}));
    EXPECT_EQ(report->rows[2].cells[4], "0.0200");
    EXPECT_TRUE(report->rows[2].outOfTolerance == false);
    EXPECT_EQ(report->rows[3].label, "TP") << "the position row prints as TP";
    EXPECT_EQ(report->rows[3].cells[0], "") << "no actual for a tolerance-only row";
    EXPECT_FALSE(report->graph);

    // The next format goes to the same address; no headings, a graph.
    ASSERT_EQ(Run("FM 0,&!AD:DI"), 0);
    // A second format reuses the address and replaces the stored report.
    EXPECT_EQ(mlb->DataAddress(), address);
    report = FormattedReportStore::Instance().Find(address);
    EXPECT_TRUE(report->columns.empty());
    EXPECT_TRUE(report->graph);
    // 0.02 of a 0.05 band is 0.4.
    EXPECT_NEAR(report->rows[0].tolerancePosition, 0.4, 1e-9) << "0.02 of a 0.05 band";
}

TEST_F(ReportTest, RecordsSetValuesSaveAndPrint) {
    MeasureBore();
    // Setting the nominal recomputes the row: 20 − 19.9 = 0.1 deviation, and 0.1 − 0.05 = 0.05
    // out.
    ASSERT_EQ(Run("DV 5,1,19.9"), 0);
    EXPECT_EQ(mlb->s(reportData::kDiameter, reportColumn::kNominal), 19.9);
    EXPECT_NEAR(mlb->s(reportData::kDiameter, reportColumn::kDeviation), 0.1, 1e-12)
        << "the deviation follows the new nominal";
    EXPECT_NEAR(mlb->s(reportData::kDiameter, reportColumn::kOutOfTolerance), 0.05, 1e-12);
    ASSERT_EQ(Run("ID Lot 4711, first article"), 0);
    // The save takes the name and class 2 and records the identification set just before it,
    // together with a copy of the table.
    ASSERT_EQ(Run("SF CIR1,2"), 0);
    EXPECT_EQ(mlb->S6A(CoreData::kFeatureSequence), 1) << "the sequence counts saved features";
    ASSERT_EQ(host->State().saved.size(), 1u);
    const SavedFeature& saved = host->State().saved.front();
    EXPECT_EQ(saved.name, "CIR1");
    EXPECT_EQ(saved.characteristicClass, 2);
    EXPECT_EQ(saved.identification, "Lot 4711, first article");
    EXPECT_EQ(saved.table[5][1], 19.9);
    ASSERT_EQ(Run("RP %A:DI"), 0);
    ASSERT_EQ(host->State().printed.size(), 1u);
    // The asterisk follows the diameter, which is 0.05 out of tolerance.
    EXPECT_EQ(host->State().printed.front(), "Feature: CIR1\n     Actual\nDI  20.0000  *\n");
}

// A reported feature shows its report's rows from the table as it was saved; a feature saved
// without a report shows the rows of its kind, and a feature never saved shows nothing.
TEST_F(ReportTest, TheResultsFollowEachSavedFeaturesReport) {
    MeasureBore();
    ASSERT_EQ(Run("DV 5,1,19.9"), 0);
    ASSERT_EQ(Run("SF CIR1,2"), 0);
    ASSERT_EQ(Run("RP %ADN:X,DI,PS"), 0);
    // Values changed after the save belong to no saved feature.
    ASSERT_EQ(Run("DV 2,1,41"), 0);
    MeasureBore();
    ASSERT_EQ(Run("SF CIR2"), 0);
    // This third measurement is never saved, so only two results come back.
    MeasureBore();

    const std::vector<FeatureResult> results = FeatureResults(host->State());
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].name, "CIR1");
    EXPECT_EQ(results[0].kind, "Circle");
    EXPECT_TRUE(results[0].reported);
    EXPECT_EQ(results[0].rows, (std::vector<ResultRow>{
                                   {"X", "40.0000", "40.0000", "0.0000", false},
                                   {"DI", "20.0000", "19.9000", "0.1000", true},
                                   {"TP", "", "", "0.0000", false},
                               }));
    EXPECT_EQ(results[1].name, "CIR2");
    EXPECT_FALSE(results[1].reported);
    std::vector<std::string> labels;
    for (const ResultRow& row : results[1].rows) labels.push_back(row.label);
    EXPECT_EQ(labels, StandardRows(MeasuredFeature::Shape::Circle));
    // MeasureBore reloads fresh nominals, so CIR2's diameter shows no deviation.
    EXPECT_EQ(results[1].rows[3], (ResultRow{"DI", "20.0000", "20.0000", "0.0000", false}));
    EXPECT_EQ(results[1].rows[4], (ResultRow{"FM", "", "", "0.0000", false}))
        << "the form is the deviation of its zone";
}

// A host set to refuse a command fails it with that status and changes nothing, until it is set
// to take it again.
TEST_F(ReportTest, ARefusedCommandFailsAndChangesNothing) {
    MeasureBore();
    // The refusal is set as "dv" and lifted as "DV", so command names match either case; kOk takes
    // the command again.
    host->SetRefusal("dv", status::kNotNow);
    EXPECT_EQ(Run("DV 5,1,19.9"), status::kNotNow);
    EXPECT_EQ(mlb->s(reportData::kDiameter, reportColumn::kNominal), 20);
    EXPECT_EQ(Run("DT 5"), 0) << "other commands run";
    host->SetRefusal("DV", status::kOk);
    EXPECT_EQ(Run("DV 5,1,19.9"), 0);
    EXPECT_EQ(mlb->s(reportData::kDiameter, reportColumn::kNominal), 19.9);
}

TEST_F(ReportTest, LimitModeLoadsLimits) {
    host->State().settings.limitTolerancing = true;
    MeasureBore();
    // In limit mode the loaded tolerances become 20 ± 0.05 as absolute limits.
    EXPECT_NEAR(mlb->s(reportData::kDiameter, reportColumn::kPlus), 20.05, 1e-12);
    EXPECT_NEAR(mlb->s(reportData::kDiameter, reportColumn::kMinus), 19.95, 1e-12);
    ASSERT_EQ(Run("FM 0,AP:DI"), 0);
    EXPECT_EQ(FormattedReportStore::Instance().Find(mlb->DataAddress())->columns[1], "Upper");
}

}  // namespace
}  // namespace quillmet::sim
