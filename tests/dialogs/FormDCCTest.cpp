// The DCC command dialog driven as a person would: what each entry inserts into the motion list (a
// table of types, absolute and incremental axes, compensation forms and tracking choices), the
// entries Insert refuses, the absolute and incremental memory, Wait Move and the rotary table, the
// enabled types per scan mode, and the keypad of a touch screen.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/locale/Locale.h"
#include "platform/ui/Forms.h"
#include "support/frmMessageBox.h"
#include "support/modStringRes.h"
#include "tests/dialogs/DialogFixture.h"

namespace quillmet::testing {
namespace {

// One entry as the operator makes it: the type, then the fields typed in order.
struct EntryCase {
    // Shown in the name of a failing case through PrintTo, so it should tell the rows apart.
    const char* description;
    // Index of the optType option clicked first; the scan-mode table below has types 0 to 4 as
    // touch, drive, drive with touch, drive with scan and tracking.
    int16_t type;
    // Passed to OpenDcc as the feature's compensation form; the rows show that it changes touch
    // and drive-with-touch lines, while a drive line ignores it.
    const char* probeComp = "";
    // Null entries are left untouched, so an axis that is never typed stays empty and has no part
    // in the line.
    std::array<const char*, 4> axes{};  // X, Y, Z, W typed when set
    // Ticked before the text is set, so the typed text goes into the axis's incremental memory and
    // the line gets the axis letter followed by I, as in ZI5.
    std::array<bool, 4> incremental{};  // the axis's Incremental box ticked before typing
    std::array<const char*, 3> ijk{};   // typed when set
    bool tickWaitMove = false;
    const char* scanIncrement = nullptr;
    // Negative means no tracking option is clicked; otherwise this is the index of the optTracking
    // button.
    int16_t tracking = -1;
    std::array<const char*, 3> components{};
    // Set on the agent after Start; rows of the drive-with-scan and tracking types use 2 or 3,
    // because modes 0 and 1 disable those types.
    int16_t scanMode = 0;
    bool rotaryTable = false;
    const char* plane = "XY";
    const char* locale = "en-US";
    // The line inserted, or nullptr when Insert must stay disabled.
    const char* expected = nullptr;
    // Compared with the flags of the inserted record: kProbeRecord for touch, scan and tracking
    // lines, and kMoveRecord for plain drives.
    int16_t recordType = 0;
};

// Lets gtest print a parameter row by its description rather than by raw bytes.
void PrintTo(const EntryCase& row, std::ostream* out) { *out << row.description; }

constexpr const char* kAxisBoxes[] = {"txtX", "txtY", "txtZ", "txtW"};
constexpr const char* kIncrementalBoxes[] = {"chkIncrX", "chkIncrY", "chkIncrZ", "chkIncrW"};
constexpr const char* kVectorBoxes[] = {"txtI", "txtJ", "txtK"};

// One parameterised test runs every row of Inserts and Refusals through the same open, enter,
// insert and check steps.
class DccEntryTest : public DialogFixture, public ::testing::WithParamInterface<EntryCase> {
protected:
    // Makes the entry in the open dialog; whether Insert was enabled once it was made.
    bool MakeEntry(const EntryCase& row) {
        // The type is chosen first, because choosing a type can enable, disable or empty boxes; W,
        // the vector and Wait Move all depend on it.
        driver.Click(Dcc("optType(" + std::to_string(row.type) + ")"));
        for (size_t a = 0; a < 4; ++a) {
            if (!row.axes[a]) continue;
            // Clicking toggles the box, so this only works because each dialog opens with the
            // incremental boxes clear.
            if (row.incremental[a]) driver.Click(Dcc(kIncrementalBoxes[a]));
            driver.SetText(Dcc(kAxisBoxes[a]), row.axes[a]);
        }
        for (size_t i = 0; i < 3; ++i)
            if (row.ijk[i]) driver.SetText(Dcc(kVectorBoxes[i]), row.ijk[i]);
        if (row.tickWaitMove) driver.Click(Dcc("chkWaitMove"));
        if (row.scanIncrement) driver.SetText(Dcc("txtScanIncrement"), row.scanIncrement);
        if (row.tracking >= 0) driver.Click(Dcc("optTracking(" + std::to_string(row.tracking) + ")"));
        for (size_t i = 0; i < 3; ++i)
            if (row.components[i]) driver.SetText(Dcc("txtTracking(" + std::to_string(i) + ")"), row.components[i]);
        // Read before any click on Insert, so a refused row can be told apart from a row whose
        // Insert did nothing.
        return driver.Resolve(Dcc("cmdInsert")).Enabled();
    }
};

TEST_P(DccEntryTest, InsertsTheLineOfTheEntryBeforeTheInsertKey) {
    const EntryCase& row = GetParam();
    ScopedLocale locale(row.locale);
    // The machine settings are read during Start, so the rotary table and plane must be set before
    // it.
    machine.rotaryTable = row.rotaryTable;
    machine.plane = row.plane;
    Start();
    // Scan mode and active plane live on the agent, which exists only after Start.
    agent->SetScanMode(row.scanMode);
    agent->SetActivePlaneText(row.plane);
    bool enabled = false;
    OpenDcc(
        [&](FormDCC&) {
            enabled = MakeEntry(row);
            // Insert is clicked only when it was enabled; a refused row therefore leaves the list
            // untouched and is checked below.
            if (enabled) driver.Click(Dcc("cmdInsert"));
        },
        DccOptions{false, row.probeComp});
    const auto inserted = Inserted();
    // A null expected line marks a refusal row: Insert had to stay disabled and nothing may reach
    // the motion list.
    if (!row.expected) {
        EXPECT_FALSE(enabled) << "Insert was enabled";
        EXPECT_TRUE(inserted.empty());
        return;
    }
    ASSERT_TRUE(enabled) << "Insert stayed disabled";
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].text, row.expected);
    EXPECT_EQ(inserted[0].flags, row.recordType);
    // It went in before the insert key and shows in the list.
    FeatureCalculation& fmc = agent->FmcOrRaise();
    // Rewinds the command cursor so that GetNextRecord walks the whole list from its first record.
    fmc.ResetCommandList();
    CommandRecord record;
    std::vector<std::string> texts;
    while (fmc.GetNextRecord(record)) texts.push_back(record.text);
    // The fixture's list holds two moves and commands go in before the second, so the new line
    // must sit between them.
    EXPECT_EQ(texts, (std::vector<std::string>{"AM X100,Y60,Z150", row.expected, "AM X40,Y40,Z60"}));
    // The recording window must show the same line at index 1, not just the calculation's list.
    EXPECT_EQ(windows.front()->items[1].text, row.expected);
    // Inserting only changes the motion list; any command the host completed would mean the dialog
    // sent the line to the machine.
    EXPECT_TRUE(Commands().empty()) << "the dialog posted " << Commands().front();
}

