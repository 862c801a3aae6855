// FormSelectTip: the window, the tips read from the registry, and the answer.
#include "dialogs/FormSelectTip.h"

#include <vector>

#include "agent/host/HostContext.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/Variant.h"
#include "support/RegEntry.h"
#include "support/ScreenRes.h"
#include "support/TextId.h"
#include "support/frmMessageBox.h"
#include "support/modMessageBox.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet {
namespace {

constexpr int32_t kTitle = 118005;
constexpr float kGap = 120;
constexpr float kListWidth = 9300;
// Indices into optMotion: kMotionWithoutMove is the only motion option left enabled and is
// pre-selected in MeasureSelectTip, and MotionChosen leaves the move boxes untouched when
// kMotionWithSafePosition is chosen.
constexpr int16_t kMotionWithoutMove = 1;
constexpr int16_t kMotionWithSafePosition = 3;

// The date and time a tip was calibrated, in the user's form; empty when the text is no date.
std::string CalibrationText(const std::string& stored) {
    // The stored text is converted to a date through Variant and back to text, so it shows in the
    // user's form; an AgentError from either conversion yields an empty cell instead of stopping
    // the list.
    try {
        return Variant(Variant(stored).ToDate()).ToString();
    } catch (const AgentError&) {
        return {};
    }
}

}  // namespace

// Each control array starts empty and is filled in the body; BuildLayout indexes those elements,
// so it must run after the loops below.
FormSelectTip::FormSelectTip()
    : ui::Form("FormSelectTip"),
      lvProbes(Add<ui::ListView>("lvProbes")),
      ilProbes(Add<ui::ImageList>("ilProbes")),
      fraMotion(Add<ui::Frame>("fraMotion")),
      optMotion(*this, "optMotion"),
      fraMove(Add<ui::Frame>("fraMove")),
      txtAxesMove(*this, "txtAxesMove"),
      lblAxesMove(*this, "lblAxesMove"),
      chkIncremental(*this, "chkIncremental"),
      cmdGetPosition(Add<ui::CommandButton>("cmdGetPosition", -1, &fraMove)),
      fraWorkingPlane(Add<ui::Frame>("fraWorkingPlane")),
      optPlane(*this, "optPlane"),
      cmdCalibrate(Add<ui::CommandButton>("cmdCalibrate")),
      cmdOk(Add<ui::CommandButton>("cmdOk")),
      cmdCancel(Add<ui::CommandButton>("cmdCancel")),
      cmdHelp(Add<ui::CommandButton>("cmdHelp")) {
    // Four motion options; three each of axis labels, move boxes, incremental checks and plane
    // options, all parented to their frames.
    for (int16_t i = 0; i < 4; ++i) Add<ui::OptionButton>("optMotion", i, &fraMotion);
    for (int16_t i = 0; i < 3; ++i) {
        Add<ui::Label>("lblAxesMove", i, &fraMove);
        Add<ui::TextBox>("txtAxesMove", i, &fraMove);
        Add<ui::CheckBox>("chkIncremental", i, &fraMove);
        Add<ui::OptionButton>("optPlane", i, &fraWorkingPlane);
    }
    BuildLayout();
    ConnectEvents();
}

// ---------------------------------------------------------------- the window's design

