// RegEntry: the registry rules of the agent (string values, 255-byte reads, Boolean texts) over the hive.
#include "support/RegEntry.h"

#include <limits>

#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"
#include "support/modStringRes.h"

namespace quillmet {
namespace {

// String-table numbers of the error descriptions; Raise formats each one with the key path or
// value name.
constexpr int32_t kTextCannotOpen = 110001;
constexpr int32_t kTextCannotCreateLevel = 110002;
constexpr int32_t kTextCannotWrite = 110003;

// Only spaces are removed; tabs and other blanks stay part of the path.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The localised description, with the hive's own reason when the file is at fault.
[[noreturn]] void Raise(int32_t number, const char* source, int32_t text, std::string_view name,
                        std::string_view reason = {}) {
    // If the formatted text comes back empty, the hive's reason becomes the whole description;
    // otherwise it is appended in brackets, e.g. "text" and "denied" give "text (denied)".
    std::string description = modStringRes::GetTextFormatted(text, std::string(name));
    if (!reason.empty()) description += description.empty() ? std::string(reason) : " (" + std::string(reason) + ")";
    throw AgentError(number, source, description);
}

// No trimming is done here, so "no " with a trailing blank counts as true, and so does "0.0".
bool IsFalseText(std::string_view text) {
    return text.empty() || text == "0" || AsciiCase::Equal(text, "NO") || AsciiCase::Equal(text, "FALSE");
}

}  // namespace

RegEntry::~RegEntry() { CloseKey(); }

void RegEntry::CloseKey() {
    // An empty m_key is what every reader and writer tests for "no key open"; the hive is released
    // with it.
    m_key.reset();
    m_hive.reset();
}

// An empty path still gets the backslash, giving the root followed by "\".
std::string RegEntry::FullPath(std::string_view path) const { return m_defaultRoot + "\\" + std::string(path); }

// A failure to get the hive and a failure to open the key both raise 5001; only a thrown HiveError
// adds its reason.
RegEntry::OpenedKey RegEntry::OpenInternal(const std::string& fullPath) {
    std::optional<Hive::KeyId> key;
    std::shared_ptr<Hive> hive;
    try {
        hive = Hive::Default();
        key = hive->OpenKey(Hive::kRoot, fullPath);
    } catch (const HiveError& error) {
        Raise(kErrorOpenKey, "RegEntry.OpenInternal", kTextCannotOpen, fullPath, error.what());
    }
    // Raise never returns, so the dereference below is reached only with a key.
    if (!key) Raise(kErrorOpenKey, "RegEntry.OpenInternal", kTextCannotOpen, fullPath);
    return {std::move(hive), *key};
}

void RegEntry::OpenKey(std::string_view path) {
    // Closing first means a failed open leaves the object with no key, not the previous one.
    CloseKey();
    path = TrimBlanks(path);
    while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    OpenedKey opened = OpenInternal(FullPath(path));
    m_hive = std::move(opened.hive);
    m_key = opened.key;
}

bool RegEntry::TestKey(std::string_view path) {
    // Every exception is swallowed; the key opened here is dropped on return and m_key is not
    // touched.
    try {
        OpenInternal(FullPath(path));
        return true;
    } catch (...) {
        return false;
    }
}

void RegEntry::CreateKey(std::string_view path) {
    CloseKey();
    std::string fullPath = FullPath(path);
    std::shared_ptr<Hive> hive;
    try {
        hive = Hive::Default();
    } catch (const HiveError& error) {
        Raise(kErrorCreateKey, "RegEntry.CreateInternal", kTextCannotOpen, fullPath, error.what());
    }
    // CloseKey already ran, so if CreateInternal raises, both m_key and m_hive stay empty.
    m_key = CreateInternal(*hive, Hive::kRoot, fullPath);
    m_hive = std::move(hive);
}

// Level by level from the machine root, as the registry's create call does it.
Hive::KeyId RegEntry::CreateInternal(Hive& hive, Hive::KeyId parent, std::string_view path) {
    // Splits at the first backslash, opens or creates that level under parent, then recurses on
    // the rest: "A\B\C" gives A under the root, B under A and C under B.
    size_t slash = path.find('\\');
    if (slash == std::string_view::npos) {
        try {
            if (auto key = hive.OpenKey(parent, path)) return *key;
            return hive.CreateSubKey(parent, path);
        } catch (const HiveError& error) {
            // The description names only the last segment, not the full path.
            Raise(kErrorCreateKey, "RegEntry.CreateInternal", kTextCannotOpen, path, error.what());
        }
    }
    std::string_view head = path.substr(0, slash);
    Hive::KeyId headKey = 0;
    try {
        // An empty head, as from a doubled backslash, is not opened but passed straight to
        // CreateSubKey.
        std::optional<Hive::KeyId> key = head.empty() ? std::nullopt : hive.OpenKey(parent, head);
        headKey = key ? *key : hive.CreateSubKey(parent, head);
    } catch (const HiveError& error) {
        Raise(kErrorCreateKey, "RegEntry.CreateInternal", kTextCannotCreateLevel, head, error.what());
    }
    return CreateInternal(hive, headKey, path.substr(slash + 1));
}

std::string RegEntry::GetString(std::string_view valueName) {
    if (!m_key) return {};
    try {
        std::optional<std::string> data = m_hive->GetValue(*m_key, valueName);
        // The size is checked before the NUL is dropped, so 256 bytes ending in a NUL read as
        // empty. Only one trailing NUL is removed: "abc\0" gives "abc".
        if (!data || data->size() > kReadLimit) return {};
        if (!data->empty() && data->back() == '\0') data->pop_back();
        return std::move(*data);
    } catch (const HiveError&) {
        return {};
    }
}

bool RegEntry::GetBoolean(std::string_view valueName) {
    if (!m_key) return false;
    // A missing value reads as "" and so as false.
    return !IsFalseText(GetString(valueName));
}

void RegEntry::SetString(std::string_view valueName, std::string_view text) {
    if (!m_key) return;
    // An empty text is never stored; reading it back gives "" either way.
    if (text.empty()) {
        DeleteValue(valueName);
        return;
    }
    try {
        m_hive->SetValue(*m_key, valueName, text);
    } catch (const HiveError& error) {
        Raise(kErrorSetValue, "RegEntry.SetValue", kTextCannotWrite, valueName, error.what());
    }
}

// "false" is stored rather than deleted; GetBoolean reads both words back correctly.
void RegEntry::SetBoolean(std::string_view valueName, bool value) { SetString(valueName, value ? "true" : "false"); }

void RegEntry::DeleteValue(std::string_view valueName) {
    if (!m_key) return;
    try {
        m_hive->DeleteValue(*m_key, valueName);
    } catch (const HiveError&) {
        // A value that cannot be deleted is left; callers never depend on it.
    }
}

int16_t RegEntry::Query(std::vector<std::string>& collection) {
    if (!m_key) return 0;
    try {
        std::vector<std::string> names = m_hive->SubKeys(*m_key);
        // The limit counts the names already in the collection plus the new ones. Past 32767
        // nothing is appended, and 0 is returned.
        if (collection.size() + names.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) return 0;
        for (std::string& name : names) collection.push_back(std::move(name));
        // The count is that of the whole collection, not just the names added now.
        return static_cast<int16_t>(collection.size());
    } catch (const HiveError&) {
        return 0;
    }
}

int16_t RegEntry::QueryValues(VariantArray& table) {
    // Reset first, so every 0 return leaves an empty table.
    table = VariantArray();
    if (!m_key) return 0;
    try {
        std::vector<std::pair<std::string, std::string>> values = m_hive->Values(*m_key);
        // Enumeration ends at the first value that does not fit the reading buffers: a name and its
        // NUL in 255 bytes, data in 255 bytes.
        size_t count = 0;
        // A 300-byte value at index 2 stops the count at 2; later values are dropped even if they
        // are short.
        while (count < values.size() && values[count].first.size() < kReadLimit &&
               values[count].second.size() <= kReadLimit)
            ++count;
        if (count == 0) return 0;
        if (count > static_cast<size_t>(std::numeric_limits<int16_t>::max())) return 0;
        // Two rows by count columns, with column indices 0 to count-1.
        VariantArray filled(0, 1, 0, static_cast<int32_t>(count) - 1);
        for (size_t i = 0; i < count; ++i) {
            std::string data = values[i].second;
            while (!data.empty() && data.back() == '\0') data.pop_back();
            filled.At(0, static_cast<int32_t>(i)) = Variant(values[i].first);
            filled.At(1, static_cast<int32_t>(i)) = Variant(std::move(data));
        }
        table = std::move(filled);
        return static_cast<int16_t>(count);
    } catch (const HiveError&) {
        return 0;
    }
}

}  // namespace quillmet
