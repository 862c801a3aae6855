// FormMeasure: the measure feature wizard: a picture strip on the left, eight pages stacked in one
// place and the wizard buttons below. The engine tells it which step it is in (PageLoad) and waits;
// its buttons and controls only set the agent's flags and settings. The pages' own work lives in
// the page classes; this class holds the controls, the page frame and the members the engine calls.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "agent/FeatureCalculation.h"
#include "agent/WizardWindow.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Toolbar.h"
#include "support/ScreenRes.h"
#include "wizard/WizardPage.h"

namespace quillmet {

class AxisPage;
class DataEntryPage;
class FeatureCalculation;
class MeasuringPage;
class ModePage;
class MotionListPage;
class PartGraphic;
class PlanePage;
class ProcessPage;
class ScanPage;

// The pages by index; the engine's steps map onto them in PageLoad.
namespace wizardPage {
constexpr int16_t kMode = 0;
constexpr int16_t kProcess = 1;
constexpr int16_t kAxis = 2;
constexpr int16_t kMeasuring = 3;
constexpr int16_t kDataEntry = 4;
constexpr int16_t kPlane = 5;
constexpr int16_t kMotionList = 6;
constexpr int16_t kScan = 7;
constexpr int16_t kCount = 8;
}  // namespace wizardPage

class FormMeasure : public ui::Form, public WizardWindow {
public:
    // The window's designed size and the places the layout is measured from, in twips.
    static constexpr float kDesignWidth = 10410;
    static constexpr float kDesignHeight = 7545;
    static constexpr float kPageLeft = 2070;
    static constexpr float kPageTop = 135;
    static constexpr float kPageWidth = 8205;
    static constexpr float kPageHeight = 6300;
    static constexpr float kSeparatorRight = 10275;
    static constexpr float kButtonTop = 6720;
    // The help topic of the window before a page is shown.
    static constexpr int32_t kFirstHelpContext = 12001;

    FormMeasure();
    ~FormMeasure() override;

    // ---- WizardWindow ----
    bool Initialize(Measure& agent, const std::string& sCmd, int32_t lLanguageID, bool& bLarge, bool& bTouch) override;
    void ShowSelf() override;
    void PageLoad(int16_t& iStep) override;
    void PostEnable() override;
    void PostDisable() override;
    void DisableNext(bool bDisable) override;
    void DisableAll(bool bDisable) override;
    void SetGraphicType(const std::string& sCmd) override;
    void InitComplete() override;
    void MeasureComplete(bool bPointTaken) override;
    void DeletePoint() override;
    void SetSliderRange(int16_t iMin, int16_t iMax) override;
    void EnableDriveButton() override;
    void DisableDriveButton() override;
    void SetExtras() override;
    void SetFeatureData() override;
    void SavePrompts() override;
    void MEClearList() override;
    void MEAddItem(const std::string& sKey, const std::string& sValue, const Variant& vTag = Variant::Missing(),
                   const Variant& vInsertKey = Variant::Missing()) override;
    void MEDeleteItem(const std::string& sKey, bool bDelete) override;
    void MESetCurrent(const std::string& sKey) override;
    void MEButtonClick(const std::string& sKey) override;
    std::string MESelectedKey() const override;
    std::string MECurrentKey() const override;
    void SetMECurrentKey(const std::string& sKey) override;
    std::string MEInsertKey() const override;
    void SetMEInsertKey(const std::string& sKey) override;
    std::string MESolveKey() const override;
    void SetMESolveKey(const std::string& sKey) override;
    bool MEEnd() const override;
    bool RCUActive() const override;
    void SetRCUActive(bool value) override;
    void FitCommandColumn(const std::string& sLongest) override;
    bool ScanFeature3D() const override;
    bool AutoFeatureMode() const override { return m_autoFeatureMode; }
    void cmdCancel_Click() override;
    void Suspend() override;
    void Terminate() override;
    void Show() override;
    void Hide() override;
    bool Visible() const override { return ui::Form::Visible(); }
    std::string Caption() const override { return ui::Form::Caption(); }
    void SetMousePointer(int16_t pointer) override { ui::Form::SetMousePointer(pointer); }
    void SetFocus() override;
    void SetPointTouchModeVisible(bool visible) override;
    void SetQualifyOption(int16_t index, bool value) override;
    void SetQualifyOptionVisible(int16_t index, bool visible) override;
    void SetScanOptValue(int16_t value) override;
    int16_t ScanOptListIndex() const override;