void FormSelectTip::BuildLayout() {
    SetCaption("[Select Tip]");
    SetBorderStyle(ui::FormBorderStyle::FixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    lvProbes.Move(kGap, kGap, kListWidth, 2400);
    lvProbes.SetView(ui::ListViewStyle::kReport);
    lvProbes.SetFullRowSelect(true);
    lvProbes.SetHideSelection(false);
    lvProbes.SetSmallIcons("ilProbes");
    lvProbes.AddColumn("Name", "[Name]");
    lvProbes.AddColumn("Description", "[Description]");
    lvProbes.AddColumn("DateTime", "[Date/Time]");

    // The two frames sit side by side under the list: half = (9300 - 120) / 2 = 4590, so fraMotion
    // spans 120 to 4710 and fraMove spans 4830 to 9420, matching the list's right edge.
    const float framesTop = lvProbes.Top() + lvProbes.Height() + kGap;
    const float half = (kListWidth - kGap) / 2;
    fraMotion.Move(kGap, framesTop, half, 1800);
    for (int16_t i = 0; i < 4; ++i) optMotion(i).Move(120, 270 + 300 * i, half - 240, 270);
    fraMove.Move(2 * kGap + half, framesTop, half, 1800);
    for (int16_t i = 0; i < 3; ++i) {
        lblAxesMove(i).Move(120, 300 + 360 * i, 240, 255);
        // 'X' + i gives the captions X, Y, Z.
        lblAxesMove(i).SetCaption(std::string(1, static_cast<char>('X' + i)));
        txtAxesMove(i).Move(420, 270 + 360 * i, 1300, 300);
        chkIncremental(i).Move(1800, 270 + 360 * i, half - 1920, 300);
    }
    cmdGetPosition.Move(120, 1380, 1700, 315);
    // The working plane belongs to a calibration this dialog does not offer; it stays hidden.
    fraWorkingPlane.Move(kGap, framesTop + 1800 + kGap, kListWidth, 600);
    for (int16_t i = 0; i < 3; ++i) optPlane(i).Move(120 + 1200 * i, 240, 1100, 270);

    // With the working plane hidden, the buttons take its place vertically; their horizontal
    // positions are left at 0 until PrepareWindow lines them up.
    const float buttonsTop = fraWorkingPlane.Top();
    for (ui::CommandButton* button : {&cmdCalibrate, &cmdOk, &cmdCancel, &cmdHelp})
        button->Move(0, buttonsTop, 1215, 375);
    cmdOk.SetDefault(true);
    cmdCancel.SetCancel(true);
}

void FormSelectTip::PrepareWindow() {
    // Runs on LoadEvent: ScreenRes may enlarge fonts for the large setting, so button widths and
    // the form's size are worked out only after that.
    modUtilities::ApplySystemFont(*this);
    ScreenRes screen;
    screen.InitializeForScreen(m_large);
    screen.SetAllLabels(*this);
    screen.SetAllCommands(*this);
    screen.SetLabel(lvProbes);
    if (cmdCalibrate.FontSize() > 10) cmdCalibrate.SetWidth(cmdCalibrate.Width() * 1.4f);
    // The buttons in a row ending at the right edge of the working plane's frame.
    const float top = fraWorkingPlane.Top();
    // Each button is placed kGap to the left of the one after it, so the row ends exactly at the
    // frame's right edge whatever widths ScreenRes gave them.
    cmdHelp.Move(fraWorkingPlane.Left() + fraWorkingPlane.Width() - cmdHelp.Width(), top);
    cmdCancel.Move(cmdHelp.Left() - kGap - cmdCancel.Width(), top);
    cmdOk.Move(cmdCancel.Left() - kGap - cmdOk.Width(), top);
    cmdCalibrate.Move(cmdOk.Left() - kGap - cmdCalibrate.Width(), top);
    // Border width is added for both sides, and the height also adds the title bar.
    SetWidth(fraWorkingPlane.Left() + fraWorkingPlane.Width() + kGap + 2 * BorderWidth());
    SetHeight(cmdHelp.Top() + cmdHelp.Height() + kGap + 2 * BorderWidth() + TitleBarHeight());
    modUtilities::CentreForm(*this);
    const float width = lvProbes.Width();
    // Columns are numbered from 1. For a list 9300 wide the widths are about 1993, 3636 and 2093.
    lvProbes.SetColumnWidth(1, width * 3 / 14);
    lvProbes.SetColumnWidth(2, width * 6 / 14 - 350);
    lvProbes.SetColumnWidth(3, width * 3 / 14 + 100);
}

void FormSelectTip::ConnectEvents() {
    LoadEvent.Connect([this] { PrepareWindow(); });
    // Closing through the window's control menu counts as a cancel, like cmdCancel.
    QueryUnload.Connect([this](int16_t&, int16_t mode) {
        if (mode == static_cast<int16_t>(ui::UnloadMode::FormControlMenu)) m_cancelled = true;
    });
    // Every unload drops the host context, so MeasureSelectTip must be given it again before the
    // next use.
    UnloadEvent.Connect([this](int16_t&) { m_context.reset(); });
    // Clicking a row enables OK and records the row's text as the tip name used in the command.
    lvProbes.ItemClick.Connect([this](ui::ListItem& item) {
        cmdOk.SetEnabled(true);
        m_tipName = item.Text();
    });
    // Before any tip has been clicked there is nothing to accept.
    lvProbes.DblClick.Connect([this] {
        if (cmdOk.Enabled() && !m_tipName.empty()) Accept();
    });
    // Column positions are 1-based while the sort key is 0-based, hence column - 1; the sort is
    // always ascending.
    lvProbes.ColumnClick.Connect([this](const ui::ColumnHeader& header) {
        for (int32_t column = 1; column <= lvProbes.ColumnCount(); ++column)
            if (lvProbes.Column(column).key == header.key) lvProbes.SetSortKey(static_cast<int16_t>(column - 1));
        lvProbes.SetSortOrder(0);
        lvProbes.Sort();
    });
    cmdOk.Click.Connect([this] { Accept(); });
    cmdCancel.Click.Connect([this] {
        m_cancelled = true;
        Unload();
    });
    cmdHelp.Click.Connect([this] { modUtilities::ShowHelp(hWnd(), kHelpContext); });
    optMotion.ForEach([this](ui::OptionButton& option) {
        // Each option's handler captures its own index at connection time.
        option.Click.Connect([this, index = option.Index()] { MotionChosen(index); });
    });
}

// Any other choice clears, unticks and disables all three move rows, the get-position button and
// the frame; nothing here enables them again.
void FormSelectTip::MotionChosen(int16_t index) {
    if (index == kMotionWithSafePosition) return;
    for (int16_t i = 0; i < 3; ++i) {
        txtAxesMove(i).SetText("");
        modUtilities::EnableControl(&txtAxesMove(i), false);
        chkIncremental(i).SetValue(0);
        chkIncremental(i).SetEnabled(false);
    }
    cmdGetPosition.SetEnabled(false);
    fraMove.SetEnabled(false);
}

void FormSelectTip::Accept() {
    // MeasureSelectTip reads this flag after the modal show returns.
    m_accepted = true;
    Unload();
}

// ---------------------------------------------------------------- the dialog

// The touch flag finds no use: the move boxes, the dialog's only number entries, stay disabled.
bool FormSelectTip::MeasureSelectTip(const std::shared_ptr<HostContext>& context, std::string& command, bool,
                                     bool large) {
    // Holds a shared reference to the dialog for the length of the call, across the modal show.
    auto keep = SharedSelf();
    m_large = large;
    m_context = context;
    // Reset so an answer from an earlier use cannot leak into this one.
    m_accepted = m_cancelled = false;
    if (!m_context)
        throw AgentError(vbError::kObjectVariableNotSet, "FormSelectTip.MeasureSelectTip", "no host context");
    Load();
    // The calibrate button, the working plane frame and its options are hidden and disabled on
    // every call.
    for (ui::Control* control :
         {static_cast<ui::Control*>(&cmdCalibrate), static_cast<ui::Control*>(&fraWorkingPlane)}) {
        control->SetVisible(false);
        control->SetEnabled(false);
    }
    for (ui::OptionButton* option : optPlane.Elements()) {
        option->SetVisible(false);
        option->SetEnabled(false);
    }
    // FillList has already shown its message when it fails.
    if (!FillList()) {
        Unload();
        return false;
    }
    // The language is selected before SetCaptions so every text comes in that language.
    int32_t language = m_context->Language();
    modStringRes::SelectLanguage(language);
    SetCaptions();
    modUtilities::FindHelpFile(language, modUtilities::kHelpBaseName);
    SetHelpContextID(kHelpContext);

    // OK stays disabled until a row is clicked, and only the without-move option can be chosen.
    cmdOk.SetEnabled(false);
    for (int16_t i : {0, 2, 3}) optMotion(i).SetEnabled(false);
    optMotion(kMotionWithoutMove).SetValue(true);
    Show(ui::ShowMode::Modal);
    // Unload runs again once the modal show returns, whichever way the window was closed.
    Unload();
    if (!m_accepted) return false;
    // A tip named T1, for example, gives the command "GT T1".
    command = "GT " + m_tipName;
    return true;
}

bool FormSelectTip::FillList() {
    // A null or empty PROBESKEY gives an empty key. The set name is what follows the last
    // backslash, so "Probes\\SetA" gives "SetA", and a key without a backslash is used whole.
    const Variant property = m_context->MachineProperty("PROBESKEY");
    const std::string probesKey = property.IsNull() || property.IsEmpty() ? std::string() : property.ToString();
    m_probeSetName =
        probesKey.substr(probesKey.find_last_of('\\') == std::string::npos ? 0 : probesKey.find_last_of('\\') + 1);
    {
        // The CMM name is read only when the machine key is non-empty and exists; otherwise
        // m_cmmName keeps its earlier value.
        RegEntry machine;
        const std::string machineKey = m_context->MachineKey();
        if (!machineKey.empty() && machine.TestKey(machineKey)) {
            machine.OpenKey(machineKey);
            m_cmmName = machine.GetString("Name");
        }
    }
    RegEntry probeSet;
    // Without a probe set name the key would be the folder of all probe sets, whose sets are no tips.
    if (m_probeSetName.empty() || !probeSet.TestKey(ProbeSetKey())) {
        // The message title is the dialog title followed by the probe set name, which may be
        // empty.
        modMessageBox::ShowMessage(modStringRes::GetText(kNoProbeSet), msgbox::kExclamation | msgbox::kOkOnly,
                                   modStringRes::GetText(kTitle) + m_probeSetName);
        m_noProbeFile = true;
        return false;
    }
    probeSet.OpenKey(ProbeSetKey());
    std::vector<std::string> tips;
    // Each name that Query returns for the probe set key becomes one row.
    probeSet.Query(tips);
    lvProbes.ClearItems();
    for (const std::string& tip : tips) {
        try {
            // Each row is added with the probe set name joined to the tip and the tip itself;
            // sub-items 1 and 2 get the description and the calibration date.
            ui::ListItem& item = lvProbes.AddItem(0, m_probeSetName + tip, tip);
            RegEntry entry;
            entry.OpenKey(ProbeSetKey() + "\\" + tip);
            item.SetSubItem(1, entry.GetString("Description"));
            item.SetSubItem(2, CalibrationText(entry.GetString("DateTime")));
        } catch (const std::exception&) {
            // A tip that cannot be read keeps what it has; the others are still offered.
        }
    }
    // Sorted by the first column, ascending, with nothing selected, which matches the disabled OK
    // button.
    lvProbes.SetSortKey(0);
    lvProbes.SetSortOrder(0);
    lvProbes.Sort();
    lvProbes.SetSelectedItem(nullptr);
    SetWindowCaption();
    return true;
}

void FormSelectTip::SetWindowCaption() {
    // The caption reads the title, then the CMM name and the probe set name joined by a backslash.
    SetCaption(modStringRes::GetText(kTitle) + " " + m_cmmName + "\\" + m_probeSetName);
}

void FormSelectTip::SetCaptions() {
    lvProbes.SetColumnText(1, modStringRes::GetText(118006));
    lvProbes.SetColumnText(2, modStringRes::GetText(118007));
    lvProbes.SetColumnText(3, modStringRes::GetText(118008));
    fraMotion.SetCaption(modStringRes::GetText(118087));
    optMotion(0).SetCaption(modStringRes::GetText(118092));
    optMotion(1).SetCaption(modStringRes::GetText(118088));
    optMotion(2).SetCaption(modStringRes::GetText(118089));
    optMotion(3).SetCaption(modStringRes::GetText(118090));
    fraMove.SetCaption(modStringRes::GetText(118091));
    for (ui::CheckBox* box : chkIncremental.Elements()) box->SetCaption(modStringRes::GetText(118010));
    cmdGetPosition.SetCaption(modStringRes::GetText(118086));
    fraWorkingPlane.SetCaption(modStringRes::GetText(118011));
    // The three plane option texts use consecutive ids from 118012.
    for (int16_t i = 0; i < 3; ++i) optPlane(i).SetCaption(modStringRes::GetText(118012 + i));
    cmdCalibrate.SetCaption(modStringRes::GetText(118068));
    cmdOk.SetCaption(modStringRes::GetText(textId::kOk));
    cmdCancel.SetCaption(modStringRes::GetText(textId::kCancel));
    cmdHelp.SetCaption(modStringRes::GetText(textId::kHelp));
    SetWindowCaption();
}

void FormSelectTip::ShowSelf() {
    // Focus is set only when the window is both loaded and visible.
    if (Loaded() && Visible()) SetFocus();
}

void FormSelectTip::Terminate() {
    // The context is dropped before unloading, as UnloadEvent also does.
    m_context.reset();
    Unload();
}

}  // namespace quillmet
