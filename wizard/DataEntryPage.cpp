// DataEntryPage: the data-entry page's frame.
#include "wizard/DataEntryPage.h"

#include "agent/Measure.h"
#include "support/modStringRes.h"
#include "wizard/FormMeasure.h"
#include "wizard/modWizardRules.h"

namespace quillmet {

void DataEntryPage::Design() {
    FormMeasure& f = m_form;
    DesignHeading(wizardPage::kDataEntry,
                  "[Adjust any parameters as necessary. Note: some settings may be calculated and are not directly editable.]");

    f.picDEG.Move(1800, 840, 4380, 2718);
    f.picDEG.SetBorderStyle(0);
    f.picDEG.SetForeColor(0xFF0000);
    f.picDEG.SetVisible(false);
    f.cboScanOpt.Move(6345, 5010, 1290, 315);
    f.cboScanOpt.SetStyle(ui::ComboStyle::kDropDownList);
    for (const char* item : {"[None]", "[Touch]", "[Analog]"}) f.cboScanOpt.AddItem(item);
    f.cboScanOpt.SetVisible(false);
    // Under the scan list, where nobody sees it; the engine clears it when the wizard starts.
    f.chkScanOpt.Move(6345, 5010, 1290, 315);
    f.chkScanOpt.SetVisible(false);
}

void DataEntryPage::Localise() { m_form.lblHeading(wizardPage::kDataEntry).SetCaption(modStringRes::GetText(113069)); }

ui::Control* DataEntryPage::Prepare() {
    FormMeasure& f = m_form;
    m_diagramWidth = f.picDEG.Width();
    f.CopyNumberFormats();
    if (f.Agent().StreamlinedMode()) {
        f.cmdReport.SetVisible(true);
        f.cmdReport.SetEnabled(true);
    }
    return nullptr;
}

bool DataEntryPage::Refresh() {
    FormMeasure& f = m_form;
    FeatureData& copy = f.FeatureCopy();
    modWizardRules::ReadFeatureData(copy, f.Fmc(), f.Agent().PointsNeeded(), true);
    return copy.pointsNeeded >= f.Agent().DefaultPoints() && f.Fmc().CheckData();
}

void DataEntryPage::Leave() {
    FormMeasure& f = m_form;
    if (m_diagramWidth > 0) f.picDEG.SetWidth(m_diagramWidth);
    f.cmdReport.SetEnabled(false);
    f.cmdReport.SetVisible(false);
}

}  // namespace quillmet
