// The scan parameters: the scan option list and the hidden scan check box of the data-entry page,
// and page 7: what each kind of scan and of feature enables and selects, every field and choice
// written into the calculation object (speeds converted on an inch machine), the target units,
// the filters with the machine's defaults and the locale's cutoff lengths, and Next.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/locale/Locale.h"
#include "platform/locale/NumberFormat.h"
#include "platform/ui/DirtyTracker.h"
#include "support/modStringRes.h"
#include "tests/wizard/WizardFixture.h"

namespace quillmet::testing {
namespace {

// Each test below works through the fixture's helpers. Begin and ShowScanPage put the wizard into
// a known state. Posted counts the host posts made since the last Begin. Enabled turns control
// states into a string so that a table row can hold them.
class ScanPage : public WizardTest {
protected:
    // These answers are registered before any page loads, so the first KS or FS post the wizard
    // makes already finds its registers.
    ScanPage() {
        // The machine's scan speeds (mm/s, or in/s on an inch machine) and its averaging filter.
        m_host->Answer("KS", Registers{.s7 = 12, .s8 = 3});
        // The 4 set here is the value later expected in FilterSimpleAvg and in the text of
        // cboFilters(0).
        m_host->Answer("FS", Registers{.s7 = 4});
    }

    // Starts the agent for a feature as the measuring step leaves it: the nominal made.
    FormMeasure& Begin(const std::string& command, bool inches = false) {
        // The unit flag is set before Start so that the started wizard already sees it; the same
        // flag is then passed to the calculation object below.
        m_data->inches = inches;
        // Clearing the recorded posts makes every Posted count start at zero for this feature, so
        // KS and FS posts from an earlier table row cannot add up.
        m_host->posts.clear();
        FormMeasure& w = Start(command);
        // The calculation object first gets a feature of the agent's chosen type, and only then is
        // the inch mode set on it.
        FmcOrRaise().NewFeature(Agent().ChosenFeatureType());
        FmcOrRaise().SetInchMode(inches);
        return w;
    }

    // Shows page 7 with the agent's scan mode, as step 9 does after the data-entry page.
    FormMeasure& ShowScanPage(const std::string& command, int16_t scanMode, bool inches = false,
                              const std::function<void()>& before = {}) {
        FormMeasure& w = Begin(command, inches);
        // The agent keeps the scan mode as a number: 0 for none, 1 for touch and 2 for analog. The
        // calculation object holds two flags instead. For example, 1 gives scan true and analog
        // false, while 2 sets both flags.
        Agent().SetScanMode(scanMode);
        FmcOrRaise().SetScanMode(scanMode != 0);
        FmcOrRaise().SetAnalogMode(scanMode == 2);
        // The hook runs after the modes are set and before the page loads, so whatever it writes
        // into the calculation object is what the page reads when it loads.
        if (before) before();
        LoadStep(wizardStep::kScan);
        // Pending display updates are flushed here so that the enabled states and colours checked
        // afterwards are current.
        ui::DirtyTracker::Instance().Flush();
        return w;
    }

    // Only posts that equal the line exactly are counted; a post that merely contains it does not
    // count.
    int Posted(const std::string& line) const {
        int count = 0;
        for (const std::string& posted : m_host->posts) count += posted == line;
        return count;
    }

