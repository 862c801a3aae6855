// RecordingWindow: a WizardWindow that records the calls it receives, for the agent's own tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "agent/Measure.h"
#include "agent/WizardWindow.h"

namespace quillmet::testing {

// A test double that appends Initialize, ShowSelf, PageLoad, PostEnable, PostDisable,
// cmdCancel_Click and Terminate to calls as text. Every other override does nothing and returns an
// empty string, false or 0. The exceptions are Visible, which returns true, and Caption and
// AutoFeatureMode, which return their fields.
class RecordingWindow : public WizardWindow {
public:
    // Entries appear in call order. For example, Initialize with sCmd "CIRCLE", language 0, bLarge
    // false and bTouch true records "Initialize CIRCLE 0 - touch".
    std::vector<std::string> calls;
    // Returned by Initialize, so a test can make the window refuse to start.
    bool initializeResult = true;
    bool autoFeature = false;
    std::string caption = "Measure Circle";
    // Set by Initialize and null until then. A cancel click before Initialize only records the
    // call.
    Measure* agent = nullptr;
    // Runs while the agent releases the window.
    std::function<void()> onTerminate;

    // bLarge and bTouch are only read here and are left as the caller passed them.
    bool Initialize(Measure& m, const std::string& sCmd, int32_t lLanguageID, bool& bLarge, bool& bTouch) override {
        agent = &m;
        calls.push_back("Initialize " + sCmd + " " + std::to_string(lLanguageID) + " " + (bLarge ? "large" : "-") +
                        " " + (bTouch ? "touch" : "-"));
        return initializeResult;
    }
    void ShowSelf() override { calls.push_back("ShowSelf"); }
    // iStep is recorded as a number and left unchanged.
    void PageLoad(int16_t& iStep) override { calls.push_back("PageLoad " + std::to_string(iStep)); }
    void PostEnable() override { calls.push_back("PostEnable"); }
    void PostDisable() override { calls.push_back("PostDisable"); }
    void DisableNext(bool) override {}
    void DisableAll(bool) override {}
    void SetGraphicType(const std::string&) override {}
    void InitComplete() override {}
    void MeasureComplete(bool) override {}
    void DeletePoint() override {}
    void SetSliderRange(int16_t, int16_t) override {}
    void EnableDriveButton() override {}
    void DisableDriveButton() override {}
    void SetExtras() override {}
    void SetFeatureData() override {}
    void SavePrompts() override {}
    void MEClearList() override {}
    void MEAddItem(const std::string&, const std::string&, const Variant&, const Variant&) override {}
    void MEDeleteItem(const std::string&, bool) override {}
    void MESetCurrent(const std::string&) override {}
    void MEButtonClick(const std::string&) override {}
    std::string MESelectedKey() const override { return {}; }
    std::string MECurrentKey() const override { return {}; }
    void SetMECurrentKey(const std::string&) override {}
    std::string MEInsertKey() const override { return {}; }
    void SetMEInsertKey(const std::string&) override {}
    std::string MESolveKey() const override { return {}; }
    void SetMESolveKey(const std::string&) override {}
    bool MEEnd() const override { return false; }
    bool RCUActive() const override { return false; }
    void SetRCUActive(bool) override {}
    void FitCommandColumn(const std::string&) override {}
    bool ScanFeature3D() const override { return false; }
    // Lets a test put the agent into automatic mode by setting autoFeature.
    bool AutoFeatureMode() const override { return autoFeature; }
    // Stands in for the cancel button: the click reaches the agent as its cancel flag.
    void cmdCancel_Click() override {
        calls.push_back("cmdCancel_Click");
        if (agent) agent->SetCancel(true);
    }
    void Suspend() override {}
    // The call is recorded before onTerminate runs, so anything onTerminate records lands after
    // "Terminate".
    void Terminate() override {
        calls.push_back("Terminate");
        if (onTerminate) onTerminate();
    }
    void Show() override {}
    void Hide() override {}
    bool Visible() const override { return true; }
    std::string Caption() const override { return caption; }
    void SetMousePointer(int16_t) override {}
    void SetFocus() override {}
    void SetPointTouchModeVisible(bool) override {}
    void SetQualifyOption(int16_t, bool) override {}
    void SetQualifyOptionVisible(int16_t, bool) override {}
    void SetScanOptValue(int16_t) override {}
    int16_t ScanOptListIndex() const override { return 0; }
};

}  // namespace quillmet::testing
