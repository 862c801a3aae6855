// AsciiCase: the ASCII letters change case and nothing else does, so that UTF-8 text survives.
#include <gtest/gtest.h>

#include "platform/AsciiCase.h"

namespace quillmet {
namespace {

TEST(AsciiCase, OnlyTheLettersAToZChange) {
    const struct {
        const char* what;
        std::string text;
        std::string upper;
        std::string compact;
    } cases[] = {
        {"letters", "Circle /noReport", "CIRCLE /NOREPORT", "CIRCLE/NOREPORT"},
        {"digits and signs stay", "0, 0, pr", "0, 0, PR", "0,0,PR"},
        {"the bytes of other characters stay", "Kreis \xC3\xA4\xC3\xB6 \xC3\x9F", "KREIS \xC3\xA4\xC3\xB6 \xC3\x9F",
         "KREIS\xC3\xA4\xC3\xB6\xC3\x9F"},
        {"the characters next to the letters stay", "@[`{", "@[`{", "@[`{"},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AsciiCase::Upper(c.text), c.upper) << c.what;
        EXPECT_EQ(AsciiCase::UpperWithoutSpaces(c.text), c.compact) << c.what;
    }
    EXPECT_TRUE(AsciiCase::Equal("Bore1", "BORE1"));
    EXPECT_FALSE(AsciiCase::Equal("BORE1", "BORE11"));
    EXPECT_FALSE(AsciiCase::Equal("\xC3\xA4", "\xC3\x84")) << "ä and Ä are other characters";
    EXPECT_FALSE(AsciiCase::Equal("@", "`")) << "the neighbours of the letters stay apart";
    EXPECT_EQ(AsciiCase::Upper('z'), 'Z');
    EXPECT_EQ(AsciiCase::Upper('\xE4'), '\xE4');
}

}  // namespace
}  // namespace quillmet
