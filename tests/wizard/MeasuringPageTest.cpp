// The point measuring page: the slider of the points needed, the counts and their words, Delete
// Point and Next by the points taken, the part graphic's marks, the offsets over an offset plane,
// the qualify options of single points, and the backdrop behind the graphic.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/PartGraphic.h"
#include "platform/canvas/DisplayList.h"
#include "platform/ui/DirtyTracker.h"
#include "tests/wizard/WizardFixture.h"

namespace quillmet::testing {
namespace {

// Fixture that opens the measuring step the way the engine does and takes points on the feature.
class MeasuringPageTest : public WizardTest {
protected:
    // The measuring step as the engine starts it.
    FormMeasure& Measuring(const std::string& command, int32_t pointsNeeded = 0) {
        FormMeasure& w = Start(command);
        // The points needed are set before the slider range, so SetSliderRange can raise the
        // slider's maximum to fit them. For example, 30 needed raises the maximum from 25 to 30.
        if (pointsNeeded > 0) Agent().SetPointsNeeded(pointsNeeded);
        Agent().SetPointsTaken(0);
        // The slider's least value is the feature's default count, for example 3 for a circle and
        // 5 for a cylinder.
        w.SetSliderRange(static_cast<int16_t>(Agent().DefaultPoints()), 25);
        LoadStep(wizardStep::kMeasure);
        w.InitComplete();
        // Deleting in the window goes to the agent, which updates its count and reports back.
        m_engine.deletePoint = [this] {
            Agent().SetPointsTaken(FmcOrRaise().DeletePoint());
            Wizard().MeasureComplete(false);
        };
        return w;
    }
    // Points go to (i, 2i, 0), so each one is distinct. AddPoint's return value becomes the
    // agent's taken count before each report.
    void TakePointsOnTheFeature(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            Agent().SetPointsTaken(FmcOrRaise().AddPoint(i, 2 * i, 0));
            Wizard().MeasureComplete(true);
        }
    }
};

TEST_F(MeasuringPageTest, SliderRangeAndPointsNeeded) {
    FormMeasure& w = Measuring("CIRCLE", 30);
    // With 30 needed, the least value stays at the circle's 3 and the most is raised to 30, the
    // slider's value.
    EXPECT_EQ(w.sldNeeded.Min(), 3);
    EXPECT_EQ(w.sldNeeded.Max(), 30) << "the maximum is raised to the points needed";
    EXPECT_EQ(w.sldNeeded.Value(), 30);
    EXPECT_EQ(w.lblNeeded.Caption(), "30 Points");
    EXPECT_EQ(Agent().PointsNeeded(), 30);
    EXPECT_TRUE(w.sldNeeded.Visible());
    EXPECT_TRUE(w.sldNeeded.HasFocus());

    // Dragging writes the agent's count, updates the label and shows the measuring instruction.
    m_driver.DragSlider("FormMeasure.sldNeeded", 5);
    EXPECT_EQ(Agent().PointsNeeded(), 5);
    EXPECT_EQ(w.lblNeeded.Caption(), "5 Points");
    EXPECT_EQ(w.lblHeading(3).Caption(), "Take the points on the feature. Press Next when all points are taken.");

    // The engine's range for the next visit leaves the agent's count alone.
    Agent().SetPointsNeeded(7);
    // SetSliderRange never writes to the agent. Even a least value of 9, above the agent's 7,
    // leaves the agent's count at 7.
    w.SetSliderRange(3, 25);
    EXPECT_EQ(Agent().PointsNeeded(), 7);
    w.SetSliderRange(9, 25);
    EXPECT_EQ(Agent().PointsNeeded(), 7) << "moving the least past the value does not change the agent";
    EXPECT_EQ(w.sldNeeded.Min(), 9);
}

TEST_F(MeasuringPageTest, FewerPointsThanTheSliderHoldsShowAsTheLeast) {
    FormMeasure& w = Measuring("CYLINDER", 2);
    // A cylinder given 2 points shows the slider's least value, 5, and writes that 5 back to the
    // agent.
    EXPECT_EQ(w.sldNeeded.Value(), 5);
    EXPECT_EQ(Agent().PointsNeeded(), 5) << "the slider hands its least to the agent";
}

TEST_F(MeasuringPageTest, FixedPointCountsHaveNoSlider) {
    // A single point has a fixed count of 1. The slider and its labels are hidden, and the focus
    // goes to the drawing.
    FormMeasure& w = Measuring("POINT");
    EXPECT_FALSE(w.sldNeeded.Visible());
    EXPECT_FALSE(w.lblLess.Visible());
    EXPECT_FALSE(w.lblMore.Visible());
    EXPECT_TRUE(w.fraPoints(0).Visible());
    EXPECT_TRUE(w.picDraw.HasFocus());
    EXPECT_EQ(w.lblNeeded.Caption(), "1 Point");
}

TEST_F(MeasuringPageTest, PointsTakenDeleteAndNext) {
    m_host->machine["DCCAvailable"] = true;
    FormMeasure& w = Measuring("CIRCLE");
    // Streamlined mode makes Report follow Next: both turn on at three points and off again at
    // two.
    Agent().SetStreamlinedMode(true);
    EXPECT_EQ(w.lblTaken.Caption(), "0 Points");
    EXPECT_FALSE(w.cmdDelete.Enabled());
    EXPECT_FALSE(w.cmdNext.Enabled());

    TakePointsOnTheFeature(1);
    EXPECT_EQ(w.lblTaken.Caption(), "1 Point");
    EXPECT_TRUE(w.cmdDelete.Enabled());
    EXPECT_FALSE(w.cmdNext.Enabled());
    TakePointsOnTheFeature(2);
    EXPECT_EQ(w.lblTaken.Caption(), "3 Points");
    EXPECT_TRUE(w.cmdNext.Enabled());
    EXPECT_TRUE(w.cmdReport.Enabled()) << "streamlined: the report follows Next";

    // Each Delete goes through the fixture's hook. Three clicks take the count from 3 to 0 and
    // reach the engine three times.
    m_driver.Click("FormMeasure.cmdDelete");
    EXPECT_EQ(Agent().PointsTaken(), 2);
    EXPECT_EQ(w.lblTaken.Caption(), "2 Points");
    EXPECT_FALSE(w.cmdNext.Enabled());
    EXPECT_FALSE(w.cmdReport.Enabled());
    m_driver.Click("FormMeasure.cmdDelete");
    m_driver.Click("FormMeasure.cmdDelete");
    EXPECT_EQ(w.lblTaken.Caption(), "0 Points");
    EXPECT_FALSE(w.cmdDelete.Enabled()) << "nothing left to delete";
    EXPECT_EQ(std::count(m_engine.calls.begin(), m_engine.calls.end(), "DeletePoint"), 3);
    EXPECT_EQ(w.MousePointer(), 0);
}

TEST_F(MeasuringPageTest, GraphicMarksFollowThePoints) {
    FormMeasure& w = Measuring("CIRCLE", 4);
    PartGraphic& graphic = w.Graphic();
    EXPECT_EQ(graphic.GraphicType(), 3);
    EXPECT_EQ(graphic.Points(), 4);
    EXPECT_TRUE(graphic.ShowPoints());
    EXPECT_FALSE(graphic.ShowVector());
    // The graphic's origin is the centre of the drawing, rounded down.
    EXPECT_EQ(graphic.OriginX().ToDouble(), std::floor(w.picDraw.Width() / 2));
    EXPECT_EQ(graphic.OriginY().ToDouble(), std::floor(w.picDraw.Height() / 2));
    const auto& points = graphic.PointTable();
    // The point table is indexed from 1, and the point to take next is the selected one.
    EXPECT_TRUE(points[1].selected) << "the first point is the one to take";

    Wizard().DeletePoint();  // a delete at the machine with no point taken
    EXPECT_EQ(w.NextPoint(), 1);
    EXPECT_EQ(w.LastPoint(), 0);
    // After two points, points 1 and 2 are measured and the selection moves to point 3.
    TakePointsOnTheFeature(2);
    EXPECT_EQ(w.NextPoint(), 3);
    EXPECT_EQ(w.LastPoint(), 2);
    EXPECT_TRUE(points[1].measured);
    EXPECT_TRUE(points[2].measured);
    EXPECT_FALSE(points[3].measured);
    EXPECT_TRUE(points[3].selected);
    EXPECT_FALSE(points[2].selected);

    // Deleting clears point 2 and selects it again, so NextPoint falls to 2 and LastPoint to 1.
    m_driver.Click("FormMeasure.cmdDelete");
    EXPECT_FALSE(points[2].measured);
    EXPECT_TRUE(points[2].selected) << "the deleted point is taken again next";
    EXPECT_EQ(w.NextPoint(), 2);
    EXPECT_EQ(w.LastPoint(), 1);

    m_driver.DragSlider("FormMeasure.sldNeeded", 7);
    EXPECT_EQ(graphic.Points(), 7) << "the graphic shows the new count";
}

TEST_F(MeasuringPageTest, OffsetPlaneShowsItsVectorAndOffsets) {
    FormMeasure& w = Measuring("OFFSETPLANE");
    EXPECT_TRUE(w.Graphic().ShowVector());
    // The offset boxes are children of the drawing, so they lie over the graphic. The second box
    // writes Offset2.
    EXPECT_EQ(w.txtExtra(0).Container(), &w.picDraw) << "the offsets lie over the graphic";
    EXPECT_TRUE(w.txtExtra(0).Visible());
    EXPECT_TRUE(w.txtExtra(1).Visible());
    EXPECT_EQ(w.txtExtra(0).Text(), "0.0000");
    m_driver.SetText("FormMeasure.txtExtra(1)", "2.5");
    EXPECT_DOUBLE_EQ(FmcOrRaise().Offset2(), 2.5);
    TakePointsOnTheFeature(1);
    EXPECT_TRUE(w.cmdDelete.Enabled());
    // SetExtras turns Delete off even with a point taken, moves the focus to the first offset box
    // and shows 2.5 with four decimals.
    w.SetExtras();
    EXPECT_FALSE(w.cmdDelete.Enabled());
    EXPECT_TRUE(w.txtExtra(0).HasFocus());
    EXPECT_EQ(w.txtExtra(1).Text(), "2.5000");

    // The offset plane window is discarded before a circle is opened, which shows neither the
    // offsets nor the vector.
    Restart();
    FormMeasure& circle = Measuring("CIRCLE");
    EXPECT_FALSE(circle.txtExtra(0).Visible());
    EXPECT_FALSE(circle.Graphic().ShowVector());
}

TEST_F(MeasuringPageTest, QualifyOptionsOfSinglePoints) {
    struct Row {
        const char* command;
        bool shown;
    };
    const Row rows[] = {{"POINT", true}, {"RADIALPOINT", true}, {"CIRCLE", false}, {"LINE", false}};
    for (const Row& row : rows) {
        FormMeasure& w = Measuring(row.command);
        EXPECT_EQ(w.lblPointTouchMode.Visible(), row.shown) << row.command;
        EXPECT_EQ(w.optQualify(0).Visible(), row.shown) << row.command;
        EXPECT_EQ(w.optQualify(1).Visible(), row.shown) << row.command;
        // The caption is set whether or not the label is shown.
        EXPECT_EQ(w.lblPointTouchMode.Caption(), "Point Touch Mode : ") << row.command;
        if (row.shown) {
            // Option 0 sets the qualify value to false and option 1 sets it to true. Both count as
            // a change.
            m_driver.Click("FormMeasure.optQualify(0)");
            EXPECT_FALSE(Agent().QualifyValue()) << row.command;
            EXPECT_TRUE(Agent().QualifyChanged()) << row.command;
            m_driver.Click("FormMeasure.optQualify(1)");
            EXPECT_TRUE(Agent().QualifyValue()) << row.command;
        }
        Restart();
    }
}

TEST_F(MeasuringPageTest, BackdropStartsBelowTheFeatureHelp) {
    struct Row {
        const char* command;
        const char* help;
        float top;
    };
    // 285 + 15 = 300, the backdrop's top when a feature help label is shown.
    const float helpTop = 285 + 15;
    // clang-format off
    const Row rows[] = {
        {"PLANE", "Measure at least three points spread over the plane.", helpTop},
        {"CYLINDER", "Measure at least two circles at different heights along the cylinder.", helpTop},
        {"WIDTH", "Measure points on both sides of the width.", helpTop},
        {"CIRCLE", nullptr, 0},
        {"SPHERE", nullptr, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        FormMeasure& w = Measuring(row.command);
        EXPECT_EQ(w.lblFeatureHelp.Visible(), row.help != nullptr) << row.command;
        if (row.help) {
            EXPECT_EQ(w.lblFeatureHelp.Caption(), row.help) << row.command;
        }
        // Refresh builds the drawing. The backdrop picture must be its first entry, at x 0 and y
        // 300 when there is help, or at y 0 when there is none.
        w.picDraw.Refresh();
        const DisplayList& drawing = w.picDraw.Drawing().List();
        ASSERT_GT(drawing.Size(), 0u) << row.command;
        const auto* first = std::get_if<PictureOp>(&drawing[0]);
        ASSERT_NE(first, nullptr) << row.command << ": the backdrop is drawn first";
        EXPECT_FLOAT_EQ(first->x, 0) << row.command;
        EXPECT_FLOAT_EQ(first->y, row.top) << row.command;
        EXPECT_EQ(first->picture, w.imgBackdrop.Picture()) << row.command;
        Restart();
    }
}

TEST_F(MeasuringPageTest, AutoFeatureModeHidesThePointsNeeded) {
    FormMeasure& w = Start("CIRCLE");
    auto wizard = std::make_shared<FormMeasure>();
    bool large = false, touch = false;
    ASSERT_TRUE(wizard->Initialize(Agent(), "AUTOFEATURE", 1033, large, touch));
    wizard->SetGraphicType("PLANE");
    // In auto-feature mode only the taken frame is shown, with the four points taken. The
    // points-needed frame and the four wizard buttons are hidden.
    Agent().SetPointsTaken(4);
    int16_t step = wizardStep::kMeasure;
    wizard->PageLoad(step);
    EXPECT_FALSE(wizard->fraPoints(0).Visible());
    for (ui::CommandButton* button : {&wizard->cmdBack, &wizard->cmdAdvanced, &wizard->cmdReport, &wizard->cmdDrive})
        EXPECT_FALSE(button->Visible()) << button->Name();
    EXPECT_TRUE(wizard->fraPoints(1).Visible());
    EXPECT_EQ(wizard->lblTaken.Caption(), "4 Points");
    wizard->Terminate();
    (void)w;
}

}  // namespace
}  // namespace quillmet::testing
