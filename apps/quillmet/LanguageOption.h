// LanguageOption: the "--language" option of the subcommands that run the agent on the simulated
// host: the session language the host hands the agent, as a language identifier or a locale name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

namespace quillmet::app {

// 1031, or a locale name such as "de-DE" for its language; nullopt for anything else.
std::optional<int32_t> ParseLanguage(const std::string& text);

// Adds "--language"; a value that is neither an identifier nor a known locale is refused with
// CLI's validation error. Left out, the language stays unset: the machine file's, else the locale's.
CLI::Option* AddLanguageOption(CLI::App& command, std::optional<int32_t>& language);

}  // namespace quillmet::app
