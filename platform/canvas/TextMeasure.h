// TextMeasure: widths and heights of text as the screen shows it, measured with FreeType on the
// DejaVu faces that stand in for the system's fonts, and the word-breaking layout of a text in a
// given width. Glyph advances are cached per face and pixel size, so a measure is cheap.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/FontAttributes.h"

namespace quillmet {

// The screen's resolution unless told otherwise: 15 twips per pixel (96 pixels per inch).
inline constexpr float kDefaultTwipsPerPixel = 15.0f;

// Vertical metrics of a font at a pixel size, in whole pixels.
struct FontMetrics {
    int emPixels = 0;  // the font's size (its em) in pixels
    int ascent = 0;    // from the top of a line to the baseline
    int descent = 0;   // from the baseline to the bottom of a line
    int height = 0;    // ascent + descent: the height of one line
};

struct TextSize {
    int widthPixels = 0;
    int heightPixels = 0;
};

// A text broken into lines for a width, as the system's word-breaking text drawing does it.
struct WrappedText {
    std::vector<std::string> lines;
    int widthPixels = 0;   // the widest line
    int heightPixels = 0;  // lines × line height
};

class TextMeasure {
public:
    // The process-wide measurer (the program has one thread).
    static TextMeasure& Instance();

    TextMeasure();
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // The font's size in whole pixels: points × 20 twips per point / twips per pixel, rounded.
    static int EmPixels(const FontSpec& font, float twipsPerPixel = kDefaultTwipsPerPixel);
    // The font file that stands in for the font: DejaVu Sans (Mono for fixed-pitch names, Serif
    // for serif names) in the bold and italic cut asked for.
    static std::string FaceFile(const FontSpec& font);

    FontMetrics Metrics(const FontSpec& font, float twipsPerPixel = kDefaultTwipsPerPixel);
    // The width of one line (line breaks are measured as glyphs).
    int LineWidthPixels(std::string_view line, const FontSpec& font, float twipsPerPixel = kDefaultTwipsPerPixel);
    // A text of one or more lines (CR LF, LF or CR end a line): the widest line and the height
    // of all lines, as the toolkit's TextWidth and TextHeight give them.
    TextSize Measure(std::string_view text, const FontSpec& font, float twipsPerPixel = kDefaultTwipsPerPixel);
    float WidthTwips(std::string_view text, const FontSpec& font, float twipsPerPixel = kDefaultTwipsPerPixel);
    float HeightTwips(std::string_view text, const FontSpec& font, float twipsPerPixel = kDefaultTwipsPerPixel);

    // Word breaking in a rectangle widthPixels wide: lines end at line breaks and between words
    // when the next word would pass the right edge; the blanks at a break are dropped; a word wider
    // than the rectangle stands alone on its line, unbroken, and widens the result.
    WrappedText Wrap(std::string_view text, const FontSpec& font, int widthPixels,
                     float twipsPerPixel = kDefaultTwipsPerPixel);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The lines of a text: split at CR LF, LF or CR.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace quillmet
