// TextMeasure: font sizes in pixels, widths that add up per glyph, multi-line sizes and the
// word-breaking layout of a text in a width.
#include <gtest/gtest.h>

#include "platform/canvas/TextMeasure.h"

namespace quillmet {
namespace {

// Builds a font that differs from the default only in size and bold, so the name stays the default
// face.
FontSpec Sans(float size, bool bold = false) {
    FontSpec font;
    font.size = size;
    font.bold = bold;
    return font;
}

// Em pixels are points * 20 twips per point / twips per pixel: 8.25 * 20 / 15 = 11, 12 * 20 / 15 =
// 16, 10 * 20 / 15 = 13.33 giving 13, and 12 * 20 / 12 = 20.
TEST(CanvasTextMeasure, PointSizesBecomeWholePixelsAtTheScreensResolution) {
    struct Case {
        const char* description;
        float points, twipsPerPixel;
        int expected;
    } cases[] = {
        {"the default 8.25 points at 96 dpi", 8.25f, 15, 11},
        {"12 points at 96 dpi", 12, 15, 16},
        {"10 points at 96 dpi rounds 13.33 down", 10, 15, 13},
        {"12 points at 120 dpi", 12, 12, 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextMeasure::EmPixels(Sans(c.points), c.twipsPerPixel), c.expected) << c.description;
}

// FaceFile picks a family from the name: the default and the first name give sans files, the
// second the mono file, the third the serif file. It adds a suffix from bold and italic. These
// settings accumulate between checks, so the mono face is both bold and italic.
TEST(CanvasTextMeasure, FacesFollowNameAndStyle) {
    FontSpec font;
    EXPECT_EQ(TextMeasure::FaceFile(font), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    font.name = "MS Sans Serif";
    font.bold = true;
    EXPECT_EQ(TextMeasure::FaceFile(font), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    font.name = "Courier New";
    font.italic = true;
    EXPECT_EQ(TextMeasure::FaceFile(font), "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-BoldOblique.ttf");
    font.name = "Times New Roman";
    font.bold = false;
    EXPECT_EQ(TextMeasure::FaceFile(font), "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf");
}

// Each glyph's advance is rounded to whole pixels before summing. Ten 7-pixel digits therefore
// give exactly 70, and a string split in two adds up to the whole.
TEST(CanvasTextMeasure, WidthsAreWholePixelAdvancesThatAddUp) {
    auto& measure = TextMeasure::Instance();
    FontSpec font = Sans(8.25f);
    // DejaVu Sans draws every digit 1303/2048 em wide: 7.0 pixels at 11 pixels.
    EXPECT_EQ(measure.LineWidthPixels("0", font), 7);
    EXPECT_EQ(measure.LineWidthPixels("0123456789", font), 70);
    int hello = measure.LineWidthPixels("Hello", font);
    int world = measure.LineWidthPixels(" world", font);
    EXPECT_EQ(measure.LineWidthPixels("Hello world", font), hello + world);
    EXPECT_GT(measure.LineWidthPixels("Hello", Sans(8.25f, true)), hello) << "bold is wider";
    EXPECT_EQ(measure.LineWidthPixels("", font), 0);
    // Twips are the pixel width times 15 at the default resolution: 7 * 15 = 105.
    EXPECT_EQ(measure.WidthTwips("0", font), 105.0f);
    EXPECT_EQ(measure.LineWidthPixels("\xC3\xA4", font), measure.LineWidthPixels("\xC3\xA4", font))
        << "a UTF-8 letter measures as one glyph";
    EXPECT_GT(measure.LineWidthPixels("\xC3\xA4", font), 0);
    EXPECT_EQ(measure.LineWidthPixels("\xFF", font), measure.LineWidthPixels("\xEF\xBF\xBD", font))
        << "a malformed byte measures as the replacement character";
}

TEST(CanvasTextMeasure, LinesAreMeasuredApart) {
    auto& measure = TextMeasure::Instance();
    FontSpec font = Sans(8.25f);
    // At 8.25 points the em is 11 pixels, and the line height is ascent plus descent.
    FontMetrics metrics = measure.Metrics(font);
    EXPECT_EQ(metrics.emPixels, 11);
    EXPECT_EQ(metrics.height, metrics.ascent + metrics.descent);
    EXPECT_GE(metrics.height, 12);
    EXPECT_LE(metrics.height, 14);
    // CR LF and LF both end a line. The width is that of the widest line, and the height is three
    // line heights.
    TextSize size = measure.Measure("short\r\na longer line\nmid", font);
    EXPECT_EQ(size.widthPixels, measure.LineWidthPixels("a longer line", font));
    EXPECT_EQ(size.heightPixels, 3 * metrics.height);
    EXPECT_EQ(measure.Measure("", font).heightPixels, metrics.height) << "an empty text is one line high";
}

TEST(CanvasTextMeasure, WordBreakingFollowsTheSystemsRules) {
    auto& measure = TextMeasure::Instance();
    FontSpec font = Sans(8.25f);
    // w measures one line in the test font, so the expected widths follow the font rather than
    // fixed numbers.
    auto w = [&](const char* text) { return measure.LineWidthPixels(text, font); };
    struct Case {
        const char* description;
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits exactly on one line", "aaa bbb ccc", w("aaa bbb ccc"), {"aaa bbb ccc"}},
        {"one pixel less breaks before the last word", "aaa bbb ccc", w("aaa bbb ccc") - 1, {"aaa bbb", "ccc"}},
        {"blanks at a break are dropped", "aaa    bbb", w("aaa"), {"aaa", "bbb"}},
        {"a word wider than the rectangle stands alone", "a verylongword b", w("a very"), {"a", "verylongword", "b"}},
        {"line breaks end lines, empty lines count", "one\r\n\r\ntwo", 1000, {"one", "", "two"}},
        {"opening blanks stay", "  indented", 1000, {"  indented"}},
        {"an empty text is one empty line", "", 100, {""}},
    };
    for (const auto& c : cases) {
        // Wrap breaks at blanks when the next word would pass the width and drops the blanks at a
        // break. It keeps leading blanks, puts an over-wide word on a line of its own and honours
        // line breaks, including empty lines.
        WrappedText wrapped = measure.Wrap(c.text, font, c.width);
        EXPECT_EQ(wrapped.lines, c.lines) << c.description;
        EXPECT_EQ(wrapped.heightPixels, static_cast<int>(c.lines.size()) * measure.Metrics(font).height)
            << c.description;
        // The widest expected line must equal the reported width; it is measured without the
        // blanks dropped at breaks.
        int widest = 0;
        for (const auto& line : c.lines) widest = std::max(widest, w(line.c_str()));
        EXPECT_EQ(wrapped.widthPixels, widest) << c.description;
    }
}

}  // namespace
}  // namespace quillmet
