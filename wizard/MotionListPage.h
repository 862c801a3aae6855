// MotionListPage: page 6 of the measure wizard, the motion command list. This holds the list's
// bookkeeping as the engine drives it: items keyed by the command records, the current mark, the
// insert and solve keys, the toolbar's states after each move of the mark and each action, and the
// hand-control flag, and the operator's clicks on the lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/automation/Variant.h"
#include "platform/ui/ListView.h"
#include "wizard/WizardPage.h"

namespace quillmet {

class MotionListPage : public WizardPage {
public:
    // The toolbar's buttons by key, in their order; their tool tips are texts 113031 to 113040.
    static constexpr std::array<const char*, 10> kButtonKeys{"Restart", "StepBack", "Start",  "Step",   "Pause",
                                                             "Stop",    "Record",   "Insert", "Delete", "Undelete"};

    explicit MotionListPage(FormMeasure& form) : WizardPage(form) {}

    void Design() override;
    void Localise() override;
    ui::Control* Prepare() override;

    void MEClearList();
    void MEAddItem(const std::string& sKey, const std::string& sValue, const Variant& vTag, const Variant& vInsertKey);
    void MEDeleteItem(const std::string& sKey, bool bDelete);
    void MESetCurrent(const std::string& sKey);
    void MEButtonClick(const std::string& sKey);
    std::string MESelectedKey() const;
    std::string MECurrentKey() const;
    void SetMECurrentKey(const std::string& sKey);
    std::string MEInsertKey() const;
    void SetMEInsertKey(const std::string& sKey);
    std::string MESolveKey() const;
    void SetMESolveKey(const std::string& sKey);
    bool MEEnd() const { return m_currentKey == "_END"; }
    bool RCUActive() const { return m_rcuActive; }
    void SetRCUActive(bool value) { m_rcuActive = value; }
    void FitCommandColumn(const std::string& sLongest);
    // The key of the last toolbar action, as it was given.
    const std::string& MELastButton() const { return m_lastButton; }

private:
    void SetToolbarForCurrent(int32_t count);
    // The operator clicks a command: lines above the current one cannot be chosen.
    void ItemClicked(const ui::ListItem& item);
    void ListClicked();

    std::string m_currentKey;
    std::string m_insertKey;
    std::string m_solveKey;
    std::string m_lastButton;
    int32_t m_currentIndex = 0;
    bool m_rcuActive = false;
    // Set when the operator clicked a line above the current one; the list's click then refuses it.
    bool m_refuse = false;
    bool m_imagesGiven = false;
};

}  // namespace quillmet
