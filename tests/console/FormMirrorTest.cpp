// The console's mirror: the whole tree first, then only what changed, walked through the property
// tables; and the simulated host's panels, whose trace and program also go out as changes.
#include <gtest/gtest.h>

#include "console/FormMirror.h"
#include "console/HostPanels.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"
#include "sim/SimHost.h"
#include "tests/platform/UiTestFixture.h"

namespace quillmet::console {
namespace {

// A shown window with a label, a text box, a button and a picture box; m_full is the mirror's
// first full message, and each later Changes call reports only what happened since the last Full
// or Changes.
class FormMirrorTest : public UiTest {
protected:
    FormMirrorTest() {
        m_form = std::make_shared<ui::Form>("frmMirror");
        m_label = &m_form->Add<ui::Label>("lblStatus");
        m_text = &m_form->Add<ui::TextBox>("txtValue");
        m_button = &m_form->Add<ui::CommandButton>("cmdNext");
        m_picture = &m_form->Add<ui::PictureBox>("picView");
        m_form->Show();
        // Runs the waiting loop turn so the window's showing is settled before the full message is
        // taken.
        m_loop.DoEvents();
        // The first test expects Changes to be empty right after this Full.
        m_full = m_mirror.Full();
    }

    // The changes of one handler, after its loop turn.
    nlohmann::json ChangesOf(const std::function<void()>& handler) {
        // Posts the handler and runs the loop, so its effects land inside one loop turn, then
        // collects what changed in it.
        m_loop.Post(handler);
        m_loop.DoEvents();
        return m_mirror.Changes();
    }
    // Finds the update entry for one path; null when there is no "update" array or no entry for
    // the path.
    static const nlohmann::json* UpdateOf(const nlohmann::json& changes, const std::string& path) {
        if (!changes.contains("update")) return nullptr;
        for (const auto& update : changes.at("update"))
            if (update.at("path") == path) return &update;
        return nullptr;
    }