    // Gives one character per control, in the order they are passed. For example, four filter
    // options with only the third one disabled give "1101".
    static std::string Enabled(std::initializer_list<const ui::Control*> controls) {
        std::string flags;
        for (const ui::Control* control : controls) flags += control->Enabled() ? '1' : '0';
        return flags;
    }
};

// The table shows the filter rules. In touch mode, every filter control is off. In analog mode, no
// filter and averaging are always offered. Undulations are offered for circle, cylinder, sphere
// and cone, and the cutoff only for a line.
TEST_F(ScanPage, ScanAndFeatureKindsDecideWhatIsEnabledAndSelected) {
    struct Row {
        const char* command;
        int16_t scanMode;
        const char* filterOptions;  // none, averaging, undulations, cutoff
        const char* filterLists;    // averaging, undulations, cutoff
        bool axisA;                 // the angular target method
        const char* method;         // the option selected
        int32_t heading;
    };
    // clang-format off
    const Row rows[] = {
        {"LINE", 1, "0000", "000", false, "optPartSurface", 124029},
        {"LINE", 2, "1101", "100", false, "optPartSurface", 124109},
        {"PLANE", 2, "1100", "100", false, "optPartSurface", 124109},
        {"CIRCLE", 1, "0000", "000", true, "optPartAxisA", 124029},
        {"CIRCLE", 2, "1110", "100", true, "optPartAxisA", 124109},
        {"ELLIPSE", 2, "1100", "100", true, "optPartAxisA", 124109},
        {"CYLINDER", 2, "1110", "100", true, "optPartAxisA", 124109},
        {"SPHERE", 1, "0000", "000", false, "optPartSurface", 124029},
        {"SPHERE", 2, "1110", "100", false, "optPartSurface", 124109},
        {"CONE", 2, "1110", "100", true, "optPartAxisA", 124109},
        {"CIRCULARPLANE", 2, "1100", "100", true, "optPartAxisA", 124109},
    };
    // clang-format on
    for (const Row& row : rows) {
        // The trace names the feature and the scan kind, so that a failure points to its row.
        SCOPED_TRACE(std::string(row.command) + (row.scanMode == 2 ? " analog" : " touch"));
        FormMeasure& w = ShowScanPage(row.command, row.scanMode);
        const bool analog = row.scanMode == 2;
        EXPECT_EQ(w.CurrentPage(), wizardPage::kScan);
        // The heading text differs by scan kind: 124029 for touch and 124109 for analog.
        EXPECT_EQ(w.lblHeading(wizardPage::kScan).Caption(), modStringRes::GetText(row.heading));
        EXPECT_EQ(Enabled({&w.optFilters(0), &w.optFilters(1), &w.optFilters(2), &w.optFilters(3)}), row.filterOptions);
        // Only the averaging list is enabled after the load. The undulations and cutoff lists wait
        // until their option is clicked.
        EXPECT_EQ(Enabled({&w.cboFilters(0), &w.cboFilters(1), &w.cboFilters(2)}), row.filterLists);
        EXPECT_EQ(Enabled({&w.fraFilters, &w.fraScanSpeed, &w.txtScanSpeed, &w.txtSecScanSpeed, &w.lblScanSpeed,
                           &w.lblScanUnits(1)}),
                  analog ? "111111" : "000000");
        // A disabled speed field is painted in button face colour rather than window background,
        // so its colour is checked together with its enabled state.
        EXPECT_EQ(w.txtScanSpeed.BackColor(),
                  analog ? ui::SystemColor::kWindowBackground : ui::SystemColor::kButtonFace);
        EXPECT_EQ(w.cboFilters(2).BackColor(), ui::SystemColor::kButtonFace);
        // The X, Y and Z target methods are never enabled. Only the angular method A depends on
        // the feature, and it is on for the axial features in the table.
        EXPECT_EQ(Enabled({&w.optPartAxisX, &w.optPartAxisY, &w.optPartAxisZ}), "000");
        EXPECT_EQ(w.optPartAxisA.Enabled(), row.axisA);
        // The selected option is looked up by its form path and cast to an option button, so that
        // a row can name it as text.
        EXPECT_TRUE(
            dynamic_cast<ui::OptionButton&>(m_driver.Resolve(std::string("FormMeasure.") + row.method)).Value());
        EXPECT_TRUE(w.fraScanDistances.Visible() && w.fraScanTargetMethod.Visible());
        EXPECT_FALSE(w.fraSoftProbe.Visible() || w.chkAdvSettings.Visible());
        EXPECT_EQ(Posted("FS"), analog ? 1 : 0) << "the machine's filter is asked for in analog mode only";
        // The touch distance field is expected to take the focus on every load of the page.
        EXPECT_TRUE(w.txtDistTouch.HasFocus());
        // The wizard is restarted after each row, so that no row inherits another row's page or
        // calculation object.
        Restart();
    }
}

TEST_F(ScanPage, EachFieldWritesItsValueIntoTheCalculationObject) {
    struct Row {
        const char* field;
        const char* text;
        bool inches;
        // The row holds a pointer to a const getter of FeatureCalculation, so one loop can read
        // back whichever value the field wrote.
        double (FeatureCalculation::*read)() const;
        double expected;
    };
    // clang-format off
    const Row rows[] = {
        {"txtDistTouch", "12.5", false, &FeatureCalculation::DistTouch, 12.5},
        {"txtDistTouch", "-10", true, &FeatureCalculation::DistTouch, -10},  // a circle scanned the other way round
        {"txtDistSlice", "4", false, &FeatureCalculation::DistSlice, 4},
        {"txtScanSpeed", "8.5", false, &FeatureCalculation::TrackSpeed, 8.5},
        {"txtScanSpeed", "0.5", true, &FeatureCalculation::TrackSpeed, 12.7},
        {"txtSecScanSpeed", "2", false, &FeatureCalculation::TrackSpeed2, 2},
        {"txtSecScanSpeed", "0.1", true, &FeatureCalculation::TrackSpeed2, 2.54},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.field) + " " + row.text + (row.inches ? " inch" : " mm"));
        ShowScanPage("CYLINDER", 2, row.inches);
        const std::string path = std::string("FormMeasure.") + row.field;
        // The field is emptied first so that the typed text replaces the value the page showed,
        // instead of being added to it.
        m_driver.SetText(path, "");
        m_driver.TypeText(path, row.text);
        // Speeds typed on an inch machine are stored times 25.4: 0.5 becomes 12.7 and 0.1 becomes
        // 2.54. Distances are stored as typed, so -10 stays -10 even on an inch machine.
        EXPECT_NEAR((FmcOrRaise().*row.read)(), row.expected, 1e-9);
        Restart();
    }
}