constexpr int16_t kTouch = dccType::kTouch, kDrive = dccType::kDrive, kDriveTouch = dccType::kDriveWithTouch,
                  kDriveScan = dccType::kDriveWithScan, kTracking = dccType::kTracking;

// Gives every row its description, type, expected line and record flags; the fields not set here
// keep the defaults of EntryCase.
EntryCase Row(const char* description, int16_t type, const char* expected, int16_t recordType) {
    EntryCase row;
    row.description = description;
    row.type = type;
    row.expected = expected;
    row.recordType = recordType;
    return row;
}

// Rows that must insert exactly the expected line. Decimal input is normalised: "20.000" is
// written as Y20 and "-2.50" as XI-2.5.
std::vector<EntryCase> Inserts() {
    std::vector<EntryCase> rows;
    EntryCase r = Row("touch towards an incremental Z only", kTouch, "SU INTERNAL,ZI5", kProbeRecord);
    r.axes = {nullptr, nullptr, "5"};
    r.incremental = {false, false, true};
    rows.push_back(r);
    r = Row("touch towards absolute X, Y and an incremental Z", kTouch, "SU INTERNAL,X10,Y20,ZI-5", kProbeRecord);
    r.axes = {"10", "20.000", "-5"};
    r.incremental = {false, false, true};
    rows.push_back(r);
    // A fixed form turns the touch into a VT line with the form's unit vector, here 0,0,1, and
    // ends it with CV.
    r = Row("touch with a fixed compensation form takes its axis", kTouch, "VT 1,2,3,0,0,1,CV", kProbeRecord);
    r.probeComp = "0,0,npr";
    r.axes = {"1", "2", "3"};
    rows.push_back(r);
    r = Row("touch with the negative X form", kTouch, "VT 1,2,3,-1,0,0,CV", kProbeRecord);
    r.probeComp = "PR,0,0";
    r.axes = {"1", "2", "3"};
    rows.push_back(r);
    // X,Y of 3,4 lie at radius 5, so the unit radial direction is 0.6,0.8 and this form gives its
    // negation -0.6,-0.8 with K 0.
    r = Row("touch with a radial form points away from the axis in XY", kTouch, "VT 3,4,7,-0.6,-0.8,0,CV",
            kProbeRecord);
    r.probeComp = "rpr";
    r.axes = {"3", "4", "7"};
    rows.push_back(r);
    // In ZX the radial pair is X 3 and Z 4, radius 5, so the outward form gives X 0.6, Z 0.8 and 0
    // for Y.
    r = Row("touch with the outward radial form in ZX", kTouch, "VT 3,4,4,0.6,0,0.8,CV", kProbeRecord);
    r.probeComp = "rnpr";
    r.axes = {"3", "4", "4"};
    r.plane = "ZX";
    rows.push_back(r);
    // A typed vector is written with six decimals and closed with NV; "0.7071068" and ".7071068"
    // both become 0.707107.
    r = Row("drive with touch along a typed vector", kDriveTouch, "VT 10,20,30,0,0.707107,0.707107,NV", kProbeRecord);
    r.axes = {"10", "20", "30"};
    r.ijk = {nullptr, "0.7071068", ".7071068"};
    rows.push_back(r);
    r = Row("drive with touch keeps the compensation's vector", kDriveTouch, "VT 10,20,30,0,-1,0,CV", kProbeRecord);
    r.probeComp = "0,PR,0";
    r.axes = {"10", "20", "30"};
    rows.push_back(r);
    r = Row("drive to an absolute point", kDrive, "AM X10,Y20,Z30.125", kMoveRecord);
    r.axes = {"10", "20", "30.125"};
    rows.push_back(r);
    r = Row("drive incrementally and wait", kDrive, "WM XI-2.5", kMoveRecord);
    // Only X is set, and its Incremental box is ticked, so the line holds just XI-2.5; the ticked
    // Wait Move turns AM into WM.
    r.axes = {"-2.50"};
    r.incremental = {true};
    r.tickWaitMove = true;
    rows.push_back(r);
    // Wait Move is never ticked here; typing W ticks it, so the line starts with WM.
    r = Row("drive with the rotary table: typing W ticks Wait Move", kDrive, "WM X10,W90", kMoveRecord);
    r.axes = {"10", nullptr, nullptr, "90"};
    r.rotaryTable = true;
    rows.push_back(r);
    r = Row("drive the rotary table incrementally", kDrive, "WM WI-45", kMoveRecord);
    r.axes = {nullptr, nullptr, nullptr, "-45"};
    r.incremental = {false, false, false, true};
    r.rotaryTable = true;
    rows.push_back(r);
    r = Row("drive with a compensation form ignores it", kDrive, "AM Z50", kMoveRecord);
    r.probeComp = "0,0,npr";
    r.axes = {nullptr, nullptr, "50"};
    rows.push_back(r);
    // The German locale types a comma as the decimal sign, but the line always uses a point;
    // "10,5" becomes X10.5.
    r = Row("drive in a German locale", kDrive, "AM X10.5,YI-0.25", kMoveRecord);
    r.axes = {"10,5", "-0,25"};
    r.incremental = {false, true};
    r.locale = "de-DE";
    rows.push_back(r);
    // A scan line puts the scan segment command with the increment ahead of the move; "0.50" is
    // written as 0.5.
    r = Row("drive with scan", kDriveScan, "AG Mirevan.ScanSegment 0.5,AM X10,Y20,Z30", kProbeRecord);
    r.axes = {"10", "20", "30"};
    r.scanIncrement = "0.50";
    r.scanMode = 2;
    rows.push_back(r);
    r = Row("drive with scan incrementally, waiting", kDriveScan, "AG Mirevan.ScanSegment 1,WM XI100", kProbeRecord);
    r.axes = {"100"};
    r.incremental = {true};
    r.scanIncrement = "1";
    r.tickWaitMove = true;
    r.scanMode = 2;
    rows.push_back(r);
    // One entry per tracking choice, in option order; the null entry skips the choice whose
    // components are typed, which has rows of its own below.
    const char* fixed[] = {"AK +X", "AK -X", "AK +Y", "AK -Y", "AK +Z", "AK -Z", nullptr, "AD", "AD 0"};
    for (int16_t t = 0; t < dccTracking::kCount; ++t) {
        if (!fixed[t]) continue;
        r = Row(fixed[t], kTracking, fixed[t], kProbeRecord);
        r.tracking = t;
        r.scanMode = 2;
        rows.push_back(r);
    }
    r = Row("tracking along another vector", kTracking, "AK 1,0,0", kProbeRecord);
    r.tracking = dccTracking::kOther;
    r.components = {"1", "0", "0"};
    r.scanMode = 2;
    rows.push_back(r);
    // The components show in the length format once the operator moves on.
    r = Row("tracking along a diagonal", kTracking, "AK 0.7071,0.7071,0", kProbeRecord);
    r.tracking = dccTracking::kOther;
    r.components = {"0.7071068", "0.7071068", "0"};
    r.scanMode = 3;
    rows.push_back(r);
    return rows;
}

