// RecordingWindow: a wizard window for the agent's and the engine's tests: it records every call
// it gets, acts as the real window does towards the agent (history, Delete Point, toolbar clicks,
// Cancel), keeps the motion list's keys, and runs the operator's scripted actions when a page shows.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "agent/WizardWindow.h"

namespace quillmet::testing {

// Runs an action on the loop once the agent has no command outstanding, as a person acts on a page
// the engine waits on.
void WhenIdle(Measure& agent, std::function<void()> action);

class RecordingWindow : public WizardWindow {
public:
    // An auto-feature window is in auto-feature mode from the start; a wizard window once it is
    // initialised for AUTOFEATURE.
    explicit RecordingWindow(bool autoFeatureWindow = false) : m_autoFeature(autoFeatureWindow) {}

    // The operator's next action when the page of the step shows (in order, one per showing).
    void OnPage(int16_t step, std::function<void()> action) { m_pageActions[step].push_back(std::move(action)); }
    // When set, called for every page shown instead of the scripted actions.
    std::function<void(int16_t step)> onPageLoad;
    size_t PendingPageActions() const;

    // Calls in order, as "Member(arguments)".
    std::vector<std::string> calls;
    // The steps PageLoad showed, and whether Back was enabled each time.
    std::vector<int16_t> pages;
    std::vector<bool> backEnabled;
    struct Item {
        std::string key, text, tag;
    };
    std::vector<Item> items;
    bool initializeResult = true;
    // What Initialize was given besides the command.
    int32_t languageId = 0;
    bool large = false;
    bool touch = false;
    std::string caption = "Measure Feature Wizard";
    Measure* agent = nullptr;
    // Runs while the agent releases the window.
    std::function<void()> onTerminate;

    bool Initialize(Measure& agent, const std::string& sCmd, int32_t lLanguageID, bool& bLarge, bool& bTouch) override;
    void ShowSelf() override { calls.push_back("ShowSelf"); }
    void PageLoad(int16_t& iStep) override;
    void PostEnable() override { calls.push_back("PostEnable"); }
    void PostDisable() override { calls.push_back("PostDisable"); }
    void DisableNext(bool bDisable) override {
        calls.push_back(std::string("DisableNext(") + (bDisable ? "True" : "False") + ")");
    }
    void DisableAll(bool bDisable) override {
        calls.push_back(std::string("DisableAll(") + (bDisable ? "True" : "False") + ")");
    }
    void SetGraphicType(const std::string& sCmd) override { calls.push_back("SetGraphicType(" + sCmd + ")"); }
    void InitComplete() override { calls.push_back("InitComplete"); }
    void MeasureComplete(bool bPointTaken) override;
    void DeletePoint() override;
    void SetSliderRange(int16_t iMin, int16_t iMax) override;
    void EnableDriveButton() override { calls.push_back("EnableDriveButton"); }
    void DisableDriveButton() override { calls.push_back("DisableDriveButton"); }
    void SetExtras() override { calls.push_back("SetExtras"); }
    void SetFeatureData() override { calls.push_back("SetFeatureData"); }
    void SavePrompts() override { calls.push_back("SavePrompts"); }
    void MEClearList() override;
    void MEAddItem(const std::string& sKey, const std::string& sValue, const Variant& vTag,
                   const Variant& vInsertKey) override;
    void MEDeleteItem(const std::string& sKey, bool bDelete) override;
    void MESetCurrent(const std::string& sKey) override;
    void MEButtonClick(const std::string& sKey) override;
    // The operator's selection in the list; the current line when nothing is selected.
    std::string selectedKey;
    std::string MESelectedKey() const override { return selectedKey.empty() ? m_currentKey : selectedKey; }
    std::string MECurrentKey() const override { return m_currentKey; }
    void SetMECurrentKey(const std::string& sKey) override { m_currentKey = sKey.empty() ? "END" : sKey; }
    std::string MEInsertKey() const override { return m_insertKey; }
    void SetMEInsertKey(const std::string& sKey) override { m_insertKey = sKey; }
    std::string MESolveKey() const override { return m_solveKey; }
    void SetMESolveKey(const std::string& sKey) override { m_solveKey = sKey; }
    bool MEEnd() const override { return m_currentKey == "END"; }
    bool RCUActive() const override { return m_rcuActive; }
    void SetRCUActive(bool value) override { m_rcuActive = value; }
    void FitCommandColumn(const std::string& sLongest) override {
        calls.push_back("FitCommandColumn(" + sLongest + ")");
    }
    bool ScanFeature3D() const override { return false; }
    bool AutoFeatureMode() const override { return m_autoFeature; }
    void SetAutoFeatureMode(bool value) { m_autoFeature = value; }
    void cmdCancel_Click() override;
    void Suspend() override { calls.push_back("Suspend"); }
    void Terminate() override;
    void Show() override;
    void Hide() override;
    bool Visible() const override { return m_visible; }
    std::string Caption() const override { return caption; }
    void SetMousePointer(int16_t pointer) override {
        mousePointer = pointer;
        calls.push_back("MousePointer(" + std::to_string(pointer) + ")");
    }
    void SetFocus() override { calls.push_back("SetFocus"); }
    void SetPointTouchModeVisible(bool visible) override;
    void SetQualifyOption(int16_t index, bool value) override;
    void SetQualifyOptionVisible(int16_t index, bool visible) override;
    void SetScanOptValue(int16_t value) override { calls.push_back("SetScanOptValue(" + std::to_string(value) + ")"); }
    int16_t ScanOptListIndex() const override { return 0; }

    int16_t mousePointer = 0;

private:
    bool m_autoFeature;
    bool m_visible = false;
    bool m_rcuActive = false;
    std::string m_currentKey;
    std::string m_insertKey;
    std::string m_solveKey;
    std::map<int16_t, std::deque<std::function<void()>>> m_pageActions;
};

}  // namespace quillmet::testing
