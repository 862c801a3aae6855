// modUtilities: the shared routines, and in their own section the window routines.
#include "support/modUtilities.h"

#include <filesystem>

#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"
#include "platform/canvas/FontAttributes.h"
#include "platform/locale/Locale.h"
#include "platform/locale/NumberFormat.h"
#include "platform/profile/ProfileFile.h"
#include "platform/resources/ProgramFolder.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Utf8Text.h"
#include "support/HelpViewer.h"
#include "support/RegEntry.h"
#include "support/modStringRes.h"

namespace quillmet::modUtilities {
namespace {

// The profile-string read's buffer held 4096 characters with the terminating NUL.
constexpr size_t kIniValueLimit = 4095;

// Only spaces are trimmed, not tabs. The result views the argument, so callers copy it before the
// argument's lifetime ends.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The first `limit` characters of UTF-8 text.
std::string FirstCharacters(std::string text, size_t limit) {
    // Non-continuation bytes count characters. When the lead byte of character limit+1 is reached,
    // the text is cut before it. Example: "abc" with limit 2 gives "ab".
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters++ == limit) return text.substr(0, i);
    }
    return text;
}

// Any AgentError, such as a missing key, gives the empty text. InstallBinDirectory then becomes
// "/Bin".
std::string KelvorySetting(std::string_view valueName) {
    try {
        RegEntry reg;
        reg.OpenKey("Kelvory\\Settings");
        // The trimmed view is copied into a string within the same expression, while the read text
        // still exists.
        return std::string(TrimBlanks(reg.GetString(valueName)));
    } catch (const AgentError&) {
        return {};
    }
}

// The application's help file.
std::string& HelpFileSlot() {
    // A function-local static shared by HelpFile, SetHelpFile and FindHelpFile.
    static std::string file;
    return file;
}

// The search of the file system's find-first call: "*" any run of characters, "?" any one.
bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    // Greedy matching with backtracking to the last "*". star is the pattern index of that "*",
    // and resume is the last name index it has absorbed. On a mismatch the "*" takes one more
    // character. Example: "ab.txt" against "*.txt" retries at n=1 and n=2, then matches ".txt".
    // Comparison is case-sensitive.
    size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

std::string CommandNumber(const Variant& value, std::string_view format) {
    std::string formatted;
    if (value.IsNull())
        formatted = "";
    else if (value.IsNumeric())
        formatted = FormatNumber(value.ToDouble(), format);
    else
        formatted = value.ToString();
    // The separator becomes "." before trimming, because trimming only looks for ".".
    std::string text = NormaliseDecimal(formatted);
    // Only digits behind a decimal point are trailing zeros: 100 with a format without a point stays 100.
    if (text.find('.') == std::string::npos) return text;
    size_t keep = text.size();
    // Zeros are stripped from the right; a "." ends the stripping and is removed too; at least one
    // character stays. Examples: "2.5000" gives "2.5", "10.0000" gives "10", "0.0000" gives "0".
    while (keep > 1) {
        char c = text[keep - 1];
        if (c > '0') break;
        --keep;
        if (c == '.') break;
    }
    text.resize(keep);
    return text;
}

std::string NormaliseDecimal(std::string_view text) {
    std::string out(text);
    // Only the first separator found is replaced.
    size_t found = out.find(Locale::Current().decimalSeparator);
    if (found != std::string::npos) out[found] = '.';
    return out;
}

std::string ReplaceText(std::string_view text, std::string_view search, std::string_view replacement) {
    return modStringRes::ReplaceText(text, search, replacement);
}

std::string ReadIni(const std::string& file, std::string_view section, std::string_view key) {
    // The profile value is cut to 4095 characters, not bytes.
    return FirstCharacters(ReadProfileString(file, section, key), kIniValueLimit);
}

int16_t WriteIni(const std::string& file, std::string_view section, std::string_view key, std::string_view value) {
    return WriteProfileString(file, section, key, value) ? 1 : 0;
}

const std::string& HelpFile() { return HelpFileSlot(); }

void SetHelpFile(std::string file) { HelpFileSlot() = std::move(file); }

// Up to eight candidates are tried. When the language code is already "ENU", the English ones are
// tried twice. Any exception ends the search with false, and the help file is left unchanged.
// Example for 1031: "DEUTessel.html" in the program's folder comes first.
bool FindHelpFile(int32_t languageId, std::string_view baseName) {
    try {
        std::string language = LanguageCode(languageId);
        std::string programFolder = ProgramFolder().string();
        std::string installBin = InstallBinDirectory();
        // The order of the candidates: the page kind, then the language (the operator's, then
        // English), then the folder (the program's, then the host's).
        for (std::string_view kind : {".html", ".htm"})
            for (const std::string& code : {language, std::string("ENU")})
                for (const std::string& folder : {programFolder, installBin}) {
                    std::string candidate = BuildPath(folder, code + std::string(baseName) + std::string(kind));
                    if (FileExists(candidate)) {
                        SetHelpFile(candidate);
                        return true;
                    }
                }
    } catch (...) {
        return false;
    }
    return false;
}

int32_t ShowHelp(int64_t window, int32_t contextNumber) {
    const std::string& file = HelpFile();
    if (file.empty()) return 0;
    // Upper-casing makes the extension test case-insensitive. Any other extension opens by context
    // number.
    const std::string upper = AsciiCase::Upper(file);
    // Our pages are HTML whichever of the two names they carry; they open by topic.
    const bool html = upper.ends_with(".HTML") || upper.ends_with(".HTM") || upper.ends_with(".CHM");
    return HelpViewer::Current().ShowTopic(
        {window, file, contextNumber, html ? HelpCommand::HtmlTopic : HelpCommand::Context});
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::path full(path);
    std::string pattern = full.filename().string();
    if (pattern.find_first_of("*?") == std::string::npos)
        return std::filesystem::exists(std::filesystem::symlink_status(full, error));
    // A bare pattern is searched in the current directory.
    std::filesystem::path folder = full.has_parent_path() ? full.parent_path() : std::filesystem::path(".");
    // The iteration below never yields ".", so these patterns are answered by whether the folder
    // exists.
    if (pattern == "*" || pattern == "*.*") return std::filesystem::is_directory(folder, error);  // "." matches
    // Any iteration error ends the search with false.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (MatchesWildcard(it->path().filename().string(), pattern)) return true;
    return false;
}

