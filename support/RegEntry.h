// RegEntry: access to one registry key below the agent's root ("SOFTWARE\Orvanta"). One object per
// use: create it, open or create a key, read or write its values, let it go (which closes the key).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/VariantArray.h"
#include "platform/hive/Hive.h"

namespace quillmet {

class RegEntry {
public:
    // The errors RegEntry raises (AgentError), with the sources "RegEntry.CreateInternal",
    // "RegEntry.OpenInternal" and "RegEntry.SetValue".
    static constexpr int32_t kErrorCreateKey = 5000;
    static constexpr int32_t kErrorOpenKey = 5001;
    static constexpr int32_t kErrorSetValue = 5002;
    // Values are read through buffers of this many bytes; longer data reads as empty.
    static constexpr size_t kReadLimit = 255;

    RegEntry() = default;
    ~RegEntry();
    RegEntry(const RegEntry&) = delete;
    RegEntry& operator=(const RegEntry&) = delete;

    // Closes the current key and opens root\path (blanks and trailing backslashes removed); a missing
    // key raises 5001 and leaves no key open.
    void OpenKey(std::string_view path);
    // Whether root\path (as given) can be opened; the current key is untouched. Never raises.
    bool TestKey(std::string_view path);
    // Closes the current key and opens root\path, creating every missing level; raises 5000.
    void CreateKey(std::string_view path);

    // Reads never raise: no key open or an unreadable value gives the empty text (and False).
    std::string GetString(std::string_view valueName);
    // False for "", "0", "no" and "false" in any case; True for every other text.
    bool GetBoolean(std::string_view valueName);
    // Writes nothing without an open key; an empty text deletes the value; a refused write raises 5002.
    void SetString(std::string_view valueName, std::string_view text);
    void SetBoolean(std::string_view valueName, bool value);
    void DeleteValue(std::string_view valueName);

    // Appends the sub-key names of the current key to the collection and returns its new count
    // (0 with no key open or on any error).
    int16_t Query(std::vector<std::string>& collection);
    // Resets the table and fills it with the current key's values: (0, i) the name, (1, i) the data,
    // in the order they were created. Returns their number (0 with no key open or on any error).
    int16_t QueryValues(VariantArray& table);

    const std::string& DefaultRoot() const { return m_defaultRoot; }
    void SetDefaultRoot(std::string root) { m_defaultRoot = std::move(root); }

private:
    struct OpenedKey {
        std::shared_ptr<Hive> hive;
        Hive::KeyId key;
    };
    OpenedKey OpenInternal(const std::string& fullPath);
    Hive::KeyId CreateInternal(Hive& hive, Hive::KeyId parent, std::string_view path);
    void CloseKey();
    std::string FullPath(std::string_view path) const;

    std::shared_ptr<Hive> m_hive;
    std::optional<Hive::KeyId> m_key;
    std::string m_defaultRoot = "SOFTWARE\\Orvanta";
};

}  // namespace quillmet
