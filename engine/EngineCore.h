// EngineCore: what every step of the engine needs: the agent and its objects, the window, posting
// command lines, waiting for the operator, showing pages and messages.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/FeatureCalculation.h"
#include "agent/WizardWindow.h"
#include "agent/host/CoreData.h"
#include "engine/EngineParts.h"
#include "support/MessageBoxCodes.h"

namespace quillmet {

class Measure;

// Mouse pointers the engine sets on the window.
namespace pointer {
constexpr int16_t kDefault = 0;
constexpr int16_t kHourglass = 11;
constexpr int16_t kArrowHourglass = 13;  // the window still answers while the machine works
}  // namespace pointer

class EngineCore {
public:
    EngineCore(Measure& agent, MessageBoxFunction messageBox);

    Measure& Agent() { return m_agent; }
    // The current wizard window; raises AgentError 91 when there is none.
    std::shared_ptr<WizardWindow> Window();
    // The calculation object and the core data object; AgentError 91 when they cannot be had or
    // the agent is terminated.
    FeatureCalculation& FmcOrRaise();
    CoreData& MlbOrRaise();

    // Posts one line, or the lines as one unit, and waits (the agent's posting link). A missing
    // report flag means True.
    void Send(const std::string& line, std::optional<bool> reportErrors = std::nullopt);
    void SendUnit(const std::vector<std::string>& lines, std::optional<bool> reportErrors = std::nullopt);
    // The host's status after the last post.
    int32_t Status();

    // Cancel, Back or Terminated: the operator (or the host) has left what the step was doing.
    bool Stopped() const;
    bool Terminated() const;

    // Clears the operator's flags and the pending edit, then waits until the operator acts.
    void WaitForOperator();
    // The window's page of the step (the window records the step in the history).
    void ShowPage(int16_t step);
    void SetPointer(int16_t value);

    // Shows a text with the window's caption as title and returns the answer.
    int16_t Message(const std::string& text, int16_t style);
    int16_t Message(int32_t textNumber, int16_t style);
    // Shows a text under another title (the error path, which may have no window left).
    int16_t MessageWithTitle(const std::string& text, int16_t style, const std::string& title);

    // A recorded move "AM X..,Y..,Z.." from the machine position registers (s8, s10, s11), in the
    // linear format with trailing zeros removed.
    std::string RecordedMoveLine();

private:
    void ThrowIfTerminated() const;

    Measure& m_agent;
    MessageBoxFunction m_messageBox;
};

}  // namespace quillmet