// Rows whose entry Insert must refuse; every one expects no line and no record.
std::vector<EntryCase> Refusals() {
    std::vector<EntryCase> rows;
    EntryCase r = Row("touch with nothing typed", kTouch, nullptr, 0);
    rows.push_back(r);
    r = Row("touch with only a minus sign", kTouch, nullptr, 0);
    // A lone minus sign is no number, so nothing counts as typed.
    r.axes = {"-"};
    rows.push_back(r);
    // With a compensation form a touch needs all three of X, Y and Z.
    r = Row("touch with a compensation form and no Z", kTouch, nullptr, 0);
    r.probeComp = "0,0,npr";
    r.axes = {"1", "2"};
    rows.push_back(r);
    // No I, J or K is typed, so the vector is zero and has no direction.
    r = Row("drive with touch along a zero vector", kDriveTouch, nullptr, 0);
    r.axes = {"1", "2", "3"};
    rows.push_back(r);
    r = Row("drive with nothing typed", kDrive, nullptr, 0);
    rows.push_back(r);
    // One box that does not parse is enough to refuse the entry, even when another box holds a
    // good number.
    r = Row("drive with a broken number beside a good one", kDrive, nullptr, 0);
    r.axes = {"10", "."};
    rows.push_back(r);
    r = Row("drive with scan without an increment", kDriveScan, nullptr, 0);
    r.axes = {"10"};
    r.scanMode = 2;
    rows.push_back(r);
    r = Row("drive with scan with a zero increment", kDriveScan, nullptr, 0);
    r.axes = {"10"};
    r.scanIncrement = "0";
    r.scanMode = 2;
    rows.push_back(r);
    r = Row("tracking without a choice", kTracking, nullptr, 0);
    r.scanMode = 2;
    rows.push_back(r);
    // Other needs all three components; two are not enough.
    r = Row("tracking Other with two components", kTracking, nullptr, 0);
    r.tracking = dccTracking::kOther;
    r.components = {"1", "0"};
    r.scanMode = 2;
    rows.push_back(r);
    r = Row("tracking Other along a zero vector", kTracking, nullptr, 0);
    r.tracking = dccTracking::kOther;
    r.components = {"0", "0", "0"};
    r.scanMode = 2;
    rows.push_back(r);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Inserts, DccEntryTest, ::testing::ValuesIn(Inserts()));
