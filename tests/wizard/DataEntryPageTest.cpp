// The data-entry page: the fields of every kind with their tags and states, where they sit, the
// values shown, edits landing in the calculation object (with the computed fields that follow),
// refused input, Next, the arc type and clear direction frames, the scan option, focus, leaving
// the page and the diagram.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "agent/ProgramState.h"
#include "graphics/DiagramScene.h"
#include "platform/locale/NumberFormat.h"
#include "platform/ui/DirtyTracker.h"
#include "support/modStringRes.h"
#include "tests/wizard/WizardFixture.h"
#include "wizard/modDataEntryLayout.h"

namespace quillmet::testing {
namespace {

// A nominal with every value different, so that a field showing the wrong one shows.
FeatureData KnownNominal() {
    // Both offset2 and arcLength are 90, which puts the round kinds on the partial arc, and
    // clearDirection 1 selects the plus side. The plane is XY unless a test changes it.
    FeatureData d;
    d.firstPosition = {10.5, -20.25, 5};
    d.secondPosition = {30, -20.25, 5};
    d.thirdPosition = {10.5, -20.25, 45};
    d.directionVector = {0, 0, 1};
    d.surfaceNormal = {0, 1, 0};
    d.axisLength = 40;
    d.diameter = 25;
    d.diameter2 = 15;
    d.offset = 7.125;
    d.offset2 = 90;
    d.arcLength = 90;
    d.clearDirection = 1;
    d.activePlane = "XY";
    d.altitude = 50;
    return d;
}

// Tests that try several features call Restart after each one, so that every ShowPage begins with
// a freshly started agent.
class DataEntryPage : public WizardTest {
protected:
    // Starts the agent for a feature, gives the calculation object the nominal and shows page 4
    // as the engine does.
    FormMeasure& ShowPage(const std::string& command, const FeatureData& nominal = KnownNominal(),
                          const std::function<void()>& before = {}) {
        // The feature must be made and computed before SetFeatureData replaces its data with the
        // nominal. `before` runs after that, but before the form copies the data and loads the
        // page, so the agent settings it changes (plane, probe compensation, inch mode, scan mode)
        // shape the page that is shown.
        FormMeasure& w = Start(command);
        // As the measuring step leaves it: the feature made and laid out from its points.
        FmcOrRaise().NewFeature(Agent().ChosenFeatureType());
        FmcOrRaise().ComputeFeatureData();
        FmcOrRaise().SetFeatureData(nominal);
        if (before) before();
        w.SetFeatureData();
        LoadStep(wizardStep::kData);
        // Applies whatever the dirty tracker has queued, so the test reads the controls as they
        // stand after those deferred updates.
        ui::DirtyTracker::Instance().Flush();
        return w;
    }

    // The fields shown, in array order: "pos1 FirstPosition.x" with " ro" for a read-only one.
    static std::vector<std::string> FieldsShown(const FormMeasure& w) {
        std::vector<std::string> shown;
        const std::pair<const ui::ControlArray<ui::TextBox>*, const char*> arrays[] = {
            {&w.txtPosition, "pos"}, {&w.txtVector, "vec"}, {&w.txtOther, "other"}};
        // Index 0 of each array and every hidden box are skipped. Entries come array by array in
        // element order, so expectations list positions first, then vectors, then others; a
        // read-only line vector i reads "vec1 DirectionVector.i ro".
        for (const auto& [array, name] : arrays)
            for (const ui::TextBox* box : array->Elements())
                if (box->Index() > 0 && box->Visible())
                    shown.push_back(name + std::to_string(box->Index()) + " " + box->Tag() +
                                    (box->Locked() ? " ro" : ""));
        return shown;
    }

