// Fuzzes the start-up command string parser: any text must parse or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "agent/CommandParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quillmet::CommandParser parser;
    parser.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int32_t i = 0; i <= parser.ArgumentCount() + 1; ++i) parser.Argument(i);
    parser.ParameterTest("FILE");
    parser.Parameter("FORMFIT");
    return 0;
}
