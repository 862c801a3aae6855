// StringTableCheck: a light C++ tokenizer (enough to skip comments and literals) and table comparisons.
#include "platform/resources/StringTableCheck.h"

#include <algorithm>
#include <optional>

#include "platform/WholeFile.h"
#include "platform/resources/StringTable.h"

namespace quillmet {
namespace {

// Serves both to recognise digit separators and to gather tokens.
bool IsIdentifierChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Skips a raw string literal R"delim( … )delim" starting at the quote; returns the position after it.
size_t SkipRawString(std::string_view text, size_t quote, int& line) {
    // The delimiter is the text between the quote and '('. For R"x( … )x" the closing sequence is
    // )x". Newlines inside the literal are counted so that later uses get the right line. An
    // unterminated literal runs to the end of the text.
    size_t open = text.find('(', quote);
    if (open == std::string_view::npos) return text.size();
    std::string closing = ")" + std::string(text.substr(quote + 1, open - quote - 1)) + "\"";
    size_t end = text.find(closing, open);
    end = end == std::string_view::npos ? text.size() : end + closing.size();
    for (size_t i = quote; i < end; ++i) line += text[i] == '\n';
    return end;
}

struct ParsedName {
    std::string language;
    int32_t group;
};

// "ENU113000.str": three capital letters, five to nine digits, ".str".
std::optional<ParsedName> ParseTableName(std::string_view name) {
    constexpr std::string_view kExtension = ".str";
    // The length check requires at least 12 characters: a three-letter code, five digits and
    // ".str". Nine digits at most keeps stoi inside int32_t (999999999 < 2^31).
    if (name.size() < 3 + 5 + kExtension.size() || name.substr(name.size() - kExtension.size()) != kExtension)
        return std::nullopt;
    std::string_view code = name.substr(0, 3);
    std::string_view digits = name.substr(3, name.size() - 3 - kExtension.size());
    for (char c : code)
        if (c < 'A' || c > 'Z') return std::nullopt;
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // "ENU113000.str" gives {"ENU", 113000}. A lowercase code or a letter among the digits gives
    // nullopt.
    return ParsedName{std::string(code), std::stoi(std::string(digits))};
}

// The multiset iterates in sorted order, so the placeholders read "%0% %1%". An empty set prints
// "none".
std::string Join(const std::multiset<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : " ") + item;
    return out.empty() ? "none" : out;
}

}  // namespace

// Only single-digit placeholders are found. After a match the scan skips past it, so "%0%1%"
// yields just "%0%". Because this is a multiset, "%0% %0%" and "%0%" compare unequal.
std::multiset<std::string> PlaceholdersOf(std::string_view text) {
    std::multiset<std::string> found;
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '%') {
            found.insert(std::string(text.substr(i, 3)));
            i += 2;
        }
    return found;
}

