// ConsoleToken: generation from std::random_device and a comparison without early exit.
#include "console/ConsoleToken.h"

#include <random>

namespace quillmet::console {

std::string NewToken() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device device;
    std::string token;
    token.reserve(64);
    // Eight 32-bit words of eight hex digits each give the 64 digits reserved above.
    for (int i = 0; i < 8; ++i) {
        const uint32_t word = device();
        // Nibbles go out low first, so the word 0x12 yields "21000000".
        for (int shift = 0; shift < 32; shift += 4) token.push_back(kDigits[(word >> shift) & 0xF]);
    }
    return token;
}

bool TokenMatches(std::string_view given, std::string_view token) {
    // An empty token matches nothing, not even an empty text.
    if (given.size() != token.size() || token.empty()) return false;
    unsigned char difference = 0;
    // Any differing bit stays set in the OR, and the loop never stops early.
    for (size_t i = 0; i < token.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ token[i]);
    return difference == 0;
}

}  // namespace quillmet::console
