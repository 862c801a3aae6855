// The console's mirror: the whole tree first, then only what changed, walked through the property
// tables; and the simulated host's panels, whose trace and program also go out as changes.
#include <gtest/gtest.h>

#include "console/FormMirror.h"
#include "console/HostPanels.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"
#include "sim/SimHost.h"
#include "tests/platform/UiTestFixture.h"

namespace quillmet::console {
namespace {

class FormMirrorTest : public UiTest {
protected:
    FormMirrorTest() {
        m_form = std::make_shared<ui::Form>("frmMirror");
        m_label = &m_form->Add<ui::Label>("lblStatus");
        m_text = &m_form->Add<ui::TextBox>("txtValue");
        m_button = &m_form->Add<ui::CommandButton>("cmdNext");
        m_picture = &m_form->Add<ui::PictureBox>("picView");
        m_form->Show();
        m_loop.DoEvents();
        m_full = m_mirror.Full();
    }

    // The changes of one handler, after its loop turn.
    nlohmann::json ChangesOf(const std::function<void()>& handler) {
        m_loop.Post(handler);
        m_loop.DoEvents();
        return m_mirror.Changes();
    }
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
    EXPECT_EQ(label["p"].size(), m_label->Properties().All().size()) << label["p"].dump();
    EXPECT_TRUE(form["layout"].contains("titleBar"));
    EXPECT_TRUE(form["children"][3].contains("drawing"));
    EXPECT_EQ(m_full["order"], nlohmann::json::array({"frmMirror"}));
    EXPECT_TRUE(m_mirror.Changes().empty()) << "nothing changed since the first message";
}

TEST_F(FormMirrorTest, AChangeGoesOutAsTheChangedPropertiesOfThatControlOnly) {
    nlohmann::json changes = ChangesOf([&] {
        m_label->SetCaption("one");
        m_label->SetCaption("two");
    });
    EXPECT_EQ(changes, nlohmann::json::parse(R"({"update":[{"path":"frmMirror.lblStatus","p":{"Caption":"two"}}]})"));
    changes = ChangesOf([&] { m_button->SetEnabled(false); });
    const nlohmann::json* button = UpdateOf(changes, "frmMirror.cmdNext");
    ASSERT_NE(button, nullptr) << changes.dump();
    EXPECT_EQ((*button).at("p"), nlohmann::json::parse(R"({"Enabled":false})"));
    EXPECT_EQ((*button).at("layout")["enabled"], false) << "what the painter derives travels with it";
    EXPECT_TRUE(ChangesOf([&] { m_label->SetCaption("two"); }).empty()) << "a value set again is no change";
}

TEST_F(FormMirrorTest, FocusAndTypingGoOutAsTheControlsConcerned) {
    ChangesOf([&] { m_driver.Focus("frmMirror.cmdNext"); });
    const nlohmann::json changes = ChangesOf([&] { m_driver.TypeText("frmMirror.txtValue", "12"); });
    const nlohmann::json* text = UpdateOf(changes, "frmMirror.txtValue");
    ASSERT_NE(text, nullptr) << changes.dump();
    EXPECT_EQ((*text).at("p")["Text"], "12");
    EXPECT_EQ((*text).at("p")["SelStart"], 2);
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
    ASSERT_EQ((*picture).at("drawing").size(), 1U);
    EXPECT_EQ((*picture).at("drawing")[0]["op"], "line");
    changes = ChangesOf([&] { m_label->SetCaption("again"); });
    EXPECT_EQ(UpdateOf(changes, "frmMirror.picView"), nullptr) << changes.dump();
}

TEST_F(FormMirrorTest, AControlThatCameGoesWholeAndTheOthersAreKeptAndAnUnloadedWindowLeavesTheOrder) {
    nlohmann::json changes = ChangesOf([&] { m_form->Add<ui::Label>("lblMore"); });
    ASSERT_TRUE(changes.contains("regroup")) << changes.dump();
    const nlohmann::json& group = changes.at("regroup").at(0);
    EXPECT_EQ(group.at("path"), "frmMirror");
    ASSERT_EQ(group.at("children").size(), 5U);
    EXPECT_EQ(group.at("children").at(0), nlohmann::json::parse(R"({"keep":"frmMirror.lblStatus"})"));
    EXPECT_EQ(group.at("children").at(4).at("path"), "frmMirror.lblMore");
    EXPECT_TRUE(group.at("children").at(4).contains("p")) << "the new control goes with its properties";
    EXPECT_FALSE(changes.contains("replace"));
    EXPECT_TRUE(ChangesOf([] {}).empty()) << "the new control is known from then on";

    auto second = std::make_shared<ui::Form>("frmSecond");
    changes = ChangesOf([&] { second->Show(); });
    EXPECT_EQ(changes.at("order"), nlohmann::json::array({"frmMirror", "frmSecond"}));
    EXPECT_EQ(changes.at("replace").at(0).at("path"), "frmSecond");
    EXPECT_EQ(changes.at("active"), "frmSecond");
    changes = ChangesOf([&] { second->Unload(); });
    EXPECT_EQ(changes.at("order"), nlohmann::json::array({"frmMirror"})) << changes.dump();
}

TEST_F(FormMirrorTest, TheBeepAndTheHourglassAreTold) {
    nlohmann::json changes = ChangesOf([] {
        ui::Screen::Beep();
        ui::Screen::SetMousePointer(ui::MousePointer::kHourglass);
    });
    EXPECT_EQ(changes.at("beeps"), 1);
    EXPECT_EQ(changes.at("pointer"), ui::MousePointer::kHourglass);
    changes = ChangesOf([] { ui::Screen::SetMousePointer(ui::MousePointer::kDefault); });
    EXPECT_EQ(changes.at("pointer"), 0);
}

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
    const nlohmann::json full = m_panels->Full();
    EXPECT_EQ(full["part"]["features"][0]["name"], "BORE1");
    EXPECT_EQ(full["machine"]["onLine"], true);
    EXPECT_TRUE(m_panels->Changes().empty());

