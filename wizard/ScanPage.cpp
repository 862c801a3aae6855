// ScanPage: the scan parameters page's frame and filter lists.
#include "wizard/ScanPage.h"

#include "agent/Measure.h"
#include "platform/locale/NumberFormat.h"
#include "support/modStringRes.h"
#include "wizard/FormMeasure.h"
#include "wizard/modWizardRules.h"

namespace quillmet {
namespace {

constexpr double kCutoffLengths[] = {0.025, 0.08, 0.25, 0.8, 2.5, 8};
constexpr int16_t kInchCutoff = 0;
constexpr int16_t kMetricCutoff = 3;

}  // namespace

void ScanPage::Design() {
    FormMeasure& f = m_form;
    DesignHeading(wizardPage::kScan, "[Enter distance between targets, and select scan target method.]");

    for (int16_t i = 0; i < 3; ++i) {
        auto& list = f.cboFilters(i);
        list.Move(2400, 3600 + 420 * static_cast<float>(i), 1290, 315);
        list.SetStyle(ui::ComboStyle::kDropDownList);
        list.SetVisible(false);
    }
    for (int averaging = 0; averaging <= 7; ++averaging) f.cboFilters(0).AddItem(std::to_string(averaging));
    for (const char* undulations : {"15", "50"}) f.cboFilters(1).AddItem(undulations);

    f.cboFilters(0).Click.Connect([this] {
        auto& list = m_form.cboFilters(0);
        if (m_form.HasAgent() && list.ListIndex() >= 0)
            m_form.Fmc().SetFilterSimpleAvg(static_cast<int16_t>(std::stoi(list.List(list.ListIndex()))));
    });
    f.cboFilters(1).Click.Connect([this] {
        auto& list = m_form.cboFilters(1);
        if (m_form.HasAgent() && list.ListIndex() >= 0) m_form.Fmc().SetFilterUnd(std::stoi(list.List(list.ListIndex())));
    });
    f.cboFilters(2).Click.Connect([this] {
        auto& list = m_form.cboFilters(2);
        if (!m_form.HasAgent() || list.ListIndex() < 0) return;
        const ParsedNumber length = ParseNumber(list.List(list.ListIndex()));
        if (length.Ok()) m_form.Fmc().SetFilterRwc(length.value);
    });
}

void ScanPage::FillCutoffList() {
    auto& list = m_form.cboFilters(2);
    list.Clear();
    for (double length : kCutoffLengths) list.AddItem(FormatGeneral(length));
    const auto mlb = m_form.Agent().MLB();
    list.SetListIndex(mlb && mlb->Inches() ? kInchCutoff : kMetricCutoff);
}

void ScanPage::SetHeading() {
    m_form.lblHeading(wizardPage::kScan).SetCaption(modStringRes::GetText(m_form.Agent().AnalogMode() ? 124109 : 124029));
}

void ScanPage::Localise() { SetHeading(); }

ui::Control* ScanPage::Prepare() {
    SetHeading();
    return nullptr;
}

bool ScanPage::Refresh() {
    FormMeasure& f = m_form;
    FeatureData& copy = f.FeatureCopy();
    modWizardRules::ReadFeatureData(copy, f.Fmc(), f.Agent().PointsNeeded(), true);
    return modWizardRules::ScanValuesValid(f.GraphicType(), copy, f.Agent().AnalogMode());
}

}  // namespace quillmet
