// FormDCC: the window, the type rules, the absolute and incremental memory, "Query MP", Select Tip
// and Insert.
#include "dialogs/FormDCC.h"

#include <cmath>

#include "agent/Measure.h"
#include "dialogs/FormSelectTip.h"
#include "platform/AsciiCase.h"
#include "platform/AutoReset.h"
#include "platform/automation/AgentError.h"
#include "platform/locale/NumberFormat.h"
#include "platform/ui/Screen.h"
#include "support/FormKeypad.h"
#include "support/ScreenRes.h"
#include "support/TextId.h"
#include "support/frmMessageBox.h"
#include "support/modMessageBox.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet {
namespace {

// Approach vectors are shown and reformatted with six decimals, the same format DccCommandLine
// writes them in.
constexpr const char* kVectorFormat = "0.000000";
constexpr float kGap = 120;
// The entry page's design, in twips.
constexpr float kTypeWidth = 2400;
// The definition frame starts after the type frame, with a gap on either side: 2 × 120 + 2400 =
// 2640.
constexpr float kDefinitionLeft = 2 * kGap + kTypeWidth;
constexpr float kDefinitionWidth = 4440;
constexpr float kDefinitionHeight = 2520;
// 2640 + 4440 + 120 = 7200 twips. Both pages share this width, and the window is sized from it.
constexpr float kPageWidth = kDefinitionLeft + kDefinitionWidth + kGap;
constexpr float kPageHeight = 3060;
constexpr float kRow = 390;
constexpr float kFirstRow = 780;
constexpr int kAxisCount = 4;
// lblAxis labels 0 to 3 belong to X, Y, Z and W, and labels 4 to 6 belong to I, J and K. So the
// label of vector index i is kLabelI + i.
constexpr int kLabelI = 4;  // lblAxis: X, Y, Z, W, then I, J, K
constexpr const char* kAxisNames[] = {"X", "Y", "Z", "W", "I", "J", "K"};
constexpr const char* kTrackingNames[] = {"+X", "-X", "+Y", "-Y", "+Z", "-Z"};
constexpr const char* kTrackingAxes[] = {"I:", "J:", "K:"};

// Unreadable or empty text reads as 0. This is how W's value is tested in WaitMoveClicked and how
// the X, Y and Z boxes feed UpdateIJK.
double ValueOf(const ui::TextBox& box) {
    const ParsedNumber parsed = ParseNumber(box.Text());
    return parsed.Ok() ? parsed.value : 0;
}

}  // namespace

// Creating fraDCCType also creates the entry page (picFrame index kEntry), and creating lblMsg
// creates the prompt page. That lets the members built in between look up
// picFrame(dccPage::kEntry) as their container.
FormDCC::FormDCC()
    : ui::Form("FormDCC"),
      picFrame(*this, "picFrame"),
      fraDCCType(Add<ui::Frame>("fraDCCType", -1, &Add<ui::PictureBox>("picFrame", dccPage::kEntry))),
      optType(*this, "optType"),
      lblScanIncrement(Add<ui::Label>("lblScanIncrement", -1, &picFrame(dccPage::kEntry))),
      txtScanIncrement(Add<ui::TextBox>("txtScanIncrement", -1, &picFrame(dccPage::kEntry))),
      chkWaitMove(Add<ui::CheckBox>("chkWaitMove", -1, &picFrame(dccPage::kEntry))),
      fraDefinition(Add<ui::Frame>("fraDefinition", -1, &picFrame(dccPage::kEntry))),
      cmdQueryMP(Add<ui::CommandButton>("cmdQueryMP", -1, &fraDefinition)),
      txtX(Add<ui::TextBox>("txtX", -1, &fraDefinition)),
      txtY(Add<ui::TextBox>("txtY", -1, &fraDefinition)),
      txtZ(Add<ui::TextBox>("txtZ", -1, &fraDefinition)),
      txtW(Add<ui::TextBox>("txtW", -1, &fraDefinition)),
      txtI(Add<ui::TextBox>("txtI", -1, &fraDefinition)),
      txtJ(Add<ui::TextBox>("txtJ", -1, &fraDefinition)),
      txtK(Add<ui::TextBox>("txtK", -1, &fraDefinition)),
      lblAxis(*this, "lblAxis"),
      chkIncrX(Add<ui::CheckBox>("chkIncrX", -1, &fraDefinition)),
      chkIncrY(Add<ui::CheckBox>("chkIncrY", -1, &fraDefinition)),
      chkIncrZ(Add<ui::CheckBox>("chkIncrZ", -1, &fraDefinition)),
      chkIncrW(Add<ui::CheckBox>("chkIncrW", -1, &fraDefinition)),
      fraTracking(Add<ui::Frame>("fraTracking", -1, &picFrame(dccPage::kEntry))),
      optTracking(*this, "optTracking"),
      txtTracking(*this, "txtTracking"),
      lblTrackingAxis(*this, "lblTrackingAxis"),
      lblMsg(Add<ui::Label>("lblMsg", -1, &Add<ui::PictureBox>("picFrame", dccPage::kPrompt))),
      cmdSelectTip(Add<ui::CommandButton>("cmdSelectTip")),
      cmdInsert(Add<ui::CommandButton>("cmdInsert")),
      cmdClose(Add<ui::CommandButton>("cmdClose")),
      cmdCancel(Add<ui::CommandButton>("cmdCancel")),
      cmdHelp(Add<ui::CommandButton>("cmdHelp")) {
    // The arrays of option buttons, labels and tracking boxes are filled here, after the members,
    // with each element placed in its frame.
    for (int16_t i = 0; i <= dccType::kTracking; ++i) Add<ui::OptionButton>("optType", i, &fraDCCType);
    for (int16_t i = 0; i < 7; ++i) Add<ui::Label>("lblAxis", i, &fraDefinition);
    for (int16_t i = 0; i < dccTracking::kCount; ++i) Add<ui::OptionButton>("optTracking", i, &fraTracking);
    for (int16_t i = 0; i < 3; ++i) {
        Add<ui::Label>("lblTrackingAxis", i, &fraTracking);
        Add<ui::TextBox>("txtTracking", i, &fraTracking);
    }
    // Layout runs before any event is connected, so the texts and states it sets raise no handler.
    BuildLayout();
    ConnectEvents();
}