TEST_F(ScanPage, OnAnInchMachineTheSpeedsShowInInchesAndARefreshKeepsThem) {
    // The stored speeds are in mm/s (10 and 1) and are set before the load, so the page must
    // convert them for display.
    FormMeasure& w = ShowScanPage("CIRCLE", 2, true, [this] {
        FmcOrRaise().SetTrackSpeed(10);
        FmcOrRaise().SetTrackSpeed2(1);
    });
    // 10 mm/s is shown as 10 / 25.4, about 0.3937, formatted the way the page formats linear
    // values.
    EXPECT_EQ(w.txtScanSpeed.Text(), FormatNumber(10 / 25.4, w.LinearFormat()));
    EXPECT_EQ(w.lblScanUnits(0).Caption(), modStringRes::GetText(124184));
    // The refresh is run twice. If the rounded display were parsed back into the object, the
    // stored 10 would drift, and the check below would catch it.
    w.RefreshPageState();
    w.RefreshPageState();
    EXPECT_EQ(FmcOrRaise().TrackSpeed(), 10) << "showing a speed rounded must not store it rounded";
    EXPECT_EQ(FmcOrRaise().TrackSpeed2(), 1);
    Restart();

    FormMeasure& metric = ShowScanPage("CIRCLE", 2);
    // On a metric machine, the second speed unit label is expected to show text 124185.
    EXPECT_EQ(metric.lblScanUnits(1).Caption(), modStringRes::GetText(124185));
}

