// WizardWindow: the agent's one window as the agent and the engine reach it. The measure wizard
// and the auto-feature window implement it; tests use a recording fake.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "agent/WizardStep.h"
#include "platform/automation/Variant.h"

namespace quillmet {

class Measure;

class WizardWindow {
public:
    virtual ~WizardWindow();

    // Loads the window for the feature type word and starts the engine; false when it cannot.
    virtual bool Initialize(Measure& agent, const std::string& sCmd, int32_t lLanguageID, bool& bLarge,
                            bool& bTouch) = 0;
    virtual void ShowSelf() = 0;
    // Shows the page of an engine step (and records the step in the agent's history).
    virtual void PageLoad(int16_t& iStep) = 0;
    virtual void PostEnable() = 0;
    virtual void PostDisable() = 0;
    virtual void DisableNext(bool bDisable) = 0;
    virtual void DisableAll(bool bDisable) = 0;
    virtual void SetGraphicType(const std::string& sCmd) = 0;

    // The point measuring page.
    virtual void InitComplete() = 0;
    virtual void MeasureComplete(bool bPointTaken) = 0;
    virtual void DeletePoint() = 0;
    virtual void SetSliderRange(int16_t iMin, int16_t iMax) = 0;
    virtual void EnableDriveButton() = 0;
    virtual void DisableDriveButton() = 0;
    virtual void SetExtras() = 0;
    virtual void SetFeatureData() = 0;
    virtual void SavePrompts() = 0;

    // The motion command list page.
    virtual void MEClearList() = 0;
    virtual void MEAddItem(const std::string& sKey, const std::string& sValue, const Variant& vTag = Variant::Missing(),
                           const Variant& vInsertKey = Variant::Missing()) = 0;
    virtual void MEDeleteItem(const std::string& sKey, bool bDelete) = 0;
    virtual void MESetCurrent(const std::string& sKey) = 0;
    virtual void MEButtonClick(const std::string& sKey) = 0;
    virtual std::string MESelectedKey() const = 0;
    virtual std::string MECurrentKey() const = 0;
    virtual void SetMECurrentKey(const std::string& sKey) = 0;
    virtual std::string MEInsertKey() const = 0;
    virtual void SetMEInsertKey(const std::string& sKey) = 0;
    virtual std::string MESolveKey() const = 0;
    virtual void SetMESolveKey(const std::string& sKey) = 0;
    virtual bool MEEnd() const = 0;
    virtual bool RCUActive() const = 0;
    virtual void SetRCUActive(bool value) = 0;
    // Widens the command column of lvwCommands to the text width of sLongest (in the list's font)
    // plus 5 mm, so that the longest command of the list shows whole.
    virtual void FitCommandColumn(const std::string& sLongest) = 0;

    virtual bool ScanFeature3D() const = 0;
    virtual bool AutoFeatureMode() const = 0;
    // The same as pressing Cancel; the host's cancel event uses it.
    virtual void cmdCancel_Click() = 0;
    virtual void Suspend() = 0;
    virtual void Terminate() = 0;

    // The window's ordinary members and the few controls the engine sets directly.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    // The title of the agent's message boxes.
    virtual std::string Caption() const = 0;
    virtual void SetMousePointer(int16_t pointer) = 0;  // 11 hourglass, 0 default
    virtual void SetFocus() = 0;
    virtual void SetPointTouchModeVisible(bool visible) = 0;                // lblPointTouchMode.Visible
    virtual void SetQualifyOption(int16_t index, bool value) = 0;           // optQualify(index).Value
    virtual void SetQualifyOptionVisible(int16_t index, bool visible) = 0;  // optQualify(index).Visible
    virtual void SetScanOptValue(int16_t value) = 0;                        // chkScanOpt.Value
    virtual int16_t ScanOptListIndex() const = 0;                           // cboScanOpt.ListIndex
};

// Creates the agent's window: the auto-feature window when autoFeature is set, else the wizard.
// The application installs the real windows; until then (and in tests) a factory of fakes.
using WizardWindowFactory = std::function<std::shared_ptr<WizardWindow>(bool autoFeature)>;
void SetWizardWindowFactory(WizardWindowFactory factory);
const WizardWindowFactory& GetWizardWindowFactory();

}  // namespace quillmet
