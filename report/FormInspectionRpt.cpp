// FormInspectionRpt: the window and its pages, Invoke, the buttons, the name check and the records.
#include "report/FormInspectionRpt.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "agent/HostFeatureCode.h"
#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "agent/ReportNames.h"
#include "agent/ScanPlot.h"
#include "platform/AutoReset.h"
#include "platform/automation/AgentError.h"
#include "platform/locale/NumberFormat.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Screen.h"
#include "report/RPTDrawGraphic.h"
#include "report/modFeatureTypes.h"
#include "report/modRptResults.h"
#include "support/RegEntry.h"
#include "support/ScreenRes.h"
#include "support/TextId.h"
#include "support/frmMessageBox.h"
#include "support/modMessageBox.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet {
namespace {

// Text ids shown by Message. The first is shown when AcceptName refuses a name, the second asks
// yes/no when a name is already recorded, and the third is shown in Invoke when there is no
// information file.
constexpr int32_t kNameRefused = 121048;
constexpr int32_t kNameReported = 121058;
constexpr int32_t kNoInformationFile = 121059;
// The leading and trailing spaces make AcceptName's search match whole names only. " F1 " is
// found, but " F " is not, so the name "F" is allowed.
constexpr const char* kReservedNames = " FR F1 F2 F3 F4 F5 F6 F7 F8 F9 ";
// INI section holding the last sequence number used for each feature's section name. LoadReport
// reads it and WriteRecords stores it.
constexpr const char* kSeqSection = "LastSeqUsed";
// INI section where AcceptName marks each accepted name with "1", keyed by "Scan" or "Measure"
// followed by the name.
constexpr const char* kSupportSection = "SupportFunctions";
// Registry key of the identification list. LoadReport fills cboIDData from it and
// RememberIdentification rewrites it.
constexpr const char* kIdentificationKey = "Common\\ISData";
// Zero-based index selected in cboCharClass after its five entries are added, i.e. the third.
constexpr int16_t kDefaultCharClass = 2;
// Each cboFeatures click restarts the timer with this interval, so only a pause this long in the
// clicks changes the type.
constexpr int32_t kTypeChangeDelayMs = 100;

// The window's design, in twips.
constexpr float kTabLeft = 120;
constexpr float kTabTop = 120;
constexpr float kTabWidth = 9480;
constexpr float kPageLeft = 210;
constexpr float kPageTop = 630;
constexpr float kPageWidth = 9300;
constexpr float kPageHeight = 4260;
constexpr float kGap = 120;
// Top of the value grid on the Format page. The grid's pictures are shifted down by it, and the
// preview's height is derived from it.
constexpr float kGridTop = 2040;

// The entry of the feature type name list for each agent feature type the type list offers.
int16_t TypeNameEntry(int16_t type) {
    switch (type) {
        case featureType::kPoint: return 3;
        case featureType::kCircle: return 7;
        case featureType::kCone: return 16;
        case featureType::kCylinder: return 13;
        case featureType::kEllipse: return 19;
        case featureType::kLine: return 5;
        case featureType::kPlane: return 4;
        case featureType::kSphere: return 10;
        case featureType::kWidth: return 22;
        default: return 0;
    }
}

// Only spaces are stripped, not tabs. Text made only of spaces gives an empty string.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Pads to two digits, e.g. 3 gives "03", for value names MRU00, MRU01 and so on.
std::string TwoDigits(int value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

}  // namespace

// Each page picture of picAgent is created by the first Add that names its index. For the Format
// page that is in chkFeatureName's initializer, and later controls of that page find it through
// picAgent(kFormat). The Nominals and FormPlot pages are created the same way, and picFormData is
// a child of picFormPlot.
FormInspectionRpt::FormInspectionRpt()
    : ui::Form("FormInspectionRpt"),
      tabReport(Add<ui::TabStrip>("tabReport")),
      picAgent(*this, "picAgent"),
      cmdRepeat(Add<ui::CommandButton>("cmdRepeat")),
      cmdRemeasure(Add<ui::CommandButton>("cmdRemeasure")),
      cmdOK(Add<ui::CommandButton>("cmdOK")),
      cmdCancel(Add<ui::CommandButton>("cmdCancel")),
      cmdHelp(Add<ui::CommandButton>("cmdHelp")),
      Timer1(Add<ui::Timer>("Timer1")),
      chkFeatureName(Add<ui::CheckBox>("chkFeatureName", -1, &Add<ui::PictureBox>("picAgent", reportPage::kFormat))),
      txtFeatureName(Add<ui::TextBox>("txtFeatureName", -1, &picAgent(reportPage::kFormat))),
      chkFeatureType(Add<ui::CheckBox>("chkFeatureType", -1, &picAgent(reportPage::kFormat))),
      lblFeatureType(Add<ui::Label>("lblFeatureType", -1, &picAgent(reportPage::kFormat))),
      cboFeatures(Add<ui::ComboBox>("cboFeatures", -1, &picAgent(reportPage::kFormat))),
      chkSeqNum(Add<ui::CheckBox>("chkSeqNum", -1, &picAgent(reportPage::kFormat))),
      lblSeqNum(Add<ui::Label>("lblSeqNum", -1, &picAgent(reportPage::kFormat))),
      chkCharClass(Add<ui::CheckBox>("chkCharClass", -1, &picAgent(reportPage::kFormat))),
      cboCharClass(Add<ui::ComboBox>("cboCharClass", -1, &picAgent(reportPage::kFormat))),
      lblCharClass(Add<ui::Label>("lblCharClass", -1, &picAgent(reportPage::kFormat))),
      chkIDData(Add<ui::CheckBox>("chkIDData", -1, &picAgent(reportPage::kFormat))),
      cboIDData(Add<ui::ComboBox>("cboIDData", -1, &picAgent(reportPage::kFormat))),
      txtID(Add<ui::TextBox>("txtID", -1, &picAgent(reportPage::kFormat))),
      chkShowValues(Add<ui::CheckBox>("chkShowValues", -1, &picAgent(reportPage::kFormat))),
      chkColHead(Add<ui::CheckBox>("chkColHead", -1, &picAgent(reportPage::kFormat))),
      chkShowGraph(Add<ui::CheckBox>("chkShowGraph", -1, &picAgent(reportPage::kFormat))),
      chkShowForm(Add<ui::CheckBox>("chkShowForm", -1, &picAgent(reportPage::kFormat))),
      picGraphic(Add<ui::PictureBox>("picGraphic", -1, &picAgent(reportPage::kFormat))),
      lblHeading(Add<ui::Label>("lblHeading", -1, &Add<ui::PictureBox>("picAgent", reportPage::kNominals))),
      picFormPlot(Add<ui::PictureBox>("picFormPlot", -1, &Add<ui::PictureBox>("picAgent", reportPage::kFormPlot))),
      picFormData(Add<ui::PictureBox>("picFormData", -1, &picFormPlot)),
      txtMagnification(Add<ui::TextBox>("txtMagnification", -1, &picAgent(reportPage::kFormPlot))),
      lblMagnification(Add<ui::Label>("lblMagnification", -1, &picAgent(reportPage::kFormPlot))),
      cboViewNo(Add<ui::ComboBox>("cboViewNo", -1, &picAgent(reportPage::kFormPlot))) {
    // The hooks let the grid read the form's check boxes and flags and redraw the preview. m_grid
    // belongs to the form, so the captured this outlives every call the grid makes.
    ReportValueGrid::Hooks hooks;
    hooks.formatFlags = [this] { return FormatFlags(); };
    hooks.drawPreview = [this] { DrawPreview(); };
    hooks.cancelPressed = [this] { return m_cancelPressed; };
    hooks.touch = [this] { return m_touch; };
    m_grid = std::make_unique<ReportValueGrid>(*this, picAgent(reportPage::kFormat), std::move(hooks));
    // Controls are placed before events are connected, so no handler runs during layout.
    BuildLayout();
    ConnectEvents();
}

FormInspectionRpt::~FormInspectionRpt() = default;

// ---------------------------------------------------------------- the window's design

void FormInspectionRpt::BuildLayout() {
    SetCaption("[Inspection Report]");
    SetBorderStyle(ui::FormBorderStyle::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    // Height covers from the tab top to the bottom of the pages plus 90 twips: 630 - 120 + 4260 +
    // 90 = 4860.
    tabReport.Move(kTabLeft, kTabTop, kTabWidth, kPageTop - kTabTop + kPageHeight + 90);
    tabReport.AddTab("Format", "[Format]", "Report Format");
    tabReport.AddTab("NomTol", "[Nominals/Tolerances]", "Nominals and Tolerences");
    // Every page starts hidden. ShowPage later makes one visible.
    for (ui::PictureBox* page : picAgent.Elements()) {
        page->Move(kPageLeft, kPageTop, kPageWidth, kPageHeight);
        page->SetBorderStyle(0);
        page->SetVisible(false);
        page->SetTabStop(false);
    }

    // The Format page: what the report's heading holds, on the left; the preview on the right;
    // the value grid and the value options below.
    const float labelLeft = 1950, boxWidth = 2000, row = 360;
    chkFeatureName.Move(120, 120, 1800, 300);
    txtFeatureName.Move(labelLeft, 120, boxWidth, 300);
    chkFeatureType.Move(120, 120 + row, 1800, 300);
    lblFeatureType.Move(labelLeft, 150 + row, boxWidth, 255);
    cboFeatures.Move(labelLeft, 120 + row, boxWidth, 315);
    cboFeatures.SetStyle(ui::ComboStyle::kDropDownList);
    // cboFeatures and lblFeatureType occupy the same spot. LoadReport shows the list only in auto
    // feature mode and the label otherwise.
    cboFeatures.SetVisible(false);
    chkSeqNum.Move(120, 120 + 2 * row, 1800, 300);
    lblSeqNum.Move(labelLeft, 150 + 2 * row, boxWidth, 255);
    chkCharClass.Move(120, 120 + 3 * row, 1800, 300);
    chkCharClass.SetCaption("Characteristic Class");
    cboCharClass.Move(labelLeft, 120 + 3 * row, boxWidth, 315);
    cboCharClass.SetStyle(ui::ComboStyle::kDropDownList);
    lblCharClass.Move(labelLeft, 150 + 3 * row, boxWidth, 255);
    // The label shares cboCharClass's spot and stays hidden.
    lblCharClass.SetVisible(false);
    chkIDData.Move(120, 120 + 4 * row, 1800, 300);
    cboIDData.Move(labelLeft, 120 + 4 * row, boxWidth, 315);
    // The text lies over the list's edit part, so that its drop-down button stays usable.
    txtID.Move(cboIDData.Left() + 30, cboIDData.Top() + 30, cboIDData.Width() - 330, cboIDData.Height() - 60);
    txtID.SetBorderStyle(0);
    txtID.ZOrder(0);
    // The preview sits right of the boxes: left 1950 + 2000 + 150 = 4100, width 9300 - 4100 - 120
    // = 5080, height 2040 - 240 = 1800.
    picGraphic.Move(labelLeft + boxWidth + 150, 120, kPageWidth - (labelLeft + boxWidth + 150) - 120, kGridTop - 240);
    picGraphic.SetBackColor(ui::Rgb(255, 255, 255));
    picGraphic.SetTabStop(false);
    const float grid = kGridTop;
    for (ui::PictureBox* picture : {&m_grid->picCols, &m_grid->picRows, &m_grid->picData})
        picture->Move(120 + picture->Left(), grid + picture->Top());
    // The options go below the visible rows plus one heading row, 150 twips lower.
    const float optionsTop = grid + (ReportValueGrid::kVisibleRows + 1) * ReportValueGrid::kRowHeight + 150;
    const float optionWidth = 2200;
    chkShowValues.Move(120, optionsTop, optionWidth, 300);
    chkColHead.Move(120 + optionWidth, optionsTop, optionWidth, 300);
    chkShowGraph.Move(120 + 2 * optionWidth, optionsTop, optionWidth, 300);
    chkShowForm.Move(120 + 3 * optionWidth, optionsTop, optionWidth, 300);

    // The Nominals/Tolerances page: its heading above the same grid.
    lblHeading.Move(120, 120, kPageWidth - 240, 600);
    lblHeading.SetWordWrap(true);

    // The Form plot page.
    picFormPlot.Move(120, 120, kPageWidth - 240, kPageHeight - 720);
    picFormPlot.SetBackColor(ui::Rgb(255, 255, 255));
    picFormData.Move(0, 0, 1200, 600);
    picFormData.SetVisible(false);
    picFormData.SetFontName("Terminal");
    lblMagnification.Move(120, kPageHeight - 480, 1500, 255);
    txtMagnification.Move(1680, kPageHeight - 510, 1200, 300);
    txtMagnification.SetText("0.000");
    cboViewNo.Move(3100, kPageHeight - 510, 2400, 315);
    cboViewNo.SetStyle(ui::ComboStyle::kDropDownList);

    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    for (ui::CommandButton* button : {&cmdRepeat, &cmdRemeasure, &cmdOK, &cmdCancel, &cmdHelp})
        button->Move(0, 0, 1215, 375);
    // The timer stays off until a cboFeatures click starts it.
    Timer1.SetEnabled(false);
    Timer1.SetInterval(kTypeChangeDelayMs);
}

// Runs on LoadEvent. Fonts and screen scaling are applied first, because the button positions and
// the window size below are computed from the scaled sizes.
void FormInspectionRpt::PrepareWindow() {
    modUtilities::ApplySystemFont(*this);
    ScreenRes screen;
    screen.InitializeForScreen(m_large);
    screen.SetAllLabels(*this);
    screen.SetAllCommands(*this);
    screen.SetLabel(tabReport);
    // With fonts above 10 points Remeasure is widened by 500 twips to fit its caption.
    if (cmdRemeasure.FontSize() > 10) cmdRemeasure.SetWidth(cmdRemeasure.Width() + 500);
    const float right = tabReport.Left() + tabReport.Width();
    const float top = tabReport.Top() + tabReport.Height() + kGap;
    // Help, Cancel and OK are right-aligned from the tab strip's right edge leftwards. Repeat and
    // Remeasure start at its left edge.
    cmdHelp.Move(right - cmdHelp.Width(), top);
    cmdCancel.Move(cmdHelp.Left() - kGap - cmdCancel.Width(), top);
    cmdOK.Move(cmdCancel.Left() - kGap - cmdOK.Width(), top);
    cmdRepeat.Move(tabReport.Left(), top);
    cmdRemeasure.Move(cmdRepeat.Left() + cmdRepeat.Width() + kGap, top);
    // The window is as wide as the tab strip plus equal margins and both borders, and as tall as
    // down to the buttons plus the title bar.
    SetWidth(tabReport.Width() + 2 * tabReport.Left() + 2 * BorderWidth());
    SetHeight(cmdHelp.Top() + cmdHelp.Height() + kGap + 2 * BorderWidth() + TitleBarHeight());
    modUtilities::CentreForm(*this);
    // Pages are hidden again after scaling. FirstActivation shows the Format page.
    for (ui::PictureBox* page : picAgent.Elements()) page->SetVisible(false);

    SetCaption(modStringRes::GetText(121001));
    tabReport.SetTabCaption(1, modStringRes::GetText(121072));
    tabReport.SetTabCaption(2, modStringRes::GetText(121073));
    cmdRepeat.SetCaption(modStringRes::GetText(110012));
    cmdRemeasure.SetCaption(modStringRes::GetText(121014));
    cmdOK.SetCaption(modStringRes::GetText(121016));
    cmdCancel.SetCaption(modStringRes::GetText(121017));
    cmdHelp.SetCaption(modStringRes::GetText(textId::kHelp));
    chkFeatureName.SetCaption(modStringRes::GetText(121002));
    chkFeatureType.SetCaption(modStringRes::GetText(121003));
    chkSeqNum.SetCaption(modStringRes::GetText(121004));
    chkIDData.SetCaption(modStringRes::GetText(121005));
    lblCharClass.SetCaption(modStringRes::GetText(110156));
    cboCharClass.Clear();
    // Five class texts are added, after which the default index is selected.
    for (int32_t text = 110157; text <= 110161; ++text) cboCharClass.AddItem(modStringRes::GetText(text));
    cboCharClass.SetListIndex(kDefaultCharClass);
    chkShowValues.SetCaption(modStringRes::GetText(121070));
    chkColHead.SetCaption(modStringRes::GetText(121011));
    chkShowGraph.SetCaption(modStringRes::GetText(121071));
    chkShowForm.SetCaption(modStringRes::GetText(124013));
    lblHeading.SetCaption(modStringRes::GetText(121074));
    modUtilities::EnableControl(&cboIDData, chkIDData.Value() == 1);
    modUtilities::EnableControl(&txtID, chkIDData.Value() == 1);
    SetHelpContextID(kHelpContext);
}

// ---------------------------------------------------------------- events

void FormInspectionRpt::ConnectEvents() {
    LoadEvent.Connect([this] { PrepareWindow(); });
    Activate.Connect([this] {
        // Runs once per Invoke, because Invoke resets m_becameActive. It is skipped once Cancel
        // has been pressed.
        if (!m_becameActive && !m_cancelPressed) FirstActivation();
    });
    tabReport.BeforeClick.Connect([this](int16_t&) {
        // BeforeClick hides the current page. Click then shows the newly selected one.
        if (m_page >= 0) picAgent(m_page).SetVisible(false);
        m_pageChanging = true;
    });
    tabReport.Click.Connect([this] {
        AutoReset<bool> changing(m_pageChanging, true);
        const ui::Tab* tab = tabReport.SelectedItem();
        if (!tab) return;
        // Any key other than Format or NomTol means the form plot page, the only other tab
        // FirstActivation adds.
        ShowPage(tab->key == "Format"   ? reportPage::kFormat
                 : tab->key == "NomTol" ? reportPage::kNominals
                                        : reportPage::kFormPlot);
    });

    cmdOK.Click.Connect([this] {
        // OK and Repeat close only when the name is accepted. Hide ends the modal Show in Invoke,
        // which then writes the records.
        if (!AcceptName()) return;
        m_answer = reportAnswer::kOk;
        Program().includeFeatureForm = chkShowForm.Value() == 1;
        Hide();
    });
    cmdRepeat.Click.Connect([this] {
        if (!AcceptName()) return;
        m_answer = reportAnswer::kRepeat;
        Hide();
    });
    cmdRemeasure.Click.Connect([this] {
        // Remeasure skips the name check, and Invoke writes no records for it.
        m_answer = reportAnswer::kRemeasure;
        Hide();
    });
    // From the moment the mouse goes down on Cancel, the focus changes it causes post nothing.
    cmdCancel.MouseDown.Connect([this](int16_t, int16_t, float, float) { m_cancelPressed = true; });
    cmdCancel.Click.Connect([this] {
        m_cancelPressed = true;
        m_answer = reportAnswer::kCancel;
        // Cancel puts the grid's host values back and unloads rather than hides, so Invoke writes
        // nothing.
        m_grid->RestoreHostValues();
        Unload();
    });
    cmdHelp.Click.Connect([this] { modUtilities::ShowHelp(hWnd(), kHelpContext); });

    // Format options.
    chkShowValues.Click.Connect([this] { ShowValuesChanged(); });
    for (ui::CheckBox* box : {&chkFeatureName, &chkFeatureType, &chkSeqNum, &chkCharClass, &chkColHead, &chkShowGraph})
        box->Click.Connect([this] {
            // Refreshing waits for m_ready, so LoadHeadings setting these boxes during LoadReport
            // does not redraw the grid.
            if (m_ready) m_grid->RefreshGrid();
        });
    chkShowForm.Click.Connect([this] { Program().includeFeatureForm = chkShowForm.Value() == 1; });
    chkIDData.Click.Connect([this] {
        modUtilities::EnableControl(&cboIDData, chkIDData.Value() == 1);
        modUtilities::EnableControl(&txtID, chkIDData.Value() == 1);
    });
    // Typing an identification ticks the box, and clearing the text unticks it.
    txtID.Change.Connect([this] { chkIDData.SetValue(txtID.Text().empty() ? 0 : 1); });
    cboIDData.Click.Connect([this] { txtID.SetText(cboIDData.Text()); });
    cboIDData.Change.Connect([this] { txtID.SetText(cboIDData.Text()); });
    txtID.MouseDown.Connect([this](int16_t, int16_t, float, float) {
        // With touch input, the on-screen keyboard opens titled with the check box's caption.
        if (m_touch && m_agent) m_agent->TouchKeyboard(chkIDData.Caption(), txtID);
    });

    // The feature name: upper-case letters, digits and "_".
    txtFeatureName.KeyPress.Connect([](int16_t& key) {
        // Lower-case letters are turned into upper case in place. Setting the key to 0 swallows
        // anything else, except Backspace.
        if (key >= 'a' && key <= 'z') key = static_cast<int16_t>(key - 'a' + 'A');
        const bool allowed =
            (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == '_' || key == ui::KeyCodes::kBack;
        if (!allowed) {
            ui::Screen::Beep();
            key = 0;
        }
    });
    txtFeatureName.GotFocus.Connect([this] { modUtilities::SelectText(txtFeatureName, true); });
    txtFeatureName.LostFocus.Connect([this] { modUtilities::SelectText(txtFeatureName, false); });
    txtFeatureName.MouseDown.Connect([this](int16_t, int16_t, float, float) {
        if (m_touch && m_agent) m_agent->TouchKeyPad(chkFeatureName.Caption(), txtFeatureName);
    });

    // Another feature type: the change waits a moment, so that a person scrolling the list can go on.
    cboFeatures.Click.Connect([this] {
        if (!m_ready) return;
        // Turning the timer off and on restarts its interval, so a run of clicks triggers only one
        // change.
        Timer1.SetEnabled(false);
        Timer1.SetEnabled(true);
    });
    Timer1.TimerEvent.Connect([this] { TypeChangeTimer(); });

    // The form plot's magnification.
    txtMagnification.Change.Connect([this] {
        const ParsedNumber parsed = ParseNumber(txtMagnification.Text());
        // Text that does not parse sets the magnification to 0.
        Program().plotMagnification = parsed.Ok() ? parsed.value : 0;
    });
    txtMagnification.KeyPress.Connect(
        [this](int16_t& key) { modUtilities::NumericKeyFilter(key, txtMagnification, false, true); });
    txtMagnification.GotFocus.Connect([this] { modUtilities::SelectText(txtMagnification, true); });
    txtMagnification.LostFocus.Connect([this] {
        // While Cancel is being pressed, or after the agent is gone, the field is neither
        // reformatted nor redrawn.
        if (m_cancelPressed || !m_agent) return;
        modUtilities::SelectText(txtMagnification, false);
        txtMagnification.SetText(FormatNumber(Program().plotMagnification, m_agent->LinearFormat()));
        DrawFormPlot();
    });
    txtMagnification.MouseDown.Connect([this](int16_t, int16_t, float, float) {
        if (m_touch && m_agent) m_agent->TouchKeyPad(lblMagnification.Caption(), txtMagnification);
    });

    picGraphic.Paint.Connect([this] { DrawPreview(); });
}

void FormInspectionRpt::FirstActivation() {
    m_becameActive = true;
    // The form plot tab is added only here, so a third tab exists only when HasFormPlot is true.
    m_formPlotTab = HasFormPlot();
    if (m_formPlotTab) {
        chkShowForm.SetVisible(true);
        tabReport.AddTab("FormPlot", modStringRes::GetText(124011), modStringRes::GetText(124012));
        lblMagnification.SetCaption(modStringRes::GetText(124014));
        cboViewNo.Clear();
        for (int32_t text = 124015; text <= 124022; ++text) cboViewNo.AddItem(modStringRes::GetText(text));
        const ParsedNumber parsed = ParseNumber(txtMagnification.Text());
        // The initial text "0.000" parses to a magnification of 0.
        Program().plotMagnification = parsed.Ok() ? parsed.value : 0;
    } else {
        chkShowForm.SetVisible(false);
    }
    ShowPage(reportPage::kFormat);
    txtID.SetMaxLength(kIdentificationLength);
    if (txtFeatureName.CanTakeFocusNow()) txtFeatureName.SetFocus();
}

bool FormInspectionRpt::HasFormPlot() const {
    // Inclusive range test on m_code.
    const auto in = [this](int32_t first, int32_t last) { return m_code >= first && m_code <= last; };
    if (in(hostCode::kPlane, hostCode::kSphereLast) || in(hostCode::kConeFirst, hostCode::kEllipseLast)) return true;
    // A cylinder has a form plot only when m_fmc exists and the cylinder is not a step cylinder.
    return in(hostCode::kCylinderFirst, hostCode::kCylinderLast) && m_fmc && !m_fmc->TypeIsStepCylinder();
}

void FormInspectionRpt::ShowPage(int16_t page) {
    // from is the page shown before. A negative value means none, so no layout is restored on the
    // first call.
    const int16_t from = m_page;
    m_page = page;
    switch (page) {
        case reportPage::kFormat:
            m_grid->MoveTo(picAgent(reportPage::kFormat));
            m_grid->SetTitlesActive(true);
            picAgent(page).SetVisible(true);
            // The Format layout is restored only when coming back from another page.
            if (from >= 0) m_grid->RestoreFormatLayout();
            if (txtFeatureName.CanTakeFocusNow()) txtFeatureName.SetFocus();
            break;
        case reportPage::kNominals:
            m_grid->MoveTo(picAgent(reportPage::kNominals));
            m_grid->SetTitlesActive(false);
            picAgent(page).SetVisible(true);
            // The grid is told whether it is leaving the Format layout.
            m_grid->SetNominalLayout(from == reportPage::kFormat);
            if (m_grid->txtData(0).CanTakeFocusNow()) m_grid->txtData(0).SetFocus();
            break;
        default: {
            // Leaving the Format page keeps its layout, so RestoreFormatLayout can bring it back
            // later.
            if (from == reportPage::kFormat) m_grid->KeepFormatLayout();
            const std::string plane = m_fmc ? m_fmc->ActivePlane() : std::string();
            // The active plane picks the view: YZ gives the 5th entry, ZX the 2nd, and anything
            // else the 1st. It is set only when the list holds that many entries.
            const int16_t view = plane == "YZ" ? 5 : plane == "ZX" ? 2 : 1;
            if (view - 1 < cboViewNo.ListCount()) cboViewNo.SetListIndex(static_cast<int16_t>(view - 1));
            // For these shapes the view list is hidden.
            const bool shapeOnly = (m_code >= hostCode::kPlane && m_code <= hostCode::kEllipseLast) ||
                                   (m_code >= hostCode::kWidthFirst && m_code <= hostCode::kParallelLinesLast);
            cboViewNo.SetVisible(!shapeOnly);
            picAgent(page).SetVisible(true);
            // Each visit to the page starts the plot with magnification 0.
            Program().plotMagnification = 0;
            DrawFormPlot();
            if (picFormPlot.CanTakeFocusNow()) picFormPlot.SetFocus();
            break;
        }
    }
}

void FormInspectionRpt::ShowValuesChanged() {
    // Without values shown, column titles and the graph are cleared and disabled. Show form is
    // usable only with values shown and a form plot tab, and otherwise it is unticked.
    const bool values = chkShowValues.Value() == 1;
    chkColHead.SetEnabled(values);
    chkShowGraph.SetEnabled(values);
    if (!values) {
        chkColHead.SetValue(0);
        chkShowGraph.SetValue(0);
    }
    if (values && m_formPlotTab) {
        chkShowForm.SetEnabled(true);
        chkShowForm.SetVisible(true);
    } else {
        chkShowForm.SetValue(0);
        chkShowForm.SetEnabled(false);
        chkShowForm.SetVisible(m_formPlotTab);
    }
    if (m_ready) m_grid->RefreshGrid();
}

// One character per choice. Note that "&" is added when column titles are not ticked. Example:
// name and sequence ticked, titles off gives "%#&".
std::string FormInspectionRpt::FormatFlags() const {
    std::string flags;
    if (chkFeatureName.Value() == 1) flags += "%";
    if (chkFeatureType.Value() == 1) flags += "?";
    if (chkSeqNum.Value() == 1) flags += "#";
    if (chkColHead.Value() != 1) flags += "&";
    if (chkShowGraph.Value() == 1) flags += "!";
    if (chkCharClass.Value() == 1) flags += "^";
    return flags;
}

void FormInspectionRpt::DrawPreview() {
    // Nothing is drawn until Invoke has set m_mlb.
    if (!m_mlb) return;
    Canvas& canvas = picGraphic.Drawing();
    canvas.Cls();
    RPTDrawGraphic(canvas, 60, 60, m_mlb->DataAddress());
}

void FormInspectionRpt::DrawFormPlot() {
    if (!m_agent || !m_fmc) return;
    txtMagnification.SetEnabled(false);
    SetMousePointer(ui::MousePointer::kHourglass);
    // Pending events run so the hourglass shows. The agent may be terminated meanwhile, in which
    // case nothing is plotted.
    MessageLoop::Current().DoEvents();
    if (m_agent->Terminated()) return;
    FeatureCalculation& fmc = *m_fmc;
    // The kind is INTERNAL when not scanning, USER for best fit, FLTRDATA with either filter mode,
    // and SCANDATA otherwise.
    std::string kind = "INTERNAL";
    if (fmc.ScanMode()) {
        if (fmc.BestFit())
            kind = "USER";
        else
            kind = fmc.FilterModeUnd() || fmc.FilterModeRwc() ? "FLTRDATA" : "SCANDATA";
    }
    ProgramState& program = Program();
    // The plot is drawn only when the program's scanPlot is a ScanPlot. Otherwise only the
    // magnification text is refreshed.
    auto plot = std::dynamic_pointer_cast<ScanPlot>(program.scanPlot);
    const auto in = [this](int32_t first, int32_t last) { return m_code >= first && m_code <= last; };
    if (plot) {
        picFormPlot.Cls();
        const ObjectRef agent = m_agent->shared_from_this();
        const ObjectRef picture = picFormPlot.SharedSelf();
        // Planes and sphere-to-ellipse codes plot without extra text, lines pass the probe
        // compensation text, and circles pass the arc text. Other codes draw nothing.
        if (m_code == hostCode::kPlane || in(hostCode::kSphereFirst, hostCode::kEllipseLast)) {
            plot->Plot(agent, picture, program.plotFlag, program.plotMagnification, nullptr, kind, program.plotExtent);
        } else if (m_code == hostCode::kLine) {
            std::string text = fmc.ProbeCompState() ? fmc.ProbeCompType() : "off";
            plot->Plot(agent, picture, program.plotFlag, program.plotMagnification, &text, kind, program.plotExtent);
        } else if (in(hostCode::kCircleFirst, hostCode::kCircleLast)) {
            std::string text = program.fullArc ? "FullArc" : "PartialArc";
            plot->Plot(agent, picture, program.plotFlag, program.plotMagnification, &text, kind, program.plotExtent);
        }
    }
    // Decimals come from the host data, default 4, with negative values clamped to 0. Example: 3
    // gives the format "##0.000".
    const int16_t decimals = m_mlb ? static_cast<int16_t>(m_mlb->S6A(CoreData::kLengthDecimals)) : int16_t{4};
    txtMagnification.SetText(FormatNumber(
        program.plotMagnification, "##0." + std::string(static_cast<size_t>(std::max<int16_t>(decimals, 0)), '0')));
    txtMagnification.SetEnabled(true);
    SetMousePointer(ui::MousePointer::kDefault);
}

void FormInspectionRpt::TypeChangeTimer() {
    Timer1.SetEnabled(false);
    // The timer is one-shot. No selection, the current type, or an index past m_entryTypes changes
    // nothing.
    const int16_t entry = cboFeatures.ListIndex();
    if (entry < 0 || entry == m_currentTypeEntry || entry >= static_cast<int16_t>(m_entryTypes.size())) return;
    // The answer carries the chosen type as an offset from kOtherType. Unload then ends the modal
    // Show.
    m_answer = static_cast<int16_t>(reportAnswer::kOtherType + m_entryTypes[static_cast<size_t>(entry)]);
    m_grid->RestoreHostValues();
    Unload();
}

// ---------------------------------------------------------------- Invoke

int16_t FormInspectionRpt::Invoke(int16_t mode, Measure& agent, std::string& label, bool touch, bool large,
                                  std::vector<std::string>& keptRows, std::vector<std::string>& keptColumns) {
    // Same as the full Invoke with no list to collect the record lines.
    return Invoke(mode, agent, label, touch, large, keptRows, keptColumns, nullptr);
}

int16_t FormInspectionRpt::Invoke(int16_t, Measure& agent, std::string& label, bool touch, bool large,
                                  std::vector<std::string>& keptRows, std::vector<std::string>& keptColumns,
                                  std::vector<std::string>* records) {
    // The shared reference keeps the form alive through the modal Show and the Unload below.
    auto keep = SharedSelf();
    m_touch = touch;
    m_large = large;
    m_answer = reportAnswer::kCancel;
    m_becameActive = false;
    m_agent = &agent;
    try {
        m_fmc = agent.FMC();
        m_mlb = agent.MLB();
        m_context = agent.Context();
        // All three host objects are required. The throw is caught below and ends as Cancel.
        if (!m_fmc || !m_mlb || !m_context)
            throw AgentError(vbError::kObjectVariableNotSet, "FormInspectionRpt.Invoke",
                             "the agent has no host objects");
        LoadFeatureTypes();
        const Variant version = m_context->HostMlbVersion();
        // Names may be 64 characters when the host reports a positive version, and 10 otherwise.
        txtFeatureName.SetMaxLength(!version.IsEmpty() && version.ToDouble() > 0 ? 64 : 10);
        SetMousePointer(ui::MousePointer::kHourglass);
        m_informationFile = m_context->ProgramInformationFile();
        // Load fires LoadEvent, so PrepareWindow has run before LoadReport fills the controls.
        Load();
        if (m_informationFile.empty()) Message(kNoInformationFile, msgbox::kInformation);
        LoadReport(keptRows, keptColumns);
        // The modal Show blocks until Hide or Unload. Its Activate runs FirstActivation.
        if (!agent.Terminated()) Show(ui::ShowMode::Modal);
        if (!agent.Terminated()) {
            // Records are written only for OK or Repeat.
            if (m_answer == reportAnswer::kOk || m_answer == reportAnswer::kRepeat) WriteRecords(label, records);
            if (m_answer == reportAnswer::kRepeat || m_answer == reportAnswer::kRemeasure) {
                // For Repeat and Remeasure the grid's rows and columns are kept, so the next
                // report starts with the same layout.
                if (m_grid->NominalLayoutShowing()) m_grid->RestoreFormatLayout();
                m_grid->KeepLayout(keptRows, keptColumns);
            }
        }
    } catch (const std::exception&) {
        // Whatever stops the report closes it as a Cancel; the feature goes on as cancelled.
        m_answer = reportAnswer::kCancel;
    }
    // Runs after success and after an exception alike. m_ready is cleared so handlers stop
    // refreshing, and the host objects are released.
    SetMousePointer(ui::MousePointer::kDefault);
    Unload();
    m_ready = false;
    m_fmc.reset();
    m_mlb.reset();
    m_context.reset();
    m_agent = nullptr;
    return m_answer;
}

// Does nothing unless the form is loaded.
void FormInspectionRpt::ShowSelf() {
    if (!Loaded()) return;
    ZOrder(0);
    if (txtFeatureName.CanTakeFocusNow()) txtFeatureName.SetFocus();
}

// Closes the form as a Cancel, which ends any modal Show.
void FormInspectionRpt::Terminate() {
    m_answer = reportAnswer::kCancel;
    Unload();
}

void FormInspectionRpt::LoadFeatureTypes() {
    m_typeNames.clear();
    modFeatureTypes::FeatureTypeNames(m_typeNames);
}

// Registry key for the report defaults, below the host's user key.
std::string FormInspectionRpt::BaseKey() const { return m_context->UserKey() + "\\InspectionDefaults"; }

void FormInspectionRpt::LoadReport(std::vector<std::string>& keptRows, std::vector<std::string>& keptColumns) {
    CoreData& mlb = *m_mlb;
    // A code that is not positive is treated as a point.
    m_code = mlb.S4() <= 0 ? hostCode::kPoint : mlb.S4();
    const std::string stored =
        modUtilities::ReadIni(m_informationFile, kSeqSection, modRptResults::SectionName(m_code));
    const ParsedNumber last = ParseInvariantNumber(stored);
    // Example: a stored "7" gives 8. A missing or unparsable value gives 1.
    m_sequence = stored.empty() || !last.Ok() ? 1 : static_cast<int32_t>(last.value) + 1;
    m_defaultName = modRptResults::DefaultName(m_code, m_sequence);

    LoadHeadings();
    m_grid->Load(*m_agent, m_code, BaseKey(), keptRows, keptColumns);
    // The grid's load may terminate the agent, in which case nothing else is filled.
    if (m_agent->Terminated()) return;

    const bool autoFeature = m_agent->AutoFeatureMode();
    cmdRemeasure.SetVisible(!autoFeature);
    cmdRepeat.SetVisible(!autoFeature);
    txtFeatureName.SetText(m_defaultName);
    lblFeatureType.SetCaption(modFeatureTypes::FeatureTypeName(m_code));
    // Shows the host's feature sequence plus one.
    lblSeqNum.SetCaption(std::to_string(mlb.S6A(CoreData::kFeatureSequence) + 1));

    RegEntry entry;
    if (entry.TestKey(kIdentificationKey)) {
        entry.OpenKey(kIdentificationKey);
        VariantArray values;
        const int16_t count = entry.QueryValues(values);
        for (int16_t i = 0; i < count; ++i) {
            // Each value's text is read from index 1 of the first dimension and cut to
            // kIdentificationLength characters.
            const std::string text = values.At(1, i).ToString();
            cboIDData.AddItem(text.substr(0, kIdentificationLength));
        }
    }

    cboFeatures.SetVisible(autoFeature);
    lblFeatureType.SetVisible(!autoFeature);
    m_entryTypes.clear();
    m_currentTypeEntry = -1;
    if (autoFeature) {
        // Legal types are queried from index 0 until one is not positive. m_entryTypes runs
        // parallel to the list, so a list index maps to its type.
        for (int16_t i = 0;; ++i) {
            const int16_t type = m_agent->LegalFeature(i);
            if (type <= 0) break;
            const int16_t nameEntry = TypeNameEntry(type);
            cboFeatures.AddItem(nameEntry > 0 && nameEntry < static_cast<int16_t>(m_typeNames.size())
                                    ? m_typeNames[static_cast<size_t>(nameEntry)]
                                    : std::to_string(type));
            m_entryTypes.push_back(type);
            if (type == m_agent->ChosenFeatureType())
                m_currentTypeEntry = static_cast<int16_t>(m_entryTypes.size() - 1);
        }
        // When the chosen type is not among the legal ones, the list shows no selection and
        // m_currentTypeEntry stays -1.
        if (m_currentTypeEntry >= 0) cboFeatures.SetListIndex(m_currentTypeEntry);
    }
    // Set last, so the grid refreshes and type changes only take effect once everything is loaded.
    m_ready = true;
}

void FormInspectionRpt::LoadHeadings() {
    RegEntry entry;
    entry.OpenKey(BaseKey() + "\\Headings");
    chkFeatureName.SetValue(entry.GetBoolean("FeatureName") ? 1 : 0);
    chkFeatureType.SetValue(entry.GetBoolean("FeatureType") ? 1 : 0);
    chkSeqNum.SetValue(entry.GetBoolean("SeqNum") ? 1 : 0);
    chkIDData.SetValue(entry.GetBoolean("IDData") ? 1 : 0);
    // Column titles and the graph are read only when values are displayed. Otherwise
    // ShowValuesChanged clears them.
    if (entry.GetBoolean("DisplayValues")) {
        chkShowValues.SetValue(1);
        chkColHead.SetValue(entry.GetBoolean("ColumnTitles") ? 1 : 0);
        chkShowGraph.SetValue(entry.GetBoolean("FeatureGraph") ? 1 : 0);
    } else {
        chkShowValues.SetValue(0);
    }
    ShowValuesChanged();
    // Show form always starts unticked.
    chkShowForm.SetValue(0);
}

// ---------------------------------------------------------------- the name and the records

int16_t FormInspectionRpt::Message(int32_t text, int16_t style, const std::string& argument) const {
    // Without an argument the text is shown as it is, with no formatting.
    const std::string message =
        argument.empty() ? modStringRes::GetText(text) : modStringRes::GetTextFormatted(text, argument);
    return modMessageBox::ShowMessage(message, style, modStringRes::GetText(textId::kReportTitle));
}

bool FormInspectionRpt::AcceptName() {
    const std::string name = Trimmed(txtFeatureName.Text());
    // Whole-name search in the space-delimited list.
    const bool reserved = std::string(kReservedNames).find(" " + name + " ") != std::string::npos;
    // An empty name would make a save line the host cannot take.
    if (name.empty() || (name != m_defaultName && name.front() == '_') || reserved) {
        Message(kNameRefused, msgbox::kInformation);
        if (txtFeatureName.CanTakeFocusNow()) txtFeatureName.SetFocus();
        return false;
    }
    // Scan mode 1 or 2 of an agent named "Quillmet" records the name under the Scan prefix.
    // Everything else uses the Measure prefix.
    const bool scan = m_agent->Name() == "Quillmet" && (m_agent->ScanMode() == 1 || m_agent->ScanMode() == 2);
    const std::string key = std::string(scan ? "Scan" : "Measure") + name;
    // When the name is already recorded, No keeps the dialog open with the name focused. Yes goes
    // on.
    if (modUtilities::ReadIni(m_informationFile, kSupportSection, key) == "1" &&
        Message(kNameReported, msgbox::kYesNo, name) == msgbox::kNo) {
        if (txtFeatureName.CanTakeFocusNow()) txtFeatureName.SetFocus();
        return false;
    }
    // Marks the name as used, but only when there is an information file.
    if (!m_informationFile.empty()) modUtilities::WriteIni(m_informationFile, kSupportSection, key, "1");
    return true;
}

void FormInspectionRpt::Append(const std::string& line, std::vector<std::string>* records) {
    if (records) records->push_back(line);
    // The line is added to records before AppendRecord, so it stays there even when the host
    // refuses it.
    if (m_fmc->AppendRecord(recordFlag::kExecutable, line) == 0) Message(textId::kRecordNotAdded, msgbox::kOkOnly);
}

void FormInspectionRpt::WriteRecords(std::string& label, std::vector<std::string>* records) {
    // The caller's label is the trimmed name, set before any record is written.
    label = Trimmed(txtFeatureName.Text());
    try {
        RegEntry entry;
        entry.CreateKey(BaseKey() + "\\Headings");
        entry.SetBoolean("IDData", chkIDData.Value() == 1);
        entry.SetBoolean("DisplayValues", chkShowValues.Value() == 1);
        entry.SetBoolean("ColumnTitles", chkColHead.Value() == 1);
        entry.SetBoolean("FeatureGraph", chkShowGraph.Value() == 1);
    } catch (const AgentError&) {
        // The operator's heading choices are only a default for the next report; the feature goes on.
    }
    const ReportValueGrid& grid = *m_grid;
    // A DV line, "DV d,c,value", is written only for cells whose value differs from the loaded
    // one.
    for (int16_t d = 0; d < reportData::kCount; ++d)
        for (int16_t c = reportColumn::kNominal; c <= reportColumn::kMinus; ++c)
            if (grid.Value(c, d) != grid.LoadedValue(c, d))
                Append("DV " + std::to_string(d) + "," + std::to_string(c) + "," + FormatInvariant(grid.Value(c, d)),
                       records);
    // The SF line carries the name and the class index, with no selection (-1) sent as 0, e.g. "SF
    // NAME,2".
    Append("SF " + label + "," + std::to_string(std::max<int16_t>(cboCharClass.ListIndex(), 0)), records);
    const std::string identification = txtID.Text();
    // An ID line is written only when the box is ticked and the text is not empty. The text is
    // also remembered in the list.
    if (chkIDData.Value() == 1 && !identification.empty()) {
        RememberIdentification(identification);
        Append("ID " + identification, records);
    }
    if (chkShowValues.Value() == 1) {
        // The Format layout is restored before the format text is read from the grid.
        if (m_grid->NominalLayoutShowing()) m_grid->RestoreFormatLayout();
        Append("RP " + m_grid->ReportFormatText(), records);
    }
    Program().includeFeatureForm = chkShowForm.Value() == 1;
    // Without an information file the operator has been told that numbers cannot be stored.
    if (!m_informationFile.empty() && modRptResults::DefaultName(m_code, m_sequence) == label) {
        const std::string section = modRptResults::SectionName(m_code);
        if (modUtilities::WriteIni(m_informationFile, kSeqSection, section, std::to_string(m_sequence)) == 0)
            Message(textId::kSequenceNotStored, msgbox::kOkOnly);
    }
}

void FormInspectionRpt::RememberIdentification(const std::string& text) {
    bool listed = false;
    // An exact match anywhere in the list counts as listed.
    for (int16_t i = 0; i < cboIDData.ListCount(); ++i) listed = listed || cboIDData.List(i) == text;
    if (!listed) {
        // When the list is over kMruLimit its last entry is dropped, and the new text goes to the
        // top.
        if (cboIDData.ListCount() > kMruLimit) cboIDData.RemoveItem(static_cast<int16_t>(cboIDData.ListCount() - 1));
        cboIDData.AddItem(text, 0);
    }
    try {
        RegEntry entry;
        entry.CreateKey(kIdentificationKey);
        // Every entry is rewritten in list order as MRU00, MRU01 and so on, each old value deleted
        // before it is set.
        for (int16_t j = 0; j < cboIDData.ListCount(); ++j) {
            const std::string name = "MRU" + TwoDigits(j);
            entry.DeleteValue(name);
            entry.SetString(name, cboIDData.List(j));
        }
    } catch (const AgentError&) {
        // A list that cannot be kept only costs the operator typing the text again next time.
    }
}

void InstallReportDialog() {
    // The factory makes a new form for each dialog requested.
    SetReportDialogFactory([]() -> std::shared_ptr<ReportDialog> { return std::make_shared<FormInspectionRpt>(); });
}

}  // namespace quillmet
