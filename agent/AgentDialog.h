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
constexpr int16_t kRepeat = 4;       // accept, then measure another feature
constexpr int16_t kRemeasure = 5;    // measure this feature again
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

// The DCC command dialog as the motion list's Insert uses it: Initialize, the insert key and the
// feature's probe compensation form, then a modal show; the engine terminates it afterwards.
class DccDialog : public AgentDialog {
public:
    // Keeps the agent and the host's touch-screen and large-format flags; false when the dialog
    // cannot start.
    virtual bool Initialize(Measure& agent, bool touch, bool large) = 0;
    virtual std::string InsertKey() const = 0;
    virtual void SetInsertKey(const std::string& key) = 0;
    // One of "npr,0,0" … "0,0,pr", "rpr", "rnpr"; empty when the feature has none.
    virtual void SetProbeComp(const std::string& form) = 0;
    // Shows the dialog modally; returns when the operator closes it or the agent terminates.
    virtual void ShowModal() = 0;
};

// Creates the DCC command dialog; the application installs the real one. Empty or a factory that
// returns nothing: Insert tells the operator the dialog cannot start.
using DccDialogFactory = std::function<std::shared_ptr<DccDialog>()>;
void SetDccDialogFactory(DccDialogFactory factory);
const DccDialogFactory& GetDccDialogFactory();

}  // namespace quillmet
