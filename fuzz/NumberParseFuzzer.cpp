// Fuzzes the reading of numbers from outside text and their formatting back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/automation/AgentError.h"
#include "platform/automation/Variant.h"
#include "platform/locale/NumberFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The German locale is taken without a check; the loop reads each text both with it and with
    // the invariant rules.
    auto locale = *quillmet::Locale::FromName("de-DE");
    for (auto parsed : {quillmet::ParseNumber(text, locale), quillmet::ParseInvariantNumber(text)}) {
        if (!parsed.Ok()) continue;
        try {
            quillmet::FormatNumber(parsed.value, "##0.0000", locale);
            quillmet::FormatInvariant(parsed.value);
        } catch (const quillmet::AgentError&) {
        }
    }
    try {
        // The same text also goes through the Variant conversion to an integer; an AgentError
        // there counts as a clean refusal.
        quillmet::Variant(std::string(text)).ToInteger();
    } catch (const quillmet::AgentError&) {
    }
    return 0;
}