TEST_F(ScanPage, TargetMethodsWriteTheirCodeAndTheUnitFollows) {
    struct Row {
        const char* option;
        bool inches;
        const char* code;
        int32_t units;
    };
    // clang-format off
    const Row rows[] = {
        {"optPartAxisA", false, "PA", 124036},
        {"optPartSurface", false, "PS", 124035},
        {"optPartSurface", true, "PS", 124034},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.option) + (row.inches ? " inch" : " mm"));
        // A cylinder starts with the angular method; clicking the surface first makes every click a change.
        FormMeasure& w = ShowScanPage("CYLINDER", 1, row.inches);
        m_driver.Click("FormMeasure.optPartSurface");
        m_driver.Click(std::string("FormMeasure.") + row.option);
        // A click on a target method stores its two-letter code in the calculation object: PA for
        // the angular method and PS for the surface.
        EXPECT_EQ(FmcOrRaise().ScanIncType(), row.code);
        // The unit label follows the method and the machine: 124036 for PA, 124035 for PS in
        // millimetres and 124034 for PS in inches.
        EXPECT_EQ(w.lblTargetUnits(0).Caption(), modStringRes::GetText(row.units));
        Restart();
    }
    // A method the page has no option for leaves the unit as it was.
    FormMeasure& w = ShowScanPage("CIRCLE", 1, false, [this] { FmcOrRaise().SetScanIncType("PQ"); });
    // An unknown code leaves the label with the text it already had, which is expected here to be
    // "[mm]".
    EXPECT_EQ(w.lblTargetUnits(0).Caption(), "[mm]");
}

