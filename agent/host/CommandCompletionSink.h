// CommandCompletionSink: how a posted command's completion reaches the agent (Measure implements it).
#pragma once

#include <cstdint>

namespace quillmet {

class CommandCompletionSink {
public:
    virtual ~CommandCompletionSink();
    // The command with that identifier is done. Hosts call it from a message loop handler, never
    // from inside HostContext::CommandPost.
    virtual void CommandComplete(int32_t id) = 0;
};

}  // namespace quillmet
