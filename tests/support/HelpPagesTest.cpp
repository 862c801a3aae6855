// The help pages shipped next to the program: every topic the windows open, in every language.
#include <gtest/gtest.h>

#include "platform/resources/ProgramFolder.h"
#include "support/modUtilities.h"
#include "tests/support/RegistryFixture.h"
#include "tests/testing/TestFiles.h"

namespace quillmet {
namespace {

// The topics the windows open: the wizard's pages, the report, the DCC dialog, the tip selection.
constexpr int32_t kTopics[] = {12000, 12001, 12002, 12003, 12004, 12005, 12006, 12007, 12008, 12009, 21009, 27005};

// For each language, the page named after its prefix must hold, for every topic, a section opened
// exactly with its id, closed by the next </section>, with an <h2> heading and over 200 characters
// outside tags. The count at the end rules out sections beyond the twelve topics.
TEST(HelpPages, EveryTopicInEveryLanguage) {
    for (const char* language : {"ENU", "DEU"}) {
        std::filesystem::path file = ProgramFolder() / (std::string(language) + "Tessel.html");
        std::string page = testing::FileText(file);
        ASSERT_FALSE(page.empty()) << file;
        for (int32_t topic : kTopics) {
            std::string open = "<section id=\"" + std::to_string(topic) + "\">";
            size_t start = page.find(open);
            ASSERT_NE(start, std::string::npos) << language << " topic " << topic;
            size_t end = page.find("</section>", start);
            ASSERT_NE(end, std::string::npos) << language << " topic " << topic;
            std::string section = page.substr(start, end - start);
            EXPECT_NE(section.find("<h2>"), std::string::npos) << language << " topic " << topic << " has a heading";
            std::string text;
            bool inTag = false;
            // The characters '<' and '>' switch tag mode on and off and are dropped themselves.
            // Whitespace between tags counts toward the 200.
            for (char c : section) {
                if (c == '<' || c == '>')
                    inTag = c == '<';
                else if (!inTag)
                    text += c;
            }
            EXPECT_GT(text.size(), 200u) << language << " topic " << topic << " says something";
        }
        size_t sections = 0;
        // Every occurrence of "<section" is counted, including inside other text. Searching again
        // from at + 1 moves past the last match.
        for (size_t at = page.find("<section"); at != std::string::npos; at = page.find("<section", at + 1)) ++sections;
        EXPECT_EQ(sections, std::size(kTopics)) << language;
    }
}

class HelpLookupTest : public testing::RegistryFixture {};

// 1031 finds the German page. 1033, -1 and 1036 all end at the English page. Each FindHelpFile
// call sets what HelpFile returns, so the rows can be checked one after another.
TEST_F(HelpLookupTest, TheProgramsOwnPagesAreFound) {
    struct Row {
        int32_t language;
        const char* file;
    } rows[] = {{1031, "DEUTessel.html"}, {1033, "ENUTessel.html"}, {-1, "ENUTessel.html"}, {1036, "ENUTessel.html"}};
    for (const Row& row : rows) {
        EXPECT_TRUE(modUtilities::FindHelpFile(row.language, "Tessel")) << row.language;
        EXPECT_EQ(modUtilities::HelpFile(), (ProgramFolder() / row.file).string()) << row.language;
    }
}

}  // namespace
}  // namespace quillmet
