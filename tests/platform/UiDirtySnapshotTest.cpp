// Dirty state collected per loop turn, picture boxes repainted from their Paint event, and the
// snapshot of the whole tree (with its JSON form for the console).
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/UiSnapshot.h"
#include "tests/platform/UiTestFixture.h"

namespace quillmet {
namespace {

using ui::Dirty;

class UiDirtySnapshotTest : public UiTest {
protected:
    UiDirtySnapshotTest() {
        // The listener receives each flushed batch of changes; the fixture counts the batches and
        // keeps the last one.
        m_listener = ui::DirtyTracker::Instance().AddListener([this](const std::vector<ui::DirtyEntry>& changes) {
            ++m_flushes;
            m_changes = changes;
        });
    }
    // The tracker is one shared instance, so the listener is removed before the fixture it
    // captures is destroyed.
    ~UiDirtySnapshotTest() override { ui::DirtyTracker::Instance().RemoveListener(m_listener); }

    int m_listener = 0;
    int m_flushes = 0;
    std::vector<ui::DirtyEntry> m_changes;
};

TEST_F(UiDirtySnapshotTest, ChangesOfOneHandlerAreFlushedOnceAfterIt) {
    auto form = std::make_shared<ui::Form>("frmDirty");
    auto& label = form->Add<ui::Label>("lblStatus");
    auto& button = form->Add<ui::CommandButton>("cmdNext");
    form->Show();
    // The first DoEvents flushes what showing the form changed, and the count restarts after it.
    m_loop.DoEvents();
    m_flushes = 0;
    // Four changes on two controls inside one handler come out as one batch with one entry per
    // control, with each control's flags combined. The label's two captions give Paint and Mirror,
    // and the button's move and disable add Layout.
    m_loop.Post([&] {
        label.SetCaption("one");
        label.SetCaption("two");
        button.Move(100, 100);
        button.SetEnabled(false);
        EXPECT_EQ(m_flushes, 0) << "nothing is flushed inside the handler";
    });
    m_loop.DoEvents();
    EXPECT_EQ(m_flushes, 1);
    ASSERT_EQ(m_changes.size(), 2U);
    // Entries hold their control weakly, so the pointer is locked before the addresses are
    // compared.
    EXPECT_EQ(m_changes[0].control.lock().get(), &label);
    EXPECT_EQ(m_changes[0].what, Dirty::Paint | Dirty::Mirror);
    EXPECT_EQ(m_changes[1].what, Dirty::Paint | Dirty::Layout | Dirty::Mirror);
    m_loop.DoEvents();
    EXPECT_EQ(m_flushes, 1) << "no change, no flush";
}

TEST_F(UiDirtySnapshotTest, PictureBoxesRepaintWhenTheyComeIntoViewAndOnRefresh) {
    auto form = std::make_shared<ui::Form>("frmPaint");
    // picDraw is added inside picAgent, so hiding picAgent also hides picDraw.
    auto& page = form->Add<ui::PictureBox>("picAgent", 3);
    auto& draw = form->Add<ui::PictureBox>("picDraw", -1, &page);
    int paints = 0;
    draw.Paint.Connect([&] {
        ++paints;
        draw.Drawing().Line(0, 0, 100 * paints, 100);
    });
    page.SetVisible(false);
    form->Show();
    m_loop.DoEvents();
    EXPECT_EQ(paints, 0) << "a box on a hidden page is not painted";
    page.SetVisible(true);
    m_loop.DoEvents();
    EXPECT_EQ(paints, 1) << "showing the page repaints what it holds, once";
    draw.Drawing().Line(0, 0, 5, 5);  // drawn outside Paint: gone at the next repaint
    // The line drawn outside Paint stays until the next repaint, so the list holds two operations.
    EXPECT_EQ(draw.Drawing().List().Size(), 2U);
    draw.Refresh();
    EXPECT_EQ(paints, 2) << "Refresh paints at once";
    ASSERT_EQ(draw.Drawing().List().Size(), 1U);
    // Refresh cleared the list and ran Paint once more. With paints at 2, the handler drew its
    // line to x = 200.
    EXPECT_EQ(draw.Drawing().List().ToText(), "line 0 0 200 100 pen=0x000000/1/solid\n")
        << draw.Drawing().List().ToText();

    // With AutoRedraw set, neither the resize, nor Refresh, nor the loop raises Paint again.
    draw.SetAutoRedraw(true);
    draw.SetWidth(2000);
    draw.Refresh();
    m_loop.DoEvents();
    EXPECT_EQ(paints, 2) << "with AutoRedraw the drawing stays and Paint is not raised";
}

TEST_F(UiDirtySnapshotTest, APaintHandlerThatRaisesStopsNoLaterRepaint) {
    auto form = std::make_shared<ui::Form>("frmRaise");
    auto& draw = form->Add<ui::PictureBox>("picDraw");
    bool raise = false;
    int paints = 0;
    draw.Paint.Connect([&] {
        ++paints;
        if (raise) throw std::runtime_error("the drawing failed");
    });
    form->Show();
    m_loop.DoEvents();
    const int shown = paints;
    raise = true;
    draw.SetWidth(2000);
    // Flush is called directly so that the handler's exception reaches the test, and the failing
    // Paint still counts as one run.
    EXPECT_THROW(ui::DirtyTracker::Instance().Flush(), std::runtime_error);
    EXPECT_EQ(paints, shown + 1);

    raise = false;
    m_flushes = 0;
    // A later change must still be flushed and painted, showing that the failed flush did not stop
    // the tracker.
    draw.SetWidth(3000);
    m_loop.DoEvents();
    EXPECT_EQ(paints, shown + 2) << "the next change repaints";
    EXPECT_GE(m_flushes, 1) << "and reaches the listeners";
}

TEST_F(UiDirtySnapshotTest, TheSnapshotHoldsEveryWindowControlAndProperty) {
    auto form = std::make_shared<ui::Form>("frmSnap");
    form->SetCaption("Snapshot");
    auto& frame = form->Add<ui::Frame>("fraPoints", 0);
    auto& button = form->Add<ui::CommandButton>("cmdDelete", -1, &frame);
    button.SetCaption("Delete Point");
    auto& picture = form->Add<ui::PictureBox>("picDraw");
    picture.SetAutoRedraw(true);
    picture.Drawing().Circle(500, 500, 200);
    form->Show();
    button.SetFocus();

    // TakeSnapshot covers every form. Here the only form is frmSnap, and it is the active one.
    const ui::UiSnapshot snapshot = ui::TakeSnapshot();
    ASSERT_EQ(snapshot.forms.size(), 1U);
    EXPECT_EQ(snapshot.activeForm, "frmSnap");
    const ui::SnapshotNode& root = snapshot.forms[0];
    EXPECT_EQ(root.Property("Caption").ToString(), "Snapshot");
    // The form's direct children are the frame and the picture box, and the button is nested under
    // the frame.
    ASSERT_EQ(root.children.size(), 2U);
    const ui::SnapshotNode* node = snapshot.Find("frmSnap.cmdDelete");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->className, "CommandButton");
    EXPECT_TRUE(node->focused);
    EXPECT_EQ(node->Property("Caption").ToString(), "Delete Point");
    // The button's node has one property for each row of its property table.
    EXPECT_EQ(node->properties.size(), button.Properties().All().size()) << "every row of the table";
    // An indexed control's path carries its index in parentheses.
    EXPECT_EQ(snapshot.Find("frmSnap.fraPoints(0)")->children.size(), 1U) << "the button sits in the frame";
    const ui::SnapshotNode* drawing = snapshot.Find("frmSnap.picDraw");
    ASSERT_TRUE(drawing && drawing->drawing);
    EXPECT_EQ(drawing->drawing->Size(), 1U);

    // The JSON keeps the tree order: first the frame, which holds the button, then the picture
    // box, whose circle is written as an ellipse operation.
    const nlohmann::json json = ui::ToJson(snapshot);
    EXPECT_EQ(json["forms"][0]["properties"]["Caption"], "Snapshot");
    EXPECT_EQ(json["forms"][0]["children"][0]["children"][0]["path"], "frmSnap.cmdDelete");
    EXPECT_EQ(json["forms"][0]["children"][1]["drawing"][0]["op"], "ellipse");
}

}  // namespace
}  // namespace quillmet
