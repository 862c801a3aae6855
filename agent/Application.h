// Application: the process-wide shutdown the host calls when it is done with the agent.
#pragma once

#include "platform/automation/Dispatchable.h"

namespace quillmet {

class Application : public Dispatchable {
public:
    const DispatchTable* Table() const override;
    void Initialize() {}
    // Terminates and drops the calculation object, then unloads and drops the wizard window.
    void Terminate();
};

}  // namespace quillmet
