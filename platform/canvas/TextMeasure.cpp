// TextMeasure: FreeType on the DejaVu faces, with cached advances per face and pixel size.
#include "platform/canvas/TextMeasure.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace quillmet {

namespace {

// FaceFile builds every face path from this folder.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

using AsciiCase::Lower;

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Decodes one UTF-8 sequence at text[i] and advances i; malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    unsigned char lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    // The lead byte gives the number of continuation bytes. A stray continuation byte (0x80 to
    // 0xBF) cannot start a sequence and reads alone as U+FFFD.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For C3 A9, 0x03 shifted six bits and joined with 0x29 gives U+00E9.
    char32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A missing or wrong continuation byte is not consumed, so it is read again as the start
        // of the next sequence.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return code;
}

}  // namespace

struct TextMeasure::Impl {
    // Keyed by face and pixel size, so fonts differing only in underline or strikethrough, or
    // whose sizes round to the same pixels, share one entry.
    struct SizedFace {
        FT_Face face = nullptr;
        int emPixels = 0;
        FontMetrics metrics;
        // Advances below code point 256 sit in a flat table; -1 marks unmeasured because 0 is a
        // real advance.
        std::array<int16_t, 256> latin{};  // -1 until measured
        std::unordered_map<char32_t, int> others;
    };

    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces;
    // std::map nodes stay in place on insertion, so the pointer in last remains valid as entries
    // are added.
    std::map<std::pair<FT_Face, int>, SizedFace> sized;
    FT_Face activeFace = nullptr;  // the face whose pixel size was set last, and that size
    int activePixels = 0;
    // The last font asked for: most measures come in runs of one font.
    FontSpec lastFont;
    float lastTwipsPerPixel = 0;
    SizedFace* last = nullptr;

    Impl() {
        // A failure here throws out of the first Instance call.
        if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("cannot start the FreeType library");
    }
    ~Impl() {
        for (auto& [file, face] : faces) FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    FT_Face Face(const std::string& file) {
        auto found = faces.find(file);
        if (found != faces.end()) return found->second;
        FT_Face face = nullptr;
        if (FT_Error error = FT_New_Face(library, file.c_str(), 0, &face); error != 0)
            throw std::runtime_error("cannot load the font file " + file + ": FreeType error " + std::to_string(error));
        faces.emplace(file, face);
        return face;
    }

    void SetSize(FT_Face face, int emPixels) {
        // A FreeType face holds a single current size, shared by all of its sized entries, so the
        // size is set only when it changes.
        if (face == activeFace && emPixels == activePixels) return;
        if (FT_Error error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(emPixels)); error != 0)
            throw std::runtime_error("cannot size the font " + std::string(face->family_name) + " to " +
                                     std::to_string(emPixels) + " pixels: FreeType error " + std::to_string(error));
        activeFace = face;
        activePixels = emPixels;
    }

    SizedFace& Sized(const FontSpec& font, float twipsPerPixel) {
        // The whole FontSpec is compared, so a change of underline alone misses this path but then
        // finds the same map entry.
        if (last && twipsPerPixel == lastTwipsPerPixel && font == lastFont) return *last;
        FT_Face face = Face(FaceFile(font));
        // A size that rounds to zero pixels is raised to one.
        int emPixels = std::max(1, EmPixels(font, twipsPerPixel));
        auto [entry, added] = sized.try_emplace({face, emPixels});
        SizedFace& result = entry->second;
        if (added) {
            result.face = face;
            result.emPixels = emPixels;
            result.latin.fill(-1);
            SetSize(face, emPixels);
            const FT_Size_Metrics& m = face->size->metrics;
            result.metrics.emPixels = emPixels;
            // The values are 26.6 fixed point; adding 63 before the shift rounds up, so 700 (about
            // 10.9 pixels) gives 11. The descender is negative and is negated first.
            result.metrics.ascent = static_cast<int>((m.ascender + 63) >> 6);
            result.metrics.descent = static_cast<int>((-m.descender + 63) >> 6);
            result.metrics.height = result.metrics.ascent + result.metrics.descent;
        }
        lastFont = font;
        lastTwipsPerPixel = twipsPerPixel;
        last = &result;
        return result;
    }

