// Monitor: receives the host's events for the agent; the host's cancel (event 20) presses Cancel
// in auto-feature mode.
#pragma once

#include <memory>

#include "agent/host/HostContext.h"
#include "agent/host/HostEventSink.h"
#include "platform/automation/Dispatchable.h"

namespace quillmet {

class Monitor : public Dispatchable, public HostEventSink {
public:
    static constexpr int16_t kCancelEvent = 20;

    const DispatchTable* Table() const override;

    // Keeps the context and attaches to it for the cancel event; errors are ignored.
    void Initialize(std::shared_ptr<HostContext> objCtx);
    void ProcessEvent(int16_t iEvent, Variant& vData) override;
    void ProcessMessage(int16_t iEvent, Variant& vData) override;
    void Terminate();

private:
    std::shared_ptr<HostContext> m_context;
};

}  // namespace quillmet