INSTANTIATE_TEST_SUITE_P(Refusals, DccEntryTest, ::testing::ValuesIn(Refusals()));

class FormDCCTest : public DialogFixture {};

// No optType is clicked, so SelectedType reports kNone and typed axes alone cannot enable Insert.
TEST_F(FormDCCTest, WithoutATypeInsertStaysDisabledWhateverIsTyped) {
    Start();
    bool enabled = true;
    OpenDcc([&](FormDCC& dialog) {
        driver.SetText(Dcc("txtX"), "10");
        driver.SetText(Dcc("txtY"), "20");
        enabled = dialog.cmdInsert.Enabled();
        EXPECT_EQ(dialog.SelectedType(), dccType::kNone);
    });
    EXPECT_FALSE(enabled);
}

// Type 1 is drive. The X box has two memories: ticking shows the empty incremental text, unticking
// brings back 100 in length format, and ticking again shows -5.0000. Y ticked shows its own empty
// memory.
TEST_F(FormDCCTest, EachAxisRemembersItsAbsoluteAndIncrementalTexts) {
    Start();
    std::vector<std::string> seen;
    OpenDcc([&](FormDCC& dialog) {
        driver.Click(Dcc("optType(1)"));
        driver.SetText(Dcc("txtX"), "100");
        driver.Click(Dcc("chkIncrX"));
        seen.push_back(dialog.txtX.Text());
        driver.SetText(Dcc("txtX"), "-5");
        driver.Click(Dcc("chkIncrX"));
        seen.push_back(dialog.txtX.Text());
        driver.Click(Dcc("chkIncrX"));
        seen.push_back(dialog.txtX.Text());
        // Y keeps its own pair.
        driver.Click(Dcc("chkIncrY"));
        seen.push_back(dialog.txtY.Text());
        driver.Click(Dcc("cmdInsert"));
    });
    // Each text shows in the length format once the operator has left its box.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "100.0000", "-5.0000", ""}));
    // Insert uses the memory the box shows at that moment, so the line is XI-5 and the absolute
    // 100 is left out.
    ASSERT_EQ(Inserted().size(), 1u);
    EXPECT_EQ(Inserted()[0].text, "AM XI-5");
}

