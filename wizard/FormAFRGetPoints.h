// FormAFRGetPoints: the small window of auto-feature mode: it counts the points the operator takes
// without saying what feature they belong to, and offers Delete Point, Next, Cancel and Help. It
// answers the same calls as the measure wizard; those that mean nothing here do nothing. Once the
// feature is recognised the agent replaces it with the wizard when the operator is needed again.
#pragma once

#include <cstdint>
#include <string>

#include "agent/FeatureCalculation.h"
#include "agent/WizardWindow.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/Timer.h"
#include "support/ScreenRes.h"

namespace quillmet {

class FormAFRGetPoints : public ui::Form, public WizardWindow {
public:
    static constexpr float kClientWidth = 4110;
    static constexpr float kClientHeight = 2445;

    FormAFRGetPoints();
    ~FormAFRGetPoints() override;

    bool Initialize(Measure& agent, const std::string& sCmd, int32_t lLanguageID, bool& bLarge, bool& bTouch) override;
    void ShowSelf() override;
    void PageLoad(int16_t& iStep) override;
    void PostEnable() override;
    void PostDisable() override;
    void DisableNext(bool bDisable) override;
    void DisableAll(bool bDisable) override;
    void MeasureComplete(bool bPointTaken) override;
    void DeletePoint() override;
    void SetFeatureData() override;
    bool AutoFeatureMode() const override { return m_autoFeatureMode; }
    bool RCUActive() const override { return m_rcuActive; }
    void SetRCUActive(bool value) override { m_rcuActive = value; }
    void cmdCancel_Click() override;
    void Terminate() override;
    void Show() override;
    void Hide() override;
    bool Visible() const override { return ui::Form::Visible(); }
    std::string Caption() const override { return ui::Form::Caption(); }
    void SetMousePointer(int16_t pointer) override { ui::Form::SetMousePointer(pointer); }
    void SetFocus() override;

    // Members that mean nothing while only points are counted.
    void SetGraphicType(const std::string&) override {}
    void InitComplete() override {}
    void SetSliderRange(int16_t, int16_t) override {}
    void EnableDriveButton() override {}
    void DisableDriveButton() override {}
    void SetExtras() override {}
    void SavePrompts() override {}
    void MEClearList() override {}
    void MEAddItem(const std::string&, const std::string&, const Variant& = Variant::Missing(),
                   const Variant& = Variant::Missing()) override {}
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
    void FitCommandColumn(const std::string&) override {}
    bool ScanFeature3D() const override { return false; }
    void Suspend() override {}
    void SetPointTouchModeVisible(bool) override {}
    void SetQualifyOption(int16_t, bool) override {}
    void SetQualifyOptionVisible(int16_t, bool) override {}
    void SetScanOptValue(int16_t) override {}
    int16_t ScanOptListIndex() const override { return 0; }

    // What the window keeps, for tests and the console.
    int16_t CurrentPage() const { return m_currentPage; }
    int32_t HelpContext() const { return m_helpContext; }
    int16_t GraphicType() const { return m_graphicType; }
    int16_t NextPoint() const { return m_nextPoint; }
    int16_t LastPoint() const { return m_lastPoint; }
    const FeatureData& FeatureCopy() const { return m_featureData; }

    ui::Frame& fraPoints;
    ui::CommandButton& cmdDelete;
    ui::Label& lblTaken;
    ui::CommandButton& cmdNext;
    ui::CommandButton& cmdCancel;
    ui::CommandButton& cmdHelp;
    ui::Timer& Timer1;

private:
    void FormLoad();
    void TimerTick();
    // The points taken, and Delete Point and Next usable once there is one.
    void ShowPointsTaken();

    Measure* m_agent = nullptr;
    ScreenRes m_screenRes;
    bool m_large = false;
    bool m_touch = false;
    int16_t m_currentPage = 0;
    bool m_helpAvailable = false;
    int32_t m_helpContext = 12001;
    int32_t m_language = 0;
    int16_t m_graphicType = 13;
    bool m_autoFeatureMode = false;
    bool m_rcuActive = false;
    int16_t m_nextPoint = 1;
    int16_t m_lastPoint = 0;
    FeatureData m_featureData;
    bool m_buttonCaptionsPending = true;
};

}  // namespace quillmet
