// FormSelectTip: the modal dialog in which the operator picks one tip of the machine's current probe
// set, read from the registry where the host keeps one key per tip. It returns the tip selection
// command for the DCC dialog to insert; it posts nothing itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"

namespace quillmet {

class HostContext;

class FormSelectTip : public ui::Form {
public:
    static constexpr int32_t kHelpContext = 21009;
    static constexpr int32_t kNoProbeSet = 118078;

    FormSelectTip();

    // Runs the whole dialog. True when the operator chose a tip: command then holds "GT " and the
    // tip's name. False leaves command as it was.
    bool MeasureSelectTip(const std::shared_ptr<HostContext>& context, std::string& command, bool touch, bool large);
    void ShowSelf();
    void Terminate();

    const std::string& ProbeSetName() const { return m_probeSetName; }
    // "Probes\" and the probe set's name, below the agent's registry root.
    std::string ProbeSetKey() const { return "Probes\\" + m_probeSetName; }
    const std::string& CmmName() const { return m_cmmName; }
    const std::string& TipName() const { return m_tipName; }
    bool NoProbeFile() const { return m_noProbeFile; }

    ui::ListView& lvProbes;
    ui::ImageList& ilProbes;
    ui::Frame& fraMotion;
    ui::ControlArray<ui::OptionButton> optMotion;
    ui::Frame& fraMove;
    ui::ControlArray<ui::TextBox> txtAxesMove;
    ui::ControlArray<ui::Label> lblAxesMove;
    ui::ControlArray<ui::CheckBox> chkIncremental;
    ui::CommandButton& cmdGetPosition;
    ui::Frame& fraWorkingPlane;
    ui::ControlArray<ui::OptionButton> optPlane;
    ui::CommandButton& cmdCalibrate;
    ui::CommandButton& cmdOk;
    ui::CommandButton& cmdCancel;
    ui::CommandButton& cmdHelp;

private:
    void BuildLayout();
    void ConnectEvents();
    void PrepareWindow();
    // Reads the probe set and its tips into the list; false (after telling the operator) when the
    // probe set has no key.
    bool FillList();
    void SetCaptions();
    void SetWindowCaption();
    void MotionChosen(int16_t index);
    void Accept();

    std::shared_ptr<HostContext> m_context;
    bool m_large = false;
    std::string m_probeSetName;
    std::string m_cmmName;
    std::string m_tipName;
    bool m_noProbeFile = false;
    bool m_accepted = false;
    bool m_cancelled = false;
};

}  // namespace quillmet
