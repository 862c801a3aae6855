// HelpViewer: the current viewer is one process-wide slot.
#include "support/HelpViewer.h"

namespace quillmet {
namespace {

// A function-local static, so the slot exists from first use; it is empty until SetCurrent fills
// it.
std::shared_ptr<HelpViewer>& Slot() {
    static std::shared_ptr<HelpViewer> viewer;
    return viewer;
}

}  // namespace

HelpViewer& HelpViewer::Current() {
    // An empty slot falls back to the recording default.
    if (auto& viewer = Slot()) return *viewer;
    return RecordingHelpViewer::Default();
}

void HelpViewer::SetCurrent(std::shared_ptr<HelpViewer> viewer) { Slot() = std::move(viewer); }

int32_t RecordingHelpViewer::ShowTopic(const HelpRequest& request) {
    m_requests.push_back(request);
    // Every request is kept and reported as shown with 1.
    return 1;
}

RecordingHelpViewer& RecordingHelpViewer::Default() {
    static RecordingHelpViewer viewer;
    return viewer;
}

}  // namespace quillmet