std::string BuildPath(std::string_view folder, std::string_view name) {
    folder = TrimBlanks(folder);
    name = TrimBlanks(name);
    // Example: (" /opt/x ", "ENUTessel.html") gives "/opt/x/ENUTessel.html". An empty folder gives
    // "/" plus the name.
    if ((name.size() >= 2 && name[1] == ':') || (!name.empty() && name.front() == '/')) return std::string(name);
    std::string path(folder);
    if (path.empty() || path.back() != '/') path += '/';
    return path + std::string(name);
}

std::string InstallDirectory() { return KelvorySetting("InstallDirectory"); }

std::string InstallBinDirectory() { return InstallDirectory() + "/Bin"; }

std::string TempDirectory() { return KelvorySetting("TempDirectory"); }

bool VariantToBoolean(const Variant& value) {
    if (value.IsNull()) return false;
    try {
        // A conversion error gives false, like Null.
        return value.ToBoolean();
    } catch (const AgentError&) {
        return false;
    }
}

bool IsJapanese(int32_t languageId) { return languageId == 1041; }

std::string LanguageCode(int32_t languageId) { return modStringRes::LanguageCode(languageId); }

// --- Windows ------------------------------------------------------------------------------------

void ApplySystemFont(ui::Form& window) {
    const std::string face = kDefaultFontName;  // the desktop's GUI font
    // The language is the user's locale, not the language chosen for the texts.
    const int32_t language = Locale::Current().languageId;
    const bool eastAsian = language == 1028 || language == 1041 || language == 1042 || language == 2052;
    // Sizes below the minimum are raised. Example: 7.5 points becomes 9 for East Asian languages
    // and 8 otherwise; larger sizes stay.
    const auto readable = [eastAsian](float size) {
        if (eastAsian) return size < 9 ? 9.0F : size;
        return size <= 8 ? 8.0F : size;
    };
    window.SetFontName(face);
    window.SetFontSize(readable(window.FontSize()));
    for (ui::Control* control : window.Controls()) {
        try {
            // The control's attributes are saved before the face changes, so bold, italic and size
            // are reapplied from this copy.
            const FontSpec before = control->Font();
            // Through another face first, so that the control is given a font object of its own.
            control->SetFontName("Terminal");
            control->SetFontName(face);
            control->SetFontBold(before.bold);
            control->SetFontItalic(before.italic);
            control->SetFontSize(readable(before.size));
        } catch (const AgentError&) {
            // A control without a font (a timer, an image list) keeps none.
        }
    }
}

void CentreForm(ui::Form& window) {
    // Integer halves of the free space. A window larger than the screen gets negative coordinates.
    window.Move((ui::Screen::Width() - window.Width()) / 2, (ui::Screen::Height() - window.Height()) / 2);
}

void EnableControl(ui::Control* control, bool enabled) {
    if (!control) return;
    control->SetEnabled(enabled);
    control->SetBackColor(enabled ? ui::SystemColor::kWindowBackground : ui::SystemColor::kButtonFace);
}

void SelectText(ui::TextBox& box, bool select) {
    box.SetSelStart(0);
    // The length counts characters of the UTF-8 text, not bytes.
    box.SetSelLength(select ? static_cast<int32_t>(ui::Utf8Text::Length(box.Text())) : 0);
}

char32_t DecimalSeparatorKey() {
    // Example: a locale giving "-1,1" yields ','. A text shorter than three bytes falls back to
    // '.'. Only one byte is taken.
    const std::string text = FormatGeneral(-1.1);
    return text.size() > 2 ? static_cast<unsigned char>(text[2]) : U'.';
}

void NumericKeyFilter(int16_t& keyAscii, const ui::TextBox& box, bool negativeAllowed, bool decimalAllowed) {
    // Going through uint16_t keeps negative key codes from sign-extending into char32_t.
    const auto key = static_cast<char32_t>(static_cast<uint16_t>(keyAscii));
    // Whether the text holds the character anywhere outside the selection.
    const auto heldOutsideSelection = [&box](char32_t wanted) {
        const std::string& text = box.Text();
        size_t position = 0;
        for (size_t offset = 0; offset < text.size(); ++position) {
            size_t length = 0;
            const char32_t character = ui::Utf8Text::Decode(text, offset, &length);
            offset += length;
            const bool selected =
                static_cast<int64_t>(position) >= box.SelStart() &&
                static_cast<int64_t>(position) < static_cast<int64_t>(box.SelStart()) + box.SelLength();
            if (character == wanted && !selected) return true;
        }
        return false;
    };
    bool accepted = false;
    if (key >= U'0' && key <= U'9') {
        accepted = true;
    } else if (key == U'-') {
        // Example: "-5" with all of it selected accepts "-" at position 0.
        accepted = negativeAllowed && box.SelStart() == 0 && !heldOutsideSelection(U'-');
    } else if (key == DecimalSeparatorKey()) {
        accepted = decimalAllowed && !heldOutsideSelection(key);
    } else if (key == 8) {
        accepted = true;
    }
    if (!accepted) {
        ui::Screen::Beep();
        keyAscii = 0;
    }
}

}  // namespace quillmet::modUtilities
