// AgentError: what the system "raises": an error number, the source that raised it and a text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quillmet {

class AgentError : public std::runtime_error {
public:
    AgentError(int32_t number, std::string source, std::string description);

    int32_t Number() const { return m_number; }
    const std::string& Source() const { return m_source; }
    const std::string& Description() const { return m_description; }

private:
    int32_t m_number;
    std::string m_source;
    std::string m_description;
};

// Error numbers of the original toolkit's run time that our conversions and calls raise.
namespace vbError {
constexpr int32_t kInvalidProcedureCall = 5;
constexpr int32_t kOverflow = 6;
constexpr int32_t kSubscriptOutOfRange = 9;
constexpr int32_t kTypeMismatch = 13;
constexpr int32_t kObjectRequired = 424;
constexpr int32_t kCannotCreateObject = 429;
constexpr int32_t kMemberNotFound = 438;
constexpr int32_t kWrongArgumentCount = 450;
constexpr int32_t kObjectVariableNotSet = 91;
}  // namespace vbError

}  // namespace quillmet