// A single pass that tracks the line number and skips comments and literals, so that a number in a
// comment or a string is not reported as a use.
std::vector<StringNumberUse> FindStringNumbers(std::string_view source, std::string_view fileName,
                                               const std::set<int32_t>& groups) {
    std::vector<StringNumberUse> uses;
    int line = 1;
    size_t i = 0;
    while (i < source.size()) {
        char c = source[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            while (i < source.size() && source[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            size_t end = source.find("*/", i + 2);
            end = end == std::string_view::npos ? source.size() : end + 2;
            // Newlines inside the block comment still advance the line number.
            for (; i < end; ++i) line += source[i] == '\n';
        } else if (c == '"' && i > 0 && source[i - 1] == 'R') {
            i = SkipRawString(source, i, line);
        } else if (c == '"' || c == '\'') {
            // A digit separator (1'000) is no character literal.
            if (c == '\'' && i > 0 && IsIdentifierChar(source[i - 1])) {
                ++i;
                continue;
            }
            ++i;
            while (i < source.size() && source[i] != c && source[i] != '\n') i += source[i] == '\\' ? 2 : 1;
            ++i;
        } else if (IsIdentifierChar(c)) {
            size_t start = i;
            while (i < source.size() && (IsIdentifierChar(source[i]) || source[i] == '.' || source[i] == '\'')) ++i;
            std::string_view token = source.substr(start, i - start);
            // Only exactly six plain digits count: 113001 counts, but 1130010 and 113'001 do not.
            bool plainNumber = token.size() == 6 && token.find_first_not_of("0123456789") == std::string_view::npos;
            // A token right after a dot, such as the digits of .113001, is a fraction and is
            // skipped.
            if (plainNumber && (start == 0 || source[start - 1] != '.')) {
                int32_t number = std::stoi(std::string(token));
                // The group is the number rounded down to a thousand, so 113042 belongs to group
                // 113000.
                if (groups.count(number / 1000 * 1000)) uses.push_back({number, std::string(fileName), line});
            }
        } else {
            ++i;
        }
    }
    return uses;
}

std::vector<StringNumberUse> ScanStringNumbers(const std::filesystem::path& sourceRoot,
                                               const std::set<int32_t>& groups) {
    // Besides these names, folders whose names start with "build" or with a dot are not entered.
    static const std::set<std::string> kSkipped = {"tests",        "bench",   "fuzz", "resources",
                                                   "node_modules", "scripts", "cmake"};
    std::vector<StringNumberUse> uses;
    std::error_code error;
    auto it = std::filesystem::recursive_directory_iterator(sourceRoot, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (it->is_directory()) {
            if (kSkipped.count(name) || name.rfind("build", 0) == 0 || name.front() == '.')
                it.disable_recursion_pending();
            continue;
        }
        std::string extension = it->path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        int readError = 0;
        // A file that cannot be read is scanned as empty, so it adds no uses and no error.
        const std::string text = ReadWholeFile(it->path(), readError).value_or(std::string());
        // Uses name files relative to the scanned root, which keeps the report short.
        std::string relative = std::filesystem::relative(it->path(), sourceRoot).string();
        auto found = FindStringNumbers(text, relative, groups);
        uses.insert(uses.end(), found.begin(), found.end());
    }
    return uses;
}

std::set<int32_t> EnglishGroups(const std::filesystem::path& tablesFolder) {
    std::set<int32_t> groups;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(tablesFolder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        if (auto parsed = ParseTableName(it->path().filename().string()); parsed && parsed->language == "ENU")
            groups.insert(parsed->group);
    return groups;
}

StringTableReport CheckStringTables(const std::filesystem::path& tablesFolder,
                                    const std::vector<StringNumberUse>& uses) {
    StringTableReport report;
    // std::map orders the tables by language and then by group. Together with the sorted file
    // list, this keeps the problem order the same from run to run.
    std::map<std::string, std::map<int32_t, StringTable>> tables;  // language → group → table
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::directory_iterator(tablesFolder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        files.push_back(it->path());
    if (error) report.problems.push_back(tablesFolder.string() + ": " + error.message());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto parsed = ParseTableName(file.filename().string());
        if (!parsed) continue;
        // A malformed table is reported and left out, and the other tables are still checked.
        try {
            tables[parsed->language].emplace(parsed->group, StringTable::Load(file, parsed->group));
            report.languages.insert(parsed->language);
            report.groups.insert(parsed->group);
        } catch (const StringTableError& failure) {
            report.problems.push_back(failure.what());
        }
    }
    // Without English there is nothing to compare against, so the checks stop here.
    if (!tables.count("ENU")) {
        report.problems.push_back(tablesFolder.string() + ": no English (ENU) tables");
        return report;
    }
    const auto& english = tables["ENU"];
    for (const auto& [language, groups] : tables) {
        // texts counts the entries of every language, English included.
        for (const auto& [group, table] : groups) report.texts += table.Entries().size();
        // report.groups holds the groups of every language. So a group that exists in any one
        // language but is missing in another is reported as missing there.
        for (int32_t group : report.groups) {
            std::string name = StringTableFileName(language, group);
            auto found = groups.find(group);
            if (found == groups.end()) {
                report.problems.push_back(name + ": missing (the other languages have group " + std::to_string(group) +
                                          ")");
                continue;
            }
            const StringTable& table = found->second;
            // Each group's own number, for example 113000 in group 113000, must hold a text
            // containing %0%.
            const std::string* own = table.Find(group);
            if (!own || PlaceholdersOf(*own).count("%0%") == 0)
                report.problems.push_back(name + ": the group's own number " + std::to_string(group) +
                                          " must hold the missing-text message with %0%");
            auto englishTable = english.find(group);
            // English is not compared with itself. A group without an English table gets only the
            // own-number check.
            if (englishTable == english.end() || language == "ENU") continue;
            for (const StringTable::Entry& entry : englishTable->second.Entries()) {
                const std::string* text = table.Find(entry.number);
                if (!text) {
                    report.problems.push_back(name + ": number " + std::to_string(entry.number) +
                                              " is missing (English has it on line " + std::to_string(entry.line) +
                                              ")");
                } else if (PlaceholdersOf(*text) != PlaceholdersOf(entry.text)) {
                    int line = 0;
                    // The line of the translated entry is found by a linear search, since Find
                    // returns only the text.
                    for (const auto& own : table.Entries())
                        if (own.number == entry.number) line = own.line;
                    report.problems.push_back(name + " line " + std::to_string(line) + ": number " +
                                              std::to_string(entry.number) + " has placeholders " +
                                              Join(PlaceholdersOf(*text)) + " but English has " +
                                              Join(PlaceholdersOf(entry.text)));
                }
            }
            // These are the reverse checks: numbers in the translation that English lacks.
            for (const StringTable::Entry& entry : table.Entries())
                if (!englishTable->second.Find(entry.number))
                    report.problems.push_back(name + " line " + std::to_string(entry.line) + ": number " +
                                              std::to_string(entry.number) + " is not in English");
        }
    }
    // Each use is checked in every language that has a table for its group. A language without
    // that group's table was already reported above.
    for (const StringNumberUse& use : uses)
        for (const auto& [language, groups] : tables) {
            auto found = groups.find(use.number / 1000 * 1000);
            if (found != groups.end() && !found->second.Find(use.number))
                report.problems.push_back(use.file + " line " + std::to_string(use.line) + ": string number " +
                                          std::to_string(use.number) + " is missing from " +
                                          StringTableFileName(language, found->first));
        }
    return report;
}

}  // namespace quillmet
