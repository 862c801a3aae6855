// Control behaviour: option groups, check box states, text selection and typing rules, combo
// boxes, ranges, list views, toolbars and tab strips, each raising its events only on a change.
#include <gtest/gtest.h>

#include "platform/automation/AgentError.h"
#include "platform/canvas/TextMeasure.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/VScrollBar.h"
#include "tests/platform/UiTestFixture.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet {
namespace {

using testing::ErrorNumberOf;

using Events = std::vector<std::string>;

class UiControlsTest : public UiTest {
protected:
    // Each test starts with a fresh form frmC.
    std::shared_ptr<ui::Form> m_form = std::make_shared<ui::Form>("frmC");
};

// Option buttons form one group per container: the two optPlane members sit in fraPlane, while
// optMode sits on the form itself.
TEST_F(UiControlsTest, SelectingAnOptionClearsOnlyItsContainersGroup) {
    auto& frame = m_form->Add<ui::Frame>("fraPlane");
    auto& xy = m_form->Add<ui::OptionButton>("optPlane", 0, &frame);
    auto& yz = m_form->Add<ui::OptionButton>("optPlane", 1, &frame);
    auto& mode = m_form->Add<ui::OptionButton>("optMode");
    mode.SetValue(true);
    xy.SetValue(true);
    // Drains the Click events raised while setting up.
    TakeEvents();
    yz.SetValue(true);
    EXPECT_FALSE(xy.Value());
    EXPECT_TRUE(mode.Value()) << "another container is another group";
    yz.SetValue(true);   // unchanged: no Click
    yz.SetValue(false);  // clearing raises nothing
    // Only the move from xy to yz raised a Click; setting yz again and then clearing it raised
    // none.
    EXPECT_EQ(TakeEvents(), (Events{"frmC.optPlane(1).Click"}));
}

TEST_F(UiControlsTest, AnAutoSizedLabelFitsItsCaption) {
    auto& label = m_form->Add<ui::Label>("lblNeeded");
    label.Move(0, 0, 3000, 255);
    label.SetCaption("5 points");
    label.SetAutoSize(true);
    auto& measure = TextMeasure::Instance();
    // The label's size is the measured pixel size multiplied by 15, the same factor passed to
    // Measure.
    const TextSize size = measure.Measure("5 points", label.Font(), 15);
    EXPECT_EQ(label.Width(), size.widthPixels * 15.0F);
    EXPECT_EQ(label.Height(), size.heightPixels * 15.0F);
    // The & marks an access key and is left out of the measured text.
    label.SetCaption("&25 points");
    EXPECT_EQ(label.Width(), measure.Measure("25 points", label.Font(), 15).widthPixels * 15.0F)
        << "the access key mark takes no room";
    label.SetWordWrap(true);
    label.SetWidth(600);
    label.SetCaption("a caption long enough to take several lines");
    EXPECT_EQ(label.Width(), 600) << "with word wrap the width stays";
    // With word wrap and a width of 600, the caption is wrapped at 600 / 15 = 40 pixels, and the
    // height follows the wrapped lines.
    EXPECT_EQ(label.Height(), measure.Wrap(label.Caption(), label.Font(), 40, 15).heightPixels * 15.0F);
    EXPECT_GT(label.Height(), 2 * size.heightPixels * 15.0F);
}

TEST_F(UiControlsTest, CheckBoxRaisesClickOnEveryChangeAndChecksItsRange) {
    auto& check = m_form->Add<ui::CheckBox>("chkScanOpt");
    // Setting 2 twice raises one Click and moving to 0 raises another, so two Clicks in all.
    // Values run from 0 to 2, and 3 is refused.
    check.SetValue(2);
    check.SetValue(2);
    check.SetValue(0);
    EXPECT_EQ(TakeEvents(), (Events{"frmC.chkScanOpt.Click", "frmC.chkScanOpt.Click"}));
    EXPECT_THROW(check.SetValue(3), AgentError);
    // From value 0, a click leads to 1.
    EXPECT_EQ(check.ValueAfterClick(), 1);
}

TEST_F(UiControlsTest, TextSelectionAndTypingFollowTheEditBox) {
    auto& box = m_form->Add<ui::TextBox>("txtValue");
    box.SetText("-1.5");
    box.SetSelStart(1);
    // "-1.5" has four characters, so a length of 10 from position 1 becomes 3.
    box.SetSelLength(10);
    EXPECT_EQ(box.SelLength(), 3) << "cut to what follows SelStart";
    EXPECT_EQ(box.SelText(), "1.5");
    box.SetSelStart(99);
    EXPECT_EQ(box.SelStart(), 4) << "beyond the end is the end";
    EXPECT_EQ(box.SelLength(), 0) << "moving the caret clears the selection";
    box.SetText("abc");
    EXPECT_EQ(box.SelStart(), 0) << "setting the text puts the caret at the start";

    struct Case {
        const char* description;
        std::string text;
        int32_t selStart, selLength, maxLength;
        bool locked;
        char32_t typed;
        std::string after;
        int32_t caret;
    };
    // clang-format off
    const Case cases[] = {
        {"inserts at the caret", "125", 1, 0, 0, false, '.', "1.25", 2},
        {"replaces the selection", "12.5", 0, 4, 0, false, '7', "7", 1},
        {"backspace deletes before the caret", "12.5", 2, 0, 0, false, 8, "1.5", 1},
        {"backspace deletes the selection", "12.5", 1, 2, 0, false, 8, "15", 1},
        {"backspace at the start does nothing", "12.5", 0, 0, 0, false, 8, "12.5", 0},
        {"a full box takes no more", "1234", 4, 0, 4, false, '5', "1234", 4},
        {"a full box takes a key that replaces", "1234", 0, 1, 4, false, '9', "9234", 1},
        {"a locked box takes nothing", "12", 2, 0, 0, true, '3', "12", 2},
        {"control characters are not text", "12", 2, 0, 0, false, 13, "12", 2},
        {"characters are counted, not bytes", "größe", 5, 0, 0, false, U'ß', "größeß", 6},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The box is unlocked while each case is set up and locked only at the end, so only the
        // typed character meets the lock. SetText puts the caret at 0, and SelStart is set before
        // SelLength because moving the caret clears the selection. A typed 8 is backspace and 13
        // is a carriage return, as the case descriptions say.
        box.SetLocked(false);
        box.SetMaxLength(c.maxLength);
        box.SetText(c.text);
        box.SetSelStart(c.selStart);
        box.SetSelLength(c.selLength);
        box.SetLocked(c.locked);
        // In the last case, "größe" has five characters but seven bytes, so caret 5 is its end.
        // The typed ß lands there and the caret moves to 6.
        box.ApplyTypedCharacter(c.typed);
        EXPECT_EQ(box.Text(), c.after) << c.description;
        EXPECT_EQ(box.SelStart(), c.caret) << c.description;
    }
    box.SetLocked(false);
    // The password character masks only what is displayed; Text keeps "abc".
    box.SetPasswordChar("*");
    box.SetText("abc");
    EXPECT_EQ(box.DisplayText(), "***");
}

TEST_F(UiControlsTest, ComboBoxListAndTextRules) {
    auto& combo = m_form->Add<ui::ComboBox>("cboPrompt");
    combo.AddItem("Beta");
    // Inserting Alpha at index 0 pushes Beta to index 1, so ItemData 42 belongs to Beta.
    combo.AddItem("Alpha", 0);
    combo.SetItemData(1, 42);
    TakeEvents();
    combo.SetListIndex(1);
    EXPECT_EQ(combo.Text(), "Beta");
    // Choosing the same index again raises no second Click, and the typed text raises Change.
    combo.SetListIndex(1);
    combo.SetText("Typed");
    EXPECT_EQ(combo.ListIndex(), -1) << "typing away from the item clears the choice";
    EXPECT_EQ(TakeEvents(), (Events{"frmC.cboPrompt.Click", "frmC.cboPrompt.Change"}));
    EXPECT_EQ(combo.ItemData(1), 42);
    // With two items, only indexes 0 and 1 are valid.
    EXPECT_THROW(combo.SetListIndex(2), AgentError);

    combo.SetStyle(ui::ComboStyle::kDropDownList);
    // Matching ignores case, so "alpha" picks Alpha at index 0. Text that matches no item fails
    // with error 383.
    combo.SetText("alpha");
    EXPECT_EQ(combo.ListIndex(), 0) << "a drop-down list chooses the item whose text is set";
    EXPECT_EQ(ErrorNumberOf([&] { combo.SetText("Gamma"); }), 383) << "a drop-down list takes only an item's text";
    // Removing the chosen item clears both the choice and the text.
    combo.RemoveItem(0);
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text(), "");

