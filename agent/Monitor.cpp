// Monitor: attach, detach and the one event the agent acts on.
#include "agent/Monitor.h"

#include "agent/ProgramState.h"

namespace quillmet {

void Monitor::Initialize(std::shared_ptr<HostContext> objCtx) {
    // The context is stored before attaching, so Terminate can still try to detach if the attach
    // throws; a Monitor not owned by a shared_ptr makes shared_from_this throw bad_weak_ptr, which
    // is caught here.
    m_context = std::move(objCtx);
    try {
        if (m_context) m_context->MonitorAttach(std::static_pointer_cast<Monitor>(shared_from_this()), {kCancelEvent});
    } catch (const std::exception&) {
    }
}

void Monitor::ProcessEvent(int16_t iEvent, Variant&) {
    // Every event other than the cancel event is ignored.
    if (iEvent != kCancelEvent) return;
    try {
        auto window = Program().wizardWindow;
        if (window && window->AutoFeatureMode()) window->cmdCancel_Click();
    } catch (const std::exception&) {
    }
}

void Monitor::ProcessMessage(int16_t, Variant&) {}

void Monitor::Terminate() {
    try {
        if (m_context) m_context->MonitorDetach(std::static_pointer_cast<Monitor>(shared_from_this()));
    } catch (const std::exception&) {
    }
    // The context is released even when detaching failed.
    m_context.reset();
}

}  // namespace quillmet