    // ---- What the pages share ----
    // The agent; raises AgentError 91 once the window has let it go.
    Measure& Agent() const;
    bool HasAgent() const { return m_agent != nullptr; }
    FeatureCalculation& FmcOrRaise() const;
    int16_t CurrentPage() const { return m_currentPage; }
    int16_t GraphicType() const { return m_graphicType; }
    int32_t HelpContext() const { return m_helpContext; }
    bool HelpAvailable() const { return m_helpAvailable; }
    int32_t Language() const { return m_language; }
    bool LargeFormat() const { return m_large; }
    bool TouchScreen() const { return m_touch; }
    bool LayoutInProgress() const { return m_layoutInProgress; }
    void SetLayoutInProgress(bool value) { m_layoutInProgress = value; }
    bool CaptionsPending(int16_t page) const { return m_captionsPending.at(static_cast<size_t>(page)); }
    const ScreenRes& Screen() const { return m_screenRes; }
    // The agent's number formats, copied when the process, measuring and data-entry pages load.
    void CopyNumberFormats();
    const std::string& LinearFormat() const { return m_linearFormat; }
    const std::string& AngularFormat() const { return m_angularFormat; }
    // The window's copy of the nominal feature (SetFeatureData and the page refreshes fill it).
    FeatureData& FeatureCopy() { return m_featureData; }
    // A field's text into the calculation object by its tag, as the data-entry page applies it.
    void ApplyFieldValue(ui::TextBox& box);
    // Sets cmdNext from the current page's state and the Back button from the agent.
    void RefreshPageState();
    // The status line of the measuring page from the agent's settings.
    void UpdateStatusLine();
    // The buttons of the measuring page: Drive, Advanced and Report in streamlined mode, none of
    // them (and no Back) in auto-feature mode.
    void SetMeasuringButtons();
    // The part graphic of the measuring page, created on first use on picDraw, and the numbers of
    // the point the operator takes next and of the last point taken.
    PartGraphic& Graphic();
    int16_t NextPoint() const;
    int16_t LastPoint() const;
    // Whether the operator prompt list must be read before it is used.
    bool PromptListPending() const { return m_promptListPending; }
    void SetPromptListPending(bool value) { m_promptListPending = value; }

