// MotionListPage: the motion command list's bookkeeping.
#include "wizard/MotionListPage.h"

#include "agent/Measure.h"
#include "platform/AsciiCase.h"
#include "platform/canvas/TextMeasure.h"
#include "platform/ui/Screen.h"
#include "support/modStringRes.h"
#include "wizard/FormMeasure.h"
#include "wizard/modWizardPictures.h"

namespace quillmet {
namespace {

// Icon keys of the command image list. MESetCurrent finds the current mark by comparing an item's
// icon with kCurrent, so these strings must match the keys that Design adds to imlCommands.
constexpr const char* kBlank = "Blank";
constexpr const char* kCurrent = "Current";
constexpr const char* kDeleted = "Deleted";
// The tag of a deleted command; a live command has an empty tag. ItemClicked enables Delete only
// for an empty tag and Undelete only for this one.
constexpr const char* kDeletedTag = "DELETED";
// Five millimetres of room after the longest command.
constexpr float kColumnMargin = 5.0F * 1440.0F / 25.4F;

using AsciiCase::Upper;

// A stored key ("_12") as the agent knows it ("12"); empty stays empty.
std::string WithoutMark(const std::string& key) { return key.empty() ? std::string() : key.substr(1); }

// Both the large and the small icon are set, so the mark shows whichever view the list uses.
void SetIcon(ui::ListItem& item, const char* icon) {
    item.SetIcon(icon);
    item.SetSmallIcon(icon);
}

}  // namespace

void MotionListPage::Design() {
    FormMeasure& f = m_form;
    DesignHeading(
        wizardPage::kMotionList,
        "[This is the list of commands generated to measure this feature. Please make any changes as needed.]")
        .SetFontSize(12);

    // The image lists are filled here and are handed over by name in the first Prepare, after
    // Design has run.
    for (const char* key : {kBlank, kCurrent, kDeleted}) f.imlCommands.Add(key, modWizardPictures::CommandImage(key));
    for (const char* key : kButtonKeys) f.imlToolbar.Add(key, modWizardPictures::ToolbarImage(key));

    f.lvwCommands.Move(120, 1200, 7965, 4215);
    f.lvwCommands.SetView(ui::ListViewStyle::kReport);
    f.lvwCommands.SetFullRowSelect(true);
    f.lvwCommands.SetHideSelection(false);
    // The column starts at 7500 wide; FitCommandColumn later sets it from the longest command.
    f.lvwCommands.AddColumn("Command", "Command", 7500);
    f.lvwCommands.SetVisible(false);
    f.tlbMotionEdit.Move(120, 720, 7965, 390);
    for (const char* key : kButtonKeys) f.tlbMotionEdit.AddButton(key);
    f.tlbMotionEdit.SetVisible(false);
    // Operator clicks take the same path as actions the agent gives, so the button states,
    // m_lastButton and the agent's command stay in step.
    f.tlbMotionEdit.ButtonClick.Connect([this](const ui::ToolbarButton& button) { MEButtonClick(button.key); });
    f.lvwCommands.ItemClick.Connect([this](ui::ListItem& item) { ItemClicked(item); });
    f.lvwCommands.Click.Connect([this] { ListClicked(); });
}

void MotionListPage::Localise() {
    FormMeasure& f = m_form;
    const bool teach = f.Agent().TeachMode();
    f.lblHeading(wizardPage::kMotionList).SetCaption(modStringRes::GetText(teach ? 113109 : 113075));
    // Tool tips follow kButtonKeys' order: button i gets text 113031 + i, so "Restart" gets 113031
    // and "Undelete" gets 113040.
    for (size_t i = 0; i < kButtonKeys.size(); ++i)
        f.tlbMotionEdit.SetButtonToolTip(kButtonKeys[i], modStringRes::GetText(113031 + static_cast<int32_t>(i)));
}

ui::Control* MotionListPage::Prepare() {
    FormMeasure& f = m_form;
    // Images are assigned only on the first visit; m_imagesGiven skips this on later visits.
    if (!m_imagesGiven) {
        f.lvwCommands.SetIcons("imlCommands");
        f.lvwCommands.SetSmallIcons("imlCommands");
        f.tlbMotionEdit.SetImageList("imlToolbar");
        for (const char* key : kButtonKeys) f.tlbMotionEdit.SetButtonImage(key, key);
        m_imagesGiven = true;
        // Shown once they have their images, so that the first look is the finished one.
        f.lvwCommands.SetVisible(true);
        f.tlbMotionEdit.SetVisible(true);
    }
    // Every visit drops the refused click, the last action and the insert, solve and current keys
    // before the agent is asked to load its command list, so that load starts from empty keys.
    m_refuse = false;
    m_lastButton.clear();
    m_insertKey.clear();
    m_solveKey.clear();
    m_currentKey.clear();
    m_rcuActive = false;
    f.Agent().MELoadCommandList();
    return &f.lvwCommands;
}

void MotionListPage::ItemClicked(const ui::ListItem& item) {
    ui::Toolbar& bar = m_form.tlbMotionEdit;
    // What already ran cannot be changed.
    if (item.Index() < m_currentIndex) {
        m_refuse = true;
        bar.SetButtonEnabled("Delete", false);
    }
    // Once a click is refused, the toolbar stays as it is until ListClicked resets the flag.
    if (m_refuse) return;
    const std::string& tag = item.Tag();
    bar.SetButtonEnabled("Delete", tag.empty());
    bar.SetButtonEnabled("Undelete", tag == kDeletedTag);
    bar.SetButtonEnabled("Record", m_form.Agent().MlbOrRaise().MpOnLine());
}

void MotionListPage::ListClicked() {
    // Only a refused click is undone; resetting the flag lets the next click be judged afresh.
    if (!m_refuse) return;
    ui::Screen::Beep();
    m_form.lvwCommands.SetSelectedItem(nullptr);
    m_refuse = false;
}

void MotionListPage::MEClearList() {
    // The cleared key is empty, not "_END", so MEEnd is false until MESetCurrent runs.
    // m_currentIndex is kept, which is why MESetCurrent checks it before using it.
    m_form.lvwCommands.ClearItems();
    m_currentKey.clear();
}

void MotionListPage::MEAddItem(const std::string& sKey, const std::string& sValue, const Variant& vTag,
                               const Variant& vInsertKey) {
    ui::ListView& list = m_form.lvwCommands;
    // A missing tag counts as a live command, and a missing insert key falls back to the page's
    // insert key.
    const std::string tag = vTag.IsMissing() ? std::string() : vTag.ToString();
    const std::string before = vInsertKey.IsMissing() ? MEInsertKey() : vInsertKey.ToString();
    // An item goes before the item of the insert key, or at the end when there is none.
    const int32_t place = before.empty() ? 0 : list.Item("_" + before).Index();
    ui::ListItem& item = list.AddItem(place, "_" + sKey, sValue);
    item.SetTag(tag);
    SetIcon(item, tag == kDeletedTag ? kDeleted : kBlank);
}

void MotionListPage::MEDeleteItem(const std::string& sKey, bool bDelete) {
    ui::ListView& list = m_form.lvwCommands;
    ui::ListItem& item = list.Item("_" + sKey);
    // A deleted command stays in the list, greyed and tagged, so that it can be undeleted. The
    // selection is dropped after the change.
    item.SetTag(bDelete ? kDeletedTag : "");
    SetIcon(item, bDelete ? kDeleted : kBlank);
    item.SetGhosted(bDelete);
    list.SetSelectedItem(nullptr);
}

void MotionListPage::MESetCurrent(const std::string& sKey) {
    ui::ListView& list = m_form.lvwCommands;
    const int32_t count = list.ItemCount();
    // The key is stored before the mark moves. An empty key is stored as "_END", which MEEnd
    // reports.
    SetMECurrentKey(sKey);

    // The old mark goes: at the remembered place, or wherever it is.
    if (m_currentIndex >= 1 && m_currentIndex <= count && list.Item(m_currentIndex).Icon() == kCurrent) {
        SetIcon(list.Item(m_currentIndex), kBlank);
    } else {
        for (int32_t i = 1; i <= count; ++i) {
            if (list.Item(i).Icon() != kCurrent) continue;
            SetIcon(list.Item(i), kBlank);
            break;
        }
    }

    ui::ListItem* current = list.FindItem(m_currentKey);
    // An index of 0 means no line is current. SetToolbarForCurrent then leaves the toolbar
    // unchanged, and ItemClicked refuses no line.
    m_currentIndex = 0;
    if (current) {
        list.SetSelectedItem(current);
        SetIcon(*current, kCurrent);
        current->EnsureVisible();
        m_currentIndex = current->Index();
    }
    // While RCUActive is set, moving the mark leaves the toolbar as it is.
    if (m_rcuActive) return;
    SetToolbarForCurrent(count);
}

void MotionListPage::SetToolbarForCurrent(int32_t count) {
    // count was read before the mark moved, and it is also the index of the last line.
    if (m_currentIndex < 1 || m_currentIndex > count) return;
    ui::Toolbar& bar = m_form.tlbMotionEdit;
    Measure& agent = m_form.Agent();
    // This comparison is exact and case-sensitive, unlike the one in MEButtonClick.
    const bool running = m_lastButton == "Start";
    const bool onLine = agent.MlbOrRaise().MpOnLine();
    const bool scanning = agent.ScanMode() != 0;
    const auto set = [&bar](const char* key, bool enabled) { bar.SetButtonEnabled(key, enabled); };
    set("Delete", false);
    set("Undelete", false);
    set("Insert", !running);
    if (m_currentIndex == count) {
        set("Restart", count >= 2);
        set("StepBack", count >= 2 && !scanning);
        set("Start", false);
        set("Step", false);
        set("Pause", false);
        set("Record", onLine);
        set("Stop", false);
    } else if (m_currentIndex == 1) {
        set("Restart", false);
        set("StepBack", false);
        set("Start", !running);
        set("Step", !running);
        set("Pause", running);
        set("Record", onLine && !running);
        set("Stop", m_lastButton == "Start" || m_lastButton == "Step");
    } else {
        set("Restart", !running);
        set("StepBack", !running && !scanning);
        set("Start", !running);
        set("Step", !running);
        set("Pause", running);
        set("Record", onLine && !running);
        set("Stop", running);
    }
}

void MotionListPage::MEButtonClick(const std::string& sKey) {
    // An empty or all-blank key changes nothing and is not sent to the agent.
    if (sKey.find_first_not_of(' ') == std::string::npos) return;
    ui::Toolbar& bar = m_form.tlbMotionEdit;
    const auto set = [&bar](std::initializer_list<const char*> keys, bool enabled) {
        for (const char* key : keys) bar.SetButtonEnabled(key, enabled);
    };
    // Actions match without regard to case, so "start" and "START" both count; m_lastButton keeps
    // the key as it was given.
    const std::string action = Upper(sKey);
    if (action == "RESTART") {
        set({"Restart", "StepBack", "Stop", "Pause", "Insert", "Delete", "Undelete"}, false);
        set({"Start", "Step"}, true);
        set({"Record"}, m_form.Agent().MlbOrRaise().MpOnLine());
    } else if (action == "START" || action == "PLAY" || action == "STEP") {
        set({"Restart", "StepBack", "Start", "Step", "Record", "Insert", "Delete", "Undelete"}, false);
        set({"Stop"}, true);
        set({"Pause"}, action != "STEP");
    } else if (action == "RECORD") {
        set({"Restart", "StepBack", "Start", "Step", "Pause", "Record", "Insert", "Delete", "Undelete"}, false);
        set({"Stop"}, true);
    } else if (action == "INSERT") {
        set({"Delete", "Undelete"}, false);
    } else {
        // Pause, Stop, Delete and Undelete disable only their own button. An unknown key changes
        // no button but is still recorded and passed to the agent.
        for (const char* key : kButtonKeys)
            if (action == Upper(key) &&
                (action == "PAUSE" || action == "STOP" || action == "DELETE" || action == "UNDELETE"))
                bar.SetButtonEnabled(key, false);
    }
    m_lastButton = sKey;
    m_form.Agent().MESetCommand(sKey);
}

std::string MotionListPage::MESelectedKey() const {
    // The selected line wins over the current mark. Either key comes back without its "_" mark, so
    // "_12" gives "12" and "_END" gives "END".
    if (const ui::ListItem* selected = m_form.lvwCommands.SelectedItem()) return WithoutMark(selected->Key());
    return WithoutMark(m_currentKey);
}

std::string MotionListPage::MECurrentKey() const { return WithoutMark(m_currentKey); }
void MotionListPage::SetMECurrentKey(const std::string& sKey) { m_currentKey = sKey.empty() ? "_END" : "_" + sKey; }
std::string MotionListPage::MEInsertKey() const { return WithoutMark(m_insertKey); }
// An empty insert key is stored as "_" and read back as empty, which MEAddItem takes as adding at
// the end.
void MotionListPage::SetMEInsertKey(const std::string& sKey) { m_insertKey = "_" + sKey; }
std::string MotionListPage::MESolveKey() const { return WithoutMark(m_solveKey); }
void MotionListPage::SetMESolveKey(const std::string& sKey) { m_solveKey = "_" + sKey; }

void MotionListPage::FitCommandColumn(const std::string& sLongest) {
    ui::ListView& list = m_form.lvwCommands;
    const float text =
        TextMeasure::Instance().WidthTwips(sLongest, list.Font(), static_cast<float>(ui::Screen::TwipsPerPixelX()));
    list.SetColumnWidth(1, text + kColumnMargin);
}

}  // namespace quillmet
