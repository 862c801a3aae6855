// String table files: what they hold, what makes them malformed, and the pseudo-language.
#include <gtest/gtest.h>

#include "platform/resources/PseudoLocalisation.h"
#include "platform/resources/StringTable.h"

namespace quillmet {
namespace {

// Parse takes the file text, a name for its messages and the group its numbers must belong to.
// Here one table mixes a leading UTF-8 byte order mark, CRLF and LF endings, blank lines, and
// comment lines that are indented or not.
TEST(StringTable, ReadsNumbersTextsAndEscapes) {
    StringTable table = StringTable::Parse(
        "\xEF\xBB\xBF# comment\r\n"
        "\r\n"
        "  # indented comment\n"
        "113000\tMissing text %0%.\r\n"
        "113005\tCircle\n"
        "113030\tLine one\\nLine two\\tTabbed \\\\ backslash\n"
        "113031\t  leading blanks stay and # is text\n",
        "ENU113000.str", 113000);
    // Only the four numbered lines become entries; the mark, the blank lines and the comment lines
    // yield none.
    ASSERT_EQ(table.Entries().size(), 4u);
    EXPECT_EQ(*table.Find(113005), "Circle");
    EXPECT_EQ(*table.Find(113000), "Missing text %0%.") << "the carriage return is not part of the text";
    EXPECT_EQ(*table.Find(113030), "Line one\nLine two\tTabbed \\ backslash");
    // Only the single tab after the number separates number from text, so blanks after that tab
    // and any later # belong to the text.
    EXPECT_EQ(*table.Find(113031), "  leading blanks stay and # is text");
    EXPECT_EQ(table.Find(113006), nullptr);
    EXPECT_EQ(table.Entries()[1].line, 5);
    // EscapeTableText turns newline, tab and backslash back into their two-character escapes,
    // giving the text exactly as the file holds it.
    EXPECT_EQ(EscapeTableText(*table.Find(113030)), "Line one\\nLine two\\tTabbed \\\\ backslash");
}

TEST(StringTable, RefusesMalformedTablesNamingFileAndLine) {
    struct Row {
        const char* description;
        const char* content;
        const char* expected;
    } rows[] = {
        {"a line without a number", "113001\tA\nCircle\n", "ENU113000.str line 2: expected a string number"},
        {"a negative number", "-113001\tA\n", "line 1: expected a string number"},
        {"blanks instead of a tab", "113001 Circle\n", "line 1: expected a tab and the text after number 113001"},
        {"a number without text", "113001\t\n", "line 1: number 113001 has no text"},
        {"a bad escape", "113001\tC:\\temp\\x\n", "line 1: unknown escape '\\x'"},
        {"a lone backslash at the end", "113001\tA\\\n", "line 1: the text ends in a lone backslash"},
        {"a number twice", "113001\tA\n113002\tB\n113001\tC\n",
         "line 3: number 113001 is given twice (first on line 1)"},
        {"a number of another group", "112001\tA\n", "line 1: number 112001 does not belong to group 113000"},
        {"a carriage return inside the text", "113001\tA\rB\n", "line 1: a carriage return inside the text"},
        {"a number too large", "99999999999\tA\n", "line 1: expected a string number"},
    };
    // Each row is parsed under group 113000. If nothing is thrown the message stays empty and the
    // find fails, so a row also fails when Parse accepts its content. The eleven-digit number is
    // reported as no number at all.
    for (const Row& row : rows) {
        std::string message;
        try {
            StringTable::Parse(row.content, "ENU113000.str", 113000);
        } catch (const StringTableError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(row.expected), std::string::npos) << row.description << ": " << message;
    }
    // A file that cannot be read throws the same error type as malformed content.
    EXPECT_THROW(StringTable::Load("/nonexistent/ENU113000.str"), StringTableError);
}

TEST(StringTable, FileNames) {
    EXPECT_EQ(StringTableFileName("ENU", 113000), "ENU113000.str");
    // Numbers are padded with zeros to five digits, so 5000 becomes 05000, while 113000 keeps its
    // six.
    EXPECT_EQ(StringTableFileName("DEU", 5000), "DEU05000.str") << "at least five digits";
    EXPECT_EQ(StringTableFileName("PIG", 0), "PIG00000.str");
}

TEST(PseudoLocalisation, AccentsPadsAndBracketsButKeepsPlaceholders) {
    struct Row {
        const char* english;
    } rows[] = {{"Points Taken"}, {"Measure Feature Wizard - %0%"}, {"%0% (step %1%)"}, {"Line one\nLine two"}, {"<"},
                {"&Next >"}};
    for (const Row& row : rows) {
        std::string english = row.english;
        std::string pseudo = PseudoLocalise(english);
        EXPECT_EQ(pseudo.front(), '[') << english;
        EXPECT_EQ(pseudo.back(), ']') << english;
        // Characters, not bytes: the accented letters take two bytes each.
        size_t characters = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx, so counting the bytes that are not
        // continuations counts characters. "Points Taken" has 12, so its pseudo text must reach 12
        // + 4 = 16.
        for (unsigned char c : pseudo) characters += (c & 0xC0) != 0x80;
        EXPECT_GE(characters, english.size() + english.size() / 3) << pseudo;
        // Placeholders hold only digits and percent signs, so they pass this check, while every
        // ASCII letter of the text must have been replaced.
        for (char c : pseudo) {
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            EXPECT_FALSE(letter) << "no plain letter is left in " << pseudo;
        }
        // A placeholder appears in the pseudo text exactly when it appears in the English.
        for (std::string placeholder : {"%0%", "%1%"})
            EXPECT_EQ(english.find(placeholder) == std::string::npos, pseudo.find(placeholder) == std::string::npos)
                << pseudo;
        EXPECT_EQ(english.find('\n') == std::string::npos, pseudo.find('\n') == std::string::npos) << pseudo;
    }
    // The English table is parsed without a group argument. PseudoTableText renders it as file
    // text that the parser reads back under group 110000, with the same numbers and each text
    // passed through PseudoLocalise.
    StringTable english = StringTable::Parse("110000\tMissing %0%\n110005\tCancel\n", "ENU110000.str");
    StringTable pseudo = StringTable::Parse(PseudoTableText(english, "ENU110000.str"), "PIG110000.str", 110000);
    EXPECT_EQ(*pseudo.Find(110005), PseudoLocalise("Cancel"));
    EXPECT_EQ(pseudo.Entries().size(), 2u);
}

}  // namespace
}  // namespace quillmet
