// The tip selection dialog reached through the DCC dialog's Select Tip: the probe set named by the
// host, its tips from the registry in order with their descriptions and calibration times, the
// tip change inserted, and the probe set that is missing, the tip without properties, Cancel and
// the close box, which insert nothing.
#include <gtest/gtest.h>

#include <functional>

#include "dialogs/FormSelectTip.h"
#include "platform/locale/Locale.h"
#include "platform/ui/Forms.h"
#include "support/modStringRes.h"
#include "tests/dialogs/DialogFixture.h"

namespace quillmet::testing {
namespace {

using TipAction = std::function<void(ui::UiDriver&, FormSelectTip&)>;

// One listed row: the item text and its two sub-items, compared as a whole.
struct ListedTip {
    std::string name, description, dateTime;
    bool operator==(const ListedTip&) const = default;
};

void PrintTo(const ListedTip& tip, std::ostream* out) {
    *out << tip.name << " | " << tip.description << " | " << tip.dateTime;
}

class FormSelectTipTest : public DialogFixture {
protected:
    // Every test in this file uses the probe set key ending in Set2 and the machine name CMM1;
    // both show in captions and titles.
    void SetUp() override {
        DialogFixture::SetUp();
        machine.probesKey = "C:\\Kelvory\\Probes\\Set2";
        Plant("Kelvory\\Machines\\Demo", "Name", "CMM1");
    }
    // Opens Select Tip from the DCC dialog and runs the action in the tip dialog.
    void SelectTip(const TipAction& action) {
        OpenDcc([&](FormDCC&) {
            driver.WhenShown("FormSelectTip", [&](ui::UiDriver& d, ui::Form& form) {
                auto& dialog = static_cast<FormSelectTip&>(form);
                action(d, dialog);
                // A dialog still loaded after the action is cancelled, so the modal tip dialog
                // cannot block OpenDcc from going on.
                if (dialog.Loaded()) d.Click("FormSelectTip.cmdCancel");
            });
            driver.Click(Dcc("cmdSelectTip"));
        });
    }
    static std::vector<ListedTip> Listed(const FormSelectTip& dialog) {
        std::vector<ListedTip> tips;
        // List items are numbered from 1, so the loop runs up to ItemCount inclusive.
        for (int32_t i = 1; i <= dialog.lvProbes.ItemCount(); ++i) {
            const ui::ListItem& item = dialog.lvProbes.Item(i);
            tips.push_back({item.Text(), item.SubItem(1), item.SubItem(2)});
        }
        return tips;
    }
};

TEST_F(FormSelectTipTest, TheProbeSetsTipsAreListedInOrderAndTheChosenOneIsInserted) {
    // Tips are planted out of name order, and the list must sort them by name anyway.
    PlantTip("Set2", "T2A0B0", "Ruby 1 mm", "2026-11-28 14:05:37");
    PlantTip("Set2", "T1A90B0", "Ruby 4 mm, horizontal", "2026-11-30");
    PlantTip("Set2", "T1A0B0", "Ruby 4 mm, vertical", "2026-11-30 07:42:15");
    Start();
    std::vector<ListedTip> listed;
    std::string caption;
    bool okBefore = true, okAfter = false, selectedBefore = true;
    std::vector<bool> motionEnabled;
    bool withoutMove = false, planeShown = true, calibrateShown = true;
    SelectTip([&](ui::UiDriver& d, FormSelectTip& dialog) {
        listed = Listed(dialog);
        caption = dialog.Caption();
        okBefore = dialog.cmdOk.Enabled();
        selectedBefore = dialog.lvProbes.SelectedItem() != nullptr;
        for (int16_t i = 0; i < 4; ++i) motionEnabled.push_back(dialog.optMotion(i).Enabled());
        withoutMove = dialog.optMotion(1).Value();
        planeShown = dialog.fraWorkingPlane.Visible();
        calibrateShown = dialog.cmdCalibrate.Visible();
        // List items are keyed by probe set followed by tip name, so the tip T1A90B0 is found as
        // "Set2T1A90B0".
        d.ClickListItem("FormSelectTip.lvProbes", "Set2T1A90B0");
        okAfter = dialog.cmdOk.Enabled();
        d.Click("FormSelectTip.cmdOk");
    });
    // Dates are shown in the en-US style with hours and minutes; a stored date without a time
    // shows the date alone.
    EXPECT_EQ(listed, (std::vector<ListedTip>{{"T1A0B0", "Ruby 4 mm, vertical", "11/30/2026 7:42:15 AM"},
                                              {"T1A90B0", "Ruby 4 mm, horizontal", "11/30/2026"},
                                              {"T2A0B0", "Ruby 1 mm", "11/28/2026 2:05:37 PM"}}));
    EXPECT_EQ(caption, modStringRes::GetText(118005) + " CMM1\\Set2");
    EXPECT_FALSE(okBefore);
    EXPECT_FALSE(selectedBefore);
    // Only the second motion choice is enabled and it is already selected; the working plane frame
    // and Calibrate stay hidden from this path.
    EXPECT_EQ(motionEnabled, (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(withoutMove);
    EXPECT_FALSE(planeShown);
    EXPECT_FALSE(calibrateShown);
    EXPECT_TRUE(okAfter);
    const auto inserted = Inserted();
    ASSERT_EQ(inserted.size(), 1u);
    // The chosen tip goes in as a GT line with move-record flags, and the tip dialog is unloaded
    // afterwards.
    EXPECT_EQ(inserted[0].text, "GT T1A90B0");
    EXPECT_EQ(inserted[0].flags, kMoveRecord);
    EXPECT_EQ(ui::Forms::Find("FormSelectTip"), nullptr) << "the tip dialog was left loaded";
}

TEST_F(FormSelectTipTest, ADoubleClickChoosesAndAColumnHeaderSorts) {
    PlantTip("Set2", "A", "zeta", "");
    PlantTip("Set2", "B", "alpha", "");
    Start();
    std::vector<std::string> byDescription;
    SelectTip([&](ui::UiDriver& d, FormSelectTip& dialog) {
        // Column 2 is the description, so alpha (B) comes before zeta (A); a double click then
        // chooses without pressing OK.
        d.ClickColumn("FormSelectTip.lvProbes", 2);
        for (const ListedTip& tip : Listed(dialog)) byDescription.push_back(tip.name);
        d.DoubleClickListItem("FormSelectTip.lvProbes", "Set2A");
    });
    EXPECT_EQ(byDescription, (std::vector<std::string>{"B", "A"}));
    ASSERT_EQ(Inserted().size(), 1u);
    EXPECT_EQ(Inserted()[0].text, "GT A");
}

TEST_F(FormSelectTipTest, ATipWithoutPropertiesOrWithoutADateIsListedWithEmptyCells) {
    // A tip key that has none of the listed values is still listed, by name, with empty cells.
    Plant("Probes\\Set2\\T9", "Other", "x");  // a key with none of the values the list shows
    // A time that does not parse, or an impossible day, leaves the date cell empty rather than
    // refusing the tip.
    PlantTip("Set2", "T8", "Star probe", "calibrated last week");
    PlantTip("Set2", "T7", "Disc", "2026-02-30 10:00:00");  // no such day
    Start();
    std::vector<ListedTip> listed;
    SelectTip([&](ui::UiDriver&, FormSelectTip& dialog) { listed = Listed(dialog); });
    EXPECT_EQ(listed, (std::vector<ListedTip>{{"T7", "Disc", ""}, {"T8", "Star probe", ""}, {"T9", "", ""}}));
    EXPECT_TRUE(Inserted().empty());
}

TEST_F(FormSelectTipTest, CalibrationTimesShowInTheUsersLocale) {
    ScopedLocale german("de-DE");
    PlantTip("Set2", "T1", "Kugel", "2026-11-30 07:42:15");
    Start();
    std::vector<ListedTip> listed;
    SelectTip([&](ui::UiDriver&, FormSelectTip& dialog) { listed = Listed(dialog); });
    // Under de-DE the time shows day first, dotted, with a 24-hour clock.
    EXPECT_EQ(listed, (std::vector<ListedTip>{{"T1", "Kugel", "30.11.2026 07:42:15"}}));
}

TEST_F(FormSelectTipTest, AMissingProbeSetIsReportedAndInsertsNothing) {
    // The tip is planted under another set, so the key ending in Set2 is missing; an OK box
    // reports it and the tip dialog never shows.
    PlantTip("OtherSet", "T1", "elsewhere", "");
    Start();
    std::string text, title;
    bool tipShown = false;
    OpenDcc([&](FormDCC&) {
        driver.WhenShown("frmMessageBox", [&](ui::UiDriver& d, ui::Form& box) {
            text = static_cast<const ui::Label*>(box.Find("lblMsg"))->Caption();
            title = box.Caption();
            d.Click("frmMessageBox.cmdButton(1)");
        });
        driver.WhenShown("FormSelectTip", [&](ui::UiDriver& d, ui::Form&) {
            tipShown = true;
            d.Click("FormSelectTip.cmdCancel");
        });
        driver.Click(Dcc("cmdSelectTip"));
    });
    EXPECT_EQ(text, modStringRes::GetText(FormSelectTip::kNoProbeSet));
    // The title joins the text and the set name with nothing between them, unlike the list
    // caption, which has a space and the machine name.
    EXPECT_EQ(title, modStringRes::GetText(118005) + "Set2");
    EXPECT_FALSE(tipShown);
    EXPECT_TRUE(Inserted().empty());
    EXPECT_EQ(ui::Forms::Find("FormSelectTip"), nullptr);
}

TEST_F(FormSelectTipTest, AnEmptyProbeSetKeyNameIsNoProbeSet) {
    // An empty key name counts as no probe set, even though a Set2 exists.
    machine.probesKey = "";
    PlantTip("Set2", "T1", "a tip", "");
    Start();
    bool asked = false;
    OpenDcc([&](FormDCC&) {
        driver.WhenShown("frmMessageBox", [&](ui::UiDriver& d, ui::Form&) {
            asked = true;
            d.Click("frmMessageBox.cmdButton(1)");
        });
        driver.Click(Dcc("cmdSelectTip"));
    });
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Inserted().empty());
}

TEST_F(FormSelectTipTest, CancelAndTheCloseBoxReturnNothing) {
    PlantTip("Set2", "T1", "a tip", "");
    Start();
    auto dialog = std::make_shared<FormSelectTip>();
    std::string command = "untouched";
    driver.WhenShown("FormSelectTip", [](ui::UiDriver& d, ui::Form&) {
        d.ClickListItem("FormSelectTip.lvProbes", "Set2T1");
        d.Click("FormSelectTip.cmdCancel");
    });
    // Called directly, without the DCC dialog: Cancel returns false and leaves the command string
    // as it was.
    EXPECT_FALSE(dialog->MeasureSelectTip(host, command, false, false));
    EXPECT_EQ(command, "untouched");
    dialog = std::make_shared<FormSelectTip>();
    driver.WhenShown("FormSelectTip", [](ui::UiDriver& d, ui::Form&) {
        d.ClickListItem("FormSelectTip.lvProbes", "Set2T1");
        // Closing through the close box also returns false, but the clicked tip stays readable
        // through TipName.
        d.CloseForm("FormSelectTip");
    });
    EXPECT_FALSE(dialog->MeasureSelectTip(host, command, false, false));
    EXPECT_EQ(command, "untouched");
    EXPECT_EQ(dialog->TipName(), "T1");
    EXPECT_EQ(ui::Forms::Find("FormSelectTip"), nullptr);
}

}  // namespace
}  // namespace quillmet::testing