    FormMirror m_mirror;
    std::shared_ptr<ui::Form> m_form;
    ui::Label* m_label = nullptr;
    ui::TextBox* m_text = nullptr;
    ui::CommandButton* m_button = nullptr;
    ui::PictureBox* m_picture = nullptr;
    nlohmann::json m_full;
};

TEST_F(FormMirrorTest, TheFirstMessageHoldsEveryWindowWithEveryPropertyOfItsTable) {
    ASSERT_EQ(m_full["forms"].size(), 1U);
    const nlohmann::json& form = m_full["forms"][0];
    EXPECT_EQ(form["path"], "frmMirror");
    EXPECT_EQ(form["class"], "Form");
    ASSERT_EQ(form["children"].size(), 4U);
    const nlohmann::json& label = form["children"][0];
    EXPECT_EQ(label["path"], "frmMirror.lblStatus");
    // The label carries every property of its table, not only those set away from their defaults.
    EXPECT_EQ(label["p"].size(), m_label->Properties().All().size()) << label["p"].dump();
    EXPECT_TRUE(form["layout"].contains("titleBar"));
    // The fourth child, the picture box, carries a drawing list.
    EXPECT_TRUE(form["children"][3].contains("drawing"));
    // The order lists windows by path.
    EXPECT_EQ(m_full["order"], nlohmann::json::array({"frmMirror"}));
    EXPECT_TRUE(m_mirror.Changes().empty()) << "nothing changed since the first message";
}

TEST_F(FormMirrorTest, AChangeGoesOutAsTheChangedPropertiesOfThatControlOnly) {
    nlohmann::json changes = ChangesOf([&] {
        m_label->SetCaption("one");
        // Two settings of the caption in one turn go out as a single update with the last value,
        // "two", and nothing for the other controls.
        m_label->SetCaption("two");
    });
    EXPECT_EQ(changes, nlohmann::json::parse(R"({"update":[{"path":"frmMirror.lblStatus","p":{"Caption":"two"}}]})"));
    changes = ChangesOf([&] { m_button->SetEnabled(false); });
    const nlohmann::json* button = UpdateOf(changes, "frmMirror.cmdNext");
    ASSERT_NE(button, nullptr) << changes.dump();
    EXPECT_EQ((*button).at("p"), nlohmann::json::parse(R"({"Enabled":false})"));
    // Disabling sends the derived layout value enabled false along with the Enabled property.
    EXPECT_EQ((*button).at("layout")["enabled"], false) << "what the painter derives travels with it";
    // Setting the caption to the value it already holds gives empty changes.
    EXPECT_TRUE(ChangesOf([&] { m_label->SetCaption("two"); }).empty()) << "a value set again is no change";
}

TEST_F(FormMirrorTest, FocusAndTypingGoOutAsTheControlsConcerned) {
    // The focus step runs first and its changes are dropped, so the next call holds only the
    // typing.
    ChangesOf([&] { m_driver.Focus("frmMirror.cmdNext"); });
    const nlohmann::json changes = ChangesOf([&] { m_driver.TypeText("frmMirror.txtValue", "12"); });
    const nlohmann::json* text = UpdateOf(changes, "frmMirror.txtValue");
    ASSERT_NE(text, nullptr) << changes.dump();
    EXPECT_EQ((*text).at("p")["Text"], "12");
    // After typing "12" the caret sits after both characters, at SelStart 2.
    EXPECT_EQ((*text).at("p")["SelStart"], 2);
    // The focus moved from the button to the text box, so both appear, one true and one false; the
    // untouched label does not appear.
    EXPECT_EQ((*text).at("focused"), true);
    const nlohmann::json* button = UpdateOf(changes, "frmMirror.cmdNext");
    ASSERT_NE(button, nullptr) << changes.dump();
    EXPECT_EQ((*button).at("focused"), false);
    EXPECT_EQ(UpdateOf(changes, "frmMirror.lblStatus"), nullptr);
}

TEST_F(FormMirrorTest, APictureBoxDrawingGoesOutOnlyWhenItWasRedone) {
    nlohmann::json changes = ChangesOf([&] { m_picture->Drawing().Line(0, 0, 300, 300); });
    const nlohmann::json* picture = UpdateOf(changes, "frmMirror.picView");
    ASSERT_NE(picture, nullptr) << changes.dump();
    // One line drawn gives a drawing list of one entry with op "line".
    ASSERT_EQ((*picture).at("drawing").size(), 1U);
    EXPECT_EQ((*picture).at("drawing")[0]["op"], "line");
    changes = ChangesOf([&] { m_label->SetCaption("again"); });
    // A turn that changes only the label leaves the picture box out of the updates.
    EXPECT_EQ(UpdateOf(changes, "frmMirror.picView"), nullptr) << changes.dump();
}

TEST_F(FormMirrorTest, AControlThatCameGoesWholeAndTheOthersAreKeptAndAnUnloadedWindowLeavesTheOrder) {
    // Adding a control sends its container as a "regroup" with all five children.
    nlohmann::json changes = ChangesOf([&] { m_form->Add<ui::Label>("lblMore"); });
    ASSERT_TRUE(changes.contains("regroup")) << changes.dump();
    const nlohmann::json& group = changes.at("regroup").at(0);
    EXPECT_EQ(group.at("path"), "frmMirror");
    ASSERT_EQ(group.at("children").size(), 5U);
    // A child the page already has comes as a "keep" reference; the new one comes whole, with its
    // properties.
    EXPECT_EQ(group.at("children").at(0), nlohmann::json::parse(R"({"keep":"frmMirror.lblStatus"})"));
    EXPECT_EQ(group.at("children").at(4).at("path"), "frmMirror.lblMore");
    EXPECT_TRUE(group.at("children").at(4).contains("p")) << "the new control goes with its properties";
    // The window itself is not sent again as a "replace".
    EXPECT_FALSE(changes.contains("replace"));
    // An empty turn then gives no changes, so lblMore is not sent twice.
    EXPECT_TRUE(ChangesOf([] {}).empty()) << "the new control is known from then on";

    auto second = std::make_shared<ui::Form>("frmSecond");
    changes = ChangesOf([&] { second->Show(); });
    // Showing a second window appends it to the order, sends it whole in "replace" and makes it
    // the active one.
    EXPECT_EQ(changes.at("order"), nlohmann::json::array({"frmMirror", "frmSecond"}));
    EXPECT_EQ(changes.at("replace").at(0).at("path"), "frmSecond");
    EXPECT_EQ(changes.at("active"), "frmSecond");
    changes = ChangesOf([&] { second->Unload(); });
    // Unloading it takes it out of the order.
    EXPECT_EQ(changes.at("order"), nlohmann::json::array({"frmMirror"})) << changes.dump();
}

// A control class of the test's own: the mirror records what its overrides give, unedited.
class Gauge : public ui::Control {
public:
    std::string_view ClassName() const override { return "Gauge"; }
    const ui::PropertyTable& Properties() const override { return ui::VisualProperties(); }
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<Gauge>(); }
    // The mirror adds "enabled" to what this override writes; the node below holds
    // {"needle":30,"enabled":true}.
    void AddMirrorLayout(nlohmann::json& layout) const override { layout["needle"] = m_needle; }
    const DisplayList* RecordedDrawing() const override { return &m_drawing; }