TEST_F(ScanPage, FilterOptionsSetTheModesAndEnableTheirList) {
    struct Row {
        int16_t option;
        const char* lists;
        bool undulations;
        bool cutoff;
    };
    // clang-format off
    const Row rows[] = {
        {0, "000", false, false},
        {1, "100", false, false},
        {2, "010", true, true},
        {3, "001", false, true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE("filter option " + std::to_string(row.option));
        // A circle offers undulations, a line the cutoff.
        FormMeasure& w = ShowScanPage(row.option == 3 ? "LINE" : "CIRCLE", 2, false, [this] {
            // Both filter modes are set true before the load, so the rows for no filter and
            // averaging must show that clicking their option clears them.
            FmcOrRaise().SetFilterModeUnd(true);
            FmcOrRaise().SetFilterModeRwc(true);
        });
        // The FS answer's 4 is already in the calculation object after the load, before any filter
        // option is clicked.
        EXPECT_EQ(FmcOrRaise().FilterSimpleAvg(), 4) << "the machine's averaging filter";
        // For averaging, option 0 is clicked first so that the averaging click is a change from
        // another option. The other rows need only one click.
        if (row.option == 1) m_driver.Click("FormMeasure.optFilters(0)");
        m_driver.Click("FormMeasure.optFilters(" + std::to_string(row.option) + ")");
        EXPECT_EQ(Enabled({&w.cboFilters(0), &w.cboFilters(1), &w.cboFilters(2)}), row.lists);
        // In the table, undulations set both filter modes, the cutoff sets only the cutoff mode,
        // and no filter and averaging clear both. For example, option 2 gives Und true, Rwc true
        // and FilterUnd 15.
        EXPECT_EQ(FmcOrRaise().FilterModeUnd(), row.undulations);
        EXPECT_EQ(FmcOrRaise().FilterModeRwc(), row.cutoff);
        EXPECT_EQ(FmcOrRaise().FilterSimpleAvg(), row.option == 0 ? 0 : 4)
            << "no filter averages nothing; averaging what its list shows";
        // The 15 is what the undulations list shows when its option is selected. Every other
        // option leaves FilterUnd at 0.
        EXPECT_EQ(FmcOrRaise().FilterUnd(), row.option == 2 ? 15 : 0) << "undulations as their list shows them";
        Restart();
    }
}

TEST_F(ScanPage, FilterListsWriteTheirNumbers) {
    ShowScanPage("LINE", 2);
    m_driver.Click("FormMeasure.optFilters(1)");
    // Choosing an item by its text writes that number into the matching field of the calculation
    // object; the lists are only used after their option is clicked.
    m_driver.ChooseItemText("FormMeasure.cboFilters(0)", "6");
    EXPECT_EQ(FmcOrRaise().FilterSimpleAvg(), 6);
    m_driver.Click("FormMeasure.optFilters(3)");
    // Outside a German locale the text "2.5" is read with a point, giving 2.5.
    m_driver.ChooseItemText("FormMeasure.cboFilters(2)", "2.5");
    EXPECT_EQ(FmcOrRaise().FilterRwc(), 2.5);
    Restart();

    ShowScanPage("CIRCLE", 2);
    m_driver.Click("FormMeasure.optFilters(2)");
    // The undulations list is checked on a circle, because a line does not offer undulations.
    m_driver.ChooseItemText("FormMeasure.cboFilters(1)", "50");
    EXPECT_EQ(FmcOrRaise().FilterUnd(), 50);
}

TEST_F(ScanPage, CutoffLengthsInTheLocalesFormWithTheMachinesDefault) {
    {
        // The locale applies until the end of this block, so the inch part below runs in the
        // default locale.
        ScopedLocale german("de-DE");
        FormMeasure& w = Begin("LINE");
        std::vector<std::string> items;
        for (int16_t i = 0; i < w.cboFilters(2).ListCount(); ++i) items.push_back(w.cboFilters(2).List(i));
        // The six cutoff lengths are listed with the locale's decimal comma.
        EXPECT_EQ(items, (std::vector<std::string>{"0,025", "0,08", "0,25", "0,8", "2,5", "8"}));
        // In millimetres the default is entry 3, 0,8. The list's click event also stores it as the
        // filter value (see the message below).
        EXPECT_EQ(w.cboFilters(2).ListIndex(), 3);
        EXPECT_EQ(FmcOrRaise().FilterRwc(), 0.8) << "the list's click hands the default over";
        // The scan page is loaded in analog mode so that the cutoff option can be clicked.
        Agent().SetScanMode(2);
        LoadStep(wizardStep::kScan);
        m_driver.Click("FormMeasure.optFilters(3)");
        // The German text "0,25" is read as 0.25, so the decimal comma is understood as well as
        // shown.
        m_driver.ChooseItemText("FormMeasure.cboFilters(2)", "0,25");
        EXPECT_EQ(FmcOrRaise().FilterRwc(), 0.25);
        Restart();
    }
    FormMeasure& inch = Begin("LINE", true);
    // On an inch machine the default is the first entry, stored as 0.025.
    EXPECT_EQ(inch.cboFilters(2).ListIndex(), 0);
    EXPECT_EQ(FmcOrRaise().FilterRwc(), 0.025);
}

TEST_F(ScanPage, TheMachinesFilterIsAskedForOnceAndShown) {
    FormMeasure& w = ShowScanPage("CIRCLE", 2);
    // After the load the lists show the machine's averaging filter, 4, and the millimetre cutoff
    // default, 0.8.
    EXPECT_EQ(w.cboFilters(0).Text(), "4");
    EXPECT_EQ(w.cboFilters(2).Text(), "0.8");
    // The page is loaded a second time, but the count stays at one FS post.
    LoadStep(wizardStep::kScan);
    EXPECT_EQ(Posted("FS"), 1);
}

// In the table, Next needs a non-zero touch distance. In analog mode it also needs non-zero
// speeds, except that an ellipse needs only the primary speed. A cylinder with touch 10 and slice
// 1 is refused, while a plane with touch 5 and slice 1 passes.
TEST_F(ScanPage, NextFollowsTheScanValues) {
    struct Row {
        const char* command;
        int16_t scanMode;
        const char* distTouch;
        const char* distSlice;
        const char* speed;
        const char* speed2;
        bool next;
    };
    // clang-format off
    const Row rows[] = {
        {"CYLINDER", 1, "10", "1", "", "", false},
        {"CYLINDER", 1, "10", "2", "", "", true},
        {"CYLINDER", 1, "0", "2", "", "", false},
        {"CYLINDER", 2, "10", "2", "5", "0", false},
        {"CYLINDER", 2, "10", "2", "5", "1", true},
        {"PLANE", 1, "5", "1", "", "", true},
        {"CIRCLE", 1, "-10", "", "", "", true},
        {"CIRCLE", 2, "10", "", "0", "2", false},
        {"ELLIPSE", 2, "10", "", "5", "0", true},  // an ellipse needs the primary speed only
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.command) + " " + row.distTouch + "/" + row.distSlice + " speeds " + row.speed +
                     "/" + row.speed2);
        FormMeasure& w = ShowScanPage(row.command, row.scanMode);
        const std::pair<const char*, const char*> edits[] = {{"txtDistTouch", row.distTouch},
                                                             {"txtDistSlice", row.distSlice},
                                                             {"txtScanSpeed", row.speed},
                                                             {"txtSecScanSpeed", row.speed2}};
        for (const auto& [field, text] : edits) {
            const std::string path = std::string("FormMeasure.") + field;
            // Only non-empty texts are typed, and only into enabled fields. The slice distance of
            // a circle and the speeds in touch mode stay as the page left them.
            if (*text && m_driver.Resolve(path).Enabled()) m_driver.SetText(path, text);
        }
        // The refresh is run explicitly so that Next is evaluated against all four values.
        w.RefreshPageState();
        EXPECT_EQ(w.cmdNext.Enabled(), row.next);
        Restart();
    }
}

