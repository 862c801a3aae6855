// LanguageOption: the session language given on the command line.
#include "apps/quillmet/LanguageOption.h"

#include <algorithm>
#include <cctype>

#include "platform/locale/Locale.h"

namespace quillmet::app {

// Text of one to five digits is read as an identifier. The length cap keeps stoi from overflowing.
// For example, "1031" gives 1031, while "70000" passes the digit check but exceeds 65535 and gives
// nullopt. Six digits or any other text, the empty string included, is looked up as a locale name.
std::optional<int32_t> ParseLanguage(const std::string& text) {
    const bool digits = !text.empty() && text.size() <= 5 &&
                        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (digits) {
        const int32_t identifier = std::stoi(text);
        if (identifier <= 65535) return identifier;
        return std::nullopt;
    }
    if (auto locale = Locale::FromName(text)) return locale->languageId;
    return std::nullopt;
}

CLI::Option* AddLanguageOption(CLI::App& command, std::optional<int32_t>& language) {
    return command
        .add_option_function<std::string>(
            "--language",
            [&language](const std::string& text) {
                // This runs while CLI11 parses. Throwing ValidationError makes CLI11 report the
                // bad value, and the optional is left unset when the value is refused.
                language = ParseLanguage(text);
                if (!language)
                    throw CLI::ValidationError("--language",
                                               "'" + text + "' is neither a language identifier nor a known locale");
            },
            "The operator's language: an identifier (1033 English, 1031 German) or a locale (de-DE); default the "
            "machine file's, else that of the locale (QUILLMET_LOCALE)")
        ->type_name("ID|LOCALE");
}

}  // namespace quillmet::app