    // Each turn sets the needle, appends a line from (0, 0) to (100, needle) and marks the control
    // for painting; the list is never cleared, so the lines of all turns stay in it.
    void Turn(int needle) {
        m_needle = needle;
        m_drawing.Add(LineOp{0, 0, 100, static_cast<float>(needle)});
        MarkDirty(ui::Dirty::Paint);
    }

private:
    int m_needle = 0;
    DisplayList m_drawing;
};

TEST_F(FormMirrorTest, AControlClassOfItsOwnGoesOutWithTheLayoutAndTheDrawingItRecords) {
    auto& gauge = m_form->Add<Gauge>("gauSpeed");
    gauge.Turn(30);
    // NodeJson describes one control on its own, outside any full message or changes.
    const nlohmann::json node = FormMirror::NodeJson(gauge);
    EXPECT_EQ(node.at("layout"), nlohmann::json::parse(R"({"needle":30,"enabled":true})"));
    EXPECT_EQ(node.at("drawing").size(), 1U);
    // An empty turn sends the gauge as added, so the next changes hold only the second Turn.
    ChangesOf([] {});
    const nlohmann::json changes = ChangesOf([&] { gauge.Turn(45); });
    const nlohmann::json* update = UpdateOf(changes, "frmMirror.gauSpeed");
    ASSERT_NE(update, nullptr) << changes.dump();
    EXPECT_EQ(update->at("layout").at("needle"), 45);
    // The first line is kept by count, drawingKeep 1, and only the new line goes out in
    // drawingAdd.
    EXPECT_EQ(update->at("drawingKeep"), 1);
    EXPECT_EQ(update->at("drawingAdd").size(), 1U);
}

TEST_F(FormMirrorTest, TheBeepAndTheHourglassAreTold) {
    nlohmann::json changes = ChangesOf([] {
        ui::Screen::Beep();
        ui::Screen::SetMousePointer(ui::MousePointer::kHourglass);
    });
    // beeps counts the beeps of the turn; the pointer goes out as its value, kDefault as 0.
    EXPECT_EQ(changes.at("beeps"), 1);
    EXPECT_EQ(changes.at("pointer"), ui::MousePointer::kHourglass);
    changes = ChangesOf([] { ui::Screen::SetMousePointer(ui::MousePointer::kDefault); });
    EXPECT_EQ(changes.at("pointer"), 0);
}

// What the page holds after the first message and each turn's changes, applied in the page's
// order: new windows, regrouped containers, updates, then the desktop's state.
class PageModel {
public:
    // Keeps every desktop field of the full message but "forms", and flattens each window's tree
    // into m_nodes by path.
    explicit PageModel(const nlohmann::json& full) : m_desktop(full) {
        m_desktop.erase("forms");
        for (const auto& form : full.at("forms")) Build(form);
    }

