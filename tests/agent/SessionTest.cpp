// The session: one reset brings the program-wide values, the factories, the
// controls' counters and the message box's touch flag back to program start.
#include <gtest/gtest.h>

#include "agent/ProgramState.h"
#include "agent/Session.h"
#include "platform/ui/Form.h"
#include "support/modMessageBox.h"

namespace quillmet {
namespace {

// Starts from a reset, changes each piece of process-wide state, and then checks that a second
// Reset puts every piece back.
TEST(Session, OneResetStartsTheProcessStateAfresh) {
    Session::Current().Reset();
    const auto atStart = std::make_shared<ui::Form>("frmAtStart");
    // Handles and z-order keys come from counters. After a reset, the first form gets the same
    // handle and key again.
    const int32_t firstHandle = atStart->hWnd();
    const int64_t firstZOrder = atStart->ZOrderKey();

    Program().scanMode = 2;
    Program().fullArc = false;
    Program().plotExtent = 4.5;
    SetWizardWindowFactory([](bool) { return std::shared_ptr<WizardWindow>(); });
    SetMeasureEngineFactory([](Measure&) { return std::unique_ptr<MeasureEngine>(); });
    SetReportDialogFactory([] { return std::shared_ptr<ReportDialog>(); });
    SetDccDialogFactory([] { return std::shared_ptr<DccDialog>(); });
    modMessageBox::SetTouchFlag(true);
    const auto later = std::make_shared<ui::Form>("frmLater");
    // Shows that the counter really advanced. That way, the equality after the second Reset proves
    // a rewind rather than a counter that never moved.
    EXPECT_NE(later->hWnd(), firstHandle);

    Session::Current().Reset();
    EXPECT_EQ(Program().scanMode, 0);
    EXPECT_TRUE(Program().fullArc);
    EXPECT_EQ(Program().plotExtent, 0);
    // A cleared factory converts to false.
    EXPECT_FALSE(GetWizardWindowFactory());
    EXPECT_FALSE(GetMeasureEngineFactory());
    EXPECT_FALSE(GetReportDialogFactory());
    EXPECT_FALSE(GetDccDialogFactory());
    EXPECT_FALSE(modMessageBox::TouchFlag());
    const auto again = std::make_shared<ui::Form>("frmAgain");
    EXPECT_EQ(again->hWnd(), firstHandle);
    EXPECT_EQ(again->ZOrderKey(), firstZOrder);
}

// Program() and the factory setters write into Session::Current()'s own members. The closing Reset
// keeps this test's values from reaching later tests.
TEST(Session, ProgramAndTheFactoriesAreTheSessionsOwn) {
    Session::Current().Reset();
    Program().plotFlag = true;
    EXPECT_TRUE(Session::Current().program.plotFlag);
    SetMeasureEngineFactory([](Measure&) { return std::unique_ptr<MeasureEngine>(); });
    EXPECT_TRUE(Session::Current().engineFactory);
    Session::Current().Reset();
}

}  // namespace
}  // namespace quillmet
