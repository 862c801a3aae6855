// The string table check: finding string numbers in code, and what it reports about tables.
#include <gtest/gtest.h>

#include "platform/resources/StringTableCheck.h"
#include "tests/platform/TempFolder.h"

namespace quillmet {
namespace {

// Numbers sit in comments, string and raw string literals, a char literal, digit separators,
// floats, a seven-digit literal, a number outside the groups and identifier suffixes; only four
// plain literals count.
TEST(StringTableCheck, FindsStringNumbersInCodeOnly) {
    const std::string code =
        "// 113001 in a comment\n"
        "/* 113002\n 113003 */ int a = GetText(113004);\n"
        "auto s = \"113005\"; char c = '1'; auto r = R\"x(113006 \")x\";\n"
        "int b = 113'007; double d = 113008.5; double e = 1.113009; int f = 1130100;\n"
        "const int32_t kTexts[] = {113010, 124001,\n"
        "    999001, 113011};  // 113012\n"
        "int g = x113013 + id113014;\n";
    // 999001 is a plain integer literal but lies outside the groups 113000 and 124000, and the
    // expected result shows it is skipped.
    auto uses = FindStringNumbers(code, "agent/Example.cpp", {113000, 124000});
    std::vector<std::pair<int32_t, int>> found;
    for (const auto& use : uses) found.emplace_back(use.number, use.line);
    EXPECT_EQ(found, (std::vector<std::pair<int32_t, int>>{{113004, 3}, {113010, 6}, {124001, 6}, {113011, 7}}));
    EXPECT_EQ(uses.front().file, "agent/Example.cpp");
}

TEST(StringTableCheck, ScansTheSourceTreeButNotTheTests) {
    testing::TempFolder folder;
    testing::WriteFile(folder / "agent/Measure.cpp", "int x = 113020;\n");
    testing::WriteFile(folder / "agent/Measure.h", "\nconstexpr int kTitle = 113001;\n");
    testing::WriteFile(folder / "tests/agent/MeasureTest.cpp", "int missing = 113999;\n");
    testing::WriteFile(folder / "build/generated.cpp", "int x = 113998;\n");
    testing::WriteFile(folder / "agent/notes.txt", "113997\n");
    // Only the .cpp and .h files under agent are expected; the tests and build folders and the
    // .txt file are skipped, and paths come back relative to the folder.
    auto uses = ScanStringNumbers(folder.Path(), {113000});
    std::set<std::pair<int32_t, std::string>> found;
    for (const auto& use : uses) found.emplace(use.number, use.file + ":" + std::to_string(use.line));
    EXPECT_EQ(found, (std::set<std::pair<int32_t, std::string>>{{113020, "agent/Measure.cpp:1"},
                                                                {113001, "agent/Measure.h:2"}}));
}

TEST(StringTableCheck, ReportsWhatDoesNotFit) {
    testing::TempFolder folder;
    // Tables are named by a language prefix and a group number; ENU serves as the reference that
    // the DEU and PIG tables are measured against.
    testing::WriteFile(folder / "ENU113000.str",
                       "113000\tMissing %0%\n113001\tWizard - %0%\n113002\tPoint\n113003\tStep %0% of %1%\n");
    testing::WriteFile(folder / "ENU110000.str", "110000\tMissing %0%\n110005\tCancel\n");
    testing::WriteFile(folder / "DEU113000.str",
                       "113000\tFehlt %0%\n113001\tAssistent\n113003\tSchritt %1% von %0%\n113004\tExtra\n");
    testing::WriteFile(folder / "PIG113000.str",
                       "113000\tNo placeholder\n113001\t[%0%]\n113002\t[P]\n113003\t[%0% %1%]\n");
    testing::WriteFile(folder / "PIG110000.str", "110000\t[%0%]\n110005\t[C]\n110005\t[again]\n");
    testing::WriteFile(folder / "README.txt", "not a table");
    // 113002 is in English but not in DEU, and 113050 is in no table, so each use is reported with
    // its file and line.
    std::vector<StringNumberUse> uses = {{113002, "agent/Measure.cpp", 10}, {113050, "wizard/Page.cpp", 4}};
    StringTableReport report = CheckStringTables(folder.Path(), uses);
    std::vector<std::string> expected = {
        "PIG110000.str line 3: number 110005 is given twice",
        "DEU110000.str: missing",
        "DEU113000.str line 2: number 113001 has placeholders none but English has %0%",
        "DEU113000.str: number 113002 is missing (English has it on line 3)",
        "DEU113000.str line 4: number 113004 is not in English",
        "PIG113000.str: the group's own number 113000 must hold the missing-text message with %0%",
        "agent/Measure.cpp line 10: string number 113002 is missing from DEU113000.str",
        "wizard/Page.cpp line 4: string number 113050 is missing from ENU113000.str",
    };
    // Each expected text only has to appear inside some problem, so order and extra problems are
    // not checked.
    for (const std::string& text : expected) {
        bool found = false;
        for (const std::string& problem : report.problems) found = found || problem.find(text) != std::string::npos;
        EXPECT_TRUE(found) << "expected a problem: " << text;
    }
    // 113003 has %0% and %1% swapped in German, which must not be reported.
    for (const std::string& problem : report.problems)
        EXPECT_EQ(problem.find("113003"), std::string::npos)
            << "the same placeholders in another order fit: " << problem;
    // README.txt is not a table, so the languages come only from the .str file names.
    EXPECT_EQ(report.languages, (std::set<std::string>{"DEU", "ENU", "PIG"}));
}

TEST(StringTableCheck, NoEnglishIsAProblem) {
    testing::TempFolder folder;
    testing::WriteFile(folder / "DEU113000.str", "113000\tFehlt %0%\n");
    // With no English table the check still returns, reporting at least one problem.
    EXPECT_FALSE(CheckStringTables(folder.Path(), {}).problems.empty());
    // PlaceholdersOf keeps duplicates, so %1% twice gives two entries.
    EXPECT_EQ(PlaceholdersOf("%1% and %0% and %1%"), (std::multiset<std::string>{"%0%", "%1%", "%1%"}));
}

}  // namespace
}  // namespace quillmet
