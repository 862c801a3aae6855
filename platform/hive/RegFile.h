// RegFile: registry text files ("REGEDIT4", "Windows Registry Editor Version 5.00") read into the hive
// and written from it. Only string values exist in the hive, so only "name"="data" lines are taken.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hive/Hive.h"

namespace quillmet {

// A refused file: the message names the file and the line.
class RegFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RegOperation {
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
    Kind kind = Kind::CreateKey;
    std::string keyPath;    // relative to the machine root
    std::string valueName;  // empty: the key's default value ("@")
    std::string data;
    int line = 0;
};

// Reads the whole file; a malformed line, a value of another type (dword:, hex:) or a key outside
// HKEY_LOCAL_MACHINE raises RegFileError with its line number. UTF-8 or UTF-16 (with its mark).
std::vector<RegOperation> ParseRegFile(std::string_view content, std::string_view fileName);

// Applies the operations in one transaction: all of them, or (on RegFileError) none.
void ApplyRegFile(Hive& hive, const std::vector<RegOperation>& operations, std::string_view fileName);

// The key (a path below the machine root), its values and everything below it as registry text.
// Raises RegFileError when the key is missing or holds text a registry file cannot carry.
std::string ExportRegFile(Hive& hive, std::string_view keyPath);

// A name or data in the quoted form of registry files: \ and " escaped with a backslash.
std::string EscapeRegText(std::string_view text);

// "HKEY_LOCAL_MACHINE\SOFTWARE\Orvanta" or "HKLM\…" → "SOFTWARE\Orvanta"; a path without a root
// name is taken as below the machine root; another root gives nullopt.
std::optional<std::string> MachineRelativePath(std::string_view keyName);

}  // namespace quillmet
