// The start-up command string: arguments, switches, quoting, the escape and the errors.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "agent/CommandParser.h"

namespace quillmet {
namespace {

// One table row: the command, whether Parse succeeds, and what the parser holds afterwards, even
// when it fails.
struct ParseCase {
    const char* description;
    const char* command;
    bool ok;
    // Expected arguments in order; the parser numbers them from 1.
    std::vector<std::string> arguments;
    // Expected switches by upper-cased name; a switch without "=" has the empty value.
    std::map<std::string, std::string> parameters;
};

// clang-format off
const ParseCase kCases[] = {
    {"empty string", "", true, {}, {}},
    {"blanks only", "   ", true, {}, {}},
    {"one bare argument", "CIRCLE", true, {"CIRCLE"}, {}},
    {"bare arguments and blanks", "  CIRCLE  PLANE ", true, {"CIRCLE", "PLANE"}, {}},
    {"switch without value", "CIRCLE /NOREPORT", true, {"CIRCLE"}, {{"NOREPORT", ""}}},
    {"switch right after an argument", "CIRCLE/NOREPORT", true, {"CIRCLE"}, {{"NOREPORT", ""}}},
    {"switch names are upper-cased", "circle /noReport", true, {"circle"}, {{"NOREPORT", ""}}},
    {"switches separated by blanks", "/A /B  /C", true, {}, {{"A", ""}, {"B", ""}, {"C", ""}}},
    {"slash right after a switch name", "/A/B", false, {}, {}},
    {"switch with value", "CIRCLE /FORMFIT=A1", true, {"CIRCLE"}, {{"FORMFIT", "A1"}}},
    {"value ended by a switch", "/FORMFIT=A1/NOCODE", true, {}, {{"FORMFIT", "A1"}, {"NOCODE", ""}}},
    {"empty value ended by a blank", "/FILE= X", true, {"X"}, {{"FILE", ""}}},
    {"empty value ended by a switch", "/FILE=/DESIGN", true, {}, {{"FILE", ""}, {"DESIGN", ""}}},
    {"empty value at the end", "/FILE=", true, {}, {{"FILE", ""}}},
    {"quoted value with blanks", "/FILE=\"my file.txt\"", true, {}, {{"FILE", "my file.txt"}}},
    {"quoted argument", "\"STEP CYLINDER\" /NOCODE", true, {"STEP CYLINDER"}, {{"NOCODE", ""}}},
    {"slash escapes inside quotes", "/FILE=\"C:/x.txt\"", true, {}, {{"FILE", "C:x.txt"}}},
    {"doubled slash gives one slash", "/FILE=\"C://x.txt\"", true, {}, {{"FILE", "C:/x.txt"}}},
    {"escaped quote", "\"a/\"b\"", true, {"a\"b"}, {}},
    {"argument right after a quote", "\"a\"b", true, {"a", "b"}, {}},
    {"equals between tokens", "= CIRCLE", false, {}, {}},
    {"equals inside an argument", "CIR=CLE", false, {}, {}},
    {"quote inside an argument", "CIR\"CLE", false, {}, {}},
    {"empty switch name before equals", "/=1", false, {}, {}},
    {"empty switch name before a blank", "CIRCLE / NOCODE", false, {"CIRCLE"}, {}},
    {"quote in a switch name", "/NO\"CODE", false, {}, {}},
    {"double equals", "/FILE==x", false, {}, {}},
    {"quote inside an unquoted value", "/FILE=a\"b", false, {}, {}},
    {"equals inside an unquoted value", "/FILE=a=b", false, {}, {}},
    {"unterminated quote", "CIRCLE \"abc", false, {"CIRCLE"}, {}},
    {"escape at the very end", "\"abc/", false, {}, {}},
    {"empty switch name at the end", "CIRCLE /", false, {"CIRCLE"}, {}},
    {"repeated switch", "/NOCODE /nocode", false, {}, {{"NOCODE", ""}}},
    {"repeated switch with values", "CIRCLE /FILE=a /FILE=b /NOREPORT", false, {"CIRCLE"}, {{"FILE", "a"}}},
    {"what came before an error stays", "CIRCLE /DESIGN =", false, {"CIRCLE"}, {{"DESIGN", ""}}},
};
// clang-format on

TEST(CommandParser, ParsesTheTable) {
    for (const auto& row : kCases) {
        // A new parser for each row keeps rows from affecting one another.
        CommandParser parser;
        EXPECT_EQ(parser.Parse(row.command), row.ok) << row.description;
        // ASSERT ends the whole test on a count mismatch, so the index loop never reads past the
        // expected list.
        ASSERT_EQ(parser.ArgumentCount(), static_cast<int32_t>(row.arguments.size())) << row.description;
        for (size_t i = 0; i < row.arguments.size(); ++i)
            EXPECT_EQ(parser.Argument(static_cast<int32_t>(i + 1)), row.arguments[i]) << row.description;
        // The count must match exactly. A repeated switch must therefore keep only its first
        // value, and nothing may be collected after an error.
        EXPECT_EQ(parser.ParameterCount(), static_cast<int32_t>(row.parameters.size())) << row.description;
        for (const auto& [name, value] : row.parameters) {
            EXPECT_TRUE(parser.ParameterExists(name)) << row.description << ": " << name;
            EXPECT_EQ(parser.Parameter(name), value) << row.description << ": " << name;
        }
    }
}

TEST(CommandParser, AnswersQuestionsAboutWhatItCollected) {
    CommandParser parser;
    // The values cover the spellings ParameterTest treats as true and false, plus a switch with no
    // value.
    ASSERT_TRUE(parser.Parse("CIRCLE /A=yes /B=t /C=1 /D=TRUE /E=Y /F=no /G=2 /H"));
    // Index 0 and indexes past the count give the empty text.
    EXPECT_EQ(parser.Argument(0), "");
    EXPECT_EQ(parser.Argument(2), "");
    EXPECT_EQ(parser.Argument(1), "CIRCLE");
    // Lower-case lookups check that switch names are found regardless of case.
    for (const char* name : {"a", "B", "c", "D", "e"}) EXPECT_TRUE(parser.ParameterTest(name)) << name;
    // "no", "2", an empty value and a missing switch all test false.
    for (const char* name : {"F", "G", "H", "missing"}) EXPECT_FALSE(parser.ParameterTest(name)) << name;
    EXPECT_TRUE(parser.ParameterExists("h"));
    EXPECT_FALSE(parser.ParameterExists("missing"));
    // A missing switch reads as empty.
    EXPECT_EQ(parser.Parameter("missing"), "");
}

TEST(CommandParser, ParseStartsAfresh) {
    CommandParser parser;
    ASSERT_TRUE(parser.Parse("CIRCLE /NOCODE"));
    // The second Parse must drop the first command's argument and switch.
    ASSERT_TRUE(parser.Parse("PLANE"));
    EXPECT_EQ(parser.ArgumentCount(), 1);
    EXPECT_EQ(parser.Argument(1), "PLANE");
    EXPECT_FALSE(parser.ParameterExists("NOCODE"));
}

}  // namespace
}  // namespace quillmet