TEST_F(FormDCCTest, LeavingABoxShowsItsNumberInTheLengthOrVectorFormat) {
    machine.lengthDecimals = 3;
    Start();
    std::string x, i, empty = "unchanged";
    OpenDcc([&](FormDCC& dialog) {
        driver.Click(Dcc("optType(2)"));
        // TypeText sends keys one by one; the format is applied only when focus leaves, hence the
        // moves to Y and then Z.
        driver.TypeText(Dcc("txtX"), "12.5");
        driver.TypeText(Dcc("txtI"), "1");
        driver.Focus(Dcc("txtY"));
        x = dialog.txtX.Text();
        i = dialog.txtI.Text();
        driver.Focus(Dcc("txtZ"));
        empty = dialog.txtY.Text();
    });
    EXPECT_EQ(x, "12.500");
    EXPECT_EQ(i, "1.000000");
    // An empty box stays empty when left, rather than becoming a formatted zero.
    EXPECT_EQ(empty, "");
}

TEST_F(FormDCCTest, TheKeysOfANumberAreFiltered) {
    Start();
    std::string x, increment;
    OpenDcc([&](FormDCC& dialog) {
        driver.Click(Dcc("optType(1)"));
        // The letter, the second point and a minus that is not first are dropped, leaving
        // "-12.53".
        driver.TypeText(Dcc("txtX"), "-1a2.5.-3");
        x = dialog.txtX.Text();
    });
    agent->SetScanMode(2);
    OpenDcc([&](FormDCC& dialog) {
        driver.Click(Dcc("optType(3)"));
        // The scan increment takes no minus sign, so "-0.5" keeps only 0.5.
        driver.TypeText(Dcc("txtScanIncrement"), "-0.5");
        increment = dialog.txtScanIncrement.Text();
    });
    EXPECT_EQ(x, "-12.53");
    EXPECT_EQ(increment, "0.5");
}