    int Advance(SizedFace& sizedFace, char32_t code) {
        if (code < 256 && sizedFace.latin[code] >= 0) return sizedFace.latin[code];
        if (code >= 256) {
            auto found = sizedFace.others.find(code);
            if (found != sizedFace.others.end()) return found->second;
        }
        // Another entry of the same face may have changed its size since the last load, so the
        // size is set again.
        SetSize(sizedFace.face, sizedFace.emPixels);
        int advance = 0;
        if (FT_Load_Char(sizedFace.face, code, FT_LOAD_DEFAULT) == 0)
            advance = static_cast<int>((sizedFace.face->glyph->advance.x + 32) >> 6);
        if (code < 256)
            sizedFace.latin[code] = static_cast<int16_t>(advance);
        else
            sizedFace.others.emplace(code, advance);
        return advance;
    }

    int Width(SizedFace& sizedFace, std::string_view text) {
        int width = 0;
        for (size_t i = 0; i < text.size();) {
            unsigned char byte = static_cast<unsigned char>(text[i]);
            // ASCII bytes already measured are added straight from the table without decoding.
            // Line breaks are measured like any other glyph.
            if (byte < 0x80 && sizedFace.latin[byte] >= 0) {
                width += sizedFace.latin[byte];
                ++i;
            } else {
                width += Advance(sizedFace, NextCodePoint(text, i));
            }
        }
        return width;
    }
};

TextMeasure& TextMeasure::Instance() {
    static TextMeasure instance;
    return instance;
}

TextMeasure::TextMeasure() : m_impl(std::make_unique<Impl>()) {}
TextMeasure::~TextMeasure() = default;

int TextMeasure::EmPixels(const FontSpec& font, float twipsPerPixel) {
    if (twipsPerPixel <= 0) twipsPerPixel = kDefaultTwipsPerPixel;
    // The default 8.25 points at 15 twips per pixel gives 8.25 × 20 / 15 = 11 pixels; 12 points
    // gives 16.
    return static_cast<int>(std::lround(font.size * 20.0 / twipsPerPixel));
}

std::string TextMeasure::FaceFile(const FontSpec& font) {
    std::string name = Lower(font.name);
    std::string family = "DejaVuSans";
    bool serif = false;
    // Matching uses fragments of the lower-cased name. Fixed-pitch words are tested first, so a
    // name containing both mono and serif gets the mono face.
    if (Contains(name, "mono") || Contains(name, "courier") || Contains(name, "terminal") ||
        Contains(name, "fixedsys") || Contains(name, "console")) {
        family = "DejaVuSansMono";
    } else if ((Contains(name, "serif") && !Contains(name, "sans")) || Contains(name, "times") ||
               Contains(name, "roman") || Contains(name, "georgia")) {
        family = "DejaVuSerif";
        serif = true;
    }
    std::string style;
    if (font.bold) style += "Bold";
    // The serif family calls its slanted cut Italic and the sans families call theirs Oblique. A
    // bold italic name containing courier gives DejaVuSansMono-BoldOblique.ttf.
    if (font.italic) style += serif ? "Italic" : "Oblique";
    return kFontFolder + family + (style.empty() ? "" : "-" + style) + ".ttf";
}

FontMetrics TextMeasure::Metrics(const FontSpec& font, float twipsPerPixel) {
    return m_impl->Sized(font, twipsPerPixel).metrics;
}

int TextMeasure::LineWidthPixels(std::string_view line, const FontSpec& font, float twipsPerPixel) {
    return m_impl->Width(m_impl->Sized(font, twipsPerPixel), line);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF counts as one break; LF CR counts as two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The text after the last break is always added. Empty text gives one empty line, and a
    // trailing break gives an empty last line: a CR LF b LF yields a, b and an empty line.
    lines.push_back(text.substr(start));
    return lines;
}

