// ErrorNumberOf: runs the action and keeps the AgentError it raises.
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet::testing {

std::optional<AgentError> RaisedBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const AgentError& error) {
        return error;
    }
    return std::nullopt;
}

std::optional<int32_t> ErrorNumberOf(const std::function<void()>& action) {
    std::optional<AgentError> error = RaisedBy(action);
    if (!error) return std::nullopt;
    return error->Number();
}

}  // namespace quillmet::testing
