// MachineOperator: the machine as the operator script reaches it: the person's actions at the
// machine and at the host, whether the machine is working on a command that does not wait for the person, and
// the command lines the agent has posted. The simulated host supplies the real one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quillmet {

class MachineOperator {
public:
    virtual ~MachineOperator();

    // The actions are queued; the commands that wait for the operator take them in order. An
    // action the machine cannot take raises std::invalid_argument saying why (an unknown feature,
    // parameters outside it).
    virtual void Touch(const std::string& feature, const std::vector<double>& parameters) = 0;
    virtual void Finish() = 0;
    virtual void DeletePoint() = 0;
    virtual void RecordMove() = 0;
    virtual void Answer(const std::string& text) = 0;
    virtual void MoveProbe(double x, double y, double z) = 0;
    // The host's cancel event, as when the person cancels in the host's own window.
    virtual void CancelAtHost() = 0;

    // Queued actions the machine has not taken yet.
    virtual size_t PendingActions() const = 0;
    // True while a posted command runs that does not wait for the operator.
    virtual bool Busy() const = 0;
    // Every command line posted so far, one line of a unit each.
    virtual std::vector<std::string> PostedLines() const = 0;
    // The listener is called after every change of the machine, its commands or its queue.
    virtual void Subscribe(std::function<void()> listener) = 0;
};

}  // namespace quillmet