    // Windows and regrouped containers are stored before the updates run, because an update finds
    // its node with m_nodes.at, which throws on a path not yet stored.
    void Apply(const nlohmann::json& changes) {
        for (const auto& form : changes.value("replace", nlohmann::json::array())) Build(form);
        for (const auto& group : changes.value("regroup", nlohmann::json::array())) {
            nlohmann::json children = nlohmann::json::array();
            for (const auto& item : group.at("children"))
                children.push_back(item.contains("keep") ? item.at("keep").get<std::string>() : Build(item));
            m_nodes.at(group.at("path")).at("children") = std::move(children);
        }
        for (const auto& update : changes.value("update", nlohmann::json::array())) {
            nlohmann::json& node = m_nodes.at(update.at("path"));
            // Properties merge key by key, while layout, focus and drawing replace the stored
            // value whole.
            if (update.contains("p")) node["p"].update(update["p"]);
            for (const char* whole : {"layout", "focused", "drawing"})
                if (update.contains(whole)) node[whole] = update[whole];
            // A grown drawing keeps the first drawingKeep figures of the stored list and appends
            // drawingAdd; with keep 1 and one figure added, the node holds two figures.
            if (update.contains("drawingAdd")) {
                nlohmann::json drawing = nlohmann::json::array();
                for (size_t i = 0; i < update.at("drawingKeep").get<size_t>(); ++i)
                    drawing.push_back(node.at("drawing").at(i));
                for (const auto& figure : update.at("drawingAdd")) drawing.push_back(figure);
                node["drawing"] = std::move(drawing);
            }
        }
        // Desktop fields are overwritten when the turn sends them and otherwise left as they were.
        for (const char* desktop : {"order", "active", "modal", "pointer", "beeps"})
            if (changes.contains(desktop)) m_desktop[desktop] = changes[desktop];
    }

    // The picture in the first message's form, to compare with what a new page would get.
    nlohmann::json Picture() const {
        // Rebuilds the nested trees following "order", so a window taken out of the order is left
        // out even though its nodes stay in m_nodes.
        nlohmann::json picture = m_desktop;
        picture["forms"] = nlohmann::json::array();
        for (const auto& path : m_desktop.at("order")) picture["forms"].push_back(Tree(path));
        return picture;
    }

private:
    // Stores a copy of the node whose children are replaced by their paths, recursively, and
    // returns the node's path; a path stored before is overwritten, so a window under a reused
    // name takes the old one's place.
    std::string Build(const nlohmann::json& node) {
        nlohmann::json flat = node;
        if (node.contains("children")) {
            flat["children"] = nlohmann::json::array();
            for (const auto& child : node.at("children")) flat["children"].push_back(Build(child));
        }
        const std::string path = node.at("path");
        m_nodes[path] = std::move(flat);
        return path;
    }
    // Expands the stored child paths back into nested nodes, the reverse of Build.
    nlohmann::json Tree(const std::string& path) const {
        nlohmann::json node = m_nodes.at(path);
        if (node.contains("children")) {
            nlohmann::json children = nlohmann::json::array();
            for (const auto& child : node.at("children")) children.push_back(Tree(child));
            node["children"] = std::move(children);
        }
        return node;
    }

