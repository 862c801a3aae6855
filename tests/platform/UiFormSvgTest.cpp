// The window's SVG: the frame, title and client area, each control class drawn where it is, what
// is hidden left out, picture boxes from their display lists, access keys not shown.
#include <gtest/gtest.h>

#include <regex>

#include "platform/ui/CaptionText.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormSvg.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/Line.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"
#include "tests/platform/UiTestFixture.h"

namespace quillmet {
namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    // Searching again from one past each match means overlapping matches are counted too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

class UiFormSvgTest : public UiTest {};

TEST_F(UiFormSvgTest, CaptionsWithAccessKeys) {
    struct Case {
        const char* caption;
        const char* shown;
    };
    const Case cases[] = {
        {"&Next >", "Next >"}, {"< &Back", "< Back"}, {"Fish && Chips", "Fish & Chips"}, {"Plain", "Plain"}, {"&", ""}};
    for (const auto& c : cases) EXPECT_EQ(ui::CaptionText(c.caption), c.shown) << c.caption;
}

TEST_F(UiFormSvgTest, DrawsTheWindowAndItsVisibleControls) {
    auto form = std::make_shared<ui::Form>("frmSvg");
    form->SetCaption("Measure Circle");
    form->SetBorderStyle(ui::FormBorderStyle::FixedDialog);
    form->Move(0, 0, 6000, 4500);
    auto& frame = form->Add<ui::Frame>("fraMode");
    frame.Move(120, 120, 2800, 1200);
    frame.SetCaption("Mode");
    auto& check = form->Add<ui::CheckBox>("chkProbeComp", -1, &frame);
    check.Move(120, 300, 2400, 300);
    check.SetCaption("&Probe compensation");
    auto& button = form->Add<ui::CommandButton>("cmdNext");
    button.Move(4500, 3600, 1215, 375);
    button.SetCaption("&Next >");
    auto& hidden = form->Add<ui::Label>("lblHidden");
    hidden.SetCaption("never seen");
    hidden.SetVisible(false);
    auto& box = form->Add<ui::TextBox>("txtValue");
    box.Move(3200, 120, 1500, 315);
    box.SetText("25.4 & more");
    auto& list = form->Add<ui::ListView>("lvwCommands");
    list.Move(120, 1500, 4000, 1500);
    list.AddColumn("Command", "Command", 3000);
    list.AddItem(0, "_1", "ST 0,0,0");
    auto& separator = form->Add<ui::Line>("linDark");
    separator.SetX1(90);
    separator.SetY1(4000);
    separator.SetX2(5800);
    separator.SetY2(4000);
    separator.SetBorderColor(0x808080);
    auto& picture = form->Add<ui::PictureBox>("picDraw");
    picture.Move(4300, 600, 1500, 1500);
    picture.SetAutoRedraw(true);
    picture.Drawing().Line(0, 0, 750, 750);
    form->Show();

    // Rendering happens after Show, with the label lblHidden hidden.
    const std::string svg = ui::RenderFormSvg(*form);
    // rfind from position 0 returning 0 means the text starts with this root element. A window of
    // 6000 by 4500 twips is 400 by 300 pixels, while the view box stays in twips.
    EXPECT_EQ(
        svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\" viewBox=\"0 0 6000 4500\">",
                  0),
        0U)
        << svg.substr(0, 120);
    // Each text must appear exactly once, escaped for XML: > as &gt; and & as &amp;, with the
    // access-key ampersands already removed.
    for (const char* text : {">Measure Circle<", ">Mode<", ">Probe compensation<", ">Next &gt;<", ">25.4 &amp; more<",
                             ">Command<", ">ST 0,0,0<"})
        EXPECT_EQ(Count(svg, text), 1U) << text;
    EXPECT_EQ(Count(svg, "never seen"), 0U) << "hidden controls are not drawn";
    EXPECT_EQ(Count(svg, "<line x1=\"90\" y1=\"4000\" x2=\"5800\" y2=\"4000\" stroke=\"#808080\""), 1U)
        << "the line control";
    // The picture box's drawing appears in its own coordinates, not moved to the box's place on
    // the form.
    EXPECT_EQ(Count(svg, "<line x1=\"0\" y1=\"0\" x2=\"750\" y2=\"750\""), 1U) << "the picture box's drawing";
    // The client area starts inside the frame and below the title bar (3 and 19 + 3 pixels).
    EXPECT_NE(svg.find("<svg x=\"45\" y=\"330\" width=\"5910\" height=\"4125\""), std::string::npos);
    // Nested svg elements are counted as groups, and each one opened must also be closed.
    EXPECT_EQ(Count(svg, "<svg "), Count(svg, "</svg>")) << "every group is closed";
}

}  // namespace
}  // namespace quillmet