// Typing W ticks Wait Move, so clearing Wait Move would strand the rotary move. A Yes/No box asks
// about it; No keeps both, Yes clears both and empties W.
TEST_F(FormDCCTest, ClearingWaitMoveWithARotaryMoveAsksWhichToKeep) {
    machine.rotaryTable = true;
    Start();
    std::string asked, title;
    bool yesNo = false;
    struct Outcome {
        int16_t waitMove;
        std::string w;
    };
    std::vector<Outcome> outcomes;
    OpenDcc([&](FormDCC& dialog) {
        driver.Click(Dcc("optType(1)"));
        driver.SetText(Dcc("txtW"), "45");
        EXPECT_EQ(dialog.chkWaitMove.Value(), 1) << "typing W ticks Wait Move";
        // The answer is registered before the click that shows the box; a handler registered after
        // it would never run.
        driver.WhenShown("frmMessageBox", [&](ui::UiDriver& d, ui::Form& box) {
            asked = static_cast<const ui::Label*>(box.Find("lblMsg"))->Caption();
            title = box.Caption();
            yesNo = box.Find("cmdButton", 2) != nullptr && box.Find("cmdButton", 3) == nullptr;
            d.Click("frmMessageBox.cmdButton(2)");  // No
        });
        driver.Click(Dcc("chkWaitMove"));
        outcomes.push_back({dialog.chkWaitMove.Value(), dialog.txtW.Text()});
        driver.WhenShown("frmMessageBox",
                         [](ui::UiDriver& d, ui::Form&) { d.Click("frmMessageBox.cmdButton(1)"); });  // Yes
        driver.Click(Dcc("chkWaitMove"));
        outcomes.push_back({dialog.chkWaitMove.Value(), dialog.txtW.Text()});
    });
    EXPECT_EQ(asked, modStringRes::GetText(FormDCC::kClearW));
    EXPECT_EQ(title, modStringRes::GetText(113091));
    EXPECT_TRUE(yesNo);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].waitMove, 1);
    EXPECT_EQ(outcomes[0].w, "45.0000");
    EXPECT_EQ(outcomes[1].waitMove, 0);
    EXPECT_EQ(outcomes[1].w, "");
    // Both registered answers were used up, so the question was asked exactly twice.
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

TEST_F(FormDCCTest, WithoutARotaryTableWStaysDisabledAndATouchTypeEmptiesIt) {
    machine.rotaryTable = true;
    Start();
    bool wForDrive = false, wForTouch = true, waitMoveForTouch = true;
    std::string wAfterTouch = "unchanged";
    OpenDcc([&](FormDCC& dialog) {
        driver.Click(Dcc("optType(1)"));
        wForDrive = dialog.txtW.Enabled();
        driver.SetText(Dcc("txtW"), "30");
        // No question: W is emptied before Wait Move is cleared.
        driver.Click(Dcc("optType(0)"));
        wForTouch = dialog.txtW.Enabled();
        waitMoveForTouch = dialog.chkWaitMove.Enabled();
        wAfterTouch = dialog.txtW.Text();
    });
    EXPECT_TRUE(wForDrive);
    EXPECT_FALSE(wForTouch);
    EXPECT_FALSE(waitMoveForTouch);
    EXPECT_EQ(wAfterTouch, "");
    EXPECT_EQ(ui::Forms::Find("frmMessageBox"), nullptr);

    // Settings are read at Start, so the agent is terminated, replaced with a fresh one and its
    // windows cleared before starting again without the rotary table.
    agent->Terminate();
    agent = std::make_shared<Measure>();
    windows.clear();
    machine.rotaryTable = false;
    Start();
    OpenDcc([&](FormDCC& dialog) {
        driver.Click(Dcc("optType(1)"));
        wForDrive = dialog.txtW.Enabled() || dialog.chkIncrW.Enabled();
    });
    EXPECT_FALSE(wForDrive);
}

