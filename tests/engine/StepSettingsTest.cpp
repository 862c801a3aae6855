// What the steps hand the calculation object and what the streamlined start resets: the measuring
// step's copies (the track speed in millimetres), the streamlined start over settings the part
// program's ini file chose, and the data step's refusal of a probe that does not fit the bore.
#include <gtest/gtest.h>

#include <deque>
#include <sstream>

#include "support/modStringRes.h"
#include "tests/engine/EngineFixture.h"
#include "tests/platform/TempFolder.h"

namespace quillmet::testing {
namespace {

class StepSettingsTest : public EngineFixture {
protected:
    StepSettingsTest() {
        host->Answer("B", Registers().Triple(2, 10, 20, 0).Cell(5, 0, 25).Triple(14, 0, 0, 1).Cell(13, 4, 0.01));
        host->Answer("CP", Registers().Answer("INT"));
        host->Answer("PR", Registers().Values(2, 0, 0));  // the probe's size
    }
    void Touches(int n) {
        for (int i = 0; i < n; ++i) host->Touch(10 + i, 20, 0);
    }
    // What the calculation object holds of the run's settings.
    std::string Settings() {
        FeatureCalculation& fmc = FmcOrRaise();
        std::ostringstream out;
        out << "resolution " << fmc.LinearResolution() << ", inch " << fmc.InchMode() << ", compensated "
            << fmc.ProbeCompState() << ", auto " << fmc.AutoMode() << ", scan " << fmc.ScanMode() << ", analog "
            << fmc.AnalogMode() << ", track " << fmc.TrackSpeed() << ", plane " << fmc.ActivePlane();
        if (fmc.AutoMode())
            out << ", altitude " << fmc.Altitude() << ", clearance " << fmc.Clearance() << ", teach "
                << fmc.TeachMode();
        else
            out << ", prompt " << fmc.Prompt();
        return out.str();
    }
};

struct CopyCase {
    const char* description;
    bool inches;
    int16_t mode;
    int16_t scanMode;
    const char* settings;
};

void PrintTo(const CopyCase& row, std::ostream* out) { *out << row.description; }

class MeasuringStepCopyTest : public StepSettingsTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(MeasuringStepCopyTest, TheMeasuringStepCopiesTheRunsSettingsIntoTheCalculationObject) {
    const CopyCase& row = GetParam();
    mlb->inches = row.inches;
    mlb->decimals = {0, 3, 2};
    mlb->altitude = 7;
    mlb->clearance = 1.5;
    host->Answer("KS", Registers().Values(0.5, 0, 0));
    ASSERT_TRUE(Start("CIRCLE"));
    Window().OnPage(wizardStep::kMode, [this, mode = row.mode, scanMode = row.scanMode] {
        agent->SetMode(mode);
        agent->SetScanMode(scanMode);
        agent->SetProbeComp(false);
        agent->SetPrompt("Bore A");
        agent->SetAdvance(true);
    });
    NextOnPages({wizardStep::kProcess, wizardStep::kPlane});
    std::string settings;
    Window().OnPage(wizardStep::kMeasure, [this, &settings] {
        settings = Settings();
        agent->SetCancel(true);
    });
    Run();
    EXPECT_EQ(settings, row.settings);
    EXPECT_EQ(PostsStartingWith("KS").size(), row.scanMode == 2 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MeasuringStepCopyTest,
    ::testing::Values(
        CopyCase{"automatic analog scanning in inches: the track speed in millimetres", true, 1, 2,
                 "resolution 3, inch 1, compensated 0, auto 1, scan 1, analog 1, track 12.7, plane XY, altitude 7, "
                 "clearance 1.5, teach 0"},
        CopyCase{"automatic analog scanning in millimetres", false, 1, 2,
                 "resolution 3, inch 0, compensated 0, auto 1, scan 1, analog 1, track 0.5, plane XY, altitude 7, "
                 "clearance 1.5, teach 0"},
        CopyCase{"manual touch scanning: the prompt, no track speed", false, 0, 1,
                 "resolution 3, inch 0, compensated 0, auto 0, scan 1, analog 0, track 0, plane XY, prompt Bore A"}));

TEST_F(StepSettingsTest, TheStreamlinedStartResetsWhatTheIniFileChose) {
    mlb->onLine = true;
    host->machine["DCCAvailable"] = true;
    host->programInformationFile = (Folder() / "part.ini").string();
    WriteFile(host->programInformationFile, "[MeasureWizard]\nMode=0\nProcess=2\nProbeComp=False\n");
    ASSERT_TRUE(Start("CIRCLE"));
    ASSERT_EQ(agent->Process(), 2);
    ASSERT_FALSE(agent->ProbeComp());
    agent->SetScanMode(2);
    std::string seen;
    Window().OnPage(wizardStep::kMeasure, [this, &seen] {
        seen = "process " + std::to_string(agent->Process()) + ", scan mode " + std::to_string(agent->ScanMode()) +
               ", compensated " + (agent->ProbeComp() ? "yes" : "no") + ", drive " +
               (agent->DriveButtonEnabled() ? "yes" : "no");
        agent->SetCancel(true);
    });
    Run();
    EXPECT_EQ(Window().pages, std::vector<int16_t>{wizardStep::kMeasure})
        << "skipping would have shown no measuring page";
    EXPECT_EQ(seen, "process 0, scan mode 0, compensated yes, drive yes");
    EXPECT_FALSE(FmcOrRaise().ScanMode());
    EXPECT_FALSE(FmcOrRaise().AnalogMode());
}

TEST_F(StepSettingsTest, AProbeThatDoesNotFitTheBoreIsRefusedUntilTheDataLetIt) {
    // A 22 mm probe with twice the 2 mm clearance needs more than 26 mm; the bore measured 25 mm.
    host->Answer("PR", Registers().Values(22, 0, 0));
    ASSERT_TRUE(Start("CIRCLE"));
    Window().OnPage(wizardStep::kMode, [this] {
        agent->SetMode(1);
        agent->SetAdvance(true);
    });
    NextOnPages({wizardStep::kProcess, wizardStep::kPlane});
    // Report on the data page is refused as Next is; the refusal takes the skip back, or every later
    // wait would end at once and the motion list would be skipped.
    Window().OnPage(wizardStep::kData, [this] { agent->SetSkipToReport(true); });
    // The page stays up after each refusal: the operator corrects the nominal and presses Next again,
    // first to exactly the size the probe needs, which is still too small, then to a size that fits.
    std::deque<double> corrections{26, 40};
    messages.onShow = [this, &corrections] {
        if (corrections.empty()) return;
        const double diameter = corrections.front();
        corrections.pop_front();
        WhenIdle(*agent, [this, diameter] {
            FmcOrRaise().SetDiameter(diameter);
            agent->SetAdvance(true);
        });
    };
    NextOnPages({wizardStep::kMotionList});
    Touches(3);
    listActions.onEdit = [](WizardEngine& engine, int32_t) {
        engine.Core().Agent().SetPointsTaken(3);
        engine.Core().Window()->MESetCurrent("END");
    };
    Run();
    // The data page was loaded once: a second load would enter step 6 twice in the Back history.
    EXPECT_EQ(Window().pages, (std::vector<int16_t>{wizardStep::kMode, wizardStep::kProcess, wizardStep::kPlane,
                                                    wizardStep::kMeasure, wizardStep::kData, wizardStep::kMotionList}));
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const ShownMessage& shown : messages.shown) {
        EXPECT_EQ(shown.text, modStringRes::GetText(113105));
        EXPECT_EQ(shown.style, msgbox::kInformation);
    }
    EXPECT_EQ(PostsStartingWith("PR").size(), 3u) << "each press asks for the probe's size";
    EXPECT_DOUBLE_EQ(FmcOrRaise().Diameter(), 40);
    EXPECT_EQ(host->completions, std::vector<bool>{false});
}

}  // namespace
}  // namespace quillmet::testing
