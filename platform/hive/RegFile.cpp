// RegFile: the registry text format, strict on input so that a half-understood file changes nothing.
#include "platform/hive/RegFile.h"
#include "platform/AsciiCase.h"

#include <cstdint>

namespace quillmet {
namespace {

// The two header lines accepted as the first non-blank line; exports write the version 5 one.
constexpr std::string_view kRegedit4 = "REGEDIT4";
constexpr std::string_view kRegedit5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kMachineRoot = "HKEY_LOCAL_MACHINE";

// Trims only spaces and tabs; an all-blank text gives an empty view.
std::string_view Trim(std::string_view text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && AsciiCase::Equal(text.substr(0, prefix.size()), prefix);
}

// Encodes one code point as 1 to 4 UTF-8 bytes. Example: U+00E9 is below 0x800, so it becomes
// 0xC0|3 and 0x80|0x29, the bytes C3 A9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The file as UTF-8: regedit writes version 5 files in UTF-16 with a byte-order mark.
std::string DecodeText(std::string_view content, std::string_view fileName) {
    // Only the little-endian mark FF FE selects UTF-16; other content is taken as UTF-8.
    if (content.size() >= 2 && static_cast<unsigned char>(content[0]) == 0xFF &&
        static_cast<unsigned char>(content[1]) == 0xFE) {
        if (content.size() % 2 != 0)
            throw RegFileError(std::string(fileName) + ": the UTF-16 text ends in half a character");
        std::string out;
        for (size_t i = 2; i < content.size(); i += 2) {
            uint32_t unit = static_cast<unsigned char>(content[i]) | (static_cast<unsigned char>(content[i + 1]) << 8);
            // A high surrogate followed by a low one is joined into one code point. Example: D83D
            // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and i moves past both units.
            // The i + 3 bound keeps the second unit inside the content.
            if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < content.size()) {
                uint32_t low =
                    static_cast<unsigned char>(content[i + 2]) | (static_cast<unsigned char>(content[i + 3]) << 8);
                if (low >= 0xDC00 && low < 0xE000) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            AppendUtf8(out, unit);
        }
        return out;
    }
    // A UTF-8 byte-order mark would otherwise break the header comparison.
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    return std::string(content);
}

class LineParser {
public:
    // Bound to one line, so every refusal names the file and line number.
    LineParser(std::string_view fileName, int line) : m_fileName(fileName), m_line(line) {}

    [[noreturn]] void Refuse(const std::string& message) const {
        throw RegFileError(std::string(m_fileName) + " line " + std::to_string(m_line) + ": " + message);
    }

    // A quoted text with the \\ and \" escapes; the position is just after the opening quote.
    std::string Quoted(std::string_view text, size_t& pos) const {
        // pos ends just past the closing quote, where the caller goes on. Example: for "a\"b"=x
        // with pos 1, it returns a"b and leaves pos on the '='.
        std::string out;
        while (pos < text.size()) {
            char c = text[pos++];
            if (c == '"') return out;
            if (c == '\\') {
                // A backslash as the last character leaves the loop and is reported as unclosed
                // text.
                if (pos >= text.size()) break;
                char next = text[pos++];
                if (next != '\\' && next != '"') Refuse(std::string("unknown escape '\\") + next + "'");
                out += next;
            } else {
                out += c;
            }
        }
        Refuse("the quoted text is not closed");
    }

