// ErrorNumberOf: what an action raises as an AgentError, for tests that expect the toolkit's and
// the agent's run-time errors.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/automation/AgentError.h"

namespace quillmet::testing {

// The AgentError the action raises, or nullopt when it raises none.
std::optional<AgentError> RaisedBy(const std::function<void()>& action);
// The number of the AgentError the action raises, or nullopt when it raises none.
std::optional<int32_t> ErrorNumberOf(const std::function<void()>& action);

}  // namespace quillmet::testing
