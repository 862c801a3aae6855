// ProfileText: one pass over the lines, no copies of the text until a write builds the new one.
#include "platform/profile/ProfileText.h"
#include "platform/AsciiCase.h"

#include <vector>

namespace quillmet {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// One line of the text: where it starts and ends (without its line break) in the text.
struct Line {
    size_t begin = 0;
    size_t end = 0;
};

// Walks the lines after a byte-order mark; the callback returns false to stop.
template <typename Callback>
void ForEachLine(std::string_view text, Callback&& callback) {
    size_t pos = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    while (pos < text.size()) {
        size_t newline = text.find('\n', pos);
        size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
        size_t end = newline == std::string_view::npos ? text.size() : newline;
        if (end > pos && text[end - 1] == '\r') --end;
        if (!callback(Line{pos, end})) return;
        pos = next;
    }
}

// The name of a section header line, or nullopt for other lines.
std::optional<std::string_view> SectionName(std::string_view trimmed) {
    if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
    size_t close = trimmed.rfind(']');
    std::string_view inside =
        close == 0 || close == std::string_view::npos ? trimmed.substr(1) : trimmed.substr(1, close - 1);
    return Trim(inside);
}

// The key of a line inside a section, or nullopt for blank lines and comments.
std::optional<std::string_view> KeyName(std::string_view trimmed) {
    if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
    return Trim(trimmed.substr(0, trimmed.find('=')));
}

struct Located {
    bool sectionFound = false;
    size_t insertAt = 0;       // just after the section's last non-blank line
    std::optional<Line> line;  // the key's line
};

Located Locate(std::string_view text, std::string_view section, std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    Located found;
    bool inSection = false;
    ForEachLine(text, [&](Line line) {
        std::string_view trimmed = Trim(text.substr(line.begin, line.end - line.begin));
        if (auto name = SectionName(trimmed)) {
            if (found.sectionFound) return false;  // only the first section of that name counts
            inSection = AsciiCase::Equal(*name, section);
            if (inSection) {
                found.sectionFound = true;
                found.insertAt = line.end;
            }
            return true;
        }
        if (!inSection) return true;
        if (!trimmed.empty()) found.insertAt = line.end;
        if (auto name = KeyName(trimmed); name && AsciiCase::Equal(*name, key)) {
            found.line = line;
            return false;
        }
        return true;
    });
    return found;
}

std::string_view LineBreakOf(std::string_view text) {
    size_t newline = text.find('\n');
    if (newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r') return "\r\n";
    return "\n";
}

bool Writable(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section, std::string_view key) {
    Located found = Locate(text, section, key);
    if (!found.line) return std::nullopt;
    std::string_view line = Trim(text.substr(found.line->begin, found.line->end - found.line->begin));
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::string();
    std::string_view value = Trim(line.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::optional<std::string> WithProfileValue(std::string_view text, std::string_view section, std::string_view key,
                                            std::string_view value) {
    std::string_view trimmedKey = Trim(key);
    if (!Writable(section) || !Writable(key) || !Writable(value)) return std::nullopt;
    if (trimmedKey.find('=') != std::string_view::npos) return std::nullopt;
    if (!trimmedKey.empty() && (trimmedKey.front() == '[' || trimmedKey.front() == ';')) return std::nullopt;

    Located found = Locate(text, section, key);
    std::string out;
    out.reserve(text.size() + key.size() + value.size() + section.size() + 8);
    if (found.line) {
        // Only the value's characters change; the key, the blanks and anything after stay.
        std::string_view line = text.substr(found.line->begin, found.line->end - found.line->begin);
        size_t equals = line.find('=');
        size_t valueBegin, valueEnd;
        if (equals == std::string_view::npos) {
            valueBegin = valueEnd = line.size();
            out.append(text.substr(0, found.line->begin)).append(line).append("=");
        } else {
            valueBegin = equals + 1;
            while (valueBegin < line.size() && IsBlank(line[valueBegin])) ++valueBegin;
            valueEnd = line.size();
            while (valueEnd > valueBegin && IsBlank(line[valueEnd - 1])) --valueEnd;
            out.append(text.substr(0, found.line->begin + valueBegin));
        }
        out.append(value);
        out.append(text.substr(found.line->begin + valueEnd));
        return out;
    }
    std::string_view lineBreak = LineBreakOf(text);
    std::string entry = std::string(trimmedKey) + "=" + std::string(value);
    if (found.sectionFound) {
        out.append(text.substr(0, found.insertAt));
        out.append(lineBreak).append(entry);
        out.append(text.substr(found.insertAt));
        // A section that ended the text without a line break now ends with the new line, which gets one.
        if (found.insertAt == text.size()) out.append(lineBreak);
        return out;
    }
    out.append(text);
    if (!out.empty() && out.back() != '\n') out.append(lineBreak);
    out.append("[").append(Trim(section)).append("]").append(lineBreak).append(entry).append(lineBreak);
    return out;
}

}  // namespace quillmet