TEST_F(FormDCCTest, DriveWithScanDoesNotUseTheRotaryTable) {
    machine.rotaryTable = true;
    Start();
    agent->SetScanMode(3);
    bool enabled = true;
    std::string line = "unset";
    OpenDcc([&](FormDCC& dialog) {
        driver.Click(Dcc("optType(1)"));
        driver.SetText(Dcc("txtW"), "90");
        // W typed under drive stays in its box but is not offered to a scan; the scan line leaves
        // it out.
        driver.Click(Dcc("optType(3)"));
        driver.SetText(Dcc("txtScanIncrement"), "0.5");
        enabled = dialog.cmdInsert.Enabled();
        driver.SetText(Dcc("txtZ"), "20");
        line = dialog.CommandLine();
    });
    EXPECT_FALSE(enabled) << "W alone is no scan";
    // Wait Move, ticked when W was typed, stays ticked, so the move is WM, yet W is not part of
    // it.
    EXPECT_EQ(line, "AG Mirevan.ScanSegment 0.5,WM Z20");
}

TEST_F(FormDCCTest, TheScanModeDecidesTheTypesOnOffer) {
    struct ModeCase {
        int16_t scanMode;
        std::array<bool, 5> enabled;
    };
    // Modes 0 and 1 offer only the first three types; mode 2 offers drive, drive with scan and
    // tracking; mode 3 offers all five.
    const ModeCase cases[] = {{0, {true, true, true, false, false}},
                              {1, {true, true, true, false, false}},
                              {2, {false, true, false, true, true}},
                              {3, {true, true, true, true, true}}};
    // One agent serves every mode; the scan mode is read each time the dialog opens.
    Start();
    for (const ModeCase& c : cases) {
        agent->SetScanMode(c.scanMode);
        std::array<bool, 5> enabled{};
        OpenDcc([&](FormDCC& dialog) {
            for (int16_t t = 0; t < 5; ++t) enabled[static_cast<size_t>(t)] = dialog.optType(t).Enabled();
        });
        EXPECT_EQ(enabled, c.enabled) << "scan mode " << c.scanMode;
    }
}

TEST_F(FormDCCTest, TrackingShowsItsOwnFrameAndItsComponentsOnlyForOther) {
    Start();
    agent->SetScanMode(2);
    bool definition = true, tracking = false, componentsFixed = true, componentsOther = false;
    OpenDcc([&](FormDCC& dialog) {
        // Tracking hides the definition frame and shows its own; a fixed choice keeps the
        // component boxes disabled, while the choice at index 6 enables them.
        driver.Click(Dcc("optType(4)"));
        definition = dialog.fraDefinition.Visible();
        tracking = dialog.fraTracking.Visible() && dialog.fraTracking.Enabled();
        driver.Click(Dcc("optTracking(2)"));
        componentsFixed = dialog.txtTracking(0).Enabled();
        driver.Click(Dcc("optTracking(6)"));
        componentsOther = dialog.txtTracking(0).Enabled() && dialog.txtTracking(2).Enabled();
        // Each option's Tag holds the line it inserts, the same texts as the fixed table above.
        EXPECT_EQ(dialog.optTracking(8).Tag(), "AD 0");
    });
    EXPECT_FALSE(definition);
    EXPECT_TRUE(tracking);
    EXPECT_FALSE(componentsFixed);
    EXPECT_TRUE(componentsOther);
}