    std::map<std::string, nlohmann::json> m_nodes;
    nlohmann::json m_desktop;
};

// Whatever a turn changed, the page that applied the turns holds what a new page would be sent:
// controls that come, move, leave or change their place in front, a container disabled with what
// it holds, the focus moving between controls and windows, drawings, and another window object
// under a known name.
TEST_F(FormMirrorTest, ThePageThatAppliedEachTurnHoldsWhatANewPageGets) {
    // The page model starts from the fixture's full message and takes each step's changes in turn.
    PageModel page(m_full);
    ui::Frame* frame = nullptr;
    auto second = std::make_shared<ui::Form>("frmSecond");
    second->Add<ui::TextBox>("txtOther");
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"a caption", [&] { m_label->SetCaption("changed"); }},
        {"a frame comes with a label and an array in it",
         [&] {
             // frame is set in this step and used by the steps after it, so the steps must run in
             // this order.
             frame = &m_form->Add<ui::Frame>("fraBox");
             m_form->Add<ui::Label>("lblInside", -1, frame).SetCaption("inside");
             // Created with index 0; a later step loads index 1 of this name.
             m_form->Add<ui::OptionButton>("optChoice", 0, frame);
             // Created with index 0; a later step loads index 1 and puts the label in it.
             m_form->Add<ui::Frame>("fraPage", 0);
         }},
        {"a control moves into the frame", [&] { m_button->SetContainer(*frame); }},
        {"the frame is disabled with what it holds", [&] { frame->SetEnabled(false); }},
        {"one control comes to the front, another goes to the back",
         [&] {
             // The label goes to the front and the text box to position 1 in one turn.
             m_label->ZOrder(0);
             m_text->ZOrder(1);
         }},
        {"an element is loaded into the frame", [&] { m_form->LoadElement("optChoice", 1).SetVisible(true); }},
        {"an element is loaded and a control put in it",
         [&] { m_label->SetContainer(m_form->LoadElement("fraPage", 1)); }},
        {"the element is unloaded: the control it held goes back to the window",
         [&] { m_form->UnloadElement("fraPage", 1); }},
        {"an element is unloaded and loaded again under its index",
         [&] {
             // Unloading and loading index 1 in the same turn leaves a new element under a path
             // that already existed.
             m_form->UnloadElement("optChoice", 1);
             m_form->LoadElement("optChoice", 1);
         }},
        {"the frame is enabled again", [&] { frame->SetEnabled(true); }},
        {"the focus moves", [&] { m_driver.Focus("frmMirror.cmdNext"); }},
        {"another window comes in front", [&] { second->Show(); }},
        {"the first window is active again", [&] { m_form->SetFocus(); }},
        {"the other window is hidden", [&] { second->Hide(); }},
        {"a drawing", [&] { m_picture->Drawing().Line(0, 0, 300, 300); }},
        {"the drawing grows", [&] { m_picture->Drawing().Line(300, 300, 600, 0); }},
        {"the drawing is redone",
         [&] {
             m_picture->Drawing().Cls();
             m_picture->Drawing().Circle(500, 500, 100);
         }},
        {"the window is unloaded and another object under its name is shown",
         [&] {
             // The old window is unloaded and a new object is shown under the same name, with only
             // one label.
             m_form->Unload();
             m_form = std::make_shared<ui::Form>("frmMirror");
             m_form->Add<ui::Label>("lblStatus").SetCaption("another");
             m_form->Show();
         }},
    };
    for (const auto& step : steps) {
        const nlohmann::json changes = ChangesOf(step.act);
        // Every step has to produce some change.
        EXPECT_FALSE(changes.empty()) << step.what;
        page.Apply(changes);
        // A new mirror's Full is what a page connecting now would get, so after each step the page
        // must match it.
        FormMirror fresh;
        EXPECT_EQ(page.Picture(), fresh.Full()) << step.what << "\nchanges: " << changes.dump();
    }
}

// A simulated host with the same one-circle part, wrapped by the panels that report its state.
class HostPanelsTest : public ::testing::Test {
protected:
    HostPanelsTest() {
        sim::PartModel part = sim::PartModel::FromJson(nlohmann::json::parse(R"({"name": "Ring", "features": [
            {"name": "BORE1", "kind": "circle", "centre": [0, 0, 0], "axis": [0, 0, 1], "diameter": 20, "depth": 10, "internal": true}]})"),
                                                       "test part");
        m_host = sim::SimHost::Create(sim::MachineSettings{}, std::move(part));
        m_panels = std::make_unique<HostPanels>(m_host);
    }

    MessageLoop m_loop;
    std::shared_ptr<sim::SimHost> m_host;
    std::unique_ptr<HostPanels> m_panels;
};

TEST_F(HostPanelsTest, TheTraceAndTheProgramGoOutAsWhatWasAdded) {
    // The full message holds the part's features and the machine's switches, and no change is left
    // after it.
    const nlohmann::json full = m_panels->Full();
    EXPECT_EQ(full["part"]["features"][0]["name"], "BORE1");
    EXPECT_EQ(full["machine"]["onLine"], true);
    EXPECT_TRUE(m_panels->Changes().empty());

    // Once the loop turn runs, the trace holds the command's text, starting at index 0.
    m_host->CommandPost(Variant("MN"), false, true);
    m_loop.DoEvents();
    nlohmann::json changes = m_panels->Changes();
    ASSERT_TRUE(changes.contains("trace")) << changes.dump();
    EXPECT_EQ(changes["traceFrom"], 0);
    // sent is how many entries the page now has; the next changes must start there.
    const size_t sent = changes["trace"].size();
    EXPECT_EQ(changes["trace"][0]["text"], "MN");

    m_host->CommandPost(Variant("CB INTERNAL"), false, true);
    m_loop.DoEvents();
    changes = m_panels->Changes();
    // The second changes start at that count and hold only the new entries.
    EXPECT_EQ(changes["traceFrom"], sent) << "only the entries the page has not seen";
    EXPECT_EQ(changes["trace"][0]["text"], "CB INTERNAL");
}

