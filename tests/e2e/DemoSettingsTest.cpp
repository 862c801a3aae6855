// The demo installation agrees with itself: every registry key the demo machine hands over (the
// operator's, the machine's and the probe set's) exists in the shipped default registry with the
// values the agent reads, and a demo feature asks for the operator's minimum of points.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "apps/quillmet/HeadlessRun.h"
#include "platform/hive/Hive.h"
#include "sim/MachineSettings.h"
#include "support/RegEntry.h"
#include "tests/platform/TempFolder.h"
#include "tests/testing/DefaultRegistry.h"
#include "tests/testing/TestFiles.h"

namespace quillmet {
namespace {

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) items.push_back(item);
    return items;
}

class DemoSettings : public ::testing::Test {
protected:
    DemoSettings()
        : m_hive(Hive::Open(m_folder / "hive.db")),
          m_default(m_hive),
          m_machine(sim::MachineSettings::Load(testing::DemoMachine())) {
        testing::ApplyDefaultRegistry(*m_hive);
    }

    // A value as the agent reads it: one RegEntry, the key opened when it exists.
    static std::string Value(const std::string& key, const std::string& name) {
        RegEntry entry;
        if (!entry.TestKey(key)) return "(no key " + key + ")";
        entry.OpenKey(key);
        return entry.GetString(name);
    }
    static std::vector<std::string> SubKeys(const std::string& key) {
        RegEntry entry;
        std::vector<std::string> names;
        if (entry.TestKey(key)) {
            entry.OpenKey(key);
            entry.Query(names);
        }
        return names;
    }

    testing::TempFolder m_folder;
    std::shared_ptr<Hive> m_hive;
    Hive::ScopedDefault m_default;
    sim::MachineSettings m_machine;
};

TEST_F(DemoSettings, TheOperatorsKeyHoldsWhatTheAgentReads) {
    const std::string user = m_machine.userKey;
    ASSERT_TRUE(RegEntry().TestKey(user)) << user;
    EXPECT_EQ(Value(user, "TouchMode"), "QUALIFY");
    const std::string defaults = user + "\\InspectionDefaults";
    for (const char* heading :
         {"FeatureName", "FeatureType", "SeqNum", "IDData", "DisplayValues", "ColumnTitles", "FeatureGraph"}) {
        const std::string value = Value(defaults + "\\Headings", heading);
        EXPECT_TRUE(value == "true" || value == "false") << heading << ": " << value;
    }
    for (const char* columns : {"Bilateral", "Limit"})
        EXPECT_EQ(Split(Value(defaults + "\\Columns", columns)).size(), 6u)
            << columns << ": one mnemonic per title place";
    // The base key and every kind of feature the report names.
    for (const char* kind :
         {"", "\\Point", "\\Plane", "\\Line", "\\Circle", "\\Sphere", "\\Cylinder", "\\Cone", "\\Ellipse", "\\Distance",
          "\\Width", "\\Cparlnf", "\\Cparlnr", "\\Angle", "\\Parallelism", "\\Perpendicularity"})
        EXPECT_FALSE(Split(Value(defaults + kind, "Rows")).empty()) << defaults + kind;
    // The operator's minimum is a whole number above the least a feature can be fitted from.
    const struct {
        const char* feature;
        int least;
    } minimums[] = {{"Plane", 3}, {"Circle", 3}, {"Sphere", 4}, {"Cylinder", 5}, {"Cone", 6}, {"Ellipse", 5}};
    for (const auto& row : minimums) {
        const std::string text = Value(defaults + "\\" + row.feature, "MinPoints");
        EXPECT_GT(std::atoi(text.c_str()), row.least) << row.feature << ": " << text;
    }
}

TEST_F(DemoSettings, TheMachinesKeyAndProbeSetMatchTheMachine) {
    EXPECT_EQ(Value(m_machine.machineKey, "Name"), m_machine.name);
    const std::string set = "Probes\\" + m_machine.probesKey.substr(m_machine.probesKey.rfind('\\') + 1);
    ASSERT_TRUE(RegEntry().TestKey(set)) << m_machine.probesKey;
    std::set<std::string> registered;
    for (const std::string& tip : SubKeys(set)) {
        registered.insert(tip);
        EXPECT_NE(m_machine.FindTip(tip), nullptr) << tip << " is registered but the machine has no such tip";
        EXPECT_FALSE(Value(set + "\\" + tip, "Description").empty()) << tip;
        EXPECT_FALSE(Value(set + "\\" + tip, "DateTime").empty()) << tip;
    }
    for (const sim::ProbeTip& tip : m_machine.tips)
        EXPECT_TRUE(registered.count(tip.name)) << tip.name << " is not registered";
}

// The demo machine beside the program, as `quillmet measure` runs it: the circle's page asks for
// the operator's minimum, not the feature's own default of three.
TEST_F(DemoSettings, ADemoCircleAsksForTheOperatorsMinimum) {
    const std::string minimum = Value(m_machine.userKey + "\\InspectionDefaults\\Circle", "MinPoints");
    ASSERT_NE(minimum, "3") << "the test needs a minimum other than the default";
    const auto script = m_folder / "needed.qop";
    testing::WriteFile(script, "expect page 3\nexpect caption lblNeeded \"" + minimum + " Points\"\nclose\n");
    app::HeadlessOptions options;
    options.command = "CIRCLE /NOREPORT";
    options.script = script;
    options.timeout = std::chrono::milliseconds(1500);
    const app::HeadlessResult result = app::RunHeadless(options);
    EXPECT_EQ(result.exitCode, 1) << result.error;
    EXPECT_TRUE(result.error.empty()) << result.error;
}

}  // namespace
}  // namespace quillmet
