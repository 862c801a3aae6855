// FormMeasure: the window, its load, the engine's start, the page frame (PageLoad, LeavePage,
// LocalisePage, RefreshPageState), the wizard buttons, help, closing and the engine's members.
#include "wizard/FormMeasure.h"

#include "agent/Measure.h"
#include "platform/automation/AgentError.h"
#include "platform/ui/Screen.h"
#include "support/TextId.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"
#include "wizard/AxisPage.h"
#include "wizard/DataEntryPage.h"
#include "wizard/MeasuringPage.h"
#include "wizard/ModePage.h"
#include "wizard/MotionListPage.h"
#include "wizard/PlanePage.h"
#include "wizard/ProcessPage.h"
#include "wizard/ScanPage.h"
#include "wizard/modWizardPictures.h"
#include "wizard/modWizardRules.h"
#include "wizard/modWizardWindows.h"

namespace quillmet {
namespace {

using modWizardWindows::kHelpBaseName;
// Size of each of the seven wizard buttons, and the space FormLoad leaves between neighbouring
// buttons when it lines them up from the right.
constexpr float kButtonWidth = 1125;
constexpr float kButtonHeight = 345;
constexpr float kButtonGap = 120;

// Creates elements first to last of a control array in one container, in index order.
template <typename T>
ui::ControlArray<T> MakeArray(ui::Form& form, const char* name, int16_t first, int16_t last, ui::Control* container) {
    // Elements are added first to last inclusive, so a range such as 2 to 3 gives indices 2 and 3
    // only, and first greater than last adds nothing; the returned array looks elements up by name
    // on the form.
    for (int16_t index = first; index <= last; ++index) form.Add<T>(name, index, container);
    return ui::ControlArray<T>(form, name);
}

}  // namespace

WizardPage::~WizardPage() = default;

// Insets the heading 120 from the page's left and top edges, and makes it 240 narrower than the
// page so both side margins match. The caller passes the height, and the heading is returned so
// the page's Design can go on setting it.
ui::Label& WizardPage::DesignHeading(int16_t page, const char* placeholder, float height) {
    ui::Label& heading = m_form.lblHeading(page);
    heading.Move(120, 120, FormMeasure::kPageWidth - 240, height);
    heading.SetCaption(placeholder);
    heading.SetFontBold(true);
    heading.SetWordWrap(true);
    return heading;
}

// Each control is added under its own name, with -1 for a control outside any array, inside the
// container it is drawn in. Page(n) creates the n-th page container the first time a control asks
// for it.
FormMeasure::FormMeasure()
    : ui::Form("FormMeasure"),
      picType(Add<ui::PictureBox>("picType")),
      picAgent(*this, "picAgent"),
      lblHeading(*this, "lblHeading"),
      fraMode(Add<ui::Frame>("fraMode", -1, &Page(wizardPage::kMode))),
      optMode(MakeArray<ui::OptionButton>(*this, "optMode", 0, 1, &fraMode)),
      lblMode(MakeArray<ui::Label>(*this, "lblMode", 0, 1, &fraMode)),
      lblPrompt(Add<ui::Label>("lblPrompt", -1, &fraMode)),
      cboPrompt(Add<ui::ComboBox>("cboPrompt", -1, &fraMode)),
      chkProbeComp(Add<ui::CheckBox>("chkProbeComp", -1, &Page(wizardPage::kMode))),
      lblProbeComp(Add<ui::Label>("lblProbeComp", -1, &Page(wizardPage::kMode))),
      chkVerifyProbeComp(Add<ui::CheckBox>("chkVerifyProbeComp", -1, &Page(wizardPage::kMode))),
      lblVerifyProbeComp(Add<ui::Label>("lblVerifyProbeComp", -1, &Page(wizardPage::kMode))),
      optProcess(MakeArray<ui::OptionButton>(*this, "optProcess", 0, 2, &Page(wizardPage::kProcess))),
      lblProcess(MakeArray<ui::Label>(*this, "lblProcess", 0, 2, &Page(wizardPage::kProcess))),
      chkWithScan(Add<ui::CheckBox>("chkWithScan", -1, &Page(wizardPage::kProcess))),
      lblProcessNeeded(Add<ui::Label>("lblProcessNeeded", -1, &Page(wizardPage::kProcess))),
      txtProcessNeeded(Add<ui::TextBox>("txtProcessNeeded", -1, &Page(wizardPage::kProcess))),
      lblOffset1(Add<ui::Label>("lblOffset1", -1, &Page(wizardPage::kProcess))),
      lblOffset2(Add<ui::Label>("lblOffset2", -1, &Page(wizardPage::kProcess))),
      txtExtra(MakeArray<ui::TextBox>(*this, "txtExtra", 2, 3, &Page(wizardPage::kProcess))),
      fraBestFitMode(Add<ui::Frame>("fraBestFitMode", -1, &Page(wizardPage::kProcess))),
      optBestFit(MakeArray<ui::OptionButton>(*this, "optBestFit", 0, 3, &fraBestFitMode)),
      lblDriveMove(Add<ui::Label>("lblDriveMove", -1, &Page(wizardPage::kProcess))),
      picWorkingPlane(MakeArray<ui::PictureBox>(*this, "picWorkingPlane", 1, 1, &Page(wizardPage::kAxis))),
      optAxis(MakeArray<ui::OptionButton>(*this, "optAxis", 0, 5, &Page(wizardPage::kAxis))),
      optExternal(MakeArray<ui::OptionButton>(*this, "optExternal", 0, 1, &Page(wizardPage::kAxis))),
      lblStatus(Add<ui::Label>("lblStatus", -1, &Page(wizardPage::kMeasuring))),
      picDraw(Add<ui::PictureBox>("picDraw", -1, &Page(wizardPage::kMeasuring))),
      lblFeatureHelp(Add<ui::Label>("lblFeatureHelp", -1, &picDraw)),
      fraPoints(MakeArray<ui::Frame>(*this, "fraPoints", 0, 1, &Page(wizardPage::kMeasuring))),
      lblLess(Add<ui::Label>("lblLess", -1, &fraPoints(0))),
      sldNeeded(Add<ui::Slider>("sldNeeded", -1, &fraPoints(0))),
      lblMore(Add<ui::Label>("lblMore", -1, &fraPoints(0))),
      lblNeeded(Add<ui::Label>("lblNeeded", -1, &fraPoints(0))),
      cmdDelete(Add<ui::CommandButton>("cmdDelete", -1, &fraPoints(1))),
      lblTaken(Add<ui::Label>("lblTaken", -1, &fraPoints(1))),
      lblPointTouchMode(Add<ui::Label>("lblPointTouchMode", -1, &Page(wizardPage::kMeasuring))),
      optQualify(MakeArray<ui::OptionButton>(*this, "optQualify", 0, 1, &Page(wizardPage::kMeasuring))),
      picDEG(Add<ui::PictureBox>("picDEG", -1, &Page(wizardPage::kDataEntry))),
      txtPosition(MakeArray<ui::TextBox>(*this, "txtPosition", 0, 0, &Page(wizardPage::kDataEntry))),
      txtPositionLbl(MakeArray<ui::TextBox>(*this, "txtPositionLbl", 0, 0, &Page(wizardPage::kDataEntry))),
      txtVector(MakeArray<ui::TextBox>(*this, "txtVector", 0, 0, &Page(wizardPage::kDataEntry))),
      txtVectorLbl(MakeArray<ui::TextBox>(*this, "txtVectorLbl", 0, 0, &Page(wizardPage::kDataEntry))),
      txtOther(MakeArray<ui::TextBox>(*this, "txtOther", 0, 0, &Page(wizardPage::kDataEntry))),
      txtOtherLbl(MakeArray<ui::TextBox>(*this, "txtOtherLbl", 0, 0, &Page(wizardPage::kDataEntry))),
      lblDENeeded(Add<ui::Label>("lblDENeeded", -1, &Page(wizardPage::kDataEntry))),
      txtNeeded(Add<ui::TextBox>("txtNeeded", -1, &Page(wizardPage::kDataEntry))),
      lblAltitude(Add<ui::Label>("lblAltitude", -1, &Page(wizardPage::kDataEntry))),
      txtAltitude(Add<ui::TextBox>("txtAltitude", -1, &Page(wizardPage::kDataEntry))),
      fraArcType(Add<ui::Frame>("fraArcType", -1, &Page(wizardPage::kDataEntry))),
      optArcType(MakeArray<ui::OptionButton>(*this, "optArcType", 0, 1, &fraArcType)),
      fraClearDir(Add<ui::Frame>("fraClearDir", -1, &Page(wizardPage::kDataEntry))),
      optClearDir(MakeArray<ui::OptionButton>(*this, "optClearDir", 0, 1, &fraClearDir)),
      lblScanOpt(Add<ui::Label>("lblScanOpt", -1, &Page(wizardPage::kDataEntry))),
      cboScanOpt(Add<ui::ComboBox>("cboScanOpt", -1, &Page(wizardPage::kDataEntry))),
      chkScanOpt(Add<ui::CheckBox>("chkScanOpt", -1, &Page(wizardPage::kDataEntry))),
      optPlane(MakeArray<ui::OptionButton>(*this, "optPlane", 0, 3, &Page(wizardPage::kPlane))),
      lvwCommands(Add<ui::ListView>("lvwCommands", -1, &Page(wizardPage::kMotionList))),
      tlbMotionEdit(Add<ui::Toolbar>("tlbMotionEdit", -1, &Page(wizardPage::kMotionList))),
      fraScanDistances(Add<ui::Frame>("fraScanDistances", -1, &Page(wizardPage::kScan))),
      lblDistTouch(Add<ui::Label>("lblDistTouch", -1, &fraScanDistances)),
      txtDistTouch(Add<ui::TextBox>("txtDistTouch", -1, &fraScanDistances)),
      lblDistSlice(Add<ui::Label>("lblDistSlice", -1, &fraScanDistances)),
      txtDistSlice(Add<ui::TextBox>("txtDistSlice", -1, &fraScanDistances)),
      lblTargetUnits(MakeArray<ui::Label>(*this, "lblTargetUnits", 0, 1, &fraScanDistances)),
      fraScanTargetMethod(Add<ui::Frame>("fraScanTargetMethod", -1, &Page(wizardPage::kScan))),
      optPartAxisX(Add<ui::OptionButton>("optPartAxisX", -1, &fraScanTargetMethod)),
      optPartAxisY(Add<ui::OptionButton>("optPartAxisY", -1, &fraScanTargetMethod)),
      optPartAxisZ(Add<ui::OptionButton>("optPartAxisZ", -1, &fraScanTargetMethod)),
      optPartAxisA(Add<ui::OptionButton>("optPartAxisA", -1, &fraScanTargetMethod)),
      optPartSurface(Add<ui::OptionButton>("optPartSurface", -1, &fraScanTargetMethod)),
      fraScanSpeed(Add<ui::Frame>("fraScanSpeed", -1, &Page(wizardPage::kScan))),
      lblScanSpeed(Add<ui::Label>("lblScanSpeed", -1, &fraScanSpeed)),
      txtScanSpeed(Add<ui::TextBox>("txtScanSpeed", -1, &fraScanSpeed)),
      lblSecScanSpeed(Add<ui::Label>("lblSecScanSpeed", -1, &fraScanSpeed)),
      txtSecScanSpeed(Add<ui::TextBox>("txtSecScanSpeed", -1, &fraScanSpeed)),
      lblScanUnits(MakeArray<ui::Label>(*this, "lblScanUnits", 0, 1, &fraScanSpeed)),
      fraFilters(Add<ui::Frame>("fraFilters", -1, &Page(wizardPage::kScan))),
      optFilters(MakeArray<ui::OptionButton>(*this, "optFilters", 0, 3, &fraFilters)),
      cboFilters(MakeArray<ui::ComboBox>(*this, "cboFilters", 0, 2, &fraFilters)),
      chkAdvSettings(Add<ui::CheckBox>("chkAdvSettings", -1, &Page(wizardPage::kScan))),
      fraSoftProbe(Add<ui::Frame>("fraSoftProbe", -1, &Page(wizardPage::kScan))),
      lblSoftProbe(MakeArray<ui::Label>(*this, "lblSoftProbe", 0, 3, &fraSoftProbe)),
      linEtch(MakeArray<ui::Label>(*this, "linEtch", 0, 1, this)),
      cmdDrive(Add<ui::CommandButton>("cmdDrive")),
      cmdAdvanced(Add<ui::CommandButton>("cmdAdvanced")),
      cmdReport(Add<ui::CommandButton>("cmdReport")),
      cmdBack(Add<ui::CommandButton>("cmdBack")),
      cmdNext(Add<ui::CommandButton>("cmdNext")),
      cmdCancel(Add<ui::CommandButton>("cmdCancel")),
      cmdHelp(Add<ui::CommandButton>("cmdHelp")),
      Timer1(Add<ui::Timer>("Timer1")),
      imlCommands(Add<ui::ImageList>("imlCommands")),
      imlToolbar(Add<ui::ImageList>("imlToolbar")),
      imgBackdrop(Add<ui::Image>("imgBackdrop")) {
    // The pictures of the planes and the axes share one array on two pages.
    Add<ui::PictureBox>("picWorkingPlane", 0, &Page(wizardPage::kPlane));
    // The measuring page's offset fields lie over the part graphic.
    Add<ui::TextBox>("txtExtra", 0, &picDraw);
    Add<ui::TextBox>("txtExtra", 1, &picDraw);
    // One heading per page, whose array index is the page index, so lblHeading(page) finds the
    // heading of that page in DesignHeading and DriveClick.
    for (int16_t page = 0; page < wizardPage::kCount; ++page) {
        auto& heading = Add<ui::Label>("lblHeading", page, &Page(page));
        // A heading stays in front of what its page draws.
        heading.ZOrder(0);
    }

    // The frame is designed first. The page objects are then built, and only once all eight exist
    // does any Design run, because PageOf dereferences the page pointers and a page not yet made
    // would be an empty pointer.
    DesignFrame();
    m_modePage = std::make_unique<ModePage>(*this);
    m_processPage = std::make_unique<ProcessPage>(*this);
    m_axisPage = std::make_unique<AxisPage>(*this);
    m_measuringPage = std::make_unique<MeasuringPage>(*this);
    m_dataEntryPage = std::make_unique<DataEntryPage>(*this);
    m_planePage = std::make_unique<PlanePage>(*this);
    m_motionListPage = std::make_unique<MotionListPage>(*this);
    m_scanPage = std::make_unique<ScanPage>(*this);
    // PageOf sends any index it does not list to the scan page, so this loop reaches every page
    // only if the page indices run from 0 to wizardPage::kCount - 1.
    for (int16_t page = 0; page < wizardPage::kCount; ++page) PageOf(page).Design();

    // The button handlers below only set a request on the agent and return. The page change itself
    // arrives later through PageLoad, which also resets the hourglass that Next, Advanced and
    // Report turn on.
    LoadEvent.Connect([this] { FormLoad(); });
    QueryUnload.Connect([this](int16_t& cancel, int16_t mode) { QueryUnloadHandler(cancel, mode); });
    UnloadEvent.Connect([this](int16_t&) { UnloadHandler(); });
    Timer1.TimerEvent.Connect([this] { TimerTick(); });
    cmdNext.Click.Connect([this] { NextClick(); });
    cmdBack.Click.Connect([this] {
        // Before Initialize, and after Unload, Suspend or Terminate clear m_agent, the wizard
        // buttons do nothing.
        if (m_agent) m_agent->SetbAck(true);
    });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    cmdAdvanced.Click.Connect([this] {
        if (!m_agent) return;
        SetMousePointer(ui::MousePointer::kHourglass);
        m_agent->SetAdvanced(true);
    });
    cmdReport.Click.Connect([this] {
        if (!m_agent) return;
        SetMousePointer(ui::MousePointer::kHourglass);
        m_agent->SetSkipToReport(true);
    });
    cmdDrive.Click.Connect([this] { DriveClick(); });
    cmdHelp.Click.Connect([this] { HelpClick(); });
}

FormMeasure::~FormMeasure() = default;

// A page container is made once: borderless, out of the tab order, at the fixed page rectangle and
// hidden until PageLoad shows it. Later calls with the same index return the existing container.
ui::PictureBox& FormMeasure::Page(int16_t index) {
    if (!picAgent.Exists(index)) {
        auto& page = Add<ui::PictureBox>("picAgent", index);
        page.SetBorderStyle(0);
        page.SetTabStop(false);
        page.Move(kPageLeft, kPageTop, kPageWidth, kPageHeight);
        page.SetVisible(false);
    }
    return picAgent(index);
}

// The page pointers are set only in the constructor, so calling this before that point
// dereferences an empty pointer.
WizardPage& FormMeasure::PageOf(int16_t index) const {
    switch (index) {
        case wizardPage::kMode: return *m_modePage;
        case wizardPage::kProcess: return *m_processPage;
        case wizardPage::kAxis: return *m_axisPage;
        case wizardPage::kMeasuring: return *m_measuringPage;
        case wizardPage::kDataEntry: return *m_dataEntryPage;
        case wizardPage::kPlane: return *m_planePage;
        case wizardPage::kMotionList: return *m_motionListPage;
        default: return *m_scanPage;
    }
}

// The bracketed captions are design-time text. Initialize replaces the window caption and
// SetButtonCaptions replaces the button captions, except Drive, whose caption SetMeasuringButtons
// sets.
void FormMeasure::DesignFrame() {
    ui::Form::SetCaption("[Measure Feature Wizard]");
    SetBorderStyle(ui::FormBorderStyle::FixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetWidth(kDesignWidth);
    SetHeight(kDesignHeight);
    SetVisible(false);

    // The banner image is built at exactly the box's size, 1650 by 6315.
    picType.Move(90, 120, 1650, 6315);
    picType.SetBorderStyle(0);
    picType.SetTabStop(false);
    picType.SetPicture(modWizardPictures::Banner(1650, 6315));

    // The etched line: one pixel of shadow over one pixel of highlight.
    linEtch(0).Move(90, 6555, kSeparatorRight - 90, 15);
    linEtch(0).SetBackColor(ui::SystemColor::kButtonShadow);
    linEtch(1).Move(90, 6570, kSeparatorRight - 90, 15);
    linEtch(1).SetBackColor(ui::SystemColor::k3DHighlight);
    for (ui::Label* line : linEtch.Elements()) line->SetCaption("");

    // These left positions hold only for Drive, Advanced and Report. FormLoad moves Back, Next,
    // Cancel and Help to line up on the separator's right end.
    struct ButtonDesign {
        ui::CommandButton& button;
        const char* caption;
        float left;
    };
    // clang-format off
    const ButtonDesign buttons[] = {
        {cmdDrive, " [Drive]", 334},
        {cmdAdvanced, " [Advanced]", 1785},
        {cmdReport, " [Report]>>", 3236},
        {cmdBack, "< [&Back]", 5385},
        {cmdNext, "[Next] >", 6630},
        {cmdCancel, "[Cancel]", 7905},
        {cmdHelp, "[&Help]", 9150},
    };
    // clang-format on
    for (const auto& design : buttons) {
        design.button.SetCaption(design.caption);
        design.button.Move(design.left, kButtonTop, kButtonWidth, kButtonHeight);
    }
    // Drive, Advanced and Report stay hidden until SetMeasuringButtons shows them in streamlined
    // mode. Back stays disabled until RefreshPageState asks the agent's OkToBack.
    cmdDrive.SetVisible(false);
    cmdAdvanced.SetVisible(false);
    cmdReport.SetVisible(false);
    cmdReport.SetEnabled(false);
    cmdBack.SetEnabled(false);
    cmdNext.SetDefault(true);
    cmdCancel.SetCancel(true);

    // The timer is armed only by Initialize, and only outside auto-feature mode.
    Timer1.SetInterval(1);
    Timer1.SetEnabled(false);
    imgBackdrop.SetVisible(false);
    imgBackdrop.SetPicture(modWizardPictures::Backdrop());
}

// ---------------------------------------------------------------- start

bool FormMeasure::Initialize(Measure& agent, const std::string& sCmd, int32_t lLanguageID, bool& bLarge, bool& bTouch) {
    // bLarge and bTouch are passed by reference but only read here.
    m_agent = &agent;
    m_touch = bTouch;
    m_large = bLarge;
    modWizardWindows::InitializeScreen(m_screenRes, bLarge);

    // Scan mode is switched off on both the agent and its feature calculation before the window
    // loads, so a reused window does not keep an earlier scan setting.
    m_currentPage = 0;
    agent.SetScanMode(0);
    FmcOrRaise().SetScanMode(false);
    Load();
    cboScanOpt.SetListIndex(0);

    // These resets matter when the window is reused. In particular, SetGraphicType only ever sets
    // m_autoFeatureMode to true, so this line alone clears it from a previous run.
    m_helpAvailable = false;
    m_helpContext = kFirstHelpContext;
    m_promptListPending = true;
    m_layoutInProgress = false;
    m_autoFeatureMode = false;
    if (modUtilities::FindHelpFile(lLanguageID, kHelpBaseName)) m_helpAvailable = true;
    m_language = lLanguageID;

    // SetGraphicType must run before the branch below, because it may turn on auto-feature mode. A
    // command it does not know leaves the graphic type at its previous value and the mode off.
    SetGraphicType(sCmd);
    ui::Form::SetCaption(modWizardWindows::WindowCaption(agent));
    // FormLoad raises this flag and SetButtonCaptions lowers it, so the captions are set once
    // after each load.
    if (m_buttonCaptionsPending) SetButtonCaptions();
    ShowAgentSettings();

    if (m_autoFeatureMode) {
        // The auto-feature flow runs the engine already; the wizard takes over from it.
        agent.SetAdvance(true);
    } else {
        // With a 1 interval, TimerTick hands each tick to RunEngineOnce, which drives the agent.
        // Initialize returns true on every path shown.
        Timer1.SetInterval(1);
        Timer1.SetEnabled(true);
    }
    return true;
}

// cmdDelete sits on the measuring page but takes its caption here together with the wizard
// buttons.
void FormMeasure::SetButtonCaptions() {
    cmdBack.SetCaption(modStringRes::GetText(textId::kBack));
    cmdNext.SetCaption(modStringRes::GetText(textId::kNext));
    cmdCancel.SetCaption(modStringRes::GetText(textId::kCancel));
    cmdHelp.SetCaption(modStringRes::GetText(textId::kHelp));
    cmdDelete.SetCaption(modStringRes::GetText(textId::kDeletePoint));
    cmdAdvanced.SetCaption(modStringRes::GetText(113118));
    cmdReport.SetCaption(modStringRes::GetText(113119));
    m_buttonCaptionsPending = false;
}

// An option button is checked only if the agent's mode or process index exists in its array. An
// out-of-range value leaves every option as it was. The probe-comp box is only ever set here,
// never cleared.
void FormMeasure::ShowAgentSettings() {
    Measure& agent = Agent();
    lblNeeded.SetCaption(modWizardRules::PointCountText(agent.PointsNeeded()));
    lblTaken.SetCaption(modWizardRules::PointCountText(agent.PointsTaken()));
    if (optMode.Exists(agent.Mode())) optMode(agent.Mode()).SetValue(true);
    if (optProcess.Exists(agent.Process())) optProcess(agent.Process()).SetValue(true);
    if (agent.ProbeComp()) chkProbeComp.SetValue(1);
}

// The layout below runs on each load, under the hourglass.
void FormMeasure::FormLoad() {
    SetMousePointer(ui::MousePointer::kHourglass);
    modUtilities::ApplySystemFont(*this);
    m_screenRes.SetAllLabels(*this);
    m_screenRes.SetAllCommands(*this);
    m_screenRes.SetLabel(lvwCommands);
    m_screenRes.SetLabel(picDEG);

    // The feature help text is capped at size 10 and the listed controls are fixed at 8,
    // overriding the sizes ScreenRes just applied.
    if (lblFeatureHelp.FontSize() > 10) lblFeatureHelp.SetFontSize(10);
    cmdDelete.SetFontSize(m_screenRes.LabelFontSize());
    // The Delete button is resized before PlaceDeleteButton, so the measuring page places it at
    // its final size.
    cmdDelete.Move(cmdDelete.Left(), cmdDelete.Top(), MeasuringPage::kDeleteWidth, MeasuringPage::kDeleteHeight);
    for (ui::Control* small :
         std::initializer_list<ui::Control*>{&lblHeading(wizardPage::kMeasuring), &lblStatus, &cmdAdvanced, &cmdReport})
        small->SetFontSize(8);
    m_measuringPage->PlaceDeleteButton();

    // The wizard buttons line up on the separator's right end.
    cmdHelp.SetLeft(kSeparatorRight - cmdHelp.Width());
    cmdCancel.SetLeft(cmdHelp.Left() - kButtonGap - cmdCancel.Width());
    cmdNext.SetLeft(cmdCancel.Left() - kButtonGap - cmdNext.Width());
    cmdBack.SetLeft(cmdNext.Left() - kButtonGap - cmdBack.Width());
    for (ui::CommandButton* button : {&cmdCancel, &cmdNext, &cmdBack}) button->SetTop(cmdHelp.Top());

    // The outer height minus the inner scale height is the frame's own thickness. Adding it makes
    // the inner area end exactly one gap below Help.
    SetHeight(cmdHelp.Top() + cmdHelp.Height() + kButtonGap + (Height() - ScaleHeight()));
    modUtilities::CentreForm(*this);

    // Marking every page's captions pending makes each page Localise on its first show after this
    // load.
    m_buttonCaptionsPending = true;
    m_captionsPending.fill(true);
    for (ui::PictureBox* page : picAgent.Elements()) {
        page->Move(kPageLeft, kPageTop);
        page->SetVisible(false);
    }
    // The cutoff list is filled once per load, not on each visit to the scan page.
    m_scanPage->FillCutoffList();
    SetMousePointer(ui::MousePointer::kDefault);
}

void FormMeasure::TimerTick() { modWizardWindows::RunEngineOnce(*this, Timer1, m_agent); }

// ---------------------------------------------------------------- the page frame

void FormMeasure::PageLoad(int16_t& iStep) {
    SetMousePointer(ui::MousePointer::kHourglass);
    // iStep is recorded in the agent's history before anything else, and this method never changes
    // it.
    Agent().AddHistory(iStep);
    // In auto-feature mode the program step is entered without leaving the current page, so that
    // page's Leave does not run and its container is not hidden.
    if (!(iStep == wizardStep::kProgram && m_autoFeatureMode)) LeavePage(m_currentPage);

    struct StepPage {
        int16_t step;
        int16_t page;
        int32_t help;
    };
    // clang-format off
    static constexpr StepPage kSteps[] = {
        {wizardStep::kMode, wizardPage::kMode, 12007},
        {wizardStep::kProcess, wizardPage::kProcess, 12005},
        {wizardStep::kPlane, wizardPage::kPlane, 12008},
        {wizardStep::kMeasure, wizardPage::kMeasuring, 12004},
        {wizardStep::kProgram, wizardPage::kAxis, 12002},
        {wizardStep::kData, wizardPage::kDataEntry, 12003},
        {wizardStep::kMotionList, wizardPage::kMotionList, 12006},
        {wizardStep::kScan, wizardPage::kScan, 27005},
    };
    // clang-format on
    ui::Control* focus = nullptr;
    // The first table entry that matches iStep chooses the page and the help context. For example,
    // kScan picks the scan page with help 27005. A step that matches no entry keeps the previous
    // page and help context, runs no Prepare, and sets no focus.
    for (const StepPage& entry : kSteps) {
        if (entry.step != iStep) continue;
        // This re-check can only turn help on; a failed search keeps the earlier value.
        if (iStep == wizardStep::kScan && modUtilities::FindHelpFile(m_language, kHelpBaseName)) m_helpAvailable = true;
        // The motion list's heading follows the teach mode, so it is set on every load of its step.
        if (iStep == wizardStep::kMotionList) m_captionsPending[wizardPage::kMotionList] = true;
        m_currentPage = entry.page;
        m_helpContext = entry.help;
        // Prepare returns the control that should take focus, or null.
        focus = PageOf(entry.page).Prepare();
        break;
    }

    // Localise runs only while the page is pending. The page container is then shown on top before
    // RefreshPageState decides the Next and Back buttons.
    LocalisePage(m_currentPage);
    SetHelpContextID(m_helpContext);
    ui::PictureBox& page = picAgent(m_currentPage);
    page.SetVisible(true);
    page.ZOrder(0);
    RefreshPageState();
    ui::Form::Show();
    // Focus is set only after the form is shown, and only when the control reports it can take
    // focus now.
    if (focus && focus->CanTakeFocusNow()) focus->SetFocus();
    SetMousePointer(ui::MousePointer::kDefault);
}

void FormMeasure::LeavePage(int16_t page) {
    // The heading of the axis page depends on the feature; it is set again on the next visit.
    if (page == wizardPage::kAxis) m_captionsPending[wizardPage::kAxis] = true;
    PageOf(page).Leave();
    // Leaving the scan page, like entering it, can only turn help on.
    if (page == wizardPage::kScan && modUtilities::FindHelpFile(m_language, kHelpBaseName)) m_helpAvailable = true;
    picAgent(page).SetVisible(false);
}

void FormMeasure::LocalisePage(int16_t page) {
    // The page index must lie within m_captionsPending, since it is used directly as an index.
    if (!m_captionsPending[static_cast<size_t>(page)]) return;
    PageOf(page).Localise();
    // The data-entry page rebuilds its texts and its scan list on every show.
    if (page != wizardPage::kDataEntry) m_captionsPending[static_cast<size_t>(page)] = false;
}

void FormMeasure::RefreshPageState() {
    // The page's Refresh alone decides whether Next is enabled. When Next is disabled, the default
    // button is not moved elsewhere.
    const bool next = PageOf(m_currentPage).Refresh();
    cmdNext.SetEnabled(next);
    cmdBack.SetEnabled(Agent().OkToBack());
    if (next) cmdNext.SetDefault(true);
}

void FormMeasure::ApplyFieldValue(ui::TextBox& box) { m_dataEntryPage->ApplyFieldValue(box); }

void FormMeasure::CopyNumberFormats() {
    // The agent's current number formats are copied into members, so later changes on the agent
    // show only after another call.
    m_linearFormat = Agent().LinearFormat();
    m_angularFormat = Agent().AngularFormat();
}

void FormMeasure::UpdateStatusLine() {
    const Measure& agent = Agent();
    lblStatus.SetCaption(modWizardRules::StatusLine(agent.Mode(), agent.ProbeComp(), agent.Process()));
}

// Agent() is read before the mode test, so this throws when there is no agent, even on the
// auto-feature branch.
void FormMeasure::SetMeasuringButtons() {
    const Measure& agent = Agent();
    if (m_autoFeatureMode) {
        // In auto-feature mode Back is hidden, not just disabled, together with the three extra
        // buttons.
        for (ui::CommandButton* button : {&cmdAdvanced, &cmdReport, &cmdBack, &cmdDrive}) button->SetVisible(false);
    } else if (agent.StreamlinedMode()) {
        cmdAdvanced.SetVisible(true);
        cmdReport.SetVisible(true);
        cmdReport.SetEnabled(false);
        cmdBack.SetEnabled(false);
        cmdDrive.SetCaption(modStringRes::GetText(113116));
        cmdDrive.SetVisible(true);
        // Drive is shown first, so the Visible check in EnableDriveButton and DisableDriveButton
        // applies to it from then on.
        cmdDrive.SetEnabled(agent.DriveButtonEnabled());
    } else {
        cmdAdvanced.SetVisible(false);
        cmdReport.SetVisible(false);
        cmdDrive.SetVisible(false);
        cmdBack.SetEnabled(true);
    }
}

// ---------------------------------------------------------------- buttons, help, closing

void FormMeasure::NextClick() {
    if (!m_agent) return;
    SetMousePointer(ui::MousePointer::kHourglass);
    // The hourglass stays on until PageLoad resets it at its end.
    m_agent->SetAdvance(true);
}

void FormMeasure::cmdCancel_Click() {
    if (m_agent) m_agent->SetCancel(true);
}

void FormMeasure::DriveClick() {
    if (!m_agent) return;
    cmdDrive.SetCaption(modStringRes::GetText(113117));
    // The colour is applied to the measuring page's heading, while the new text goes to the
    // heading of whichever page is current.
    lblHeading(wizardPage::kMeasuring).SetForeColor(ui::QBColor(4));
    lblHeading(m_currentPage).SetCaption(modStringRes::GetText(113120));
    m_agent->SetDrive(true);
}

void FormMeasure::HelpClick() { modWizardWindows::ShowHelpOrMessage(*this, m_helpAvailable, m_helpContext); }

void FormMeasure::QueryUnloadHandler(int16_t& cancel, int16_t mode) {
    // The close box is the Cancel button: the engine ends the wizard and then unloads the window.
    if (mode != static_cast<int16_t>(ui::UnloadMode::FormControlMenu)) return;
    // Setting cancel to 1 keeps the window loaded. The request is then passed on as a Cancel
    // click.
    cancel = 1;
    cmdCancel_Click();
}

// Prompts are saved before the agent pointer is dropped. From then on the button handlers do
// nothing and Agent() throws.
void FormMeasure::UnloadHandler() {
    SetMousePointer(ui::MousePointer::kHourglass);
    SavePrompts();
    m_agent = nullptr;
    picDraw.SetPicture({});
    SetMousePointer(ui::MousePointer::kDefault);
}

// The window stays loaded, unlike with Terminate. The current page is left and hidden, and the
// prompt list is marked pending again.
void FormMeasure::Suspend() {
    LeavePage(m_currentPage);
    SavePrompts();
    m_promptListPending = true;
    m_agent = nullptr;
}

// The part graphic is released after Unload, and the agent is dropped last.
void FormMeasure::Terminate() {
    Unload();
    m_measuringPage->ReleaseGraphic();
    m_agent = nullptr;
}

// ---------------------------------------------------------------- members the engine calls

Measure& FormMeasure::Agent() const {
    // Every member that reaches the agent through Agent() or FmcOrRaise fails this way while no
    // agent is set.
    if (!m_agent)
        throw AgentError(vbError::kObjectVariableNotSet, "FormMeasure",
                         "object variable not set: the wizard has no agent");
    return *m_agent;
}

FeatureCalculation& FormMeasure::FmcOrRaise() const { return Agent().FmcOrRaise(); }

void FormMeasure::ShowSelf() { Show(); }
void FormMeasure::Show() { ui::Form::Show(); }
void FormMeasure::Hide() { ui::Form::Hide(); }
void FormMeasure::SetFocus() { ui::Form::SetFocus(); }
// These enable or disable the whole window, not single buttons.
void FormMeasure::PostEnable() { SetEnabled(true); }
void FormMeasure::PostDisable() { SetEnabled(false); }
void FormMeasure::DisableNext(bool bDisable) { cmdNext.SetEnabled(!bDisable); }

// Drive, Advanced, Report and Help keep their state.
void FormMeasure::DisableAll(bool bDisable) {
    cmdNext.SetEnabled(!bDisable);
    cmdBack.SetEnabled(!bDisable);
    cmdCancel.SetEnabled(!bDisable);
}

// FmcOrRaise goes through Agent(), so this needs an agent whenever the table names a scan
// increment type.
void FormMeasure::SetGraphicType(const std::string& sCmd) {
    const auto entry = modWizardRules::GraphicTypeOf(sCmd);
    // An unknown command changes nothing.
    if (!entry) return;
    m_graphicType = entry->graphicType;
    if (!entry->scanIncType.empty()) FmcOrRaise().SetScanIncType(entry->scanIncType);
    // The mode is only ever switched on here; Initialize is what clears it.
    if (entry->autoFeature) m_autoFeatureMode = true;
}

PartGraphic& FormMeasure::Graphic() { return m_measuringPage->Graphic(); }
// The point counters live on the measuring page; the window keeps no copy.
int16_t FormMeasure::NextPoint() const { return m_measuringPage->NextPoint(); }
int16_t FormMeasure::LastPoint() const { return m_measuringPage->LastPoint(); }

void FormMeasure::InitComplete() { m_measuringPage->InitComplete(); }
void FormMeasure::MeasureComplete(bool bPointTaken) { m_measuringPage->MeasureComplete(bPointTaken); }
void FormMeasure::DeletePoint() { m_measuringPage->DeletePoint(); }
void FormMeasure::SetSliderRange(int16_t iMin, int16_t iMax) { m_measuringPage->SetSliderRange(iMin, iMax); }

// A hidden Drive button keeps its enabled state, so SetMeasuringButtons sets that state itself
// when it shows the button.
void FormMeasure::EnableDriveButton() {
    if (cmdDrive.Visible()) cmdDrive.SetEnabled(true);
}

void FormMeasure::DisableDriveButton() {
    if (cmdDrive.Visible()) cmdDrive.SetEnabled(false);
}

// Only the process and measuring pages have extras. On any other page this call does nothing.
void FormMeasure::SetExtras() {
    if (m_currentPage == wizardPage::kProcess) m_processPage->SetExtras();
    if (m_currentPage == wizardPage::kMeasuring) m_measuringPage->SetExtras();
}

void FormMeasure::SetFeatureData() {
    // The copy is taken with the agent's current points-needed count.
    modWizardRules::ReadFeatureData(m_featureData, FmcOrRaise(), Agent().PointsNeeded(), true);
}

void FormMeasure::SavePrompts() { m_modePage->SavePrompts(); }

// The motion-list members all forward to the motion list page, which holds the list and its keys.
void FormMeasure::MEClearList() { m_motionListPage->MEClearList(); }
void FormMeasure::MEAddItem(const std::string& sKey, const std::string& sValue, const Variant& vTag,
                            const Variant& vInsertKey) {
    m_motionListPage->MEAddItem(sKey, sValue, vTag, vInsertKey);
}
void FormMeasure::MEDeleteItem(const std::string& sKey, bool bDelete) { m_motionListPage->MEDeleteItem(sKey, bDelete); }
void FormMeasure::MESetCurrent(const std::string& sKey) { m_motionListPage->MESetCurrent(sKey); }
void FormMeasure::MEButtonClick(const std::string& sKey) { m_motionListPage->MEButtonClick(sKey); }
std::string FormMeasure::MESelectedKey() const { return m_motionListPage->MESelectedKey(); }
std::string FormMeasure::MECurrentKey() const { return m_motionListPage->MECurrentKey(); }
void FormMeasure::SetMECurrentKey(const std::string& sKey) { m_motionListPage->SetMECurrentKey(sKey); }
std::string FormMeasure::MEInsertKey() const { return m_motionListPage->MEInsertKey(); }
void FormMeasure::SetMEInsertKey(const std::string& sKey) { m_motionListPage->SetMEInsertKey(sKey); }
std::string FormMeasure::MESolveKey() const { return m_motionListPage->MESolveKey(); }
void FormMeasure::SetMESolveKey(const std::string& sKey) { m_motionListPage->SetMESolveKey(sKey); }
bool FormMeasure::MEEnd() const { return m_motionListPage->MEEnd(); }
// The RCU flag lives on the motion list page here, not in a field of this window.
bool FormMeasure::RCUActive() const { return m_motionListPage->RCUActive(); }
void FormMeasure::SetRCUActive(bool value) { m_motionListPage->SetRCUActive(value); }
void FormMeasure::FitCommandColumn(const std::string& sLongest) { m_motionListPage->FitCommandColumn(sLongest); }

// Whether a scan is 3D follows only from the graphic type that SetGraphicType chose.
bool FormMeasure::ScanFeature3D() const { return modWizardRules::ScanFeature3D(m_graphicType); }

void FormMeasure::SetPointTouchModeVisible(bool visible) { lblPointTouchMode.SetVisible(visible); }
// The index must exist in optQualify, which the constructor fills with indices 0 and 1.
void FormMeasure::SetQualifyOption(int16_t index, bool value) { optQualify(index).SetValue(value); }
void FormMeasure::SetQualifyOptionVisible(int16_t index, bool visible) { optQualify(index).SetVisible(visible); }
void FormMeasure::SetScanOptValue(int16_t value) { chkScanOpt.SetValue(value); }
// This reads the scan option list's index, which Initialize sets to 0 after each load.
int16_t FormMeasure::ScanOptListIndex() const { return cboScanOpt.ListIndex(); }

}  // namespace quillmet
