// AgentDialog: a dialog the agent keeps open beside its wizard (the report dialog, the DCC dialog),
// as far as the agent itself must reach it: to bring it to the front and to close it at the end.
// ReportDialog adds what the completion step asks of the inspection report dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillmet {

class Measure;

class AgentDialog {
public:
    virtual ~AgentDialog();
    // Brings the dialog to the front (the report dialog takes the focus, the DCC dialog shows itself).
    virtual void ShowSelf() = 0;
    virtual void Terminate() = 0;
};

// The answers of the inspection report dialog.
namespace reportAnswer {
constexpr int16_t kOk = 1;
constexpr int16_t kCancel = 2;
constexpr int16_t kRepeat = 4;     // accept, then measure another feature
constexpr int16_t kRemeasure = 5;  // measure this feature again
constexpr int16_t kOtherType = 100;  // 100 + t: evaluate the taken points again as feature type t
}  // namespace reportAnswer

class ReportDialog : public AgentDialog {
public:
    // Shows the report of the agent's measured feature modally and returns the operator's answer
    // (reportAnswer). On OK and Repeat the dialog has appended its report records to the
    // calculation object's records and written the chosen feature name to label. mode is 0 from
    // the completion step. The kept rows and columns give the grid's layout when not empty; Repeat
    // and Remeasure refill them. Terminate ends the dialog with Cancel.
    virtual int16_t Invoke(int16_t mode, Measure& agent, std::string& label, bool touch, bool large,
                           std::vector<std::string>& keptRows, std::vector<std::string>& keptColumns) = 0;
};

// Creates the inspection report dialog; the application installs the real one, tests their own.
using ReportDialogFactory = std::function<std::shared_ptr<ReportDialog>()>;
void SetReportDialogFactory(ReportDialogFactory factory);
const ReportDialogFactory& GetReportDialogFactory();

}  // namespace quillmet