    std::string Format(double value, const std::string& format) { return FormatNumber(value, format); }
};

// A column of three fields as the expectation lists it.
std::vector<std::string> Column(const char* array, int first, const char* triple, bool readOnly = false) {
    // Vector arrays use the letters i, j, k and the others use x, y, z. For example, Column("pos",
    // 4, "ThirdPosition") gives pos4 ThirdPosition.x, pos5 ThirdPosition.y and pos6
    // ThirdPosition.z.
    const bool vector = std::string(array) == "vec";
    std::vector<std::string> fields;
    for (int i = 0; i < 3; ++i)
        fields.push_back(std::string(array) + std::to_string(first + i) + " " + triple + "." +
                         (vector ? "ijk" : "xyz")[i] + (readOnly ? " ro" : ""));
    return fields;
}

// Concatenates the groups in the order given, so an expectation built from columns keeps the array
// order that FieldsShown produces.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Each row names a feature command, the fields its page should show, and whether the scan option,
// the arc type frame and the clear direction frame are visible.
TEST_F(DataEntryPage, EveryKindShowsItsFieldsWithTheirTagsAndStates) {
    struct Row {
        const char* command;
        std::vector<std::string> fields;
        bool scanOption;
        bool arcFrame;
        bool clearFrame;
    };
    // clang-format off
    const Row rows[] = {
        {"POINT", Join({Column("pos", 1, "FirstPosition"), Column("vec", 1, "DirectionVector")}), false, false, false},
        {"LINE",
         Join({Column("pos", 1, "FirstPosition"), Column("pos", 4, "ThirdPosition"), Column("vec", 1, "DirectionVector", true),
               Column("vec", 4, "SurfaceNormal"), {"other1 AxisLength ro"}}),
         true, false, false},
        {"PLANE",
         Join({Column("pos", 1, "FirstPosition"), Column("pos", 4, "SecondPosition"), Column("pos", 7, "ThirdPosition"),
               Column("vec", 1, "DirectionVector", true), {"other1 OffsetLinear ro", "other2 Offset2Linear ro"}}),
         true, false, false},
        // Offset2 of 90: a partial arc, with its start and its angle.
        {"CIRCLE",
         Join({Column("pos", 1, "FirstPosition"), {"pos4 SecondPosition.x", "pos5 SecondPosition.y"},
               {"other1 Diameter", "other2 Offset2Angular"}}),
         true, true, true},
        {"ELLIPSE", Join({Column("pos", 1, "FirstPosition"), {"other1 Diameter", "other2 Diameter2", "other3 OffsetAngular"}}),
         true, false, true},
        {"CYLINDER",
         Join({Column("pos", 1, "FirstPosition"), Column("pos", 4, "ThirdPosition"), Column("pos", 7, "SecondPosition"),
               Column("vec", 1, "DirectionVector", true), {"other1 AxisLength ro", "other2 Diameter", "other3 Offset2Angular"}}),
         true, true, false},
        {"SPHERE", Join({Column("pos", 1, "FirstPosition"), Column("vec", 1, "DirectionVector"), {"other1 OffsetLinear", "other2 Diameter"}}),
         true, false, false},
        {"CONE",
         Join({Column("pos", 1, "FirstPosition"), Column("pos", 4, "ThirdPosition"), Column("pos", 7, "SecondPosition"),
               Column("vec", 1, "DirectionVector", true),
               {"other1 OffsetAngular ro", "other2 OffsetDegrees ro", "other3 AxisLength ro", "other4 Diameter2",
                "other5 Diameter", "other6 Offset2Angular"}}),
         true, true, false},
        {"WIDTH", Join({Column("pos", 1, "FirstPosition"), Column("pos", 4, "ThirdPosition"), {"other1 Diameter"}}), false, false, true},
        {"OFFSETPLANE",
         Join({Column("pos", 1, "FirstPosition"), Column("pos", 4, "SecondPosition"), Column("pos", 7, "ThirdPosition"),
               Column("vec", 1, "DirectionVector", true), {"other1 OffsetLinear", "other2 Offset2Linear"}}),
         false, false, false},
        {"STEPCYLINDER",
         Join({Column("pos", 1, "FirstPosition"), Column("pos", 4, "ThirdPosition"), Column("vec", 1, "DirectionVector", true),
               {"other1 AxisLength ro", "other2 Diameter", "other3 Diameter2"}}),
         false, false, false},
        {"CIRCULARPLANE",
         Join({Column("pos", 1, "FirstPosition"), Column("vec", 1, "DirectionVector"), {"other1 Diameter", "other2 Diameter2"}}),
         true, false, false},
        // The working plane XY: the point's x and y lie on the circle, only its height is free.
        {"RADIALPOINT",
         {"pos1 FirstPosition.x ro", "pos2 FirstPosition.y ro", "pos3 FirstPosition.z", "other1 Diameter", "other2 OffsetAngular"},
         false, false, true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // The agent's plane is set to XY before the page loads, so the circle's start of arc and
        // the radial point's locked coordinates come out in x and y.
        FormMeasure& w = ShowPage(row.command, KnownNominal(), [this] { Agent().SetActivePlaneText("XY"); });
        EXPECT_EQ(FieldsShown(w), row.fields);
        EXPECT_EQ(w.cboScanOpt.Visible(), row.scanOption);
        EXPECT_EQ(w.lblScanOpt.Visible(), row.scanOption);
        EXPECT_EQ(w.fraArcType.Visible(), row.arcFrame);
        EXPECT_EQ(w.fraClearDir.Visible(), row.clearFrame);
        // Only the position array is checked for colour, tab stop and label; index 0 is the
        // template and is passed over.
        for (const ui::TextBox* box : w.txtPosition.Elements()) {
            if (box->Index() == 0 || !box->Visible()) continue;
            // An editable field is white and a tab stop; a computed one grey and passed over.
            EXPECT_EQ(box->TabStop(), !box->Locked()) << box->Tag();
            EXPECT_EQ(box->BackColor(),
                      box->Locked() ? ui::SystemColor::kButtonFace : ui::SystemColor::kWindowBackground);
            EXPECT_TRUE(w.txtPositionLbl(box->Index()).Visible());
        }
        // Restart before the next row, since each ShowPage starts the agent anew.
        Restart();
    }
}

TEST_F(DataEntryPage, ColumnsSitWhereTheTableSaysWithTheirLetters) {
    // A point: the position column's top 2800 - 1.5H = 2372.5, to even 2372; its labels start at
    // 1800 - G = 165 and sit two pixels lower; the entry boxes follow the 345 twips of a label.
    FormMeasure& w = ShowPage("POINT");
    // Rows are 285 twips apart; the radial point test uses the same pitch.
    EXPECT_EQ(w.txtPosition(1).Top(), 2372);
    EXPECT_EQ(w.txtPosition(2).Top(), 2372 + 285);
    EXPECT_EQ(w.txtPosition(1).Left(), 510);
    EXPECT_EQ(w.txtPositionLbl(1).Left(), 165);
    EXPECT_EQ(w.txtPositionLbl(1).Top(), 2372 + 2 * 15);
    EXPECT_EQ(w.txtPositionLbl(1).Text(), " X");
    EXPECT_EQ(w.txtPositionLbl(3).Text(), " Z");
    EXPECT_EQ(w.txtVectorLbl(1).Text(), "  I");
    EXPECT_EQ(w.txtVectorLbl(2).Text(), " J");
    // The vector column starts at 6000, and its boxes sit the 345 twips of a label further right.
    EXPECT_EQ(w.txtVector(1).Left(), 6000 + 345);
    Restart();

    // A circle on the ZX plane: its start of arc in z and x, labelled so.
    FeatureData zx = KnownNominal();
    // Only the nominal's plane changes here, and the agent is left untouched, so the circle's
    // start-of-arc tags and labels follow the feature data's plane.
    zx.activePlane = "ZX";
    FormMeasure& circle = ShowPage("CIRCLE", zx);
    EXPECT_EQ(circle.txtPosition(4).Tag(), "SecondPosition.z");
    EXPECT_EQ(circle.txtPosition(5).Tag(), "SecondPosition.x");
    EXPECT_EQ(circle.txtPositionLbl(4).Text(), " Z");
    EXPECT_EQ(circle.txtPositionLbl(5).Text(), " X");
    // The start of arc sits two rows above 2190.
    EXPECT_EQ(circle.txtPosition(4).Top(), 2190 - 2 * 285);
    // The diameter at 4000 - G.
    EXPECT_EQ(circle.txtOther(1).Left(), 4000 - 1635);
}

TEST_F(DataEntryPage, FieldsShowTheNominalInTheirFormats) {
    FormMeasure& w = ShowPage("CONE");
    // The two formats must differ, or a field formatted with the wrong one would still match; the
    // final expectation checks this.
    const std::string linear = Agent().LinearFormat(), angular = Agent().AngularFormat();
    const FeatureData d = KnownNominal();
    EXPECT_EQ(w.txtPosition(1).Text(), Format(d.firstPosition.x, linear));
    EXPECT_EQ(w.txtPosition(2).Text(), Format(d.firstPosition.y, linear));
    EXPECT_EQ(w.txtPosition(6).Text(), Format(d.thirdPosition.z, linear));
    // The vector's k of 1 is expected in a fixed six-decimal form, not in the linear format.
    EXPECT_EQ(w.txtVector(3).Text(), "1.000000");
    EXPECT_EQ(w.txtOther(1).Text(), Format(d.offset, angular));
    // The cone angle field shows the calculation object's degrees-minutes-seconds text instead of
    // a formatted number.
    EXPECT_EQ(w.txtOther(2).Text(), FmcOrRaise().GetDMSConeAngle());
    EXPECT_EQ(w.txtOther(3).Text(), Format(d.axisLength, linear));
    EXPECT_EQ(w.txtOther(4).Text(), Format(d.diameter2, linear));
    EXPECT_EQ(w.txtOther(5).Text(), Format(d.diameter, linear));
    EXPECT_EQ(w.txtOther(6).Text(), Format(d.offset2, angular));
    EXPECT_EQ(w.txtAltitude.Text(), Format(d.altitude, linear));
    EXPECT_EQ(w.txtNeeded.Text(), std::to_string(Agent().PointsNeeded()));
    // If this fails, the expectations above could not have told the two formats apart.
    EXPECT_NE(linear, angular) << "the test needs formats that differ";
}

TEST_F(DataEntryPage, EditsLandInTheirPropertyAndComputedFieldsFollow) {
    struct Row {
        const char* description;
        const char* command;
        const char* field;
        const char* text;
        std::function<void(FeatureCalculation&, Measure&, FormMeasure&)> check;
    };
    // clang-format off
    const Row rows[] = {
        {"a circle's diameter", "CIRCLE", "txtOther(1)", "31.5",
         [](FeatureCalculation& fmc, Measure&, FormMeasure& w) {
             EXPECT_DOUBLE_EQ(fmc.Diameter(), 31.5);
             EXPECT_DOUBLE_EQ(w.FeatureCopy().diameter, 31.5);
         }},
        {"a circle's start of arc in y", "CIRCLE", "txtPosition(5)", "-7.5",
         [](FeatureCalculation& fmc, Measure&, FormMeasure&) {
             double x, y, z;
             fmc.GetSecondPosition(x, y, z);
             EXPECT_DOUBLE_EQ(y, -7.5);
             // The start of arc keeps the nominal's x of 30 and z of 5; only y takes the typed
             // value.
             EXPECT_DOUBLE_EQ(x, 30);
             EXPECT_DOUBLE_EQ(z, 5);
         }},
        {"a circle's arc angle is its Offset2 and its ArcLength", "CIRCLE", "txtOther(2)", "120",
         [](FeatureCalculation& fmc, Measure&, FormMeasure&) {
             EXPECT_DOUBLE_EQ(fmc.Offset2(), 120);
             EXPECT_DOUBLE_EQ(fmc.ArcLength(), 120);
         }},
        {"a cylinder's end moves its computed length", "CYLINDER", "txtPosition(6)", "65",
         [](FeatureCalculation& fmc, Measure&, FormMeasure& w) {
             double x, y, z;
             fmc.GetThirdPosition(x, y, z);
             EXPECT_DOUBLE_EQ(z, 65);
             // The axis length follows from the two ends: the typed end z of 65 minus the first
             // position's z of 5 gives 60.
             EXPECT_DOUBLE_EQ(fmc.AxisLength(), 60);
             // The refresh when the field loses the focus shows it.
             w.RefreshPageState();
             EXPECT_EQ(w.txtOther(1).Text(), FormatNumber(60, w.LinearFormat()));
         }},
        {"a line's surface normal", "LINE", "txtVector(6)", "-1",
         [](FeatureCalculation& fmc, Measure&, FormMeasure&) {
             double i, j, k;
             fmc.GetSurfaceNormal(i, j, k);
             EXPECT_DOUBLE_EQ(k, -1);
             // j keeps the nominal's 1 next to the typed k of -1, so the normal is stored as typed
             // and is not normalised.
             EXPECT_DOUBLE_EQ(j, 1);
         }},
        {"a plane's second corner", "PLANE", "txtPosition(4)", "12",
         [](FeatureCalculation& fmc, Measure&, FormMeasure&) {
             double x, y, z;
             fmc.GetSecondPosition(x, y, z);
             EXPECT_DOUBLE_EQ(x, 12);
         }},
        {"a sphere's offset", "SPHERE", "txtOther(1)", "3.5",
         [](FeatureCalculation& fmc, Measure&, FormMeasure&) { EXPECT_DOUBLE_EQ(fmc.Offset(), 3.5); }},
        {"an ellipse's angle", "ELLIPSE", "txtOther(3)", "30",
         [](FeatureCalculation& fmc, Measure&, FormMeasure&) { EXPECT_DOUBLE_EQ(fmc.Offset(), 30); }},
        {"a step cylinder's second diameter", "STEPCYLINDER", "txtOther(3)", "11",
         [](FeatureCalculation& fmc, Measure&, FormMeasure&) { EXPECT_DOUBLE_EQ(fmc.Diameter2(), 11); }},
        {"an offset plane's second offset", "OFFSETPLANE", "txtOther(2)", "4",
         [](FeatureCalculation& fmc, Measure&, FormMeasure&) { EXPECT_DOUBLE_EQ(fmc.Offset2(), 4); }},
        {"a cone's small diameter moves its computed angle", "CONE", "txtOther(4)", "5",
         [](FeatureCalculation& fmc, Measure&, FormMeasure& w) {
             // After the refresh, the new small diameter shows up in both the
             // degrees-minutes-seconds angle field and the decimal angle field, which is formatted
             // from Offset.
             EXPECT_DOUBLE_EQ(fmc.Diameter2(), 5);
             w.RefreshPageState();
             EXPECT_EQ(w.txtOther(2).Text(), fmc.GetDMSConeAngle());
             EXPECT_EQ(w.txtOther(1).Text(), FormatNumber(fmc.Offset(), w.AngularFormat()));
         }},
        {"the points needed, to the nearest whole number", "CIRCLE", "txtNeeded", "7",
         [](FeatureCalculation&, Measure& agent, FormMeasure& w) {
             // The typed count is stored both in the agent and in the form's copy of the feature.
             EXPECT_EQ(agent.PointsNeeded(), 7);
             EXPECT_EQ(w.FeatureCopy().pointsNeeded, 7);
         }},
        {"the altitude", "CIRCLE", "txtAltitude", "-12.5",
         [](FeatureCalculation& fmc, Measure&, FormMeasure&) { EXPECT_DOUBLE_EQ(fmc.Altitude(), -12.5); }},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        FormMeasure& w = ShowPage(row.command);
        // Controls are addressed by form name and control path, the way the driver finds them.
        const std::string path = std::string("FormMeasure.") + row.field;
        // The field is cleared first, so the typed text replaces the nominal shown instead of
        // adding to it.
        m_driver.SetText(path, "");
        // Typing goes key by key through the field's key filter, whereas SetText puts the whole
        // text in at once, as a paste does.
        m_driver.TypeText(path, row.text);
        row.check(FmcOrRaise(), Agent(), w);
        Restart();
    }
}

TEST_F(DataEntryPage, InchModeWritesTheAltitudeInMillimetres) {
    // Inch mode is switched on before the page loads, so 2 typed inches are stored as 2 × 25.4 =
    // 50.8 millimetres.
    ShowPage("CIRCLE", KnownNominal(), [this] { FmcOrRaise().SetInchMode(true); });
    m_driver.SetText("FormMeasure.txtAltitude", "2");
    EXPECT_DOUBLE_EQ(FmcOrRaise().Altitude(), 50.8);
}

TEST_F(DataEntryPage, TextThatIsNotANumberChangesNothing) {
    FormMeasure& w = ShowPage("CIRCLE");
    const FeatureData before = FmcOrRaise().GetFeatureData();
    const bool next = w.cmdNext.Enabled();
    // Every text is pasted into a diameter field, a coordinate field and the points field. None of
    // them parses as a number, so the calculation object's data and the state of Next must stay as
    // they were.
    for (const char* pasted : {"abc", "", "-", "1,2,3", "2e"}) {
        m_driver.SetText("FormMeasure.txtOther(1)", pasted);
        m_driver.SetText("FormMeasure.txtPosition(2)", pasted);
        m_driver.SetText("FormMeasure.txtNeeded", pasted);
        // The whole FeatureData is compared, so any property written by mistake shows up.
        EXPECT_EQ(FmcOrRaise().GetFeatureData(), before) << pasted;
        EXPECT_EQ(w.cmdNext.Enabled(), next) << pasted;
    }
}

TEST_F(DataEntryPage, KeyFiltersKeepOutWhatAFieldCannotHold) {
    // Typing "-12x" into the diameter drops the minus and the letter. A coordinate keeps its
    // minus. The points field drops the decimal point, so "8.5" becomes "85".
    FormMeasure& w = ShowPage("CIRCLE");
    m_driver.SetText("FormMeasure.txtOther(1)", "");
    m_driver.TypeText("FormMeasure.txtOther(1)", "-12x");
    EXPECT_EQ(w.txtOther(1).Text(), "12") << "a diameter takes no minus";
    m_driver.SetText("FormMeasure.txtPosition(1)", "");
    m_driver.TypeText("FormMeasure.txtPosition(1)", "-4");
    EXPECT_EQ(w.txtPosition(1).Text(), "-4");
    m_driver.SetText("FormMeasure.txtNeeded", "");
    m_driver.TypeText("FormMeasure.txtNeeded", "8.5");
    EXPECT_EQ(w.txtNeeded.Text(), "85") << "points are whole";
}

TEST_F(DataEntryPage, NextFollowsTheCheckOfTheData) {
    FormMeasure& w = ShowPage("CIRCLE");
    // The nominal passes the check, so Next starts enabled.
    ASSERT_TRUE(FmcOrRaise().CheckData());
    EXPECT_TRUE(w.cmdNext.Enabled());

    // A pasted negative diameter: the calculation object refuses it and Next goes off.
    m_driver.SetText("FormMeasure.txtOther(1)", "-5");
    // A paste bypasses the key filter, so the negative value reaches the calculation object, whose
    // check then fails.
    EXPECT_DOUBLE_EQ(FmcOrRaise().Diameter(), -5);
    EXPECT_FALSE(FmcOrRaise().CheckData());
    EXPECT_FALSE(w.cmdNext.Enabled());
    m_driver.SetText("FormMeasure.txtOther(1)", "20");
    EXPECT_TRUE(w.cmdNext.Enabled());

    // Fewer points than the feature's default keep Next off, however good the rest.
    m_driver.SetText("FormMeasure.txtNeeded", std::to_string(Agent().DefaultPoints() - 1));
    EXPECT_FALSE(w.cmdNext.Enabled());
    w.RefreshPageState();
    EXPECT_FALSE(w.cmdNext.Enabled());
    m_driver.SetText("FormMeasure.txtNeeded", std::to_string(Agent().DefaultPoints()));
    EXPECT_TRUE(w.cmdNext.Enabled());
}

TEST_F(DataEntryPage, AZeroVectorDoesWhatTheCheckSays) {
    FormMeasure& w = ShowPage("SPHERE");
    ASSERT_TRUE(w.cmdNext.Enabled());
    // i, j and k start at 1, so a sum of 0 shows that the zeros were read back from the
    // calculation object.
    for (int16_t i = 1; i <= 3; ++i) m_driver.SetText("FormMeasure.txtVector(" + std::to_string(i) + ")", "0");
    double i = 1, j = 1, k = 1;
    FmcOrRaise().GetDirectionVector(i, j, k);
    EXPECT_EQ(i + j + k, 0);
    // A sphere's direction must be a unit vector: the check refuses, and Next goes off.
    EXPECT_FALSE(FmcOrRaise().CheckData());
    EXPECT_FALSE(w.cmdNext.Enabled());
    // Setting j to 1 gives the unit vector (0, 1, 0), which the check accepts, and Next comes back
    // on.
    m_driver.SetText("FormMeasure.txtVector(2)", "1");
    EXPECT_TRUE(FmcOrRaise().CheckData());
    EXPECT_TRUE(w.cmdNext.Enabled());
}

TEST_F(DataEntryPage, AFullCircleGainsItsArcFieldsWhenMadePartial) {
    FeatureData full = KnownNominal();
    // With an Offset2 and arc length of 0, the circle loads as a full arc, showing only its centre
    // column and its diameter.
    full.offset2 = 0;
    full.arcLength = 0;
    FormMeasure& w = ShowPage("CIRCLE", full);
    EXPECT_TRUE(w.optArcType(0).Value());
    EXPECT_TRUE(Program().fullArc);
    EXPECT_EQ(FieldsShown(w), Join({Column("pos", 1, "FirstPosition"), {"other1 Diameter"}}));

    // Offset2 is set on the calculation object before the partial option is clicked; the click
    // then brings in the start-of-arc fields and the angle field.
    FmcOrRaise().SetOffset2(45);
    m_driver.Click("FormMeasure.optArcType(1)");
    EXPECT_FALSE(Program().fullArc);
    EXPECT_FALSE(w.FeatureCopy().fullArc);
    EXPECT_EQ(FieldsShown(w), Join({Column("pos", 1, "FirstPosition"),
                                    {"pos4 SecondPosition.x", "pos5 SecondPosition.y"},
                                    {"other1 Diameter", "other2 Offset2Angular"}}));
    EXPECT_DOUBLE_EQ(FmcOrRaise().ArcLength(), 45) << "the copy's Offset2 becomes the arc length";

    m_driver.Click("FormMeasure.optArcType(0)");
    // Going back to the full arc sets the arc length to a whole turn of 360 and returns to the
    // four fields of a full circle.
    EXPECT_DOUBLE_EQ(FmcOrRaise().ArcLength(), 360);
    EXPECT_TRUE(Program().fullArc);
    EXPECT_EQ(FieldsShown(w).size(), 4u);
}

// In these rows, 0, 180 and 360 select the full arc, while 179.5, 90 and 10 select the partial
// one. A partial arc adds three fields to a circle (start x, y and angle) and four to a cylinder
// or cone (a third position column and the angle).
TEST_F(DataEntryPage, ArcChoiceFollowsOffset2ForEveryRoundKind) {
    struct Row {
        const char* command;
        double offset2;
        bool full;
        size_t fields;
    };
    // clang-format off
    const Row rows[] = {
        {"CIRCLE", 180, true, 4},   {"CIRCLE", 179.5, false, 7}, {"CYLINDER", 0, true, 11},
        {"CYLINDER", 90, false, 15}, {"CONE", 360, true, 14},     {"CONE", 10, false, 18},
    };
    // clang-format on
    for (const Row& row : rows) {
        FeatureData d = KnownNominal();
        d.offset2 = row.offset2;
        FormMeasure& w = ShowPage(row.command, d);
        EXPECT_EQ(w.optArcType(0).Value(), row.full) << row.command << " " << row.offset2;
        EXPECT_EQ(FieldsShown(w).size(), row.fields) << row.command << " " << row.offset2;
        Restart();
    }
}

TEST_F(DataEntryPage, ClearDirectionShowsAndSetsTheSide) {
    FeatureData d = KnownNominal();
    d.clearDirection = -1;
    // The nominal's clearDirection of -1 selects the minus option on load; each caption puts its
    // sign before the agent's clear direction text.
    FormMeasure& w = ShowPage("WIDTH", d, [this] { Agent().SetActivePlaneText("XY"); });
    EXPECT_TRUE(w.optClearDir(1).Value());
    EXPECT_EQ(w.optClearDir(0).Caption(), "+ " + Agent().ClearDirection());
    EXPECT_EQ(w.optClearDir(1).Caption(), "- " + Agent().ClearDirection());
    // Each click writes +1 or -1 straight into the calculation object.
    m_driver.Click("FormMeasure.optClearDir(0)");
    EXPECT_EQ(FmcOrRaise().ClearDirection(), 1);
    m_driver.Click("FormMeasure.optClearDir(1)");
    EXPECT_EQ(FmcOrRaise().ClearDirection(), -1);
}

TEST_F(DataEntryPage, RadialPointLeavesTheCoordinateOffThePlaneEditable) {
    struct Row {
        const char* plane;
        std::vector<bool> locked;
    };
    // The coordinate off the working plane stays editable: z for XY, x for YZ and y for ZX.
    const Row rows[] = {{"XY", {true, true, false}}, {"YZ", {false, true, true}}, {"ZX", {true, false, true}}};
    for (const Row& row : rows) {
        FormMeasure& w = ShowPage("RADIALPOINT", KnownNominal(), [&] { Agent().SetActivePlaneText(row.plane); });
        for (int16_t i = 1; i <= 3; ++i) {
            EXPECT_EQ(w.txtPosition(i).Locked(), row.locked[static_cast<size_t>(i - 1)]) << row.plane << " " << i;
            // Whatever the plane, the three boxes share one column at 3300 plus a label's 345
            // twips, one 285-twip row apart, starting at 625.
            EXPECT_EQ(w.txtPosition(i).Left(), 3300 + 345);
            EXPECT_EQ(w.txtPosition(i).Top(), 625 + 285 * (i - 1));
        }
        Restart();
    }
}

TEST_F(DataEntryPage, AnInnerSphereHasItsVectorsOnTheLeft) {
    // Internal compensation puts the vector labels at 600, and external compensation puts them at
    // 3100.
    FormMeasure& inner = ShowPage("SPHERE", KnownNominal(), [this] { Agent().SetProbeCompTypeText("INT"); });
    EXPECT_EQ(inner.txtVectorLbl(1).Left(), 600);
    Restart();
    FormMeasure& ball = ShowPage("SPHERE", KnownNominal(), [this] { Agent().SetProbeCompTypeText("EXT"); });
    EXPECT_EQ(ball.txtVectorLbl(1).Left(), 3100);
}

TEST_F(DataEntryPage, EllipseCaptionsComeAndGoWithThePage) {
    FormMeasure& w = ShowPage("ELLIPSE");
    ASSERT_TRUE(w.txtOtherLbl.Exists(3));
    EXPECT_EQ(w.txtOtherLbl(1).Text(), modStringRes::GetText(113098));
    EXPECT_EQ(w.txtOtherLbl(3).Text(), modStringRes::GetText(113100));
    // Each caption sits 30 twips below its box and aligned with its left edge; its width is its
    // text as measured on the diagram's drawing, plus 120.
    EXPECT_EQ(w.txtOtherLbl(2).Top(), w.txtOther(2).Top() + w.txtOther(2).Height() + 30);
    EXPECT_EQ(w.txtOtherLbl(2).Left(), w.txtOther(2).Left());
    EXPECT_FLOAT_EQ(w.txtOtherLbl(2).Width(), w.picDEG.Drawing().TextWidth(w.txtOtherLbl(2).Text()) + 120);

    // Going to the motion list unloads the captions and hides the boxes; coming back loads all
    // three captions again.
    LoadStep(wizardStep::kMotionList);
    EXPECT_FALSE(w.txtOtherLbl.Exists(1));
    EXPECT_FALSE(w.txtOther(1).Visible());
    LoadStep(wizardStep::kData);
    EXPECT_TRUE(w.txtOtherLbl.Exists(3));
    EXPECT_TRUE(w.txtOtherLbl(3).Visible());
}

TEST_F(DataEntryPage, FieldsAreMadeOnceAndReused) {
    FormMeasure& w = ShowPage("CONE");
    // A cone has nine position boxes and six others. Their upper bounds are the same after the
    // page is left and shown again, so the boxes are hidden and reused, not destroyed and made
    // again.
    const int16_t positions = w.txtPosition.UBound(), others = w.txtOther.UBound();
    EXPECT_EQ(positions, 9);
    EXPECT_EQ(others, 6);
    LoadStep(wizardStep::kMotionList);
    for (const ui::TextBox* box : w.txtPosition.Elements()) EXPECT_FALSE(box->Visible()) << box->Index();
    for (const ui::TextBox* box : w.txtPositionLbl.Elements()) EXPECT_FALSE(box->Visible()) << box->Index();
    LoadStep(wizardStep::kData);
    EXPECT_EQ(w.txtPosition.UBound(), positions);
    EXPECT_EQ(w.txtOther.UBound(), others);
}

TEST_F(DataEntryPage, FocusGoesToTheFirstPositionField) {
    FormMeasure& w = ShowPage("CIRCLE");
    // The first position field takes the focus with its whole text selected, so typing replaces
    // the value.
    EXPECT_TRUE(w.txtPosition(1).HasFocus());
    EXPECT_EQ(w.txtPosition(1).SelLength(), static_cast<int32_t>(w.txtPosition(1).Text().size()));
}

TEST_F(DataEntryPage, TheCylinderWidensTheDiagramWhileItShows) {
    FormMeasure& w = ShowPage("CYLINDER");
    // The diagram is 5000 twips wide while a cylinder's page shows and goes back to 4380 once the
    // page is left.
    EXPECT_EQ(w.picDEG.Width(), 5000);
    LoadStep(wizardStep::kMotionList);
    EXPECT_EQ(w.picDEG.Width(), 4380);
}

TEST_F(DataEntryPage, TheDiagramIsTheKindsOwn) {
    FormMeasure& w = ShowPage("CIRCLE", KnownNominal(), [this] { Agent().SetProbeCompTypeText("INT"); });
    // The expected scene is drawn directly for graphic type 3, the internal side and a partial
    // arc; partial because the nominal's Offset2 is 90. The two are compared as drawing list text.
    DiagramScene scene;
    scene.graphicType = 3;
    scene.side = modDataEntryGraphic::Side::kInternal;
    scene.arc = modDataEntryGraphic::Arc::kPartial;
    EXPECT_EQ(w.picDEG.Drawing().List().ToText(), DrawDiagramScene(scene)->Drawing().List().ToText());
}

TEST_F(DataEntryPage, ScanOptionShowsTheAgentsScanMode) {
    FormMeasure& w = ShowPage("CIRCLE", KnownNominal(), [this] { Agent().SetScanMode(1); });
    // The agent's scan mode of 1 selects list entry 1, and the box stays usable.
    EXPECT_EQ(w.cboScanOpt.ListIndex(), 1);
    EXPECT_TRUE(w.cboScanOpt.Enabled());
}

TEST_F(DataEntryPage, PointsNeededShowOnlyWhereMorePointsAreAllowed) {
    EXPECT_TRUE(ShowPage("CIRCLE").txtNeeded.Visible());
    Restart();
    FormMeasure& point = ShowPage("POINT");
    // A point hides both the points-needed box and its label but still shows the altitude.
    EXPECT_FALSE(point.txtNeeded.Visible());
    EXPECT_FALSE(point.lblDENeeded.Visible());
    EXPECT_TRUE(point.txtAltitude.Visible());
}

TEST_F(DataEntryPage, TouchKeypadOpensOnlyForEditableFields) {
    // This session setting makes a mouse down on a field open the keypad form.
    m_host->session["TOUCHSCREEN"] = true;
    FormMeasure& w = ShowPage("LINE");
    int opened = 0;
    // The handler counts each opening, clears the keypad, presses 4 and enters.
    const auto answer = [&](ui::UiDriver& d, ui::Form&) {
        ++opened;
        d.Click("FormKeypad.cmdClr");
        d.Click("FormKeypad.cmdDigit(4)");
        d.Click("FormKeypad.cmdEnter");
    };
    m_driver.WhenShown("FormKeypad", answer);
    // A mouse down on a computed read-only field opens no keypad, and the field keeps its text.
    m_driver.MouseDown("FormMeasure.txtVector(1)");  // computed: read-only
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(w.txtVector(1).Text(), "0.000000");
    // Vector box 6 is the line's editable surface normal k, so the keypad's 4 is stored as k = 4.
    m_driver.MouseDown("FormMeasure.txtVector(6)");
    EXPECT_EQ(opened, 1);
    double i, j, k;
    FmcOrRaise().GetSurfaceNormal(i, j, k);
    EXPECT_DOUBLE_EQ(k, 4);
}

}  // namespace
}  // namespace quillmet::testing
