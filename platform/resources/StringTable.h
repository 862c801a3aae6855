// StringTable: one language's texts of one group of string numbers, read from a table file
// ("ENU113000.str": UTF-8 lines "number<TAB>text" with \n, \t and \\ escapes and # comments).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillmet {

// A malformed table: the message names the file and the line.
class StringTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StringTable {
public:
    struct Entry {
        int32_t number = 0;
        std::string text;
        int line = 0;
    };

    // Reads a table's text. A line without a number, a number without a tab and text, a bad escape
    // or a number given twice raises StringTableError: a table is whole or not at all. With a group,
    // every number must also belong to it (group ≤ number < group + 1000).
    static StringTable Parse(std::string_view content, std::string_view fileName, std::optional<int32_t> group = {});
    // Reads a table file; a file that cannot be read raises StringTableError too.
    static StringTable Load(const std::filesystem::path& file, std::optional<int32_t> group = {});

    // The text of the number, or nullptr.
    const std::string* Find(int32_t number) const;
    // The entries in the order of the file.
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<int32_t, size_t> m_index;
};

// A table file's name: the language code, the group with at least five digits, ".str".
std::string StringTableFileName(std::string_view languageCode, int32_t group);

// Writes a text in the table form: the escapes that Parse reads back.
std::string EscapeTableText(std::string_view text);

}  // namespace quillmet
