// modStringRes: the operator's texts by string number. Each language has one table file per group of
// 1000 numbers ("ENU113000.str"), found next to the program or below the install folder's "Bin",
// loaded on first use and kept.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Variant.h"

namespace quillmet::modStringRes {

// The text of every number whose group has no table, the same in every language.
inline constexpr std::string_view kResourceFileNotFound = "Error: Resource File Not Found";
// Texts are cut to what the original 1024-character buffer held.
inline constexpr size_t kMaxTextLength = 1023;

// Empties the list of loaded tables and makes lookups possible (until then every text is empty).
void InitTexts();

// Chooses the language by its Windows language identifier. Identifier 0 takes "DefaultLanguage" of
// the registry key "Common" (1033 when empty) and hands it back. A change of language unloads the
// tables; the same language again keeps them. Always true. A missing "Common" raises 5001.
bool SelectLanguage(int32_t& languageId);

// The text of the number; the group's missing-text message when the group's table lacks it; the
// resource-file message when the group has no table. Empty before InitTexts. Raises 5001 when the
// table is needed from the install folder and the registry key "Common" is missing.
std::string GetText(int32_t number);

// GetText with %0% to %9% replaced by the arguments in order (Missing ones are skipped, ones that
// have no text form leave their placeholder).
std::string GetTextFormatted(int32_t number, std::span<const Variant> arguments);
template <typename... Args>
std::string GetTextFormatted(int32_t number, Args&&... arguments) {
    static_assert(sizeof...(Args) <= 10, "at most ten arguments");
    const std::array<Variant, sizeof...(Args)> values{Variant(std::forward<Args>(arguments))...};
    return GetTextFormatted(number, std::span<const Variant>(values));
}

// The three-letter code of a language identifier ("DEU" for 1031, "PIG" for -1, "ENU" for others).
std::string LanguageCode(int32_t languageId);

// The group of a number: 113020 → 113000.
int32_t TextGroup(int32_t number);

// Unloads every table (only while ready) and empties the list.
void FreeTextLibraries();

// Returns the module to its state at process start: not ready, no language, nothing loaded. For
// tests, which share one process.
void ResetTexts();

// Replaces every occurrence from the left, case-sensitive; a replacement is never scanned again.
std::string ReplaceText(std::string_view text, std::string_view search, std::string_view replacement);

// Fills the placeholders %0% to %9% from the arguments (the rules of GetTextFormatted).
std::string SubstituteArguments(std::string_view text, std::span<const Variant> arguments);

// What is loaded, for tools and tests: the names ("/ENU113000.str") of the tables in load order, the
// current language code, and the load errors reported so far (file and line of each).
std::vector<std::string> LoadedLibraries();
const std::string& CurrentLanguageCode();
const std::vector<std::string>& TableErrors();

}  // namespace quillmet::modStringRes