TEST_F(ScanPage, AnEmptyDistanceBecomesZeroWhenLeft) {
    FormMeasure& w = ShowScanPage("CIRCLE", 1, false, [this] { FmcOrRaise().SetDistTouch(10); });
    m_driver.Focus("FormMeasure.txtDistTouch");
    // While the field is empty, the stored distance keeps its 10, because an empty text is not
    // parsed.
    m_driver.SetText("FormMeasure.txtDistTouch", "");
    EXPECT_EQ(FmcOrRaise().DistTouch(), 10) << "an empty text is no number yet";
    // Moving the focus away turns the empty field into a formatted 0 and stores 0. Since a zero
    // touch distance fails, Next is disabled.
    m_driver.Focus("FormMeasure.optPartAxisA");
    EXPECT_EQ(w.txtDistTouch.Text(), FormatNumber(0, w.LinearFormat()));
    EXPECT_EQ(FmcOrRaise().DistTouch(), 0);
    EXPECT_FALSE(w.cmdNext.Enabled());
}

TEST_F(ScanPage, SliceDistanceOnlyForFeaturesWithDepth) {
    struct Row {
        const char* command;
        bool slices;
    };
    for (const Row& row : {Row{"CIRCLE", false}, Row{"LINE", false}, Row{"CYLINDER", true}, Row{"PLANE", true}}) {
        SCOPED_TRACE(row.command);
        FormMeasure& w = Begin(row.command);
        // The slice controls are checked on the data-entry page. Only the cylinder and the plane
        // enable them.
        LoadStep(wizardStep::kData);
        EXPECT_EQ(Enabled({&w.txtDistSlice, &w.lblDistSlice, &w.lblTargetUnits(1)}), row.slices ? "111" : "000");
        Restart();
    }
}

// ---------------------------------------------------------------- the data-entry page's list

