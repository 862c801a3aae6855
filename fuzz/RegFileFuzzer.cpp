// Fuzzes the reading of registry text files: any input is refused with a RegFileError or read; what is
// read writes back (escaped) and reads again to the same operations.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/hive/RegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<quillmet::RegOperation> operations;
    try {
        operations = quillmet::ParseRegFile(text, "fuzz.reg");
    } catch (const quillmet::RegFileError&) {
        return 0;
    }
    // Write what was read in the file's own form and read it again.
    std::string again = "REGEDIT4\n";
    for (const auto& operation : operations) {
        using Kind = quillmet::RegOperation::Kind;
        std::string key = "HKEY_LOCAL_MACHINE" + (operation.keyPath.empty() ? "" : "\\" + operation.keyPath);
        std::string name =
            operation.valueName.empty() ? "@" : "\"" + quillmet::EscapeRegText(operation.valueName) + "\"";
        switch (operation.kind) {
            case Kind::CreateKey: again += "[" + key + "]\n"; break;
            case Kind::DeleteKey: again += "[-" + key + "]\n"; break;
            case Kind::SetValue: again += name + "=\"" + quillmet::EscapeRegText(operation.data) + "\"\n"; break;
            case Kind::DeleteValue: again += name + "=-\n"; break;
        }
    }
    std::vector<quillmet::RegOperation> reread;
    try {
        reread = quillmet::ParseRegFile(again, "again.reg");
    } catch (const quillmet::RegFileError&) {
        // Data with a line break cannot be written back in this form; nothing else may fail.
        for (const auto& operation : operations)
            if (operation.data.find_first_of("\r\n") != std::string::npos ||
                operation.valueName.find_first_of("\r\n") != std::string::npos)
                return 0;
        std::abort();
    }
    if (reread.size() != operations.size()) std::abort();
    for (size_t i = 0; i < reread.size(); ++i)
        if (reread[i].kind != operations[i].kind || reread[i].keyPath != operations[i].keyPath ||
            reread[i].valueName != operations[i].valueName || reread[i].data != operations[i].data)
            std::abort();
    return 0;
}
