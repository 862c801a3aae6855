// MeasuringPage: the point measuring page.
#include "wizard/MeasuringPage.h"

#include <algorithm>
#include <limits>

#include "agent/Measure.h"
#include "graphics/PartGraphic.h"
#include "platform/AutoReset.h"
#include "platform/ui/Screen.h"
#include "support/TextId.h"
#include "support/modStringRes.h"
#include "wizard/FormMeasure.h"
#include "wizard/modWizardFields.h"
#include "wizard/modWizardRules.h"

namespace quillmet {
namespace {

// Blue draws the part graphic's lines and fills, red is the feature help's text, and black
// replaces the heading's colour once the page has its working caption.
constexpr ui::Color kBlue = 0xFF0000;  // 0x00BBGGRR
constexpr ui::Color kRed = 0x0000FF;
constexpr ui::Color kBlack = 0x000000;

// The agent counts points in int32 but the graphic takes int16, so the count is clamped rather
// than wrapped: 40000 becomes 32767 and -3 becomes 0.
int16_t ToPointCount(int32_t points) {
    return static_cast<int16_t>(std::clamp<int32_t>(points, 0, std::numeric_limits<int16_t>::max()));
}

}  // namespace

MeasuringPage::MeasuringPage(FormMeasure& form) : WizardPage(form) {}
MeasuringPage::~MeasuringPage() = default;

// Lays the page out once, in twips relative to each control's container (the page, picDraw or a
// points frame), and connects the handlers; Prepare then adjusts visibility and values on every
// visit.
void MeasuringPage::Design() {
    FormMeasure& f = m_form;
    // The heading starts as the initialisation message; InitComplete replaces it with the
    // measuring instruction once the engine reports that initialisation is done.
    DesignHeading(wizardPage::kMeasuring, "[Sending initialization commands...]").Move(180, 30, 7815, 255);
    // The status line's three settings are spread by blanks, wider than one line of this font
    // holds: the label is as narrow as puts the process on a second line of its own, rather than
    // breaking it in two.
    f.lblStatus.Move(180, 285, 7215, 420);
    f.lblStatus.SetCaption(
        "[Mode : Automatic                              Probe Compensation : On                         Measuring "
        "Process : "
        "Normal]");

    // picDraw is the part graphic's surface: blue fore and fill colours are what the graphic draws
    // with, and Paint tiles the backdrop over it.
    f.picDraw.Move(180, 720, 7815, 3945);
    f.picDraw.SetBorderStyle(1);
    f.picDraw.SetBackColor(ui::SystemColor::kWindowBackground);
    f.picDraw.SetForeColor(kBlue);
    f.picDraw.SetFillColor(kBlue);
    // The help label spans picDraw with a 45-twip margin on each side, hence ScaleWidth less 90.
    f.lblFeatureHelp.Move(45, 0, f.picDraw.ScaleWidth() - 90, 285);
    f.lblFeatureHelp.SetForeColor(kRed);
    f.lblFeatureHelp.SetBackColor(ui::SystemColor::kWindowBackground);
    f.lblFeatureHelp.SetBackStyle(0);
    f.lblFeatureHelp.SetCaption("[Feature help]");
    // Over the offset plane's two dimension lines: planes 1 and 2 on the left, 1 and 3 on the right.
    f.txtExtra(0).Move(330, 2650, 1290, 285);
    f.txtExtra(1).Move(5985, 1830, 1290, 285);
    // Both offset fields start hidden; Prepare shows them only when the agent needs extras.
    for (int16_t i = 0; i < 2; ++i) {
        f.txtExtra(i).SetVisible(false);
        f.txtExtra(i).SetBackColor(ui::SystemColor::kWindowBackground);
        modWizardFields::ConnectOffsetField(f, f.txtExtra(i));
    }

    // The two points frames are the same size and sit side by side, the second starting 225 twips
    // after the first ends (180 + 3795 = 3975, then 4200).
    f.fraPoints(0).Move(180, 4785, 3795, 1110);
    f.fraPoints(0).SetCaption("[Points Needed]");
    f.lblLess.Move(120, 345, 615, 285);
    f.lblLess.SetAlignment(1);
    f.lblLess.SetCaption("[Less]");
    f.sldNeeded.Move(780, 270, 2235, 420);
    // The range 1 to 25 is only the start: Prepare raises the maximum to the agent's count, and
    // the engine's SetSliderRange replaces both limits.
    f.sldNeeded.SetMin(1);
    f.sldNeeded.SetMax(25);
    f.sldNeeded.SetTickFrequency(1);
    f.lblMore.Move(3060, 345, 615, 285);
    f.lblMore.SetCaption("[More]");
    // The count labels span the frame less 120 twips on each side (3795 - 240 = 3555) and are
    // centred.
    f.lblNeeded.Move(120, 765, 3555, 285);
    f.lblNeeded.SetAlignment(2);

    f.fraPoints(1).Move(4200, 4785, 3795, 1110);
    f.fraPoints(1).SetCaption("[Points Taken]");
    f.cmdDelete.SetCaption("[&Delete Point]");
    f.cmdDelete.SetEnabled(false);
    PlaceDeleteButton();
    f.lblTaken.Move(120, 765, 3555, 285);
    f.lblTaken.SetAlignment(2);

    // The touch-mode label and the qualify options stay hidden until Prepare finds a single-point
    // feature.
    f.lblPointTouchMode.Move(180, 6000, 3855, 285);
    f.lblPointTouchMode.SetAlignment(1);
    f.lblPointTouchMode.SetCaption("[Point Touch Mode : ]");
    f.lblPointTouchMode.SetVisible(false);
    f.optQualify(0).Move(4200, 5985, 1815, 300);
    f.optQualify(0).SetCaption("[Non-Qualify]");
    f.optQualify(1).Move(6180, 5985, 1815, 300);
    f.optQualify(1).SetCaption("[Qualify]");
    for (ui::OptionButton* option : f.optQualify.Elements()) option->SetVisible(false);

    // Scroll only rewrites the label; Change goes through SliderChange, which also sets the
    // agent's count and redraws the graphic.
    f.sldNeeded.Scroll.Connect(
        [this] { m_form.lblNeeded.SetCaption(modWizardRules::PointCountText(m_form.sldNeeded.Value())); });
    f.sldNeeded.Change.Connect([this] { SliderChange(); });
    // These handlers check HasAgent first, because Agent() raises once the window has let the
    // agent go.
    f.cmdDelete.Click.Connect([this] {
        if (m_form.HasAgent()) DeletePoint();
    });
    // Index 0 is Non-Qualify and 1 is Qualify, so any index but 0 turns qualifying on.
    f.optQualify.ForEach([this](ui::OptionButton& option) {
        option.Click.Connect([this, &option] {
            if (m_form.HasAgent()) m_form.Agent().SetQualifyPoint(option.Index() != 0);
        });
    });
    f.picDraw.Paint.Connect([this] { Paint(); });
}

// Centres horizontally and puts the button's middle level with a 345-twip reference: with a frame
// 3795 wide and the 2865 by 405 button, left is 465 and top is 300 - 30 = 270.
void MeasuringPage::PlaceDeleteButton() {
    ui::CommandButton& button = m_form.cmdDelete;
    button.Move((m_form.fraPoints(1).Width() - button.Width()) / 2, 300 - (button.Height() - 345) / 2);
}

// Replaces the bracketed design captions with texts in the window's language.
void MeasuringPage::Localise() {
    FormMeasure& f = m_form;
    auto& heading = f.lblHeading(wizardPage::kMeasuring);
    heading.SetForeColor(kBlack);
    heading.SetCaption(modStringRes::GetText(113062));
    f.lblLess.SetCaption(modStringRes::GetText(113063));
    f.lblMore.SetCaption(modStringRes::GetText(113064));
    f.fraPoints(0).SetCaption(modStringRes::GetText(textId::kPointsNeeded));
    f.fraPoints(1).SetCaption(modStringRes::GetText(textId::kPointsTaken));
    f.lblPointTouchMode.SetCaption(modStringRes::GetText(112042) + " : ");
    f.optQualify(0).SetCaption(modStringRes::GetText(112044));
    f.optQualify(1).SetCaption(modStringRes::GetText(112043));
}

// Built lazily on first use and bound to picDraw through the control's shared pointer; it then
// lives until ReleaseGraphic.
PartGraphic& MeasuringPage::Graphic() {
    if (!m_graphic) {
        m_graphic = std::make_shared<PartGraphic>();
        auto surface = std::dynamic_pointer_cast<ui::PictureBox>(m_form.picDraw.SharedSelf());
        m_graphic->SetGraphicControl(surface);
    }
    return *m_graphic;
}

// Until Graphic() builds a new one, Paint draws only the backdrop.
void MeasuringPage::ReleaseGraphic() { m_graphic.reset(); }

// Runs on each entry to the page and returns the control to focus: the slider when more points may
// be chosen, otherwise picDraw.
ui::Control* MeasuringPage::Prepare() {
    FormMeasure& f = m_form;
    Measure& agent = f.Agent();
    const int16_t type = f.GraphicType();

    // A help id of 0 means the feature has none: the label is hidden and its old caption left in
    // place.
    const int32_t help = modWizardRules::FeatureHelpText(type);
    if (help != 0) f.lblFeatureHelp.SetCaption(modStringRes::GetText(help));
    f.lblFeatureHelp.SetVisible(help != 0);

    f.UpdateStatusLine();
    f.SetMeasuringButtons();
    // In auto-feature mode the touch-mode and qualify controls are left as they are; otherwise
    // they show only for point and radial point features.
    if (!f.AutoFeatureMode()) {
        const bool single = type == graphicType::kPoint || type == graphicType::kRadialPoint;
        f.lblPointTouchMode.SetVisible(single);
        for (ui::OptionButton* option : f.optQualify.Elements()) option->SetVisible(single);
    }

    // The graphic is cleared and rescaled on each entry, centred in picDraw with half its width
    // and height as extents, about 3907 by 1972 at the designed size.
    PartGraphic& graphic = Graphic();
    graphic.GraphicClear();
    graphic.SetGraphicType(type);
    graphic.SetShowPoints(true);
    graphic.SetShowVector(type == graphicType::kOffsetPlane);
    graphic.SetOriginX(Variant(f.picDraw.Width() / 2));
    graphic.SetWidth(Variant(f.picDraw.Width() / 2));
    graphic.SetOriginY(Variant(f.picDraw.Height() / 2));
    graphic.SetHeight(Variant(f.picDraw.Height() / 2));
    graphic.SetPoints(ToPointCount(agent.PointsNeeded()));

    if (f.AutoFeatureMode()) {
        f.fraPoints(0).SetVisible(false);
    } else {
        f.fraPoints(0).SetVisible(true);
        if (f.sldNeeded.Max() < agent.PointsNeeded()) f.sldNeeded.SetMax(agent.PointsNeeded());
        // Fewer points than the slider's least (a registry minimum below the feature's default)
        // show as the least, which the slider then hands to the agent.
        f.sldNeeded.SetValue(std::clamp(agent.PointsNeeded(), f.sldNeeded.Lowest(), f.sldNeeded.Highest()));
        if (f.sldNeeded.Value() != agent.PointsNeeded()) SliderChange();
    }

    // Numbering restarts on each visit; m_lastPoint 0 means no point has been taken yet, which
    // DeletePoint relies on.
    m_nextPoint = 1;
    m_lastPoint = 0;
    f.lblNeeded.SetCaption(modWizardRules::PointCountText(agent.PointsNeeded()));
    f.lblTaken.SetCaption(modWizardRules::PointCountText(agent.PointsTaken()));
    f.cmdDelete.SetEnabled(agent.PointsTaken() > 0);

    // The number formats are copied only when the offset fields will show.
    const bool extras = agent.ExtrasNeeded();
    if (extras) f.CopyNumberFormats();
    f.txtExtra(0).SetVisible(extras);
    f.txtExtra(1).SetVisible(extras);

    // When no more points are allowed, the slider and its end labels are hidden but the frame
    // still shows the count.
    const bool more = agent.AllowMorePoints();
    f.sldNeeded.SetVisible(more);
    f.lblLess.SetVisible(more);
    f.lblMore.SetVisible(more);
    if (more) return &f.sldNeeded;
    return &f.picDraw;
}

// Rewrites the offsets and reports whether the page is complete: with a default of 3 points, 2
// taken gives false and 3 gives true.
bool MeasuringPage::Refresh() {
    FormMeasure& f = m_form;
    const Measure& agent = f.Agent();
    if (agent.ExtrasNeeded()) modWizardFields::ShowOffsets(f, f.txtExtra(0), f.txtExtra(1));
    return agent.PointsTaken() >= agent.DefaultPoints();
}

// Hides the page's help and the buttons SetMeasuringButtons may have shown, so they do not carry
// over to the next page.
void MeasuringPage::Leave() {
    FormMeasure& f = m_form;
    for (ui::Control* control :
         std::initializer_list<ui::Control*>{&f.lblFeatureHelp, &f.cmdAdvanced, &f.cmdReport, &f.cmdDrive})
        control->SetVisible(false);
}

void MeasuringPage::SetSliderRange(int16_t iMin, int16_t iMax) {
    // AutoReset holds m_settingRange for both calls and restores it on exit, even on an exception;
    // a limit change that moves the slider's value therefore only relabels it, leaving the agent's
    // count alone.
    AutoReset<bool> settingRange(m_settingRange, true);
    m_form.sldNeeded.SetMin(iMin);
    m_form.sldNeeded.SetMax(iMax);
}

// The engine has finished initialising: the heading switches to the measuring instruction and the
// graphic marks the next point to take.
void MeasuringPage::InitComplete() {
    FormMeasure& f = m_form;
    f.lblHeading(wizardPage::kMeasuring).SetForeColor(kBlack);
    f.lblHeading(f.CurrentPage()).SetCaption(modStringRes::GetText(113041));
    Graphic().SetSelectedPoint(Variant(m_nextPoint));
}

// The label and Delete follow the agent's count even when no point was taken; only a taken point
// advances the numbering: next 3 and last 2 become next 4 and last 3, point 3 marked measured and
// 4 selected.
void MeasuringPage::MeasureComplete(bool bPointTaken) {
    FormMeasure& f = m_form;
    const Measure& agent = f.Agent();
    const int32_t taken = agent.PointsTaken();
    f.lblTaken.SetCaption(modWizardRules::PointCountText(taken));
    f.cmdDelete.SetEnabled(taken > 0);
    if (bPointTaken) {
        m_lastPoint = m_nextPoint;
        ++m_nextPoint;
        PartGraphic& graphic = Graphic();
        graphic.SetSelectedPoint(Variant(m_nextPoint));
        graphic.MeasuredPoint(m_lastPoint, true);
        f.picDraw.Refresh();
    }
    // Next and, in streamlined mode, Report need the default number of points; RefreshPageState
    // then sets cmdNext again from the page's state and Back from the agent.
    const bool enough = taken >= agent.DefaultPoints();
    f.cmdNext.SetEnabled(enough);
    if (agent.StreamlinedMode()) f.cmdReport.SetEnabled(enough);
    f.RefreshPageState();
}

// Rewinds the numbering one step: with last 3 and next 4, point 3 loses its mark and becomes
// selected, leaving next 3 and last 2.
void MeasuringPage::DeletePoint() {
    FormMeasure& f = m_form;
    f.SetMousePointer(ui::MousePointer::kHourglass);
    f.Agent().DeletePoint();
    // A delete at the machine arrives even with no point taken: the marks stay where they are.
    if (m_lastPoint > 0) {
        PartGraphic& graphic = Graphic();
        graphic.MeasuredPoint(m_lastPoint, false);
        graphic.SetSelectedPoint(Variant(m_lastPoint));
        f.picDraw.Refresh();
        m_nextPoint = m_lastPoint;
        --m_lastPoint;
    }
    f.SetMousePointer(ui::MousePointer::kDefault);
}

// Delete is disabled while offsets are entered; focus moves to the first offset field only if it
// can take focus right now.
void MeasuringPage::SetExtras() {
    m_form.cmdDelete.SetEnabled(false);
    if (m_form.txtExtra(0).CanTakeFocusNow()) m_form.txtExtra(0).SetFocus();
}

// The label always follows the slider; the count is read back from the agent after setting it, so
// the graphic shows the count the agent keeps.
void MeasuringPage::SliderChange() {
    FormMeasure& f = m_form;
    f.lblNeeded.SetCaption(modWizardRules::PointCountText(f.sldNeeded.Value()));
    if (m_settingRange || !f.HasAgent()) return;
    f.Agent().SetPointsNeeded(f.sldNeeded.Value());
    PartGraphic& graphic = Graphic();
    graphic.GraphicClear();
    graphic.SetPoints(ToPointCount(f.Agent().PointsNeeded()));
    f.picDraw.Refresh();
}

// Tiles the backdrop, if there is one, then draws the graphic on top, if it has been built.
void MeasuringPage::Paint() {
    FormMeasure& f = m_form;
    ui::PictureBox& box = f.picDraw;
    // The backdrop starts below the feature help, so that the help stays readable.
    const float top = modWizardRules::FeatureHelpText(f.GraphicType()) != 0
                          ? f.lblFeatureHelp.Height() + static_cast<float>(ui::Screen::TwipsPerPixelY())
                          : 0.0F;
    const Picture& backdrop = f.imgBackdrop.Picture();
    if (!backdrop.IsEmpty()) box.Drawing().TilePicture(backdrop, 0, top, box.ScaleWidth(), box.ScaleHeight());
    if (m_graphic) m_graphic->GraphicDraw();
}

}  // namespace quillmet
