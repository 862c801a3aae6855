// AgentError: the number, source and description travel together to whoever reports them.
#include "platform/automation/AgentError.h"

#include <utility>

namespace quillmet {

AgentError::AgentError(int32_t number, std::string source, std::string description)
    : std::runtime_error(source + ": " + description + " (" + std::to_string(number) + ")"),
      m_number(number),
      m_source(std::move(source)),
      m_description(std::move(description)) {}

}  // namespace quillmet