    combo.Clear();
    combo.SetSorted(true);
    // Sorting ignores case, giving alpha, Mike, Zulu. NewIndex is where the last added item, Mike,
    // landed.
    for (const char* item : {"Zulu", "alpha", "Mike"}) combo.AddItem(item);
    EXPECT_EQ(combo.List(0), "alpha");
    EXPECT_EQ(combo.List(2), "Zulu");
    EXPECT_EQ(combo.NewIndex(), 1);
}

TEST_F(UiControlsTest, RangesKeepTheirValueInsideAndRaiseChangeWhenItMoves) {
    auto& slider = m_form->Add<ui::Slider>("sldNeeded");
    // A Min above the current value moves the value up to it.
    slider.SetMin(3);
    EXPECT_EQ(slider.Value(), 3) << "raising Min pulls the value up";
    slider.SetMax(25);
    TakeEvents();
    // A value beyond Max fails with error 380 and leaves the value where it was.
    EXPECT_EQ(ErrorNumberOf([&] { slider.SetValue(30); }), 380) << "a value beyond Max";
    slider.SetMax(30);
    slider.SetValue(30);
    // Lowering Max below the value clamps it from 30 to 25. Setting 30 and this clamp each raise a
    // Change.
    slider.SetMax(25);
    EXPECT_EQ(slider.Value(), 25);
    EXPECT_EQ(TakeEvents(), (Events{"frmC.sldNeeded.Change", "frmC.sldNeeded.Change"}));
    // Dragging from 25 to 22 raises three Scroll events, one for each step, then one Change for
    // the value where it stops.
    slider.DragTo(22);
    EXPECT_EQ(TakeEvents(), (Events{"frmC.sldNeeded.Scroll", "frmC.sldNeeded.Scroll", "frmC.sldNeeded.Scroll",
                                    "frmC.sldNeeded.Change"}));
    slider.DragTo(-100);
    // The drag toward -100 stops at Min, which is 3.
    EXPECT_EQ(slider.Value(), 3) << "a drag stops at the end of the track";

    auto& bar = m_form->Add<ui::VScrollBar>("vsResults");
    // 40000 is above 32767, the largest signed 16-bit value.
    EXPECT_THROW(bar.SetMax(40000), AgentError) << "a scroll bar's range is 16-bit";
}