    std::string KeyPath(std::string_view name) const {
        std::optional<std::string> path = MachineRelativePath(name);
        if (!path) Refuse("only keys below HKEY_LOCAL_MACHINE can be imported: '" + std::string(name) + "'");
        std::string_view rest = *path;
        if (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
        size_t start = 0;
        // Each component is checked against the hive's rules here, so a bad name is refused with
        // its line number before anything is applied.
        while (!rest.empty()) {
            size_t end = rest.find('\\', start);
            std::string_view component = rest.substr(start, end == std::string_view::npos ? end : end - start);
            if (component.empty()) Refuse("the key '" + std::string(name) + "' has an empty name in its path");
            if (component.size() > Hive::kMaxKeyNameLength)
                Refuse("a key name in '" + std::string(name) + "' is longer than 255 characters");
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        return std::string(rest);
    }

private:
    std::string_view m_fileName;
    int m_line;
};

// Writes one bracketed section, then recurses into sub-keys in SubKeys order, parents before
// children. Values and SubKeys return complete vectors, so their cached statements are reset
// before the recursion reuses them.
void ExportKey(Hive& hive, Hive::KeyId key, const std::string& path, std::string& out) {
    out += "[" + std::string(kMachineRoot) + (path.empty() ? "" : "\\" + path) + "]\n";
    for (const auto& [name, data] : hive.Values(key)) {
        // ParseRegFile splits lines on line breaks, so a CR, LF or NUL would not read back as
        // written; the export throws instead.
        for (std::string_view text : {std::string_view(name), std::string_view(data)})
            if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
                throw RegFileError("value '" + name + "' of key '" + path +
                                   "' holds a line break or a NUL, which a registry file cannot carry");
        // The empty name is written as @, which ParseRegFile reads back as the empty name.
        out += (name.empty() ? std::string("@") : "\"" + EscapeRegText(name) + "\"") + "=\"" + EscapeRegText(data) +
               "\"\n";
    }
    out += "\n";
    for (const std::string& name : hive.SubKeys(key)) {
        // Names from SubKeys hold no backslash, so OpenKey takes each as one level.
        std::optional<Hive::KeyId> sub = hive.OpenKey(key, name);
        if (sub) ExportKey(hive, *sub, path.empty() ? name : path + "\\" + name, out);
    }
}

}  // namespace

// The inverse of LineParser::Quoted. Example: a"b\c becomes a\"b\\c.
std::string EscapeRegText(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

std::optional<std::string> MachineRelativePath(std::string_view keyName) {
    // A root name matches only whole or followed by a backslash: hklm\Software gives Software,
    // while HKLMX falls through and, naming no other root, is kept whole as a relative path.
    for (std::string_view root : {kMachineRoot, std::string_view("HKLM")}) {
        if (!StartsWithNoCase(keyName, root)) continue;
        std::string_view rest = keyName.substr(root.size());
        if (rest.empty()) return std::string();
        if (rest.front() == '\\') return std::string(rest.substr(1));
    }
    // Other roots give nullopt; any remaining name, such as Software\X, is taken as relative to
    // the machine root.
    if (StartsWithNoCase(keyName, "HKEY_") || StartsWithNoCase(keyName, "HKCU") || StartsWithNoCase(keyName, "HKCR") ||
        StartsWithNoCase(keyName, "HKU\\") || StartsWithNoCase(keyName, "HKCC"))
        return std::nullopt;
    return std::string(keyName);
}

std::vector<RegOperation> ParseRegFile(std::string_view content, std::string_view fileName) {
    std::string text = DecodeText(content, fileName);
    std::vector<RegOperation> operations;
    bool sawHeader = false;
    std::optional<std::string> currentKey;  // nullopt before the first key
    bool currentDeleted = false;
    int lineNumber = 0;
    size_t pos = 0;
    // The <= handles a last line without a newline; a file ending in a newline yields one more
    // empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view raw(text.data() + pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::string_view line = Trim(raw);
        LineParser parser(fileName, lineNumber);
        if (line.empty()) continue;
        // The header must be the first non-blank line; even a comment before it is refused.
        if (!sawHeader) {
            if (line != kRegedit4 && line != kRegedit5)
                parser.Refuse("expected \"REGEDIT4\" or \"Windows Registry Editor Version 5.00\" first");
            sawHeader = true;
            continue;
        }
        if (line.front() == ';') continue;
        if (line.front() == '[') {
            if (line.back() != ']') parser.Refuse("a key line must end with ']'");
            std::string_view name = line.substr(1, line.size() - 2);
            // A leading '-' inside the brackets deletes the key and everything below it.
            bool remove = !name.empty() && name.front() == '-';
            if (remove) name.remove_prefix(1);
            std::string path = parser.KeyPath(name);
            if (remove && path.empty()) parser.Refuse("the machine root cannot be deleted");
            operations.push_back(
                {remove ? RegOperation::Kind::DeleteKey : RegOperation::Kind::CreateKey, path, {}, {}, lineNumber});
            // Following value lines attach to this key; below a deleted one they are refused.
            currentKey = path;
            currentDeleted = remove;
            continue;
        }
        if (line.front() != '"' && line.front() != '@')
            parser.Refuse("expected a key in brackets or a \"name\"=\"data\" line");
        if (!currentKey) parser.Refuse("a value before the first key");
        if (currentDeleted) parser.Refuse("a value below a key that this file deletes");
        // Position 1 skips the opening quote or the @; after @ no name is parsed, so '=' must
        // follow.
        size_t at = 1;
        std::string name = line.front() == '@' ? std::string() : parser.Quoted(line, at);
        std::string_view rest = Trim(line.substr(at));
        if (rest.empty() || rest.front() != '=') parser.Refuse("expected '=' after the value name");
        rest = Trim(rest.substr(1));
        std::string shown = name.empty() ? "@" : "'" + name + "'";
        // "name"=- deletes the value.
        if (rest == "-") {
            operations.push_back({RegOperation::Kind::DeleteValue, *currentKey, name, {}, lineNumber});
            continue;
        }
        // Unquoted data is refused; typed data such as dword:1 gets a message naming its type.
        if (rest.empty() || rest.front() != '"') {
            std::string_view type = rest.substr(0, rest.find(':'));
            if (rest.find(':') != std::string_view::npos &&
                (StartsWithNoCase(type, "dword") || StartsWithNoCase(type, "hex") || StartsWithNoCase(type, "qword")))
                parser.Refuse("value " + shown + " has type " + std::string(type) +
                              "; only string values (\"data\") can be imported");
            parser.Refuse("value " + shown + " needs its data in double quotes");
        }
        size_t dataPos = 1;
        std::string data = parser.Quoted(rest, dataPos);
        if (!Trim(rest.substr(dataPos)).empty()) parser.Refuse("unexpected text after the data of value " + shown);
        operations.push_back({RegOperation::Kind::SetValue, *currentKey, name, data, lineNumber});
    }
    // A file of only blank lines never reaches a header.
    if (!sawHeader) throw RegFileError(std::string(fileName) + ": the file is empty, not a registry file");
    return operations;
}

// All operations share one transaction; a HiveError leaves the loop, the destructor rolls
// everything back, and the error returns as RegFileError with the failing line, so a file applies
// wholly or not at all.
void ApplyRegFile(Hive& hive, const std::vector<RegOperation>& operations, std::string_view fileName) {
    Hive::Transaction transaction(hive);
    const RegOperation* current = nullptr;
    try {
        // The key of the lines just applied, so that a run of values resolves its key once.
        Hive::KeyId key = 0;
        bool haveKey = false;
        std::string keyPath;
        // Returns the cached key for keyPath, creating every level when create is set or only
        // looking it up otherwise; a missing key stays unresolved, so the next call looks again.
        auto resolve = [&](bool create) {
            if (haveKey) return true;
            std::optional<Hive::KeyId> found = create ? std::optional<Hive::KeyId>(hive.CreateKey(Hive::kRoot, keyPath))
                                                      : hive.OpenKey(Hive::kRoot, keyPath);
            haveKey = found.has_value();
            key = found.value_or(0);
            return haveKey;
        };
        for (const RegOperation& operation : operations) {
            current = &operation;
            // The cache is dropped whenever the path changes. Example: a section with three values
            // resolves its key once.
            if (operation.keyPath != keyPath) {
                haveKey = false;
                keyPath = operation.keyPath;
            }
            switch (operation.kind) {
                case RegOperation::Kind::CreateKey: resolve(true); break;
                case RegOperation::Kind::DeleteKey:
                    // The cache is dropped, so a later section with the same path creates the key
                    // anew.
                    hive.DeleteKey(Hive::kRoot, keyPath);
                    haveKey = false;
                    break;
                case RegOperation::Kind::SetValue:
                    resolve(true);
                    hive.SetValue(key, operation.valueName, operation.data);
                    break;
                case RegOperation::Kind::DeleteValue:
                    // Deleting a value of a missing key does nothing and creates no key.
                    if (resolve(false)) hive.DeleteValue(key, operation.valueName);
                    break;
            }
        }
        transaction.Commit();
    } catch (const HiveError& error) {
        // current is null only when the failure came before the first operation.
        throw RegFileError(std::string(fileName) + " line " + std::to_string(current ? current->line : 0) + ": " +
                           error.what());
    }
}

std::string ExportRegFile(Hive& hive, std::string_view keyPath) {
    std::string path(keyPath);
    while (!path.empty() && path.back() == '\\') path.pop_back();
    std::optional<Hive::KeyId> key = hive.OpenKey(Hive::kRoot, path);
    if (!key) throw RegFileError("the key '" + std::string(kMachineRoot) + "\\" + path + "' does not exist");
    std::string out = std::string(kRegedit5) + "\n\n";
    ExportKey(hive, *key, path, out);
    return out;
}

}  // namespace quillmet