TEST_F(HostPanelsTest, TheSwitchesAndThePendantActOnTheMachine) {
    m_panels->Full();
    // Full is taken first so the next changes hold only the switch; SetSwitch acts on the host at
    // once.
    m_panels->SetSwitch("onLine", false);
    EXPECT_FALSE(m_host->State().settings.onLine);
    EXPECT_EQ(m_panels->Changes()["machine"]["onLine"], false);
    // A switch name the machine does not have throws invalid_argument.
    EXPECT_THROW(m_panels->SetSwitch("turbo", true), std::invalid_argument);
    m_panels->Operate("touch BORE1 90");
    // The touch is left pending as one action; an unknown pendant action throws.
    EXPECT_EQ(m_host->PendingActions(), 1U) << "the touch waits for a command that takes it";
    EXPECT_THROW(m_panels->Operate("fly away"), std::invalid_argument);
}

// Builds a saved circle whose diameter row holds the diameter, 20, 0.05, -0.05, the difference
// from 20, and the amount above 20.05 (zero when not above); for 20.08 that is 0.08 and about
// 0.03.
sim::SavedFeature SavedCircle(const std::string& name, double diameter) {
    sim::SavedFeature saved;
    saved.name = name;
    saved.feature.shape = sim::MeasuredFeature::Shape::Circle;
    saved.table[reportData::kDiameter] = {
        diameter, 20, 0.05, -0.05, diameter - 20, diameter > 20.05 ? diameter - 20.05 : 0};
    return saved;
}

// Each feature saved in the session with its rows, in the first message and, once a feature is
// saved or printed, in the next changes only.
TEST_F(HostPanelsTest, TheResultsGoOnceForEachFeatureSavedOrPrinted) {
    // A session with nothing saved gives an empty results array.
    EXPECT_EQ(m_panels->Full().at("results"), nlohmann::json::array());

    m_host->State().saved.push_back(SavedCircle("CIR1", 20.08));
    // The saved entry is pushed straight into the host state, and the next Changes sees it without
    // a loop turn.
    nlohmann::json changes = m_panels->Changes();
    ASSERT_TRUE(changes.contains("results")) << changes.dump();
    ASSERT_EQ(changes["results"].size(), 1u);
    const nlohmann::json& first = changes["results"][0];
    EXPECT_EQ(first.at("name"), "CIR1");
    EXPECT_EQ(first.at("kind"), "Circle");
    EXPECT_EQ(first.at("reported"), false);
    // Row 3 shows DI with four decimals: 20.0800, 20.0000 and 0.0800.
    EXPECT_EQ(first.at("rows")[3], nlohmann::json::parse(R"(["DI", "20.0800", "20.0000", "0.0800", true])"));
    // The same feature is not sent again while nothing about it changed.
    EXPECT_FALSE(m_panels->Changes().contains("results")) << "nothing new";

    // The report printed for it: its rows become the report's.
    m_host->State().saved.back().report =
        sim::ReportTable::Layout{.columns = "A", .rowLabels = {"DI"}, .rows = {reportData::kDiameter}};
    // Adding to printed sends the feature again, now reported, with only the one row of its report
    // layout.
    m_host->State().printed.push_back("report");
    changes = m_panels->Changes();
    ASSERT_TRUE(changes.contains("results"));
    EXPECT_EQ(changes["results"][0].at("reported"), true);
    EXPECT_EQ(changes["results"][0].at("rows").size(), 1u);
    // Full gives the same results entry as these changes, so a new page matches one that applied
    // them.
    EXPECT_EQ(m_panels->Full().at("results"), changes["results"]) << "a new page gets the same";
}

}  // namespace
}  // namespace quillmet::console
