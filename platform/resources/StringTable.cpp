// StringTable: a strict reader, since a table that loads half would show the operator wrong texts.
#include "platform/resources/StringTable.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/WholeFile.h"

namespace quillmet {
namespace {

[[noreturn]] void Refuse(std::string_view fileName, int line, const std::string& message) {
    throw StringTableError(std::string(fileName) + " line " + std::to_string(line) + ": " + message);
}

std::string Unescape(std::string_view text, std::string_view fileName, int line) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Parse has already cut one \r from the end of the line, so any \r found here lies inside
        // the text.
        if (c == '\r') Refuse(fileName, line, "a carriage return inside the text");
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= text.size()) Refuse(fileName, line, "the text ends in a lone backslash");
        char next = text[++i];
        switch (next) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            default: Refuse(fileName, line, std::string("unknown escape '\\") + next + "'");
        }
    }
    return out;
}

}  // namespace

StringTable StringTable::Parse(std::string_view content, std::string_view fileName, std::optional<int32_t> group) {
    StringTable table;
    // The byte-order mark is dropped so that the first line's number starts at offset 0, where
    // from_chars begins reading.
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t newline = content.find('\n', pos);
        size_t end = newline == std::string_view::npos ? content.size() : newline;
        std::string_view line = content.substr(pos, end - pos);
        // For a last line without a newline, end + 1 is one past the size, which ends the loop.
        pos = end + 1;
        ++lineNumber;
        // The \r of a CRLF line break is removed here, so CRLF and LF files parse alike.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        // Blank lines and # comments are skipped but still counted in lineNumber. A number line
        // must start at column 0, because from_chars below reads from the very first character.
        if (first == std::string_view::npos || line[first] == '#') continue;

        int32_t number = 0;
        auto [after, error] = std::from_chars(line.data(), line.data() + line.size(), number);
        // from_chars accepts a leading '-' for int32_t, so signs are refused explicitly. after ==
        // data means no digits were read, and a number outside int32_t fails with an error.
        if (error != std::errc() || after == line.data() || line.front() == '-' || line.front() == '+')
            Refuse(fileName, lineNumber, "expected a string number at the start of the line");
        size_t digits = static_cast<size_t>(after - line.data());
        // Exactly one tab must follow the digits, so "12 text" (with a space) is refused.
        if (digits >= line.size() || line[digits] != '\t')
            Refuse(fileName, lineNumber, "expected a tab and the text after number " + std::to_string(number));
        std::string_view raw = line.substr(digits + 1);
        if (raw.empty()) Refuse(fileName, lineNumber, "number " + std::to_string(number) + " has no text");
        // For example, group 113000 accepts 113000 through 113999, and 114000 is refused.
        if (group && (number < *group || number >= *group + 1000))
            Refuse(fileName, lineNumber,
                   "number " + std::to_string(number) + " does not belong to group " + std::to_string(*group));
        // A duplicate is refused, and the message names the line of the first occurrence.
        if (auto found = table.m_index.find(number); found != table.m_index.end())
            Refuse(fileName, lineNumber,
                   "number " + std::to_string(number) + " is given twice (first on line " +
                       std::to_string(table.m_entries[found->second].line) + ")");
        // m_index maps each number to its position in m_entries, so Entries keeps file order while
        // Find is a hash lookup.
        table.m_index.emplace(number, table.m_entries.size());
        table.m_entries.push_back({number, Unescape(raw, fileName, lineNumber), lineNumber});
    }
    return table;
}

StringTable StringTable::Load(const std::filesystem::path& file, std::optional<int32_t> group) {
    int error = 0;
    const std::optional<std::string> content = ReadWholeFile(file, error);
    // The error code filled in by ReadWholeFile becomes the message text.
    if (!content) throw StringTableError(file.string() + ": " + std::strerror(error));
    return Parse(*content, file.string(), group);
}

const std::string* StringTable::Find(int32_t number) const {
    auto found = m_index.find(number);
    // The pointer points into m_entries and is valid only while this table is alive.
    return found == m_index.end() ? nullptr : &m_entries[found->second].text;
}

std::string StringTableFileName(std::string_view languageCode, int32_t group) {
    char digits[16];
    // %05d pads to at least five digits, so group 0 gives "00000", while 113000 keeps all six
    // digits: "ENU113000.str".
    std::snprintf(digits, sizeof digits, "%05d", group);
    return std::string(languageCode) + digits + ".str";
}

std::string EscapeTableText(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace quillmet
