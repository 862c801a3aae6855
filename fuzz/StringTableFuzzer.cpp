// Fuzzes the reading of string tables: any input is refused with a StringTableError or read; every
// text read writes back (escaped) and reads again the same, and its pseudo-localisation keeps its
// placeholders.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/resources/PseudoLocalisation.h"
#include "platform/resources/StringTable.h"
#include "platform/resources/StringTableCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<quillmet::StringTable> table;
    try {
        table =
            quillmet::StringTable::Parse(text, "fuzz.str", size % 2 ? std::optional<int32_t>(113000) : std::nullopt);
    } catch (const quillmet::StringTableError&) {
        return 0;
    }
    std::string again;
    for (const auto& entry : table->Entries())
        again += std::to_string(entry.number) + "\t" + quillmet::EscapeTableText(entry.text) + "\n";
    quillmet::StringTable reread = quillmet::StringTable::Parse(again, "again.str");
    if (reread.Entries().size() != table->Entries().size()) std::abort();
    for (const auto& entry : table->Entries()) {
        const std::string* back = reread.Find(entry.number);
        if (!back || *back != entry.text) std::abort();
        if (quillmet::PlaceholdersOf(quillmet::PseudoLocalise(entry.text)) != quillmet::PlaceholdersOf(entry.text))
            std::abort();
    }
    quillmet::FindStringNumbers(text, "fuzz.cpp", {113000, 110000});
    return 0;
}
