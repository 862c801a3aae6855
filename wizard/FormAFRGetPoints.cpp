// FormAFRGetPoints: the auto-feature window.
#include "wizard/FormAFRGetPoints.h"

#include "agent/Measure.h"
#include "platform/ui/Screen.h"
#include "support/TextId.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"
#include "wizard/modWizardRules.h"
#include "wizard/modWizardWindows.h"

namespace quillmet {
namespace {

// The points page's help context; Initialize starts with 12001 until PageLoad switches to this
// one.
constexpr int32_t kPointsHelpContext = 12004;
constexpr int16_t kPointsPage = 3;

}  // namespace

FormAFRGetPoints::FormAFRGetPoints()
    : ui::Form("FormAFRGetPoints"),
      fraPoints(Add<ui::Frame>("fraPoints")),
      cmdDelete(Add<ui::CommandButton>("cmdDelete", -1, &fraPoints)),
      lblTaken(Add<ui::Label>("lblTaken", -1, &fraPoints)),
      cmdNext(Add<ui::CommandButton>("cmdNext")),
      cmdCancel(Add<ui::CommandButton>("cmdCancel")),
      cmdHelp(Add<ui::CommandButton>("cmdHelp")),
      Timer1(Add<ui::Timer>("Timer1")) {
    ui::Form::SetCaption("[AutoFeature Wizard]");
    SetBorderStyle(ui::FormBorderStyle::FixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(ui::SystemColor::kButtonFace);
    // Adds the border and caption to the client size, so the area inside the window is exactly
    // kClientWidth by kClientHeight.
    SetWidth(kClientWidth + (Width() - ScaleWidth()));
    SetHeight(kClientHeight + (Height() - ScaleHeight()));
    SetVisible(false);

    fraPoints.Move(480, 120, 3120, 1365);
    fraPoints.SetCaption("[Points Taken]");
    cmdDelete.Move(127, 330, 2865, 405);
    cmdDelete.SetCaption("[&Delete Point]");
    cmdDelete.SetEnabled(false);
    lblTaken.Move(120, 900, 2880, 255);
    lblTaken.SetAlignment(2);
    cmdNext.Move(120, 1800, 1125, 345);
    cmdNext.SetCaption("[Next] >");
    cmdNext.SetDefault(true);
    cmdCancel.Move(1440, 1800, 1125, 345);
    cmdCancel.SetCaption("[Cancel]");
    cmdCancel.SetCancel(true);
    cmdHelp.Move(2760, 1800, 1125, 345);
    cmdHelp.SetCaption("[&Help]");
    // The timer stays off until Initialize starts it.
    Timer1.SetInterval(1);
    Timer1.SetEnabled(false);
    // Out of the way of the part: the upper right of the screen.
    Move(ui::Screen::Width() - Width() - 480, 480);

    LoadEvent.Connect([this] { FormLoad(); });
    Timer1.TimerEvent.Connect([this] { TimerTick(); });
    // Next only sets the agent's advance flag; with no agent attached it does nothing.
    cmdNext.Click.Connect([this] {
        if (!m_agent) return;
        SetMousePointer(ui::MousePointer::kHourglass);
        m_agent->SetAdvance(true);
    });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    cmdDelete.Click.Connect([this] {
        if (m_agent) DeletePoint();
    });
    cmdHelp.Click.Connect([this] { modWizardWindows::ShowHelpOrMessage(*this, m_helpAvailable, m_helpContext); });
    QueryUnload.Connect([this](int16_t& cancel, int16_t mode) {
        // The close box is the Cancel button.
        if (mode != static_cast<int16_t>(ui::UnloadMode::FormControlMenu)) return;
        cancel = 1;
        cmdCancel_Click();
    });
    // Clearing the agent makes every handler that checks m_agent do nothing after the unload.
    UnloadEvent.Connect([this](int16_t&) {
        SetMousePointer(ui::MousePointer::kHourglass);
        m_agent = nullptr;
        SetMousePointer(ui::MousePointer::kDefault);
    });
}

FormAFRGetPoints::~FormAFRGetPoints() = default;

// The unnamed string is not used, and the two flags are only read. Load runs FormLoad, which marks
// the button captions as pending, so the resource captions below are set after a load that ran it.
bool FormAFRGetPoints::Initialize(Measure& agent, const std::string&, int32_t lLanguageID, bool& bLarge, bool& bTouch) {
    m_agent = &agent;
    m_large = bLarge;
    m_touch = bTouch;
    modWizardWindows::InitializeScreen(m_screenRes, bLarge);
    m_currentPage = 0;
    agent.SetScanMode(0);
    agent.FmcOrRaise().SetScanMode(false);
    m_helpAvailable = false;
    m_helpContext = 12001;
    if (modUtilities::FindHelpFile(lLanguageID, modWizardWindows::kHelpBaseName)) m_helpAvailable = true;
    m_language = lLanguageID;
    m_graphicType = 13;
    m_autoFeatureMode = true;
    ui::Form::SetCaption(modWizardWindows::WindowCaption(agent));
    Load();
    if (m_buttonCaptionsPending) {
        cmdNext.SetCaption(modStringRes::GetText(textId::kNext));
        cmdCancel.SetCaption(modStringRes::GetText(textId::kCancel));
        cmdHelp.SetCaption(modStringRes::GetText(textId::kHelp));
        cmdDelete.SetCaption(modStringRes::GetText(textId::kDeletePoint));
        m_buttonCaptionsPending = false;
    }
    ShowPointsTaken();
    Timer1.SetInterval(1);
    // With the interval at 1, the engine runs once on each tick through RunEngineOnce.
    Timer1.SetEnabled(true);
    return true;
}

void FormAFRGetPoints::FormLoad() {
    SetMousePointer(ui::MousePointer::kHourglass);
    modUtilities::ApplySystemFont(*this);
    m_screenRes.SetAllLabels(*this);
    m_screenRes.SetAllCommands(*this);
    cmdDelete.SetFontSize(m_screenRes.LabelFontSize());
    // Puts the Delete button back to its design size after the pass that applies the screen
    // resolution to every command button.
    cmdDelete.Move(cmdDelete.Left(), cmdDelete.Top(), 2865, 405);
    m_buttonCaptionsPending = true;
    SetMousePointer(ui::MousePointer::kDefault);
}

void FormAFRGetPoints::TimerTick() { modWizardWindows::RunEngineOnce(*this, Timer1, m_agent); }

void FormAFRGetPoints::ShowPointsTaken() {
    // Without an agent the count is 0, which disables both Delete and Next.
    const int32_t taken = m_agent ? m_agent->PointsTaken() : 0;
    lblTaken.SetCaption(modWizardRules::PointCountText(taken));
    cmdDelete.SetEnabled(taken >= 1);
    cmdNext.SetEnabled(taken >= 1);
}

void FormAFRGetPoints::PageLoad(int16_t& iStep) {
    SetMousePointer(ui::MousePointer::kHourglass);
    if (m_agent) m_agent->AddHistory(iStep);
    m_currentPage = kPointsPage;
    m_helpContext = kPointsHelpContext;
    // The counters restart for the page: the next point is 1 and no point has been taken yet.
    m_nextPoint = 1;
    m_lastPoint = 0;
    ShowPointsTaken();
    fraPoints.SetCaption(modStringRes::GetText(textId::kPointsTaken));
    SetHelpContextID(kPointsHelpContext);
    SetMousePointer(ui::MousePointer::kDefault);
}

void FormAFRGetPoints::MeasureComplete(bool bPointTaken) {
    ShowPointsTaken();
    if (bPointTaken) {
        // Each point taken moves both counters up; after two points, last is 2 and next is 3.
        m_lastPoint = m_nextPoint;
        ++m_nextPoint;
    }
    // Focus moves to Next only when it is enabled and can take focus at that moment.
    if (cmdNext.Enabled() && cmdNext.CanTakeFocusNow()) cmdNext.SetFocus();
}

void FormAFRGetPoints::DeletePoint() {
    SetMousePointer(ui::MousePointer::kHourglass);
    if (m_agent) m_agent->DeletePoint();
    // A delete at the machine arrives even with no point taken: the counters stay where they are.
    if (m_lastPoint > 0) {
        // This steps both counters back by one; for example, last 2 and next 3 become last 1 and
        // next 2.
        m_nextPoint = m_lastPoint;
        --m_lastPoint;
    }
    SetMousePointer(ui::MousePointer::kDefault);
}

void FormAFRGetPoints::SetFeatureData() {
    if (!m_agent) return;
    modWizardRules::ReadFeatureData(m_featureData, m_agent->FmcOrRaise(), m_agent->PointsNeeded(), false);
}

void FormAFRGetPoints::cmdCancel_Click() {
    if (m_agent) m_agent->SetCancel(true);
}

void FormAFRGetPoints::Terminate() {
    // The unload runs UnloadEvent, which already clears the agent; it is cleared again here as
    // well.
    Unload();
    m_agent = nullptr;
}

void FormAFRGetPoints::ShowSelf() { Show(); }
void FormAFRGetPoints::Show() { ui::Form::Show(); }
void FormAFRGetPoints::Hide() { ui::Form::Hide(); }
void FormAFRGetPoints::SetFocus() { ui::Form::SetFocus(); }
void FormAFRGetPoints::PostEnable() { SetEnabled(true); }
void FormAFRGetPoints::PostDisable() { SetEnabled(false); }
// The argument is inverted: true disables Next.
void FormAFRGetPoints::DisableNext(bool bDisable) { cmdNext.SetEnabled(!bDisable); }

void FormAFRGetPoints::DisableAll(bool bDisable) {
    cmdNext.SetEnabled(!bDisable);
    cmdCancel.SetEnabled(!bDisable);
}

}  // namespace quillmet
