// Start-up: switches, feature type resolution with the registry minimum and the ini defaults, the
// VerifyComp key, the window, and the derived properties.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/Screen.h"
#include "support/RegEntry.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/RegistryFixture.h"
#include "tests/testing/FakeHost.h"
#include "tests/testing/RecordingWindow.h"

namespace quillmet {
namespace {

using testing::FakeHost;
using testing::RecordingWindow;

// Installs a window factory that lets each test control and observe the window that startup
// creates.
class MeasureStartup : public testing::RegistryFixture {
protected:
    MeasureStartup() {
        SetWizardWindowFactory([this](bool autoFeature) {
            // Read before anything else in the factory, so it is the pointer that was in effect
            // while startup was running.
            m_pointerWhileStarting = ui::Screen::MousePointer();
            // A throw here escapes from inside Initialize, which is how ReportsAFailureInside
            // tests the handling of failures during startup.
            if (m_raise) m_raise();
            m_window = std::make_shared<RecordingWindow>(autoFeature);
            // With m_windowStarts set to false the window's own Initialize fails, and the agent's
            // Initialize has to fail with it.
            m_window->initializeResult = m_windowStarts;
            m_createdAutoFeatureWindow = autoFeature;
            return m_window;
        });
    }
    // The agent is terminated while the factory is still installed; the factory is cleared
    // afterwards so later fixtures start without it.
    ~MeasureStartup() override {
        m_measure->Terminate();
        SetWizardWindowFactory(nullptr);
    }

    // Attaches the agent to the fixture's host first; tests that start other agents call
    // Initialize directly on them.
    bool Start(const std::string& command) {
        m_host->Attach(m_measure);
        return m_measure->Initialize(m_host, command);
    }

    void WriteIni(const std::string& content) {
        auto file = Folder() / "part.ini";
        testing::WriteFile(file, content);
        m_host->programInformationFile = file.string();
    }