TEST_F(ScanPage, TheOptionListOffersAnalogScansOnlyWhereAProbeCanFollow) {
    // The eight features with an analog item get three entries and a visible list. Point, width,
    // offset plane, step cylinder and radial point get two entries, and their list is hidden.
    struct Row {
        const char* command;
        int16_t items;
        bool shown;
    };
    // clang-format off
    const Row rows[] = {
        {"LINE", 3, true},          {"PLANE", 3, true},         {"CIRCLE", 3, true},   {"ELLIPSE", 3, true},
        {"CYLINDER", 3, true},      {"SPHERE", 3, true},        {"CONE", 3, true},     {"CIRCULARPLANE", 3, true},
        {"POINT", 2, false},        {"WIDTH", 2, false},        {"OFFSETPLANE", 2, false},
        {"STEPCYLINDER", 2, false}, {"RADIALPOINT", 2, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        FormMeasure& w = Begin(row.command);
        LoadStep(wizardStep::kData);
        EXPECT_EQ(w.cboScanOpt.ListCount(), row.items);
        // The first two entries are the same for every feature: 124115 and 124116. The analog
        // entry, 124117, is the third.
        EXPECT_EQ(w.cboScanOpt.List(0), modStringRes::GetText(124115));
        EXPECT_EQ(w.cboScanOpt.List(1), modStringRes::GetText(124116));
        if (row.items == 3) {
            EXPECT_EQ(w.cboScanOpt.List(2), modStringRes::GetText(124117));
        }
        EXPECT_EQ(w.cboScanOpt.Visible(), row.shown);
        EXPECT_EQ(w.lblScanOpt.Caption(), modStringRes::GetText(124001));
        Restart();
    }
}

TEST_F(ScanPage, ChoosingAScanSetsTheModesAndFetchesTheSpeeds) {
    struct Row {
        int16_t choice;
        bool inches;
        bool fmcScan;
        bool fmcAnalog;
        double speed;
        double speed2;
    };
    // clang-format off
    const Row rows[] = {
        {1, false, true, false, 0, 0},
        {2, false, true, true, 12, 3},
        {2, true, true, true, 12 * 25.4, 3 * 25.4},
        {0, false, false, false, 0, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE("choice " + std::to_string(row.choice) + (row.inches ? " inch" : " mm"));
        FormMeasure& w = Begin("CYLINDER", row.inches);
        LoadStep(wizardStep::kData);
        // For choice 0, item 1 is chosen first so that choosing item 0 is a real change of
        // selection.
        if (row.choice == 0) m_driver.ChooseItem("FormMeasure.cboScanOpt", 1);
        m_driver.ChooseItem("FormMeasure.cboScanOpt", row.choice);
        EXPECT_EQ(Agent().ScanMode(), row.choice);
        EXPECT_EQ(FmcOrRaise().ScanMode(), row.fmcScan);
        EXPECT_EQ(FmcOrRaise().AnalogMode(), row.fmcAnalog);
        // The KS post, which asks the machine for its scan speeds, is made only for an analog
        // choice.
        EXPECT_EQ(Posted("KS"), row.choice == 2 ? 1 : 0);
        // The KS answer gives 12 and 3. On an inch machine they are stored times 25.4, so 12
        // becomes 304.8. Touch and no scan leave both speeds at 0.
        EXPECT_DOUBLE_EQ(FmcOrRaise().TrackSpeed(), row.speed);
        EXPECT_DOUBLE_EQ(FmcOrRaise().TrackSpeed2(), row.speed2);
        if (row.choice == 2) {
            // Every load of the page with an analog scan chosen asks the machine again.
            LoadStep(wizardStep::kData);
            EXPECT_EQ(Posted("KS"), 2);
            // The reloaded page selects the analog entry again, index 2, from the agent's scan
            // mode.
            EXPECT_EQ(w.cboScanOpt.ListIndex(), 2);
        }
        Restart();
    }
}

TEST_F(ScanPage, TheHiddenCheckBoxLocksThePointCountOfScannedSurfaces) {
    FormMeasure& cylinder = Begin("CYLINDER");
    LoadStep(wizardStep::kData);
    // For a cylinder, setting the hidden box to 1 locks the point count field and greys it, and
    // sets the calculation object's scan flag. Setting it to 0 undoes all three.
    cylinder.SetScanOptValue(1);
    EXPECT_FALSE(cylinder.txtNeeded.Enabled());
    EXPECT_FALSE(cylinder.lblDENeeded.Enabled());
    EXPECT_EQ(cylinder.txtNeeded.BackColor(), ui::SystemColor::kButtonFace);
    EXPECT_TRUE(FmcOrRaise().ScanMode());
    cylinder.SetScanOptValue(0);
    EXPECT_TRUE(cylinder.txtNeeded.Enabled());
    EXPECT_EQ(cylinder.txtNeeded.BackColor(), ui::SystemColor::kWindowBackground);
    EXPECT_FALSE(FmcOrRaise().ScanMode());
    Restart();

    // A circle's count stays the operator's.
    FormMeasure& circle = Begin("CIRCLE");
    LoadStep(wizardStep::kData);
    circle.SetScanOptValue(1);
    // The circle's scan flag is still set, but its point count field stays enabled.
    EXPECT_TRUE(circle.txtNeeded.Enabled());
    EXPECT_TRUE(FmcOrRaise().ScanMode());
}

}  // namespace
}  // namespace quillmet::testing