TEST_F(UiControlsTest, ListViewKeysOrderSelectionAndSorting) {
    auto& list = m_form->Add<ui::ListView>("lvProbes");
    list.AddColumn("Name", "Name", 1200);
    list.AddColumn("Date", "Date", 1200);
    list.AddItem(0, "SetT2", "T2").SetSubItem(1, "b");
    list.AddItem(0, "SetT1", "T1").SetSubItem(1, "c");
    // The first argument is a 1-based position, with 0 meaning the end. T2 and T1 are appended and
    // T0 goes in front, giving T0, T2, T1, so T1 has Index 3.
    list.AddItem(1, "SetT0", "T0").SetSubItem(1, "a");
    EXPECT_EQ(list.Item(1).Text(), "T0");
    EXPECT_EQ(list.Item("sett1").Index(), 3) << "keys compare without case";

    struct Case {
        const char* description;
        std::function<void()> act;
        int32_t error;
    };
    // clang-format off
    const Case cases[] = {
        {"a numeric key", [&] { list.AddItem(0, "12", "x"); }, 35603},
        {"a duplicate key", [&] { list.AddItem(0, "SetT0", "x"); }, 35602},
        {"a missing key", [&] { list.Item("SetT9"); }, 35601},
        {"an index beyond the end", [&] { list.Item(4); }, 35600},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each act must fail with its own list view error number; a key made only of digits is
        // refused.
        EXPECT_EQ(ErrorNumberOf(c.act), c.error) << c.description;
    }

    TakeEvents();
    list.Item("SetT1").SetSelected(true);
    // SelectedItem returns the item itself, compared here by address.
    EXPECT_EQ(list.SelectedItem(), &list.Item("SetT1"));
    EXPECT_TRUE(TakeEvents().empty()) << "choosing in code raises no ItemClick";

    list.SetSortKey(1);
    list.SetSortOrder(1);
    list.SetSorted(true);
    // SortKey 1 is the second column and SortOrder 1 is descending. The sub-items c, b and a order
    // the rows T1, T2, T0.
    EXPECT_EQ(list.Item(1).Text(), "T1") << "sorted by the second column, descending";
    EXPECT_EQ(list.Item(3).Text(), "T0");
    EXPECT_EQ(list.SelectedItem()->Text(), "T1") << "the selection follows its item";
    list.RemoveItem("SetT1");
    // With its item removed, nothing is selected.
    EXPECT_EQ(list.SelectedItem(), nullptr);
}

