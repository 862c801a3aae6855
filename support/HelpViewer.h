// HelpViewer: whatever shows a help topic to the operator. The console puts its own in place; until
// then the recording viewer keeps the requests, so nothing is lost and tests can see them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillmet {

// How the topic is asked for: by context number in an HTML help page, or in a help file of the
// other kind (the two kinds the help lookup knows).
enum class HelpCommand : int32_t { HtmlTopic = 15, Context = 1 };

struct HelpRequest {
    int64_t window = 0;
    std::string file;
    int32_t topic = 0;
    HelpCommand command = HelpCommand::HtmlTopic;
};

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows the topic; the result is handed back to the caller of ShowHelp (non-zero when shown).
    virtual int32_t ShowTopic(const HelpRequest& request) = 0;

    // The viewer in use; the recording viewer until another is set.
    static HelpViewer& Current();
    // Puts a viewer in place; nullptr brings the recording viewer back.
    static void SetCurrent(std::shared_ptr<HelpViewer> viewer);
};

// Keeps every request and reports it shown.
class RecordingHelpViewer : public HelpViewer {
public:
    int32_t ShowTopic(const HelpRequest& request) override;
    const std::vector<HelpRequest>& Requests() const { return m_requests; }
    void Clear() { m_requests.clear(); }

    // The process's default viewer.
    static RecordingHelpViewer& Default();

private:
    std::vector<HelpRequest> m_requests;
};

}  // namespace quillmet
