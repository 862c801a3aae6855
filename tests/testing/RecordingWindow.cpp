// RecordingWindow: the recording window of the agent's and the engine's tests.
#include "tests/testing/RecordingWindow.h"

#include <algorithm>

#include "agent/Measure.h"
#include "platform/AsciiCase.h"
#include "platform/loop/MessageLoop.h"

namespace quillmet::testing {
namespace {

// Renders a flag as the recorded calls show it.
std::string Bool(bool value) { return value ? "True" : "False"; }

// A person's action waits until the engine no longer waits for the host; past this many turns of
// the loop something else is wrong, and the action runs anyway so that the test can fail.
constexpr int kIdleTurns = 100000;

// Each loop turn reposts the action while the agent is busy and not terminated, spending one turn.
// When turnsLeft is 0 the action runs on the next turn regardless. The agent is captured by
// reference and must outlive the posted tasks.
void WhenIdle(Measure& agent, std::function<void()> action, int turnsLeft) {
    MessageLoop::Current().Post([&agent, action = std::move(action), turnsLeft]() mutable {
        if (agent.Busy() && !agent.Terminated() && turnsLeft > 0)
            WhenIdle(agent, std::move(action), turnsLeft - 1);
        else
            action();
    });
}

}  // namespace

// Starts the countdown at kIdleTurns.
void WhenIdle(Measure& agent, std::function<void()> action) { WhenIdle(agent, std::move(action), kIdleTurns); }

// The scripted actions not yet used, over all steps.
size_t RecordingWindow::PendingPageActions() const {
    size_t count = 0;
    for (const auto& [step, actions] : m_pageActions) count += actions.size();
    return count;
}

bool RecordingWindow::Initialize(Measure& measure, const std::string& sCmd, int32_t lLanguageID, bool& bLarge,
                                 bool& bTouch) {
    calls.push_back("Initialize(" + sCmd + ")");
    agent = &measure;
    languageId = lLanguageID;
    large = bLarge;
    touch = bTouch;
    // The command is upper-cased, so "autofeature" also turns on auto-feature mode.
    const std::string word = AsciiCase::Upper(sCmd);
    if (word == "AUTOFEATURE") {
        m_autoFeature = true;
        // The auto-feature flow runs the engine already; a new window only continues it.
        measure.SetAdvance(true);
    }
    // The factory set this result from windowsFail when the window was made.
    return initializeResult;
}

void RecordingWindow::PageLoad(int16_t& iStep) {
    calls.push_back("PageLoad(" + std::to_string(iStep) + ")");
    pages.push_back(iStep);
    // Back is read before AddHistory records this step.
    backEnabled.push_back(agent->OkToBack());
    agent->AddHistory(iStep);
    // The auto-feature window stays hidden until the first point is taken.
    if (!m_autoFeature) m_visible = true;
    // When onPageLoad is set, the scripted actions stay queued and unused.
    if (onPageLoad) {
        onPageLoad(iStep);
        return;
    }
    auto found = m_pageActions.find(iStep);
    // One scripted action per showing: the front one is taken and runs once the agent is idle.
    if (found != m_pageActions.end() && !found->second.empty()) {
        WhenIdle(*agent, std::move(found->second.front()));
        found->second.pop_front();
    }
}

void RecordingWindow::MeasureComplete(bool bPointTaken) {
    calls.push_back("MeasureComplete(" + Bool(bPointTaken) + ")");
}

void RecordingWindow::DeletePoint() {
    calls.push_back("DeletePoint");
    agent->DeletePoint();
}

void RecordingWindow::SetSliderRange(int16_t iMin, int16_t iMax) {
    calls.push_back("SetSliderRange(" + std::to_string(iMin) + "," + std::to_string(iMax) + ")");
}

void RecordingWindow::MEClearList() {
    calls.push_back("MEClearList");
    items.clear();
    m_currentKey.clear();
}

void RecordingWindow::MEAddItem(const std::string& sKey, const std::string& sValue, const Variant& vTag,
                                const Variant& vInsertKey) {
    // A missing tag adds nothing to the record.
    const std::string tag = vTag.IsMissing() ? "" : vTag.ToString();
    calls.push_back("MEAddItem(" + sKey + "," + sValue + (tag.empty() ? "" : "," + tag) + ")");
    // The explicit insert key wins; otherwise the window's own is used. The item goes before the
    // first item with that key, so with items a,b and key "b" it lands between them. An empty or
    // unmatched key appends at the end.
    const std::string before = vInsertKey.IsMissing() ? m_insertKey : vInsertKey.ToString();
    auto at = std::find_if(items.begin(), items.end(),
                           [&](const Item& item) { return !before.empty() && item.key == before; });
    items.insert(at, Item{sKey, sValue, tag});
}

void RecordingWindow::MEDeleteItem(const std::string& sKey, bool bDelete) {
    calls.push_back("MEDeleteItem(" + sKey + "," + Bool(bDelete) + ")");
    // Only the selection is cleared; items keeps the entry.
    selectedKey.clear();
}

void RecordingWindow::MESetCurrent(const std::string& sKey) {
    calls.push_back("MESetCurrent(" + sKey + ")");
    // An empty key stands for the END line, so MEEnd then reports true.
    m_currentKey = sKey.empty() ? "END" : sKey;
    selectedKey.clear();  // the current line is the selected one
}

void RecordingWindow::MEButtonClick(const std::string& sKey) {
    calls.push_back("MEButtonClick(" + sKey + ")");
    // A toolbar click is handed to the agent as its command.
    agent->MESetCommand(sKey);
}

void RecordingWindow::cmdCancel_Click() {
    calls.push_back("cmdCancel_Click");
    agent->SetCancel(true);
}

void RecordingWindow::Terminate() {
    calls.push_back("Terminate");
    // onTerminate runs after the call is recorded.
    if (onTerminate) onTerminate();
}

void RecordingWindow::Show() {
    calls.push_back("Show");
    m_visible = true;
}

void RecordingWindow::Hide() {
    calls.push_back("Hide");
    m_visible = false;
}

void RecordingWindow::SetPointTouchModeVisible(bool visible) {
    calls.push_back("SetPointTouchModeVisible(" + Bool(visible) + ")");
}

void RecordingWindow::SetQualifyOption(int16_t index, bool value) {
    calls.push_back("SetQualifyOption(" + std::to_string(index) + "," + Bool(value) + ")");
}

void RecordingWindow::SetQualifyOptionVisible(int16_t index, bool visible) {
    calls.push_back("SetQualifyOptionVisible(" + std::to_string(index) + "," + Bool(visible) + ")");
}

}  // namespace quillmet::testing
