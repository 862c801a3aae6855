// FormDCC: the modal dialog in which the operator, teaching a motion list, composes one DCC command
// at a time (a touch, a drive, a drive with touch, a scanned segment, a tracking command) and inserts
// it at the list's insert key through the agent's InternalInsertCommand. It can fill the coordinates
// from the machine's position ("Query MP", the only command it posts) and insert a tip change
// chosen in FormSelectTip.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "agent/AgentDialog.h"
#include "dialogs/DccCommandLine.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"

namespace quillmet {

class FormKeypad;
class FormSelectTip;

// The two pages of the dialog, by their index in picFrame.
namespace dccPage {
constexpr int16_t kEntry = 0;
constexpr int16_t kPrompt = 1;
}  // namespace dccPage

class FormDCC : public ui::Form, public DccDialog {
public:
    static constexpr int32_t kHelpContext = 12009;
    static constexpr int32_t kClearW = 113090;

    FormDCC();
    ~FormDCC() override;

    // ---- DccDialog ----
    bool Initialize(Measure& agent, bool touch, bool large) override;
    std::string InsertKey() const override { return m_insertKey; }
    void SetInsertKey(const std::string& key) override { m_insertKey = key; }
    void SetProbeComp(const std::string& form) override;
    void ShowModal() override;
    void ShowSelf() override;
    void Terminate() override;

    // Recomputes I, J, K from X, Y, Z for a radial compensation form.
    void UpdateIJK();
    // On touch screens: the keypad for the box (unless it is locked), its number written back.
    void TouchKeyPad(const std::string& prompt, ui::TextBox& box);

    const std::string& ProbeComp() const { return m_probeComp; }
    int16_t SelectedType() const { return m_type; }
    // The line Insert would insert now (empty while Insert is refused).
    std::string CommandLine() const;

    ui::ControlArray<ui::PictureBox> picFrame;
    // The entry page.
    ui::Frame& fraDCCType;
    ui::ControlArray<ui::OptionButton> optType;
    ui::Label& lblScanIncrement;
    ui::TextBox& txtScanIncrement;
    ui::CheckBox& chkWaitMove;
    ui::Frame& fraDefinition;
    ui::CommandButton& cmdQueryMP;
    ui::TextBox& txtX;
    ui::TextBox& txtY;
    ui::TextBox& txtZ;
    ui::TextBox& txtW;
    ui::TextBox& txtI;
    ui::TextBox& txtJ;
    ui::TextBox& txtK;
    // The labels "X", "Y", "Z", "W", "I", "J", "K".
    ui::ControlArray<ui::Label> lblAxis;
    ui::CheckBox& chkIncrX;
    ui::CheckBox& chkIncrY;
    ui::CheckBox& chkIncrZ;
    ui::CheckBox& chkIncrW;
    ui::Frame& fraTracking;
    ui::ControlArray<ui::OptionButton> optTracking;
    ui::ControlArray<ui::TextBox> txtTracking;
    ui::ControlArray<ui::Label> lblTrackingAxis;
    // The prompt page.
    ui::Label& lblMsg;
    // The buttons.
    ui::CommandButton& cmdSelectTip;
    ui::CommandButton& cmdInsert;
    ui::CommandButton& cmdClose;
    ui::CommandButton& cmdCancel;
    ui::CommandButton& cmdHelp;

private:
    void BuildLayout();
    void ConnectEvents();
    void ConnectAxis(int axis);
    void ConnectNumberBox(ui::TextBox& box, const char* format, bool negative, ui::Label& label);
    void PrepareWindow();
    void SetCaptions();
    void BecameActive();
    void TypeChosen(int16_t type);
    void TrackingChosen(int16_t choice);
    void WaitMoveClicked();
    void UpdateInsertButton();
    DccEntry Entry() const;
    void Insert();
    void SelectTip();
    void QueryMachinePosition();
    void ShowPromptPage(bool prompt);
    void WritePosition(double x, double y, double z);
    void SetVector(double i, double j, double k);
    void EnableBox(ui::TextBox& box, ui::Label& label, bool enabled);
    ui::TextBox& AxisBox(int axis) const;
    ui::CheckBox& IncrementalBox(int axis) const;
    bool Radial() const { return !m_probeComp.empty() && m_probeComp.front() == 'R'; }
    bool AgentGone() const;

    Measure* m_agent = nullptr;
    bool m_touch = false;
    bool m_large = false;
    std::string m_insertKey;
    std::string m_probeComp;  // upper case
    int16_t m_type = dccType::kNone;
    int16_t m_tracking = dccTracking::kNone;
    std::string m_linearFormat = "0.0000";
    // The texts last typed for each of X, Y, Z, W: [axis][0] absolute, [axis][1] incremental.
    std::array<std::array<std::string, 2>, 4> m_remembered;
    bool m_machineOnLine = false;
    bool m_rotaryTable = false;
    bool m_cancelled = false;
    bool m_querying = false;
    bool m_captionsPending = false;
    std::shared_ptr<FormSelectTip> m_tipDialog;
    std::shared_ptr<FormKeypad> m_keypad;
};

// From now on the motion list's Insert opens FormDCC.
void InstallDccDialog();

}  // namespace quillmet
