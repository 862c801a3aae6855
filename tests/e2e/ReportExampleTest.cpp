// Reported features from the examples, whole: the operator script plays the person at the wizard
// and at the inspection report dialog on the simulated host, with the registry of a new
// installation; the commands posted and the part program blocks are checked line by line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/quillmet/HeadlessRun.h"
#include "platform/hive/Hive.h"
#include "tests/platform/TempFolder.h"
#include "tests/testing/DefaultRegistry.h"
#include "tests/testing/Joined.h"
#include "tests/testing/TestFiles.h"

namespace quillmet {
namespace {

using testing::Joined;
using testing::ReadLines;
using testing::SourceDir;

class ReportExample : public ::testing::Test {
protected:
    ReportExample() : m_hive(Hive::Open(m_folder / "hive.db")), m_default(m_hive) {
        // The demo machine's operator finds the report defaults there.
        testing::ApplyDefaultRegistry(*m_hive);
    }

    testing::TempFolder m_folder;
    std::shared_ptr<Hive> m_hive;
    Hive::ScopedDefault m_default;
};

// A circle whose report gets a nominal and a tolerance, then Repeat and a second circle accepted
// as it comes: the value records stand before the save line, the identification after it, and
// each block has its report line.
TEST_F(ReportExample, AReportedCircleAndARepeat) {
    app::HeadlessOptions options;
    options.command = "CIRCLE";
    options.script = SourceDir() / "examples" / "circle-report.qop";
    options.manualMachine = true;
    options.timeout = std::chrono::milliseconds(3000);
    const app::HeadlessResult result = app::RunHeadless(options);
    EXPECT_EQ(result.exitCode, 0) << result.error;

    std::vector<std::string> commands;
    for (const app::PostedCommand& posted : result.commands) commands.push_back(posted.Line());
    const auto expected = ReadLines(SourceDir() / "tests" / "e2e" / "expected" / "circle-report.commands");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(commands, expected) << Joined(commands);
    const auto block = ReadLines(SourceDir() / "tests" / "e2e" / "expected" / "circle-report.block");
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(result.blocks, block) << Joined(result.blocks);

    // The results: both circles with the report's rows, the first with the drawing's nominal.
    ASSERT_EQ(result.results.size(), 2u);
    for (const sim::FeatureResult& feature : result.results) {
        EXPECT_EQ(feature.name, "_CIRC1");
        EXPECT_TRUE(feature.reported);
        std::vector<std::string> labels;
        for (const sim::ResultRow& row : feature.rows) labels.push_back(row.label);
        EXPECT_EQ(labels, (std::vector<std::string>{"X", "Y", "DI", "TP", "FM"}));
    }
    // BORE1 is drawn at 20 mm: the bore measured, compensated, within the 0.02 mm the operator gave it.
    const sim::ResultRow& bore = result.results[0].rows[2];
    EXPECT_EQ(bore.nominal, "20.0000");
    EXPECT_NEAR(std::stod(bore.deviation), std::stod(bore.actual) - 20, 1.5e-4) << bore.actual;
    EXPECT_LT(std::abs(std::stod(bore.deviation)), 0.02) << bore.deviation;
    EXPECT_FALSE(bore.outOfTolerance);
    const sim::ResultRow& boss = result.results[1].rows[2];
    EXPECT_EQ(boss.nominal, boss.actual) << "accepted as it came";
    EXPECT_NEAR(std::stod(boss.actual), 25, 0.01) << "BOSS1 is drawn at 25 mm";
}

}  // namespace
}  // namespace quillmet