    MessageLoop m_loop;
    std::shared_ptr<FakeHost> m_host = std::make_shared<FakeHost>();
    std::shared_ptr<Measure> m_measure = std::make_shared<Measure>();
    std::shared_ptr<RecordingWindow> m_window;
    bool m_windowStarts = true;
    bool m_createdAutoFeatureWindow = false;
    // -1 means the factory has not run yet.
    int16_t m_pointerWhileStarting = -1;
    // Raised where the window is made: a failure inside the start-up.
    std::function<void()> m_raise;
};

TEST_F(MeasureStartup, ResolvesEveryFeatureName) {
    // One feature word as the host writes it, with the type, name, title resource, and point count
    // it is expected to resolve to.
    struct Row {
        const char* name;
        int16_t type;
        const char* featureName;
        int32_t title;
        int32_t points;
    };
    // clang-format off
    const Row rows[] = {
        {"POINT", featureType::kPoint, "Point", 113002, 1},
        {"axialpoint", featureType::kPoint, "Point", 113002, 1},
        {"Axial_Point", featureType::kPoint, "Point", 113002, 1},
        {"RADIALPOINT", featureType::kRadialPoint, "RadialPoint", 113003, 1},
        {"RADIAL_POINT", featureType::kRadialPoint, "RadialPoint", 113003, 1},
        {"POLARRADIUSPOINT", featureType::kRadialPoint, "RadialPoint", 113003, 1},
        {"LINE", featureType::kLine, "Line", 113004, 2},
        {"circle", featureType::kCircle, "Circle", 113005, 3},
        {"PLANE", featureType::kPlane, "Plane", 113006, 3},
        {"ELLIPSE", featureType::kEllipse, "Ellipse", 113007, 5},
        {"CYLINDER", featureType::kCylinder, "Cylinder", 113008, 5},
        {"STEPCYLINDER", featureType::kStepCylinder, "StepCylinder", 113009, 6},
        {"STEP_CYLINDER", featureType::kStepCylinder, "StepCylinder", 113009, 6},
        {"SPHERE", featureType::kSphere, "Sphere", 113010, 4},
        {"CONE", featureType::kCone, "Cone", 113011, 6},
        {"OFFSETPLANE", featureType::kOffsetPlane, "OffsetPlane", 113012, 3},
        {"OFFSET_PLANE", featureType::kOffsetPlane, "OffsetPlane", 113012, 3},
        {"CIRCULARPLANE", featureType::kCircularPlane, "Plane", 113013, 3},
        {"CIRCULAR_PLANE", featureType::kCircularPlane, "Plane", 113013, 3},
        {"WIDTH", featureType::kWidth, "Width", 113014, 3},
        {"AUTOFEATURE", featureType::kUnknown, "Unknown", 113121, 1},
        {"TORUS", featureType::kPoint, "Point", 113002, 1},
        {"", featureType::kPoint, "Point", 113002, 1},
    };
    // clang-format on
    for (const auto& row : rows) {
        // A fresh agent for each row, so nothing from one row's resolution carries into the next.
        Measure measure;
        // Only the resolution runs here, with no host and no window.
        measure.ResolveFeatureType(row.name);
        // Matching ignores case ("circle") and accepts the listed underscore spellings; an unknown
        // word such as TORUS, or an empty one, falls back to a point.
        EXPECT_EQ(measure.ChosenFeatureType(), row.type) << row.name;
        // CIRCULARPLANE keeps its own type and title but takes the name "Plane".
        EXPECT_EQ(measure.FeatureName(), row.featureName) << row.name;
        EXPECT_EQ(measure.Title(), row.title) << row.name;
        EXPECT_EQ(measure.DefaultPoints(), row.points) << row.name;
        // PointsNeeded starts at the default count and PointsTaken at zero.
        EXPECT_EQ(measure.PointsNeeded(), row.points) << row.name;
        EXPECT_EQ(measure.PointsTaken(), 0) << row.name;
        // Only AUTOFEATURE resolves to kUnknown, and that is what sets AutoFeatureMode.
        EXPECT_EQ(measure.AutoFeatureMode(), row.type == featureType::kUnknown) << row.name;
    }
}

TEST_F(MeasureStartup, TakesTheRegistryMinimumAndTheIniDefaults) {
    // Registry minimums of 4 for a circle and 9 for a point apply to every row below.
    Plant("Users\\Tester\\InspectionDefaults\\Circle", "MinPoints", "4");
    Plant("Users\\Tester\\InspectionDefaults\\Point", "MinPoints", "9");
    // Worked cases: a circle with an ini value of 2 keeps the registry's 4, and with 6 takes 6; a
    // point keeps its fixed 1 despite the registry's 9 but takes an ini value of 3; a sphere with
    // the text "abc" and no registry key keeps its default of 4.
    struct Row {
        const char* description;
        const char* command;
        const char* ini;  // nullptr: no information file
        bool dcc;
        int32_t points;
        int16_t mode;
        int16_t process;
        bool probeComp;
    };
    // clang-format off
    const Row rows[] = {
        {"registry minimum without ini", "CIRCLE", nullptr, false, 4, 0, 0, true},
        {"ini below the registry minimum", "CIRCLE", "[MeasureWizard]\nCircle=2\n", false, 4, 0, 0, true},
        {"ini above the registry minimum", "CIRCLE", "[MeasureWizard]\nCircle=6\n", false, 6, 0, 0, true},
        {"fixed points ignore the registry", "POINT", nullptr, false, 1, 0, 0, true},
        {"fixed points take a larger ini value", "POINT", "[MeasureWizard]\nPoint=3\n", false, 3, 0, 0, true},
        {"no registry key: the default", "SPHERE", "[MeasureWizard]\nSphere=abc\n", false, 4, 0, 0, true},
        {"mode and process taken", "CIRCLE", "[MeasureWizard]\nMode=1\nProcess=2\nProbeComp=false\n", false, 4, 1, 2, false},
        {"mode out of range follows DCC", "CIRCLE", "[MeasureWizard]\nMode=2\n", true, 4, 1, 0, true},
        {"mode missing follows no DCC", "CIRCLE", "[MeasureWizard]\n", false, 4, 0, 0, true},
        {"process 3 gives 0", "CIRCLE", "[MeasureWizard]\nProcess=3\nMode=0\n", true, 4, 0, 0, true},
        {"probe compensation true in any case", "CIRCLE", "[MeasureWizard]\nProbeComp=True\n", false, 4, 0, 0, true},
        {"probe compensation other text", "CIRCLE", "[MeasureWizard]\nProbeComp=yes\n", false, 4, 0, 0, false},
    };
    // clang-format on
    for (const auto& row : rows) {
        // A fresh host for each row, so one row's DCC setting and information file never reach the
        // next.
        auto host = std::make_shared<FakeHost>();
        // DCCAvailable is read by the agent as a machine property.
        host->machine["DCCAvailable"] = row.dcc;
        if (row.ini) {
            // Every row writes the same file name; a row without ini text leaves
            // programInformationFile empty, so no file is read.
            auto file = Folder() / "row.ini";
            testing::WriteFile(file, row.ini);
            host->programInformationFile = file.string();
        }
        auto measure = std::make_shared<Measure>();
        ASSERT_TRUE(measure->Initialize(host, row.command)) << row.description;
        EXPECT_EQ(measure->PointsNeeded(), row.points) << row.description;
        EXPECT_EQ(measure->Mode(), row.mode) << row.description;
        EXPECT_EQ(measure->Process(), row.process) << row.description;
        EXPECT_EQ(measure->ProbeComp(), row.probeComp) << row.description;
        // Terminated in the loop, because the fixture's destructor ends only m_measure.
        measure->Terminate();
    }
}

TEST_F(MeasureStartup, ReadsTheSwitches) {
    // /DESIGN is expected to set NoCode and clear ReportEnabled as well as to set DesignMode.
    ASSERT_TRUE(Start("CIRCLE /DESIGN /FILE=\"C:/out.txt\""));
    EXPECT_EQ(m_measure->ChosenFeatureType(), featureType::kCircle);
    EXPECT_TRUE(m_measure->NoCode());
    EXPECT_FALSE(m_measure->ReportEnabled());
    EXPECT_TRUE(m_measure->DesignMode());
    // The expected "C:out.txt" shows the single slash inside the quotes being dropped by the
    // parse.
    EXPECT_EQ(m_measure->CADPathCommandFile(), "C:out.txt");
    // With no /FORMFIT switch, form-fit alignment stays off.
    EXPECT_FALSE(m_measure->FormFitAlignment());

    auto other = std::make_shared<Measure>();
    // Runs beside the started m_measure on the same host; /FORMFIT is given twice here.
    ASSERT_TRUE(other->Initialize(m_host, "PLANE /NOREPORT /FORMFIT=A1 /FORMFIT=B2"));
    EXPECT_FALSE(other->ReportEnabled()) << "what a failed parse collected is still used";
    EXPECT_FALSE(other->NoCode());
    EXPECT_TRUE(other->FormFitAlignment());
    // The label is the first one given, A1, not the later B2.
    EXPECT_EQ(other->FormFitLabel(), "A1");
    other->Terminate();
}

TEST_F(MeasureStartup, CreatesOrReadsTheVerifyCompKey) {
    ASSERT_TRUE(Start("CIRCLE"));
    // On the first start the key is missing: it is created with "false", and VerifyProbeComp reads
    // false.
    EXPECT_FALSE(m_measure->VerifyProbeComp());
    RegEntry entry;
    ASSERT_TRUE(entry.TestKey("Common\\VerifyComp"));
    entry.OpenKey("Common\\VerifyComp");
    EXPECT_EQ(entry.GetString("VerifyComp"), "false");
    // The value written here is what the next agent reads at its own startup.
    entry.SetBoolean("VerifyComp", true);

    auto second = std::make_shared<Measure>();
    m_measure->Terminate();
    // Started after the first agent is terminated, so it reads the key with the value written
    // above.
    ASSERT_TRUE(second->Initialize(m_host, "CIRCLE"));
    EXPECT_TRUE(second->VerifyProbeComp());
    second->Terminate();
}

TEST_F(MeasureStartup, CreatesTheWindowForTheFeature) {
    // The TOUCHSCREEN session property and the language are both passed on to the window.
    m_host->session["TOUCHSCREEN"] = true;
    m_host->language = 1031;
    ASSERT_TRUE(Start("CIRCLE"));
    ASSERT_TRUE(m_window);
    EXPECT_FALSE(m_createdAutoFeatureWindow);
    // The window's first call is its Initialize with the command text as the host passed it.
    EXPECT_EQ(m_window->calls.front(), "Initialize(CIRCLE)");
    EXPECT_EQ(m_window->languageId, 1031);
    // Neither the window nor the agent is large here, while both report touch from the session
    // property.
    EXPECT_FALSE(m_window->large);
    EXPECT_TRUE(m_window->touch);
    EXPECT_TRUE(m_measure->Touch());
    EXPECT_FALSE(m_measure->Large());
    // The program-wide window slot holds this window until Terminate.
    EXPECT_EQ(Program().wizardWindow, m_window);
    m_measure->Terminate();
    // Terminate is the last call the window receives, and the program-wide slot is cleared after
    // it.
    EXPECT_EQ(m_window->calls.back(), "Terminate");
    EXPECT_FALSE(Program().wizardWindow);

    // The factory replaces m_window with this agent's window.
    auto autoFeature = std::make_shared<Measure>();
    ASSERT_TRUE(autoFeature->Initialize(m_host, "autofeature"));
    // An auto-feature request asks the factory for the auto-feature window.
    EXPECT_TRUE(m_createdAutoFeatureWindow);
    EXPECT_EQ(m_window->calls.front(), "Initialize(autofeature)") << "the word as the host wrote it";
    EXPECT_EQ(m_window->languageId, 1031);
    EXPECT_TRUE(m_window->touch);
    autoFeature->Terminate();
}

TEST_F(MeasureStartup, ShowsTheBusyPointerWhileStarting) {
    // Set to the default first, so that its restoration after startup can be checked.
    ui::Screen::SetMousePointer(ui::MousePointer::kDefault);
    ASSERT_TRUE(Start("CIRCLE"));
    EXPECT_EQ(m_pointerWhileStarting, 13) << "the arrow with the hourglass";
    // After startup the default pointer is back.
    EXPECT_EQ(ui::Screen::MousePointer(), ui::MousePointer::kDefault);

    m_measure->Terminate();
    // From here on each new window fails its own Initialize.
    m_windowStarts = false;
    auto failing = std::make_shared<Measure>();
    // Initialize fails here because the window fails to start.
    EXPECT_FALSE(failing->Initialize(m_host, "CIRCLE"));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::MousePointer::kDefault) << "also when the window fails";
}

TEST_F(MeasureStartup, ReportsAFailureInsideAndReleasesEverything) {
    struct Row {
        // Expected report format: an AgentError keeps its number, and its source goes in
        // parentheses after "Dravikon.Measure"; any other exception gets number 51 with
        // "Quillmet.Measure" in the parentheses; the message is the description, and the report
        // ends in "|".
        const char* description;
        std::function<void()> raise;
        std::string report;  // number|source|description|
    };
    // clang-format off
    const Row rows[] = {
        {"an error with its number and source", [] { throw AgentError(424, "FormMeasure.Load", "object required"); },
         "424|Dravikon.Measure (FormMeasure.Load)|object required|"},
        {"any other failure", [] { throw std::runtime_error("out of memory"); },
         "51|Dravikon.Measure (Quillmet.Measure)|out of memory|"},
    };
    // clang-format on
    for (const Row& row : rows) {
        // A fresh host for each row, so each one holds exactly that row's single report.
        auto host = std::make_shared<FakeHost>();
        auto measure = std::make_shared<Measure>();
        // The factory throws this row's failure from inside Initialize.
        m_raise = row.raise;
        EXPECT_FALSE(measure->Initialize(host, "CIRCLE")) << row.description;
        ASSERT_EQ(host->events.size(), 1u) << row.description;
        EXPECT_EQ(host->events[0].first, 9) << row.description;
        EXPECT_EQ(host->events[0].second, row.report) << row.description;
        // After the failure the agent holds no context, as after Terminate.
        EXPECT_FALSE(measure->Context()) << row.description << ": released as by Terminate";
        EXPECT_FALSE(Program().wizardWindow) << row.description;
        EXPECT_EQ(ui::Screen::MousePointer(), ui::MousePointer::kDefault) << row.description;
    }
}

TEST_F(MeasureStartup, ReportsAWindowThatFailsToStart) {
    m_windowStarts = false;
    // Only one report reaches the host, with no second report from the unwinding.
    EXPECT_FALSE(Start("CIRCLE"));
    ASSERT_EQ(m_host->events.size(), 1u);
    EXPECT_EQ(m_host->events[0].first, 9);
    // Number 5000 with the source "Dravikon.Measure", ending in the empty help context.
    EXPECT_EQ(m_host->events[0].second, "5000|Dravikon.Measure|" + modStringRes::GetText(113020) + "|");
    // A window that failed to start is not kept in the program-wide slot.
    EXPECT_FALSE(Program().wizardWindow);
}

TEST_F(MeasureStartup, DerivesItsPropertiesFromTypeModeAndProcess) {
    struct Row {
        const char* command;
        // Expected flags per feature: Feature2D for the radial point, line, circle, ellipse and
        // width; ExtrasNeeded only for the offset plane; AllowMorePoints off for the point, radial
        // point, step cylinder, offset plane and auto feature.
        bool feature2D, intExt, extras, allowMore;
    };
    // clang-format off
    const Row rows[] = {
        {"POINT", false, false, false, false},   {"RADIALPOINT", true, true, false, false},
        {"LINE", true, false, false, true},      {"CIRCLE", true, true, false, true},
        {"PLANE", false, false, false, true},    {"ELLIPSE", true, true, false, true},
        {"CYLINDER", false, true, false, true},  {"STEPCYLINDER", false, true, false, false},
        {"SPHERE", false, true, false, true},    {"CONE", false, true, false, true},
        {"OFFSETPLANE", false, false, true, false}, {"CIRCULARPLANE", false, false, false, true},
        {"WIDTH", true, true, false, true},      {"AUTOFEATURE", false, false, false, false},
    };
    // clang-format on
    for (const auto& row : rows) {
        auto measure = std::make_shared<Measure>();
        // Each agent uses the same host without the fixture's Attach, and is terminated at the end
        // of its row.
        ASSERT_TRUE(measure->Initialize(m_host, row.command)) << row.command;
        EXPECT_EQ(measure->Feature2D(), row.feature2D) << row.command;
        EXPECT_EQ(measure->FeatureIntExt(), row.intExt) << row.command;
        EXPECT_EQ(measure->ExtrasNeeded(), row.extras) << row.command;
        EXPECT_EQ(measure->AllowMorePoints(), row.allowMore) << row.command;
        measure->Terminate();
    }

    ASSERT_TRUE(Start("CIRCLE /DESIGN"));
    // The same circle allows more points without /DESIGN, as in the table above.
    EXPECT_FALSE(m_measure->AllowMorePoints()) << "design mode takes the fixed points";
    // AutoMode is true only for mode 1.
    for (int16_t mode : {0, 1}) {
        m_measure->SetMode(mode);
        EXPECT_EQ(m_measure->AutoMode(), mode == 1);
    }
    // Process 1 means teach and 2 means skip; 0 sets neither flag.
    for (int16_t process : {0, 1, 2}) {
        m_measure->SetProcess(process);
        EXPECT_EQ(m_measure->TeachMode(), process == 1);
        EXPECT_EQ(m_measure->SkipMode(), process == 2);
    }
    // Scan mode 1 means touch and 2 means analog; 0 sets neither flag.
    for (int16_t scan : {0, 1, 2}) {
        m_measure->SetScanMode(scan);
        EXPECT_EQ(m_measure->TouchMode(), scan == 1);
        EXPECT_EQ(m_measure->AnalogMode(), scan == 2);
    }
    // Scan mode is back at 0 before the fixture terminates the agent.
    m_measure->SetScanMode(0);
}

TEST_F(MeasureStartup, PlanesCompensationTypesAndFlags) {
    ASSERT_TRUE(Start("CIRCLE"));
    // Indexes 0 to 4: index 3 gives "ZX" with the clear direction "Y", and 4 lies outside the
    // planes and gives empty text for both.
    const char* planes[] = {"AUTO", "XY", "YZ", "ZX", ""};
    const char* clear[] = {nullptr, "Z", "X", "Y", ""};
    for (int16_t i = 0; i <= 4; ++i) {
        m_measure->SetActivePlane(i);
        EXPECT_EQ(m_measure->ActivePlane(), planes[i]) << i;
        EXPECT_EQ(m_measure->AutoPlane(), i == 0) << i;
        // No clear direction is checked for AUTO.
        if (clear[i]) {
            EXPECT_EQ(m_measure->ClearDirection(), clear[i]) << i;
        }
    }
    // For a circle, index 1 is "ext".
    m_measure->SetProbeCompType(1);
    EXPECT_EQ(m_measure->ProbeCompType(), "ext");
    // The text is matched whatever its case; both "INT" and "rpr" count as internal, "ext" does
    // not.
    m_measure->SetProbeCompTypeText("INT");
    EXPECT_TRUE(m_measure->FeatureInternal());
    m_measure->SetProbeCompTypeText("rpr");
    EXPECT_TRUE(m_measure->FeatureInternal());
    m_measure->SetProbeCompTypeText("ext");
    EXPECT_FALSE(m_measure->FeatureInternal());

    // Writing true to SkipToReport also sets Advance.
    m_measure->SetAdvance(false);
    m_measure->SetSkipToReport(true);
    EXPECT_TRUE(m_measure->Advance()) << "skipping to the report advances";
    // Writing false to SkipToReport leaves Advance as it was.
    m_measure->SetAdvance(true);
    m_measure->SetSkipToReport(false);
    EXPECT_TRUE(m_measure->Advance()) << "clearing the skip leaves Advance alone";

    m_measure->SetQualifyChanged(false);
    // Any write of QualifyPoint marks it changed, whatever value is written.
    m_measure->SetQualifyPoint(true);
    EXPECT_TRUE(m_measure->QualifyChanged());
    EXPECT_FALSE(m_measure->QualifyPoint()) << "the read accessor has always given False";
    // The written value sets the form-fit label, while the property's own read gives an empty
    // value.
    m_measure->SetFormFitFeature(Variant("B7"));
    EXPECT_EQ(m_measure->FormFitLabel(), "B7");
    EXPECT_TRUE(m_measure->FormFitFeature().IsEmpty());
}

TEST_F(MeasureStartup, PicksCompensationTypesByFeature) {
    struct Row {
        // A feature, an index into its compensation types, and the type text expected for that
        // index.
        const char* command;
        int16_t index;
        const char* type;
    };
    // clang-format off
    const Row rows[] = {
        {"POINT", 0, "npr,0,0"}, {"POINT", 5, "0,0,pr"}, {"CYLINDER", 0, "int"}, {"WIDTH", 1, "ext"},
        {"PLANE", 3, "-y"},      {"LINE", 4, "+z"},      {"OFFSETPLANE", 5, "-z"}, {"CIRCULARPLANE", 0, "+x"},
        {"RADIALPOINT", 1, "rnpr"}, {"AUTOFEATURE", 0, "off"},
    };
    // clang-format on
    for (const auto& row : rows) {
        auto measure = std::make_shared<Measure>();
        ASSERT_TRUE(measure->Initialize(m_host, row.command));
        // The index is set after startup, so the feature type is already resolved.
        measure->SetProbeCompType(row.index);
        EXPECT_EQ(measure->ProbeCompType(), row.type) << row.command << " " << row.index;
        measure->Terminate();
    }
}

}  // namespace
}  // namespace quillmet