FormDCC::~FormDCC() = default;

// axis must be one of the dccAxis values 0 to 3.
ui::TextBox& FormDCC::AxisBox(int axis) const {
    ui::TextBox* boxes[] = {&txtX, &txtY, &txtZ, &txtW};
    return *boxes[axis];
}

ui::CheckBox& FormDCC::IncrementalBox(int axis) const {
    ui::CheckBox* boxes[] = {&chkIncrX, &chkIncrY, &chkIncrZ, &chkIncrW};
    return *boxes[axis];
}

// ---------------------------------------------------------------- the window's design

void FormDCC::BuildLayout() {
    // The bracketed captions stand until SetCaptions replaces them with texts from the string
    // resources.
    SetCaption("[DCC Command]");
    SetBorderStyle(ui::FormBorderStyle::FixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    // Both pages occupy the same rectangle; only one is visible at a time.
    for (ui::PictureBox* page : picFrame.Elements()) {
        page->Move(0, 0, kPageWidth, kPageHeight);
        page->SetBorderStyle(0);
        page->SetTabStop(false);
    }
    picFrame(dccPage::kPrompt).SetVisible(false);

    fraDCCType.Move(kGap, kGap, kTypeWidth, 1980);
    fraDCCType.SetCaption("[DCC Type]");
    const char* types[] = {"[Touch]", "[Drive]", "[Drive with Touch]", "[Drive with Scan]", "[Tracking]"};
    for (int16_t i = 0; i <= dccType::kTracking; ++i) {
        // The options stand 330 twips apart, so the fifth, Tracking, has its top at 270 + 4 × 330
        // = 1590.
        optType(i).Move(150, 270 + 330 * i, kTypeWidth - 240, 285);
        optType(i).SetCaption(types[i]);
    }
    lblScanIncrement.Move(kGap, 2250, 1500, 255);
    lblScanIncrement.SetCaption("[Scan Increment]");
    // The box ends at the type frame's right edge, so its width is 2400 + 120 − 1650 = 870.
    txtScanIncrement.Move(1650, 2220, kTypeWidth + kGap - 1650, 300);
    chkWaitMove.Move(kGap, 2640, kTypeWidth, 300);
    chkWaitMove.SetCaption("[Wait Move]");

    fraDefinition.Move(kDefinitionLeft, kGap, kDefinitionWidth, kDefinitionHeight);
    fraDefinition.SetCaption("[Definition]");
    cmdQueryMP.Move(150, 270, 1500, 375);
    cmdQueryMP.SetCaption("[Query MP]");
    for (int axis = 0; axis < kAxisCount; ++axis) {
        // Axis rows are 390 apart starting from 780, so W's row starts at 780 + 3 × 390 = 1950.
        const float top = kFirstRow + kRow * static_cast<float>(axis);
        lblAxis(static_cast<int16_t>(axis)).Move(150, top + 30, 270, 255);
        AxisBox(axis).Move(450, top, 1200, 300);
        IncrementalBox(axis).Move(1740, top, 1320, 300);
        IncrementalBox(axis).SetCaption("[Incremental]");
    }
    ui::TextBox* vector[] = {&txtI, &txtJ, &txtK};
    for (int i = 0; i < 3; ++i) {
        const float top = kFirstRow + kRow * static_cast<float>(i);
        // I, J and K sit to the right of the X, Y and Z rows, one per row.
        lblAxis(static_cast<int16_t>(kLabelI + i)).Move(3120, top + 30, 240, 255);
        vector[i]->Move(3390, top, 930, 300);
    }
    for (int16_t i = 0; i < 7; ++i) lblAxis(i).SetCaption(kAxisNames[i]);

    // Tracking lies where the definition lies, shown only for its type.
    fraTracking.Move(kDefinitionLeft, kGap, kDefinitionWidth, kDefinitionHeight);
    fraTracking.SetCaption("[Tracking]");
    fraTracking.SetVisible(false);
    fraTracking.SetEnabled(false);
    for (int16_t i = 0; i < 6; ++i) {
        // Six fixed directions in three columns of two. Option 3 lands at left 150 + 900 = 1050
        // and top 300 + 330 = 630.
        optTracking(i).Move(150 + 900 * static_cast<float>(i / 2), 300 + 330 * static_cast<float>(i % 2), 780, 285);
        optTracking(i).SetCaption(kTrackingNames[i]);
    }
    // Other takes its own row, with its three component boxes beside it on the same line.
    optTracking(dccTracking::kOther).Move(150, 1020, 1200, 285);
    optTracking(dccTracking::kOther).SetCaption("[Other]");
    for (int16_t i = 0; i < 3; ++i) {
        lblTrackingAxis(i).Move(1380 + 1020 * static_cast<float>(i), 1050, 270, 255);
        lblTrackingAxis(i).SetCaption(kTrackingAxes[i]);
        txtTracking(i).Move(1650 + 1020 * static_cast<float>(i), 1020, 720, 300);
    }
    optTracking(7).Move(150, 1500, kDefinitionWidth - 300, 285);
    optTracking(7).SetCaption("[Disable (Backoff Surface)]");
    optTracking(8).Move(150, 1830, kDefinitionWidth - 300, 285);
    optTracking(8).SetCaption("[Disable (Remain on Surface)]");
    // Each option's tag carries its command text from the shared table, which is empty for Other.
    for (int16_t i = 0; i < dccTracking::kCount; ++i)
        optTracking(i).SetTag(dccTracking::Commands()[static_cast<size_t>(i)]);

    // The prompt text is centred on the page, 600 twips above and below its middle.
    lblMsg.Move(kGap, kPageHeight / 2 - 600, kPageWidth - 2 * kGap, 1200);
    lblMsg.SetAlignment(2);
    lblMsg.SetWordWrap(true);

    const float top = kPageHeight + kGap;
    // All the buttons share the row under the pages. Their left positions are set in PrepareWindow
    // once ScreenRes has sized them.
    for (ui::CommandButton* button : {&cmdSelectTip, &cmdInsert, &cmdClose, &cmdCancel, &cmdHelp})
        button->Move(0, top, 1215, 375);
    cmdSelectTip.SetCaption("[Select Tip...]");
    cmdInsert.SetCaption("[Insert]");
    cmdClose.SetCaption("[Close]");
    cmdCancel.SetCaption("[Cancel]");
    cmdHelp.SetCaption("[Help]");
    cmdClose.SetDefault(true);
    cmdClose.SetCancel(true);
    cmdCancel.SetVisible(false);
    // Insert stays disabled until UpdateInsertButton finds the entry complete.
    cmdInsert.SetEnabled(false);

    // Until a type is chosen nothing of the definition applies.
    for (ui::TextBox* box : {&txtScanIncrement, &txtW, &txtI, &txtJ, &txtK}) modUtilities::EnableControl(box, false);
    for (ui::Label* label : {&lblScanIncrement, &lblAxis(3), &lblAxis(4), &lblAxis(5), &lblAxis(6)})
        label->SetEnabled(false);
    chkWaitMove.SetEnabled(false);
    chkIncrW.SetEnabled(false);
    for (int16_t i = 0; i < 3; ++i) {
        modUtilities::EnableControl(&txtTracking(i), false);
        lblTrackingAxis(i).SetEnabled(false);
    }
}

void FormDCC::PrepareWindow() {
    // Runs on Load. Fonts and ScreenRes sizes come first, because the button positions below are
    // computed from the widths they set.
    modUtilities::ApplySystemFont(*this);
    ScreenRes screen;
    screen.InitializeForScreen(m_large);
    screen.SetAllLabels(*this);
    for (ui::CommandButton* button : {&cmdHelp, &cmdClose, &cmdInsert, &cmdSelectTip}) screen.SetCommand(*button);
    screen.SetLabel(cmdQueryMP);
    ui::PictureBox& entry = picFrame(dccPage::kEntry);
    const float top = cmdHelp.Top();
    // The buttons are laid out right to left from Help, each one a gap to the left of the one
    // after it.
    cmdHelp.Move(entry.Left() + entry.Width() - cmdHelp.Width(), top);
    cmdClose.Move(cmdHelp.Left() - kGap - cmdClose.Width(), top);
    cmdInsert.Move(cmdClose.Left() - kGap - cmdInsert.Width(), top);
    cmdSelectTip.Move(cmdInsert.Left() - kGap - cmdSelectTip.Width(), top);
    cmdCancel.SetFontSize(cmdClose.FontSize());
    // Cancel takes exactly Close's place, which ShowPromptPage relies on when it swaps the two.
    cmdCancel.Move(cmdClose.Left(), cmdClose.Top(), cmdClose.Width(), cmdClose.Height());
    // The window is the page's width plus borders, and tall enough for the button row, a gap, the
    // borders and the title bar.
    SetWidth(entry.Width() + 2 * BorderWidth());
    SetHeight(cmdHelp.Top() + cmdHelp.Height() + kGap + 2 * BorderWidth() + TitleBarHeight());
    // Low and to the right, so that the motion list above it stays in sight.
    Move((ui::Screen::Width() - Width()) * 3 / 4, (ui::Screen::Height() - Height()) * 3 / 4);
    entry.ZOrder(0);

    // Without an agent the scan mode counts as 0. Touch, Drive with Touch and Drive are then
    // enabled and the two scan types are not.
    const int16_t scanMode = m_agent ? m_agent->ScanMode() : int16_t{0};
    // Touch types are off only for mode 2, and scan types are on only for modes other than 0 and
    // 1. Drive is enabled in every mode.
    const bool touchTypes = scanMode != 2;
    const bool scanTypes = scanMode != 0 && scanMode != 1;
    optType(dccType::kTouch).SetEnabled(touchTypes);
    optType(dccType::kDriveWithTouch).SetEnabled(touchTypes);
    optType(dccType::kDriveWithScan).SetEnabled(scanTypes);
    optType(dccType::kTracking).SetEnabled(scanTypes);
    optType(dccType::kDrive).SetEnabled(true);

    // The resource captions are applied once per Initialize, on the first load after it.
    if (m_captionsPending) {
        SetCaptions();
        m_captionsPending = false;
    }
    SetHelpContextID(kHelpContext);
}

void FormDCC::SetCaptions() {
    // Replaces every placeholder caption with its text from the string resources.
    SetCaption(modStringRes::GetText(113091));
    fraDCCType.SetCaption(modStringRes::GetText(113080));
    const int32_t types[] = {113083, 113084, 113085, 124225, 124226};
    for (int16_t i = 0; i <= dccType::kTracking; ++i) optType(i).SetCaption(modStringRes::GetText(types[i]));
    lblScanIncrement.SetCaption(modStringRes::GetText(124227));
    chkWaitMove.SetCaption(modStringRes::GetText(113086));
    fraDefinition.SetCaption(modStringRes::GetText(113082));
    cmdQueryMP.SetCaption(modStringRes::GetText(113079));
    for (int axis = 0; axis < kAxisCount; ++axis) IncrementalBox(axis).SetCaption(modStringRes::GetText(113087));
    fraTracking.SetCaption(modStringRes::GetText(124222));
    optTracking(dccTracking::kOther).SetCaption(modStringRes::GetText(124068));
    optTracking(7).SetCaption(modStringRes::GetText(124223));
    optTracking(8).SetCaption(modStringRes::GetText(124224));
    cmdSelectTip.SetCaption(modStringRes::GetText(113076));
    cmdInsert.SetCaption(modStringRes::GetText(113077));
    cmdClose.SetCaption(modStringRes::GetText(110013));
    cmdCancel.SetCaption(modStringRes::GetText(textId::kCancel));
    cmdHelp.SetCaption(modStringRes::GetText(textId::kHelp));
}

// ---------------------------------------------------------------- events

void FormDCC::ConnectEvents() {
    LoadEvent.Connect([this] { PrepareWindow(); });
    Activate.Connect([this] { BecameActive(); });
    // The close box while the machine is asked for its position cancels the question instead.
    QueryUnload.Connect([this](int16_t& cancel, int16_t mode) {
        // Only the close box is redirected. While querying it raises Cancel's click, and the query
        // loop ends when it next checks m_cancelled.
        if (m_querying && mode == static_cast<int16_t>(ui::UnloadMode::FormControlMenu)) {
            cancel = 1;
            cmdCancel.Click.Raise();
        }
    });
    // Unloading drops the agent, so AgentGone is true from then on.
    UnloadEvent.Connect([this](int16_t&) { m_agent = nullptr; });

    optType.ForEach([this](ui::OptionButton& option) {
        // Each option captures its own array index, which is its dccType or dccTracking value.
        option.Click.Connect([this, index = option.Index()] { TypeChosen(index); });
    });
    optTracking.ForEach([this](ui::OptionButton& option) {
        option.Click.Connect([this, index = option.Index()] { TrackingChosen(index); });
    });
    for (int axis = 0; axis < kAxisCount; ++axis) ConnectAxis(axis);
    txtW.Change.Connect([this] {
        // Typing any W value ticks Wait Move; clearing W leaves Wait Move as it is.
        if (!txtW.Text().empty()) chkWaitMove.SetValue(1);
    });
    chkWaitMove.Click.Connect([this] { WaitMoveClicked(); });

    // The scan increment refuses a minus sign; the other boxes accept one.
    ConnectNumberBox(txtScanIncrement, nullptr, false, lblScanIncrement);
    txtScanIncrement.Change.Connect([this] { UpdateInsertButton(); });
    ui::TextBox* vector[] = {&txtI, &txtJ, &txtK};
    for (int i = 0; i < 3; ++i) {
        // I, J and K reformat with six decimals on leaving, while the axis and tracking boxes use
        // the linear format.
        ConnectNumberBox(*vector[i], kVectorFormat, true, lblAxis(static_cast<int16_t>(kLabelI + i)));
        vector[i]->Change.Connect([this] { UpdateInsertButton(); });
    }
    for (int16_t i = 0; i < 3; ++i) {
        ConnectNumberBox(txtTracking(i), nullptr, true, lblTrackingAxis(i));
        txtTracking(i).Change.Connect([this] { UpdateInsertButton(); });
    }

    cmdQueryMP.Click.Connect([this] { QueryMachinePosition(); });
    cmdCancel.Click.Connect([this] {
        // Cancel only raises flags. The query loop acts on them after the current command returns.
        m_cancelled = true;
        if (m_agent) m_agent->SetCancel(true);
    });
    cmdInsert.Click.Connect([this] { Insert(); });
    cmdSelectTip.Click.Connect([this] { SelectTip(); });
    // Close hides the dialog without unloading it, so its entries are kept for the next showing.
    cmdClose.Click.Connect([this] { Hide(); });
    cmdHelp.Click.Connect([this] { modUtilities::ShowHelp(hWnd(), kHelpContext); });
}

void FormDCC::ConnectAxis(int axis) {
    ui::TextBox& box = AxisBox(axis);
    ui::CheckBox& incremental = IncrementalBox(axis);
    ConnectNumberBox(box, nullptr, true, lblAxis(static_cast<int16_t>(axis)));
    box.Change.Connect([this, axis, &box, &incremental] {
        // Each axis remembers the text of its absolute and incremental modes separately, in slots
        // 0 and 1, and updates the slot on every change.
        m_remembered[static_cast<size_t>(axis)][incremental.Value() == 1 ? 1 : 0] = box.Text();
        // W plays no part in the approach vector.
        if (axis != dccAxis::kW) UpdateIJK();
        UpdateInsertButton();
    });
    // Switching between absolute and incremental brings back what was last typed in that mode.
    incremental.Click.Connect([this, axis, &box, &incremental] {
        // Restores the slot of the mode the check box now shows. A mode never typed in brings back
        // an empty box.
        box.SetText(m_remembered[static_cast<size_t>(axis)][incremental.Value() == 1 ? 1 : 0]);
        UpdateInsertButton();
    });
}

// A numeric entry: the whole text selected on focus, reformatted on leaving (the linear format
// when format is null), the key filter, and the keypad on touch screens.
void FormDCC::ConnectNumberBox(ui::TextBox& box, const char* format, bool negative, ui::Label& label) {
    box.GotFocus.Connect([&box] { modUtilities::SelectText(box, true); });
    box.LostFocus.Connect([this, &box, format] {
        modUtilities::SelectText(box, false);
        const ParsedNumber parsed = ParseNumber(box.Text());
        // Text that is empty or does not parse is left as typed; text that parses is rewritten in
        // the box's format.
        if (!box.Text().empty() && parsed.Ok())
            box.SetText(FormatNumber(parsed.value, format ? format : m_linearFormat.c_str()));
    });
    box.KeyPress.Connect([&box, negative](int16_t& key) { modUtilities::NumericKeyFilter(key, box, negative, true); });
    // A press on the box opens the keypad with the label's caption as its prompt. TouchKeyPad
    // returns at once when not on a touch screen.
    box.MouseDown.Connect([this, &box, &label](int16_t, int16_t, float, float) { TouchKeyPad(label.Caption(), box); });
}

void FormDCC::BecameActive() {
    // Each time the dialog becomes active, it rereads whether the machine is on line and whether
    // it has a rotary table.
    if (AgentGone()) return;
    try {
        auto mlb = m_agent->MLB();
        m_machineOnLine = mlb && mlb->MpOnLine();
        m_rotaryTable = m_agent->RotaryTable();
    } catch (const std::exception&) {
        m_machineOnLine = false;
    }
    // Query MP needs the machine on line.
    cmdQueryMP.SetEnabled(m_machineOnLine);
    UpdateInsertButton();
}

void FormDCC::EnableBox(ui::TextBox& box, ui::Label& label, bool enabled) {
    modUtilities::EnableControl(&box, enabled);
    label.SetEnabled(enabled);
}

void FormDCC::TypeChosen(int16_t type) {
    m_type = type;
    const bool drive = type == dccType::kDrive;
    const bool scan = type == dccType::kDriveWithScan;
    if (drive || scan) {
        chkWaitMove.SetEnabled(true);
        // The scan increment is open only for Drive with Scan; Wait Move is open for both drive
        // types.
        EnableBox(txtScanIncrement, lblScanIncrement, scan);
        if (drive) {
            // W and its Incremental box open only for Drive, and only on a machine with a rotary
            // table.
            EnableBox(txtW, lblAxis(dccAxis::kW), m_rotaryTable);
            chkIncrW.SetEnabled(m_rotaryTable);
        }
    } else {
        // W goes first, so that clearing Wait Move has no rotary move left to ask about.
        txtW.SetText("");
        EnableBox(txtW, lblAxis(dccAxis::kW), false);
        chkIncrW.SetEnabled(false);
        chkWaitMove.SetValue(0);
        chkWaitMove.SetEnabled(false);
        EnableBox(txtScanIncrement, lblScanIncrement, false);
    }

    const bool tracking = type == dccType::kTracking;
    fraTracking.SetVisible(tracking);
    fraTracking.SetEnabled(tracking);
    fraDefinition.SetVisible(!tracking);
    fraDefinition.SetEnabled(!tracking);

    // Incremental entry is allowed for the drives and for a Touch without compensation. For any
    // other type the boxes are cleared, so a vector touch never carries an incremental X, Y or Z.
    const bool incrementalAllowed = drive || scan || (type == dccType::kTouch && m_probeComp.empty());
    if (!incrementalAllowed) {
        for (int axis = 0; axis < kAxisCount; ++axis) IncrementalBox(axis).SetValue(0);
    }
    // Only X to Z are enabled here; W's Incremental box follows the rotary-table rule above.
    for (int axis = dccAxis::kX; axis <= dccAxis::kZ; ++axis) IncrementalBox(axis).SetEnabled(incrementalAllowed);

    const bool vectorTouch = type == dccType::kDriveWithTouch || (type == dccType::kTouch && !m_probeComp.empty());
    ui::TextBox* vector[] = {&txtI, &txtJ, &txtK};
    for (int i = 0; i < 3; ++i) {
        EnableBox(*vector[i], lblAxis(static_cast<int16_t>(kLabelI + i)), vectorTouch);
        // The vector boxes are reset on every type choice: to six-decimal zeros when they apply,
        // and to empty when they do not.
        vector[i]->SetText(vectorTouch ? FormatNumber(0, kVectorFormat) : std::string());
    }

    if (!m_probeComp.empty() && !drive) {
        // A radial form derives the vector from X, Y and Z and disables the boxes, so the operator
        // cannot type over it.
        if (Radial()) {
            UpdateIJK();
            for (int i = 0; i < 3; ++i) EnableBox(*vector[i], lblAxis(static_cast<int16_t>(kLabelI + i)), false);
        } else {
            // The approach axis of a fixed compensation form, out of the material.
            const std::string& f = m_probeComp;
            // Each fixed form sets a unit vector along one axis: "PR,0,0" gives (−1, 0, 0) and
            // "0,NPR,0" gives (0, 1, 0). Any other form leaves the zero vector, which CanInsert
            // refuses until a vector is typed.
            if (f == "NPR,0,0")
                SetVector(1, 0, 0);
            else if (f == "PR,0,0")
                SetVector(-1, 0, 0);
            else if (f == "0,NPR,0")
                SetVector(0, 1, 0);
            else if (f == "0,PR,0")
                SetVector(0, -1, 0);
            else if (f == "0,0,NPR")
                SetVector(0, 0, 1);
            else if (f == "0,0,PR")
                SetVector(0, 0, -1);
            else
                SetVector(0, 0, 0);
        }
    }
    UpdateInsertButton();
}

void FormDCC::SetVector(double i, double j, double k) {
    txtI.SetText(FormatNumber(i, kVectorFormat));
    txtJ.SetText(FormatNumber(j, kVectorFormat));
    txtK.SetText(FormatNumber(k, kVectorFormat));
}

void FormDCC::TrackingChosen(int16_t choice) {
    m_tracking = choice;
    // The three component boxes open only for Other.
    for (int16_t i = 0; i < 3; ++i) EnableBox(txtTracking(i), lblTrackingAxis(i), choice == dccTracking::kOther);
    UpdateInsertButton();
}

void FormDCC::WaitMoveClicked() {
    // Acts only when the click left Wait Move unticked while W holds a value above 0.
    if (chkWaitMove.Value() != 0 || ValueOf(txtW) <= 0) return;
    // A rotary move needs Wait Move: the operator chooses between the two.
    const int16_t answer =
        modMessageBox::ShowMessage(modStringRes::GetText(kClearW), msgbox::kYesNo | msgbox::kQuestion, Caption());
    // Yes clears W and keeps Wait Move off; No ticks Wait Move again.
    if (answer == msgbox::kYes)
        txtW.SetText("");
    else
        chkWaitMove.SetValue(1);
}

void FormDCC::UpdateIJK() {
    // Only radial forms with an agent present compute the vector.
    if (!Radial() || m_agent == nullptr) return;
    double v[3] = {ValueOf(txtX), ValueOf(txtY), ValueOf(txtZ)};
    // An RPR form points the vector the other way: X 3 and Y 4 become −3 and −4 before
    // normalising.
    if (m_probeComp == "RPR")
        for (double& c : v) c = -c;
    const std::string& plane = m_agent->ActivePlane();
    // The component along the active plane's normal is dropped, then the rest is scaled to unit
    // length. X 3, Y 4, Z 7 on XY gives (0.6, 0.8, 0).
    if (plane == "XY")
        v[2] = 0;
    else if (plane == "YZ")
        v[0] = 0;
    else if (plane == "ZX")
        v[1] = 0;
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector, as when every axis is empty, stays zero rather than being divided by 0.
    if (length != 0)
        for (double& c : v) c /= length;
    SetVector(v[0], v[1], v[2]);
}

// A snapshot of the fields as typed. Both the Insert check and the line are computed from this,
// not from the controls directly.
DccEntry FormDCC::Entry() const {
    DccEntry entry;
    entry.type = m_type;
    entry.probeComp = !m_probeComp.empty();
    for (int axis = 0; axis < kAxisCount; ++axis) {
        entry.axes[static_cast<size_t>(axis)] = AxisBox(axis).Text();
        entry.incremental[static_cast<size_t>(axis)] = IncrementalBox(axis).Value() == 1;
    }
    entry.ijk = {txtI.Text(), txtJ.Text(), txtK.Text()};
    // Wait Move counts only while its box is enabled, so a tick on a disabled box never reaches
    // the line.
    entry.waitMove = chkWaitMove.Enabled() && chkWaitMove.Value() == 1;
    entry.scanIncrement = txtScanIncrement.Text();
    entry.tracking = m_tracking;
    for (int16_t i = 0; i < 3; ++i) entry.components[static_cast<size_t>(i)] = txtTracking(i).Text();
    return entry;
}

// Numbers are formatted in the agent's linear format, read in Initialize.
std::string FormDCC::CommandLine() const { return DccCommandLine::Build(Entry(), m_linearFormat); }

// Called on every relevant change, so Insert is enabled exactly when CanInsert accepts the entry.
void FormDCC::UpdateInsertButton() { cmdInsert.SetEnabled(DccCommandLine::CanInsert(Entry())); }

// True when no agent is set (before Initialize, or after Unload or Terminate) or when the agent
// has been terminated.
bool FormDCC::AgentGone() const { return m_agent == nullptr || m_agent->Terminated(); }

// ---------------------------------------------------------------- the buttons

void FormDCC::Insert() {
    const std::string line = CommandLine();
    // An incomplete entry builds "", which is never sent.
    if (line.empty() || AgentGone()) return;
    // The line goes in under the insert key, with the record type of the chosen DCC type.
    m_agent->InternalInsertCommand(m_insertKey, line, DccCommandLine::RecordType(m_type));
}

void FormDCC::SelectTip() {
    if (AgentGone()) return;
    // Holds a shared reference to the form for the whole call.
    auto keep = SharedSelf();
    std::string command;
    bool chosen = false;
    try {
        m_tipDialog = std::make_shared<FormSelectTip>();
        // An exception from the tip dialog counts as no choice.
        chosen = m_tipDialog->MeasureSelectTip(m_agent->Context(), command, m_touch, m_large);
    } catch (const std::exception&) {
        chosen = false;
    }
    try {
        // The tip dialog is always terminated and released, even when choosing failed.
        if (m_tipDialog) m_tipDialog->Terminate();
    } catch (const std::exception&) {
    }
    m_tipDialog.reset();
    // A chosen tip is inserted as a move record, and only if the agent is still there.
    if (chosen && !AgentGone()) m_agent->InternalInsertCommand(m_insertKey, command, kMoveRecord);
}

void FormDCC::QueryMachinePosition() {
    if (AgentGone()) return;
    auto keep = SharedSelf();
    // The agent outlives the dialog; a dialog terminated during the query still stops the query.
    Measure& agent = *m_agent;
    m_cancelled = false;
    // m_querying stays true for the whole query and is reset on every way out, including the early
    // returns.
    AutoReset<bool> querying(m_querying, true);
    // The prompt text for Drive differs from the one for the other types.
    lblMsg.SetCaption(modStringRes::GetText(m_type == dccType::kDrive ? 113088 : 113089));
    ShowPromptPage(true);
    for (;;) {
        // Each pass sends the query, then checks termination, cancellation and the report, in that
        // order.
        agent.InternalSendCommand("QP Q", false);
        // A termination during the query returns at once, leaving the prompt page up.
        if (agent.Terminated()) return;
        if (m_cancelled) {
            // A cancel posts a priority command to the host before the loop is left.
            agent.InternalPostPriority("%&17=1");
            // The operator gave up the question, not the feature.
            agent.SetCancel(false);
            break;
        }
        auto mlb = agent.MLB();
        // A query the host refused leaves no position to take.
        if (!mlb || mlb->S0() < 0) break;
        // For Drive, an S7 of 1 takes the position from Actual after the IM command and then sends
        // PO D. Any other Drive report falls through to the plain position below.
        if (m_type == dccType::kDrive && mlb->S7() == 1) {
            // A touch while driving: the point's centre, not the deflected probe.
            agent.InternalSendCommand("IM");
            if (agent.Terminated()) return;
            WritePosition(mlb->Actual(reportData::kX), mlb->Actual(reportData::kY), mlb->Actual(reportData::kZ));
            agent.InternalSendCommand("PO D");
            break;
        }
        // For the touch types, an S7 of 0 repeats the query until another report arrives or the
        // operator cancels.
        if ((m_type == dccType::kTouch || m_type == dccType::kDriveWithTouch) && mlb->S7() == 0) {
            // A touch type needs a touch: a plain move is answered with a beep and asked again.
            agent.InternalSendCommand("BZ 3,5");
            if (agent.Terminated()) return;
            continue;
        }
        // Any other report gives its position from s8, s10 and s11 as X, Y and Z.
        WritePosition(mlb->s8(), mlb->s10(), mlb->s11());
        break;
    }
    // Returns to the entry page unless the agent was terminated in the meantime.
    if (!agent.Terminated()) ShowPromptPage(false);
}

void FormDCC::WritePosition(double x, double y, double z) {
    // The Incremental boxes are cleared before the texts are set. That way the Change handlers
    // store the position in the absolute slots, and UpdateIJK works from absolute values.
    for (int axis = dccAxis::kX; axis <= dccAxis::kZ; ++axis) IncrementalBox(axis).SetValue(0);
    txtX.SetText(FormatNumber(x, m_linearFormat));
    txtY.SetText(FormatNumber(y, m_linearFormat));
    txtZ.SetText(FormatNumber(z, m_linearFormat));
    UpdateIJK();
}

void FormDCC::ShowPromptPage(bool prompt) {
    // The prompt page replaces the entry page, and Cancel replaces Select Tip, Insert and Close.
    picFrame(dccPage::kPrompt).SetVisible(prompt);
    picFrame(dccPage::kEntry).SetVisible(!prompt);
    if (prompt) picFrame(dccPage::kPrompt).ZOrder(0);
    for (ui::CommandButton* button : {&cmdSelectTip, &cmdInsert, &cmdClose}) button->SetVisible(!prompt);
    cmdCancel.SetVisible(prompt);
    ui::CommandButton& active = prompt ? cmdCancel : cmdClose;
    // Whichever of Cancel or Close is showing answers both Enter and Escape.
    active.SetDefault(true);
    active.SetCancel(true);
}

void FormDCC::TouchKeyPad(const std::string& prompt, ui::TextBox& box) {
    // Only on touch screens, and never for a locked box.
    if (!m_touch || box.Locked()) return;
    auto keep = SharedSelf();
    try {
        m_keypad = std::make_shared<FormKeypad>();
        // The keypad starts from the box's text, and the result is written back in the general
        // number format. An exception leaves the box unchanged.
        const double value = m_keypad->GetDouble(prompt, box.Text());
        // A dialog terminated while the keypad was up takes nothing from it.
        if (!AgentGone()) box.SetText(FormatGeneral(value));
    } catch (const std::exception&) {
    }
    m_keypad.reset();
}

// ---------------------------------------------------------------- the dialog's life

bool FormDCC::Initialize(Measure& agent, bool touch, bool large) {
    m_agent = &agent;
    m_touch = touch;
    m_large = large;
    m_cancelled = false;
    m_type = dccType::kNone;
    m_probeComp.clear();
    m_captionsPending = true;
    try {
        m_linearFormat = agent.LinearFormat();
    } catch (const std::exception&) {
        // Without the core data object the dialog could neither format nor query.
        m_agent = nullptr;
        return false;
    }
    return true;
}

// The form is stored in upper case, so a form like "rpr" matches the comparisons in TypeChosen and
// UpdateIJK.
void FormDCC::SetProbeComp(const std::string& form) { m_probeComp = AsciiCase::Upper(form); }

void FormDCC::ShowModal() {
    // Does nothing without a usable agent, so Initialize must succeed first.
    if (AgentGone()) return;
    auto keep = SharedSelf();
    Show(ui::ShowMode::Modal);
}

void FormDCC::ShowSelf() {
    try {
        // Brings forward the innermost window that is up: the keypad, else the tip dialog, else
        // this form when it is visible.
        if (m_keypad && m_keypad->Loaded()) {
            m_keypad->SetFocus();
        } else if (m_tipDialog && m_tipDialog->Loaded()) {
            m_tipDialog->ShowSelf();
        } else if (Loaded() && Visible()) {
            SetFocus();
        }
    } catch (const std::exception&) {
        // Bringing the dialog forward is a courtesy.
    }
}

void FormDCC::Terminate() {
    auto keep = SharedSelf();
    const auto quietly = [](auto&& action) {
        try {
            action();
        } catch (const std::exception&) {
        }
    };
    // Ends a running query through the same flags that Cancel sets.
    if (m_querying && m_agent) {
        // The position query ends as if cancelled: its priority stop still reaches the host.
        m_cancelled = true;
        m_agent->SetCancel(true);
    }
    // The child dialogs are closed and released before the agent is dropped and the form unloaded.
    // Each step's exceptions are swallowed so the remaining steps still run.
    quietly([this] {
        if (m_tipDialog) m_tipDialog->Terminate();
    });
    m_tipDialog.reset();
    quietly([this] {
        if (m_keypad) m_keypad->Unload();
    });
    m_keypad.reset();
    m_agent = nullptr;
    quietly([this] { Unload(); });
}

void InstallDccDialog() {
    // Registers a factory that makes a new FormDCC for each request.
    SetDccDialogFactory([]() -> std::shared_ptr<DccDialog> { return std::make_shared<FormDCC>(); });
}

}  // namespace quillmet
