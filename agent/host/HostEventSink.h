// HostEventSink: the receiver of host events attached with HostContext::MonitorAttach (the agent's
// Monitor implements it).
#pragma once

#include <cstdint>

#include "platform/automation/Variant.h"

namespace quillmet {

class HostEventSink {
public:
    virtual ~HostEventSink();
    virtual void ProcessEvent(int16_t event, Variant& data) = 0;
    virtual void ProcessMessage(int16_t event, Variant& data) = 0;
};

}  // namespace quillmet