TextSize TextMeasure::Measure(std::string_view text, const FontSpec& font, float twipsPerPixel) {
    Impl::SizedFace& sized = m_impl->Sized(font, twipsPerPixel);
    TextSize size;
    // The common case, one line, without building the list of lines.
    if (text.find_first_of("\r\n") == std::string_view::npos) {
        size.widthPixels = m_impl->Width(sized, text);
        size.heightPixels = sized.metrics.height;
        return size;
    }
    auto lines = SplitLines(text);
    for (auto line : lines) size.widthPixels = std::max(size.widthPixels, m_impl->Width(sized, line));
    // Every line counts, empty ones included: two lines of 13 pixels give 26.
    size.heightPixels = sized.metrics.height * static_cast<int>(lines.size());
    return size;
}

float TextMeasure::WidthTwips(std::string_view text, const FontSpec& font, float twipsPerPixel) {
    // Whole pixels times the scale, so the result is always a multiple of twipsPerPixel.
    return static_cast<float>(Measure(text, font, twipsPerPixel).widthPixels) * twipsPerPixel;
}

float TextMeasure::HeightTwips(std::string_view text, const FontSpec& font, float twipsPerPixel) {
    return static_cast<float>(Measure(text, font, twipsPerPixel).heightPixels) * twipsPerPixel;
}

WrappedText TextMeasure::Wrap(std::string_view text, const FontSpec& font, int widthPixels, float twipsPerPixel) {
    Impl::SizedFace& sized = m_impl->Sized(font, twipsPerPixel);
    WrappedText result;
    // The lines are copied into std::string, so the result does not borrow from text.
    auto emit = [&](std::string_view line, int width) {
        result.widthPixels = std::max(result.widthPixels, width);
        result.lines.emplace_back(line);
    };
    for (std::string_view paragraph : SplitLines(text)) {
        // Greedy breaking: [lineStart, lineEnd) is the line so far without its trailing blanks, and
        // lineWidth its width (advances add up: the system applies no kerning here).
        size_t lineStart = 0, lineEnd = 0;
        int lineWidth = 0;
        bool lineEmpty = true;
        size_t i = 0;
        while (i < paragraph.size()) {
            // Only the space character separates words; tabs count as part of a word.
            size_t wordStart = paragraph.find_first_not_of(' ', i);
            // Only spaces remain; the spaces at the end of a paragraph are never measured.
            if (wordStart == std::string_view::npos) break;
            size_t wordEnd = paragraph.find(' ', wordStart);
            if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
            if (lineEmpty) {
                // Blanks that open a paragraph stay on its first line.
                lineEnd = wordEnd;
                // The first word is always taken, however wide, and its width includes any spaces
                // before it.
                lineWidth = m_impl->Width(sized, paragraph.substr(0, wordEnd));
                lineEmpty = false;
            } else if (int wider = lineWidth + m_impl->Width(sized, paragraph.substr(lineEnd, wordEnd - lineEnd));
                       wider <= widthPixels) {
                // The added width counts the spaces before the word. With 10-pixel characters in a
                // width of 50, ab plus space-cd gives 50 and fits; space-ef would give 80 and
                // breaks.
                lineEnd = wordEnd;
                lineWidth = wider;
            } else {
                // The line closes at the end of its last word, so the spaces at the break are
                // dropped, and the next line starts at the new word.
                emit(paragraph.substr(lineStart, lineEnd - lineStart), lineWidth);
                lineStart = wordStart;
                lineEnd = wordEnd;
                // A word wider than the rectangle starts its line alone and can widen the result.
                lineWidth = m_impl->Width(sized, paragraph.substr(wordStart, wordEnd - wordStart));
            }
            i = wordEnd;
        }
        // An empty or all-space paragraph still gives one empty line of width zero.
        if (lineEmpty)
            emit(std::string_view(), 0);
        else
            emit(paragraph.substr(lineStart, lineEnd - lineStart), lineWidth);
    }
    result.heightPixels = sized.metrics.height * static_cast<int>(result.lines.size());
    return result;
}

}  // namespace quillmet