TEST_F(FormDCCTest, ARadialFormFollowsTheTypedPointAndLocksTheVector) {
    Start();
    agent->SetActivePlaneText("XY");
    std::array<std::string, 3> ijk;
    bool vectorEnabled = true;
    OpenDcc(
        [&](FormDCC& dialog) {
            driver.Click(Dcc("optType(0)"));
            driver.SetText(Dcc("txtX"), "3");
            driver.SetText(Dcc("txtY"), "4");
            driver.SetText(Dcc("txtZ"), "7");
            // The radial vector is recomputed from the typed point: 3,4 at radius 5 gives
            // -0.6,-0.8,0, shown with six decimals, and the vector boxes are locked against
            // typing.
            ijk = {dialog.txtI.Text(), dialog.txtJ.Text(), dialog.txtK.Text()};
            vectorEnabled = dialog.txtI.Enabled() || dialog.txtJ.Enabled() || dialog.txtK.Enabled();
            EXPECT_FALSE(dialog.chkIncrX.Enabled()) << "a vector touch has no incremental axes";
        },
        DccOptions{false, "rpr"});
    EXPECT_EQ(ijk, (std::array<std::string, 3>{"-0.600000", "-0.800000", "0.000000"}));
    EXPECT_FALSE(vectorEnabled);
}

TEST_F(FormDCCTest, SeveralCommandsGoInARowWithTheFieldsKept) {
    Start();
    std::string keptX;
    OpenDcc([&](FormDCC& dialog) {
        driver.Click(Dcc("optType(1)"));
        driver.SetText(Dcc("txtX"), "10");
        // Insert leaves the dialog open and the fields as they were, so the second line repeats
        // X10 and adds Z80.
        driver.Click(Dcc("cmdInsert"));
        keptX = dialog.txtX.Text();
        driver.SetText(Dcc("txtZ"), "80");
        driver.Click(Dcc("cmdInsert"));
    });
    EXPECT_EQ(keptX, "10.0000");
    const auto inserted = Inserted();
    ASSERT_EQ(inserted.size(), 2u);
    EXPECT_EQ(inserted[0].text, "AM X10");
    EXPECT_EQ(inserted[1].text, "AM X10,Z80");
}

TEST_F(FormDCCTest, OnATouchScreenTheKeypadFillsTheBox) {
    machine.touchScreen = true;
    Start();
    std::string x, prompt;
    OpenDcc(
        [&](FormDCC& dialog) {
            driver.Click(Dcc("optType(1)"));
            // With a touch screen, a mouse-down on a number box shows the keypad, and the box's
            // name, here X, is its prompt.
            driver.WhenShown("FormKeypad", [&](ui::UiDriver& d, ui::Form& keypad) {
                prompt = static_cast<const ui::Label*>(keypad.Find("lblPrompt"))->Caption();
                // Bringing the agent forward goes to the keypad while it is up.
                agent->ShowSelf();
                EXPECT_EQ(ui::Forms::Active(), &keypad);
                // Clr first, so the keypad starts empty whatever the box held; 1, 2, point, 5 and
                // Enter then fill in 12.5.
                d.Click("FormKeypad.cmdClr");
                for (const char* key : {"cmdDigit(1)", "cmdDigit(2)", "cmdPeriod", "cmdDigit(5)", "cmdEnter"})
                    d.Click(std::string("FormKeypad.") + key);
            });
            driver.MouseDown(Dcc("txtX"));
            x = dialog.txtX.Text();
        },
        DccOptions{true, ""});
    EXPECT_EQ(prompt, "X");
    // The keypad text is not shown in the length format, since focus never left the box.
    EXPECT_EQ(x, "12.5");
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

// Start is never called, so the agent has no host and Initialize has no length format to use.
TEST_F(FormDCCTest, ADialogWithoutTheHostsCoreDataCannotStart) {
    // Never initialised: the agent has no host and so no length format.
    auto dialog = std::make_shared<FormDCC>();
    EXPECT_FALSE(dialog->Initialize(*agent, false, false));
}

}  // namespace
}  // namespace quillmet::testing