    // ---- The controls ----
    ui::PictureBox& picType;
    ui::ControlArray<ui::PictureBox> picAgent;
    ui::ControlArray<ui::Label> lblHeading;
    // Page 0: mode, operator prompt, probe compensation.
    ui::Frame& fraMode;
    ui::ControlArray<ui::OptionButton> optMode;
    ui::ControlArray<ui::Label> lblMode;
    ui::Label& lblPrompt;
    ui::ComboBox& cboPrompt;
    ui::CheckBox& chkProbeComp;
    ui::Label& lblProbeComp;
    ui::CheckBox& chkVerifyProbeComp;
    ui::Label& lblVerifyProbeComp;
    // Page 1: measuring process, points needed, offsets, best fit.
    ui::ControlArray<ui::OptionButton> optProcess;
    ui::ControlArray<ui::Label> lblProcess;
    ui::CheckBox& chkWithScan;
    ui::Label& lblProcessNeeded;
    ui::TextBox& txtProcessNeeded;
    ui::Label& lblOffset1;
    ui::Label& lblOffset2;
    ui::ControlArray<ui::TextBox> txtExtra;  // 0, 1 on the measuring page; 2, 3 on the process page
    ui::Frame& fraBestFitMode;
    ui::ControlArray<ui::OptionButton> optBestFit;
    ui::Label& lblDriveMove;
    // Page 2: probe compensation direction.
    ui::ControlArray<ui::PictureBox> picWorkingPlane;  // 0 the planes (page 5), 1 the axes (page 2)
    ui::ControlArray<ui::OptionButton> optAxis;
    ui::ControlArray<ui::OptionButton> optExternal;
    // Page 3: point measuring.
    ui::Label& lblStatus;
    ui::PictureBox& picDraw;
    ui::Label& lblFeatureHelp;
    ui::ControlArray<ui::Frame> fraPoints;
    ui::Label& lblLess;
    ui::Slider& sldNeeded;
    ui::Label& lblMore;
    ui::Label& lblNeeded;
    ui::CommandButton& cmdDelete;
    ui::Label& lblTaken;
    ui::Label& lblPointTouchMode;
    ui::ControlArray<ui::OptionButton> optQualify;
    // Page 4: feature data entry. Element 0 of each field array is a hidden template; the layout
    // loads the others as a feature first needs them.
    ui::PictureBox& picDEG;
    ui::ControlArray<ui::TextBox> txtPosition;
    ui::ControlArray<ui::TextBox> txtPositionLbl;
    ui::ControlArray<ui::TextBox> txtVector;
    ui::ControlArray<ui::TextBox> txtVectorLbl;
    ui::ControlArray<ui::TextBox> txtOther;
    ui::ControlArray<ui::TextBox> txtOtherLbl;
    ui::Label& lblDENeeded;
    ui::TextBox& txtNeeded;
    ui::Label& lblAltitude;
    ui::TextBox& txtAltitude;
    ui::Frame& fraArcType;
    ui::ControlArray<ui::OptionButton> optArcType;
    ui::Frame& fraClearDir;
    ui::ControlArray<ui::OptionButton> optClearDir;
    ui::Label& lblScanOpt;
    ui::ComboBox& cboScanOpt;
    ui::CheckBox& chkScanOpt;
    // Page 5: working plane.
    ui::ControlArray<ui::OptionButton> optPlane;
    // Page 6: motion command list.
    ui::ListView& lvwCommands;
    ui::Toolbar& tlbMotionEdit;
    // Page 7: scan parameters.
    ui::Frame& fraScanDistances;
    ui::Label& lblDistTouch;
    ui::TextBox& txtDistTouch;
    ui::Label& lblDistSlice;
    ui::TextBox& txtDistSlice;
    ui::ControlArray<ui::Label> lblTargetUnits;
    ui::Frame& fraScanTargetMethod;
    ui::OptionButton& optPartAxisX;
    ui::OptionButton& optPartAxisY;
    ui::OptionButton& optPartAxisZ;
    ui::OptionButton& optPartAxisA;
    ui::OptionButton& optPartSurface;
    ui::Frame& fraScanSpeed;
    ui::Label& lblScanSpeed;
    ui::TextBox& txtScanSpeed;
    ui::Label& lblSecScanSpeed;
    ui::TextBox& txtSecScanSpeed;
    ui::ControlArray<ui::Label> lblScanUnits;
    ui::Frame& fraFilters;
    ui::ControlArray<ui::OptionButton> optFilters;
    ui::ControlArray<ui::ComboBox> cboFilters;
    // Laid out but never shown: the soft probe's parameters behind the advanced settings.
    ui::CheckBox& chkAdvSettings;
    ui::Frame& fraSoftProbe;
    ui::ControlArray<ui::Label> lblSoftProbe;
    // The etched separator above the buttons: a dark and a light line.
    ui::ControlArray<ui::Label> linEtch;
    ui::CommandButton& cmdDrive;
    ui::CommandButton& cmdAdvanced;
    ui::CommandButton& cmdReport;
    ui::CommandButton& cmdBack;
    ui::CommandButton& cmdNext;
    ui::CommandButton& cmdCancel;
    ui::CommandButton& cmdHelp;
    ui::Timer& Timer1;
    ui::ImageList& imlCommands;
    ui::ImageList& imlToolbar;
    ui::Image& imgBackdrop;

private:
    ui::PictureBox& Page(int16_t index);
    WizardPage& PageOf(int16_t index) const;
    void DesignFrame();
    void FormLoad();
    void QueryUnloadHandler(int16_t& cancel, int16_t mode);
    void UnloadHandler();
    void TimerTick();
    void LeavePage(int16_t page);
    void LocalisePage(int16_t page);
    void ShowAgentSettings();
    void SetButtonCaptions();
    void NextClick();
    void DriveClick();
    void HelpClick();

    Measure* m_agent = nullptr;
    ScreenRes m_screenRes;
    int16_t m_currentPage = 0;
    int32_t m_helpContext = kFirstHelpContext;
    bool m_helpAvailable = false;
    int32_t m_language = 0;
    int16_t m_graphicType = 0;
    bool m_autoFeatureMode = false;
    bool m_large = false;
    bool m_touch = false;
    std::array<bool, wizardPage::kCount> m_captionsPending{};
    bool m_buttonCaptionsPending = true;
    bool m_promptListPending = true;
    bool m_layoutInProgress = false;
    std::string m_linearFormat = "0.000";
    std::string m_angularFormat = "0.000";
    FeatureData m_featureData;

    std::unique_ptr<ModePage> m_modePage;
    std::unique_ptr<ProcessPage> m_processPage;
    std::unique_ptr<AxisPage> m_axisPage;
    std::unique_ptr<MeasuringPage> m_measuringPage;
    std::unique_ptr<DataEntryPage> m_dataEntryPage;
    std::unique_ptr<PlanePage> m_planePage;
    std::unique_ptr<MotionListPage> m_motionListPage;
    std::unique_ptr<ScanPage> m_scanPage;
};

}  // namespace quillmet
