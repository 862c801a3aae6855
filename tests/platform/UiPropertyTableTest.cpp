// The property tables: every settable property of every control class round-trips its example,
// marks the control for the mirror, raises the event its table names exactly once, and does
// nothing when set to the value it has.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/automation/AgentError.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/PropertyTable.h"
#include "tests/platform/UiTestFixture.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet {
namespace {

using testing::ErrorNumberOf;

using ui::Dirty;

class UiPropertyTableTest : public UiTest {
protected:
    // Walks the control's table in order, setting each example (later rows may rely on earlier
    // ones, as the selected item relies on the list).
    void RoundTripAll(ui::Control& control) {
        const std::string who = std::string(control.ClassName());
        for (const ui::PropertyInfo* property : control.Properties().All()) {
            SCOPED_TRACE(who + "." + property->name);
            const Variant before = property->get(control);
            if (property->ReadOnly()) continue;
            ASSERT_FALSE(property->example.IsEmpty()) << "a settable property needs an example";
            ASSERT_FALSE(before == property->example) << "the example must differ from the value before";

            ui::DirtyTracker::Instance().Flush();
            TakeEvents();
            property->set(control, property->example);
            EXPECT_TRUE(property->get(control) == property->example) << "reads back what was set";
            EXPECT_TRUE(ui::Any(ui::DirtyTracker::Instance().PendingFor(control) & Dirty::Mirror))
                << "marked for the mirror";
            const auto events = TakeEvents();
            if (!property->raises.empty()) {
                const std::string expected = control.Path() + "." + property->raises;
                EXPECT_EQ(std::count(events.begin(), events.end(), expected), 1) << "raises " << property->raises;
            }

            ui::DirtyTracker::Instance().Flush();  // a picture box repaints here
            TakeEvents();
            property->set(control, property->get(control));
            EXPECT_EQ(ui::DirtyTracker::Instance().PendingFor(control), Dirty::None)
                << "an unchanged value marks nothing";
            EXPECT_TRUE(TakeEvents().empty()) << "an unchanged value raises nothing";
        }
    }
};

TEST_F(UiPropertyTableTest, EveryControlClassRoundTripsEveryProperty) {
    for (std::string_view className : ui::ControlClassNames()) {
        SCOPED_TRACE(std::string(className));
        auto form = std::make_shared<ui::Form>("frmTable");
        // A first control, so that the tested one's tab index is not already the example 0.
        form->Add<ui::CommandButton>("cmdFirst");
        ui::Control& control = ui::AddControlOfClass(*form, className, "ctlTested");
        form->Show();
        RoundTripAll(control);
        form->Unload();
    }
}

TEST_F(UiPropertyTableTest, TheWindowRoundTripsItsOwnProperties) {
    auto form = std::make_shared<ui::Form>("frmTable");
    form->Load();
    RoundTripAll(*form);
}

TEST_F(UiPropertyTableTest, ByNameAccessChecksNameAccessAndType) {
    auto form = std::make_shared<ui::Form>("frmTable");
    auto& button = form->Add<ui::CommandButton>("cmdOK");
    ui::SetProperty(button, "caption", Variant("OK"));  // names compare without case
    EXPECT_EQ(button.Caption(), "OK");
    EXPECT_EQ(ui::GetProperty(button, "Width").ToSingle(), button.Width());

    struct Case {
        const char* description;
        const char* name;
        Variant value;
        int32_t error;
    };
    // clang-format off
    const Case cases[] = {
        {"unknown property", "Colour", Variant(1), 438},
        {"read-only property", "Name", Variant("cmdOther"), 383},
        {"text for a number", "Width", Variant("wide"), 13},
        {"out of range enumeration", "Style", Variant(int16_t{7}), 380},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorNumberOf([&] { ui::SetProperty(button, c.name, c.value); }), c.error) << c.description;
    }
}

}  // namespace
}  // namespace quillmet
