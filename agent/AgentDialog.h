// AgentDialog: a dialog the agent keeps open beside its wizard (the report dialog, the DCC dialog),
// as far as the agent itself must reach it: to bring it to the front and to close it at the end.
#pragma once

namespace quillmet {

class AgentDialog {
public:
    virtual ~AgentDialog();
    // Brings the dialog to the front (the report dialog takes the focus, the DCC dialog shows itself).
    virtual void ShowSelf() = 0;
    virtual void Terminate() = 0;
};

}  // namespace quillmet
