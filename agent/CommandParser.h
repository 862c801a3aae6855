// CommandParser: splits the host's start-up command string into arguments and /switches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmet {

class CommandParser {
public:
    // Clears what was collected and scans the string. False on a syntax error or a repeated
    // switch; what was collected up to that point stays available, since start-up uses it anyway.
    bool Parse(std::string_view sCmd);

    int32_t ArgumentCount() const { return static_cast<int32_t>(m_arguments.size()); }
    int32_t ParameterCount() const { return static_cast<int32_t>(m_parameters.size()); }

    // The argument at a 1-based index; empty when there is none.
    std::string Argument(int32_t index) const;
    // A switch's value; empty when absent or given without a value. Names compare without case.
    std::string Parameter(std::string_view name) const;
    // The value, upper-cased, is "1", "T", "TRUE", "Y" or "YES".
    bool ParameterTest(std::string_view name) const;
    bool ParameterExists(std::string_view name) const;

private:
    bool AddParameter(const std::string& name, std::string value);
    const std::string* Find(std::string_view name) const;

    std::vector<std::string> m_arguments;
    std::vector<std::pair<std::string, std::string>> m_parameters;  // upper-cased name, value
};

}  // namespace quillmet
