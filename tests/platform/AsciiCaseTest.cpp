// AsciiCase: the ASCII letters change case and nothing else does, so that UTF-8 text survives.
#include <gtest/gtest.h>

#include "platform/AsciiCase.h"

namespace quillmet {
namespace {

// Each text is checked three ways: upper case, upper case with spaces removed, and lower case.
// Bytes of 0x80 and above, which make up the UTF-8 characters, pass through unchanged, and so do
// the four characters on either side of A–Z and a–z.
TEST(AsciiCase, OnlyTheLettersAToZChange) {
    const struct {
        const char* what;
        std::string text;
        std::string upper;
        std::string compact;
        std::string lower;
    } cases[] = {
        {"letters", "Circle /noReport", "CIRCLE /NOREPORT", "CIRCLE/NOREPORT", "circle /noreport"},
        {"digits and signs stay", "0, 0, Pr", "0, 0, PR", "0,0,PR", "0, 0, pr"},
        {"the bytes of other characters stay", "Kreis \xC3\x84\xC3\xB6 \xC3\x9F", "KREIS \xC3\x84\xC3\xB6 \xC3\x9F",
         "KREIS\xC3\x84\xC3\xB6\xC3\x9F", "kreis \xC3\x84\xC3\xB6 \xC3\x9F"},
        {"the characters next to the letters stay", "@[`{", "@[`{", "@[`{", "@[`{"},
        {"empty", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AsciiCase::Upper(c.text), c.upper) << c.what;
        EXPECT_EQ(AsciiCase::UpperWithoutSpaces(c.text), c.compact) << c.what;
        EXPECT_EQ(AsciiCase::Lower(c.text), c.lower) << c.what;
    }
    // Equal ignores case only for ASCII letters, and texts of different lengths are never equal.
    EXPECT_TRUE(AsciiCase::Equal("Bore1", "BORE1"));
    EXPECT_FALSE(AsciiCase::Equal("BORE1", "BORE11"));
    EXPECT_FALSE(AsciiCase::Equal("\xC3\xA4", "\xC3\x84")) << "ä and Ä are other characters";
    EXPECT_FALSE(AsciiCase::Equal("@", "`")) << "the neighbours of the letters stay apart";
    // The single-character overloads follow the same rule: bytes above 0x7F come back unchanged.
    EXPECT_EQ(AsciiCase::Upper('z'), 'Z');
    EXPECT_EQ(AsciiCase::Upper('\xE4'), '\xE4');
    EXPECT_EQ(AsciiCase::Lower('A'), 'a');
    EXPECT_EQ(AsciiCase::Lower('\xC4'), '\xC4');
}

}  // namespace
}  // namespace quillmet