TEST_F(UiControlsTest, ListViewScrollsAnItemIntoView) {
    auto& list = m_form->Add<ui::ListView>("lvwCommands");
    list.SetHeight(list.HeaderHeight() + 3 * list.RowHeight() + 60);
    for (int i = 1; i <= 10; ++i) list.AddItem(0, "_" + std::to_string(i) + "k", "line " + std::to_string(i));
    list.Item(7).EnsureVisible();
    EXPECT_EQ(list.TopIndex(), 5) << "three rows show: 5, 6, 7";
    // An item above the view is scrolled to the top row.
    list.Item(2).EnsureVisible();
    EXPECT_EQ(list.TopIndex(), 2);
}

TEST_F(UiControlsTest, ToolbarButtonsByKey) {
    auto& toolbar = m_form->Add<ui::Toolbar>("tlbMotionEdit");
    for (const char* key : {"Restart", "Start", "Stop"})
        toolbar.AddButton(key, "", ui::ToolbarButtonStyle::kDefault, key);
    std::vector<std::string> clicked;
    toolbar.ButtonClick.Connect([&](const ui::ToolbarButton& button) { clicked.push_back(button.key); });
    // Button keys match without case, so "stop" disables Stop, and "STOP" finds it at 1-based
    // index 3.
    toolbar.SetButtonEnabled("stop", false);
    EXPECT_TRUE(toolbar.PressButton("Start"));
    // PressButton returns whether a click happened, and only Start reached ButtonClick.
    EXPECT_FALSE(toolbar.PressButton("Stop")) << "a disabled button takes no click";
    EXPECT_FALSE(toolbar.PressButton("Pause")) << "no such button";
    EXPECT_EQ(clicked, (std::vector<std::string>{"Start"}));
    EXPECT_EQ(toolbar.ButtonIndex("STOP"), 3);
}

TEST_F(UiControlsTest, TabStripAsksBeforeItChanges) {
    auto& tabs = m_form->Add<ui::TabStrip>("tabReport");
    tabs.AddTab("Format", "Format");
    tabs.AddTab("NomTol", "Nominals");
    // Tab indexes are 1-based.
    EXPECT_EQ(tabs.SelectedIndex(), 1) << "the first tab is chosen";
    bool refuse = true;
    // Setting cancel to a nonzero value in BeforeClick refuses the change; a refused Select
    // returns false and keeps tab 1.
    tabs.BeforeClick.Connect([&](int16_t& cancel) { cancel = refuse ? 1 : 0; });
    TakeEvents();
    EXPECT_FALSE(tabs.Select(2));
    EXPECT_EQ(tabs.SelectedIndex(), 1);
    refuse = false;
    EXPECT_TRUE(tabs.Select(2));
    EXPECT_EQ(tabs.SelectedItem()->key, "NomTol");
    // Both attempts raise BeforeClick, and only the accepted one raises Click.
    EXPECT_EQ(TakeEvents(),
              (Events{"frmC.tabReport.BeforeClick", "frmC.tabReport.BeforeClick", "frmC.tabReport.Click"}));
}

}  // namespace
}  // namespace quillmet
