// FormInspectionRpt: the inspection report dialog the completion step shows after a feature is
// measured. The operator names the feature, chooses what the printed report holds, enters nominals
// and tolerances in the value grid, looks at the form plot, and ends with OK, Repeat, Remeasure or
// Cancel, or picks another feature type. On OK and Repeat the dialog appends the report records
// ("DV", "SF", "ID", "RP") to the calculation object's records once its window has closed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "agent/AgentDialog.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"
#include "report/ReportValueGrid.h"

namespace quillmet {

class CoreData;
class FeatureCalculation;
class HostContext;

// The dialog's pages, by their index in picAgent.
namespace reportPage {
constexpr int16_t kFormat = 0;
constexpr int16_t kNominals = 1;
constexpr int16_t kFormPlot = 2;
}  // namespace reportPage

class FormInspectionRpt : public ui::Form, public ReportDialog {
public:
    static constexpr int32_t kHelpContext = 12000;
    static constexpr int32_t kIdentificationLength = 75;
    static constexpr int16_t kMruLimit = 20;  // more entries than this: the oldest goes

    FormInspectionRpt();
    ~FormInspectionRpt() override;

    // ---- ReportDialog ----
    int16_t Invoke(int16_t mode, Measure& agent, std::string& label, bool touch, bool large,
                   std::vector<std::string>& keptRows, std::vector<std::string>& keptColumns) override;
    void ShowSelf() override;
    // Ends the dialog with Cancel.
    void Terminate() override;

    // Invoke, also storing every record line written in records when given.
    int16_t Invoke(int16_t mode, Measure& agent, std::string& label, bool touch, bool large,
                   std::vector<std::string>& keptRows, std::vector<std::string>& keptColumns,
                   std::vector<std::string>* records);

    int16_t Answer() const { return m_answer; }
    const std::string& DefaultName() const { return m_defaultName; }
    int16_t CurrentPage() const { return m_page; }
    ReportValueGrid& Grid() { return *m_grid; }

    ui::TabStrip& tabReport;
    ui::ControlArray<ui::PictureBox> picAgent;
    ui::CommandButton& cmdRepeat;
    ui::CommandButton& cmdRemeasure;
    ui::CommandButton& cmdOK;
    ui::CommandButton& cmdCancel;
    ui::CommandButton& cmdHelp;
    ui::Timer& Timer1;
    // The Format page.
    ui::CheckBox& chkFeatureName;
    ui::TextBox& txtFeatureName;
    ui::CheckBox& chkFeatureType;
    ui::Label& lblFeatureType;
    ui::ComboBox& cboFeatures;
    ui::CheckBox& chkSeqNum;
    ui::Label& lblSeqNum;
    ui::CheckBox& chkCharClass;
    ui::ComboBox& cboCharClass;
    ui::Label& lblCharClass;
    ui::CheckBox& chkIDData;
    ui::ComboBox& cboIDData;
    ui::TextBox& txtID;
    ui::CheckBox& chkShowValues;
    ui::CheckBox& chkColHead;
    ui::CheckBox& chkShowGraph;
    ui::CheckBox& chkShowForm;
    ui::PictureBox& picGraphic;
    // The Nominals/Tolerances page.
    ui::Label& lblHeading;
    // The Form plot page.
    ui::PictureBox& picFormPlot;
    ui::PictureBox& picFormData;
    ui::TextBox& txtMagnification;
    ui::Label& lblMagnification;
    ui::ComboBox& cboViewNo;

private:
    void BuildLayout();
    void ConnectEvents();
    void PrepareWindow();
    void LoadReport(std::vector<std::string>& keptRows, std::vector<std::string>& keptColumns);
    void LoadHeadings();
    void LoadFeatureTypes();
    void FirstActivation();
    void ShowPage(int16_t page);
    void ShowValuesChanged();
    std::string FormatFlags() const;
    void DrawPreview();
    void DrawFormPlot();
    bool HasFormPlot() const;
    // The name check of OK and Repeat; a refused name keeps the dialog open.
    bool AcceptName();
    void WriteRecords(std::string& label, std::vector<std::string>* records);
    void Append(const std::string& line, std::vector<std::string>* records);
    void RememberIdentification(const std::string& text);
    void TypeChangeTimer();
    std::string BaseKey() const;
    int16_t Message(int32_t text, int16_t style, const std::string& argument = {}) const;

    std::unique_ptr<ReportValueGrid> m_grid;
    Measure* m_agent = nullptr;
    std::shared_ptr<FeatureCalculation> m_fmc;
    std::shared_ptr<CoreData> m_mlb;
    std::shared_ptr<HostContext> m_context;
    bool m_touch = false;
    bool m_large = false;
    int16_t m_answer = reportAnswer::kCancel;
    int32_t m_code = 1;
    std::string m_defaultName;
    int32_t m_sequence = 1;
    std::string m_informationFile;
    std::vector<std::string> m_typeNames;
    std::vector<int16_t> m_entryTypes;  // the agent feature type of each entry of cboFeatures
    int16_t m_currentTypeEntry = -1;
    bool m_becameActive = false;
    bool m_ready = false;  // loaded: the options act on the grid from now on
    int16_t m_page = -1;
    bool m_pageChanging = false;
    bool m_cancelPressed = false;
    bool m_formPlotTab = false;
};

// From now on the completion step opens FormInspectionRpt.
void InstallReportDialog();

}  // namespace quillmet