    m_host->CommandPost(Variant("MN"), false, true);
    m_loop.DoEvents();
    nlohmann::json changes = m_panels->Changes();
    ASSERT_TRUE(changes.contains("trace")) << changes.dump();
    EXPECT_EQ(changes["traceFrom"], 0);
    const size_t sent = changes["trace"].size();
    EXPECT_EQ(changes["trace"][0]["text"], "MN");

    m_host->CommandPost(Variant("CB INTERNAL"), false, true);
    m_loop.DoEvents();
    changes = m_panels->Changes();
    EXPECT_EQ(changes["traceFrom"], sent) << "only the entries the page has not seen";
    EXPECT_EQ(changes["trace"][0]["text"], "CB INTERNAL");
}

TEST_F(HostPanelsTest, TheSwitchesAndThePendantActOnTheMachine) {
    m_panels->Full();
    m_panels->SetSwitch("onLine", false);
    EXPECT_FALSE(m_host->State().settings.onLine);
    EXPECT_EQ(m_panels->Changes()["machine"]["onLine"], false);
    EXPECT_THROW(m_panels->SetSwitch("turbo", true), std::invalid_argument);
    m_panels->Operate("touch BORE1 90");
    EXPECT_EQ(m_host->PendingActions(), 1U) << "the touch waits for a command that takes it";
    EXPECT_THROW(m_panels->Operate("fly away"), std::invalid_argument);
}

sim::SavedFeature SavedCircle(const std::string& name, double diameter) {
    sim::SavedFeature saved;
    saved.name = name;
    saved.feature.shape = sim::MeasuredFeature::Shape::Circle;
    saved.table[sim::row::kDiameter] = {diameter, 20, 0.05, -0.05, diameter - 20, diameter > 20.05 ? diameter - 20.05 : 0};
    return saved;
}

// Each feature saved in the session with its rows, in the first message and, once a feature is
// saved or printed, in the next changes only.
TEST_F(HostPanelsTest, TheResultsGoOnceForEachFeatureSavedOrPrinted) {
    EXPECT_EQ(m_panels->Full().at("results"), nlohmann::json::array());

    m_host->State().saved.push_back(SavedCircle("CIR1", 20.08));
    nlohmann::json changes = m_panels->Changes();
    ASSERT_TRUE(changes.contains("results")) << changes.dump();
    ASSERT_EQ(changes["results"].size(), 1u);
    const nlohmann::json& first = changes["results"][0];
    EXPECT_EQ(first.at("name"), "CIR1");
    EXPECT_EQ(first.at("kind"), "Circle");
    EXPECT_EQ(first.at("reported"), false);
    EXPECT_EQ(first.at("rows")[3], nlohmann::json::parse(R"(["DI", "20.0800", "20.0000", "0.0800", true])"));
    EXPECT_FALSE(m_panels->Changes().contains("results")) << "nothing new";

    // The report printed for it: its rows become the report's.
    m_host->State().saved.back().report = sim::ReportTable::Layout{.columns = "A", .rowLabels = {"DI"}, .rows = {sim::row::kDiameter}};
    m_host->State().printed.push_back("report");
    changes = m_panels->Changes();
    ASSERT_TRUE(changes.contains("results"));
    EXPECT_EQ(changes["results"][0].at("reported"), true);
    EXPECT_EQ(changes["results"][0].at("rows").size(), 1u);
    EXPECT_EQ(m_panels->Full().at("results"), changes["results"]) << "a new page gets the same";
}

}  // namespace
}  // namespace quillmet::console
