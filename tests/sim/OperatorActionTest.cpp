// Operator actions as scripts write them, and the demo host found beside the program.
#include <gtest/gtest.h>

#include "sim/OperatorAction.h"
#include "sim/SimHost.h"
#include "sim/SimResources.h"

namespace quillmet::sim {
namespace {

using namespace operatorAction;

// Each script line must parse and describe back to the expected text. This checks the verb, its
// arguments and the number formatting (".5" stays ".5") in one comparison.
TEST(OperatorActionTest, ScriptWordsBecomeActions) {
    struct Case {
        const char* text;
        const char* described;
    };
    // clang-format off
    const Case cases[] = {
        {"touch BORE1 90", "touch BORE1 at 90"},
        {"touch BORE1 90 5", "touch BORE1 at 90, 5"},
        {"touch SLOT1 1 -10 4.5", "touch SLOT1 at 1, -10, 4.5"},
        {"touch-at 60 70 40 0 0 1", "touch at 60, 70, 40 along 0, 0, 1"},
        {"  finish  ", "finish"},
        {"delete", "delete the last point"},
        {"record", "record a move"},
        {"answer D", "answer D"},
        {"move 10 20 .5", "move the probe to 10, 20, .5"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Describe(ParseOperatorAction(c.text)), c.described);
    }
    // std::get throws std::bad_variant_access if the parse yields any action other than
    // TouchFeature.
    auto touch = std::get<TouchFeature>(ParseOperatorAction("touch BALL 45 30"));
    EXPECT_EQ(touch.at.u, 45);
    EXPECT_EQ(touch.at.v, 30);
    // Only two numbers were given, so the third coordinate must be left empty.
    EXPECT_FALSE(touch.at.w);
}

TEST(OperatorActionTest, BadScriptWordsSayWhatIsWrong) {
    struct Bad {
        const char* text;
        const char* message;
    };
    // clang-format off
    const Bad cases[] = {
        {"", "empty operator action"},
        {"jump", "unknown operator action 'jump'"},
        {"touch BORE1", "expected 'touch FEATURE U [V [W]]'"},
        {"touch BORE1 ninety", "'ninety' is not a number in 'touch BORE1 ninety'"},
        {"touch-at 1 2 3", "expected 'touch-at X Y Z I J K'"},
        {"answer", "expected 'answer D|P|R'"},
        {"finish now", "expected 'a verb without arguments'"},
        {"move 1,5 2 3", "'1,5' is not a number in 'move 1,5 2 3'"},
    };
    // clang-format on
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.text);
        try {
            ParseOperatorAction(b.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // Only std::invalid_argument is caught, and its message must match exactly; any other
            // exception fails the test.
            EXPECT_EQ(std::string(e.what()), b.message);
        }
    }
}

TEST(OperatorActionTest, TheDemoHostLoadsFromTheResources) {
    auto host = SimResources::CreateDemoHost();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->State().part.Name(), "Demo block");
    EXPECT_EQ(host->State().settings.name, "Demo CMM");
    EXPECT_TRUE(host->State().part.Find("STEPBORE"));
    // A resource path that does not exist must throw std::runtime_error.
    EXPECT_THROW(SimResources::Find("parts/no-such-part.json"), std::runtime_error);
}

}  // namespace
}  // namespace quillmet::sim
