// PlanePage: the working plane page.
#include "wizard/PlanePage.h"

#include "agent/Measure.h"
#include "support/modStringRes.h"
#include "wizard/FormMeasure.h"
#include "wizard/modWizardPictures.h"
#include "wizard/modWizardRules.h"

namespace quillmet {

// Lays out the plane page: a picture on the right and four option buttons stacked on the left.
// Each button's click sets the agent's active plane to the button's index, so Auto is 0 and XY, YZ
// and ZX are 1 to 3.
void PlanePage::Design() {
    FormMeasure& f = m_form;
    DesignHeading(
        wizardPage::kPlane,
        "[Select a working plane for this feature, or select Auto if you want the machine to determine one for you.]");

    auto& picture = f.picWorkingPlane(0);
    picture.Move(3360, 1080, 4605, 4140);
    picture.SetBorderStyle(0);
    picture.SetTabStop(false);
    picture.SetPicture(modWizardPictures::Planes(4605, 4140));

    const char* planes[] = {"[&Auto]", "&XY", "&YZ", "&ZX"};
    for (int16_t i = 0; i < 4; ++i) {
        // The rows start at 1440 and are 540 apart, so button 2 (YZ) has its top at 1440 + 2 × 540
        // = 2520.
        f.optPlane(i).Move(600, 1440 + 540 * static_cast<float>(i), 2400, 315);
        f.optPlane(i).SetCaption(planes[i]);
        f.optPlane(i).Click.Connect([this, i] {
            // A click can arrive while no agent is attached, and then it changes nothing.
            if (m_form.HasAgent()) m_form.Agent().SetActivePlane(i);
        });
    }
}

void PlanePage::Localise() {
    // Only the Auto caption is localised; the axis names keep their designed captions.
    m_form.lblHeading(wizardPage::kPlane).SetCaption(modStringRes::GetText(113073));
    m_form.optPlane(0).SetCaption(modStringRes::GetText(113074));
}

ui::Control* PlanePage::Prepare() {
    FormMeasure& f = m_form;
    Measure& agent = f.Agent();
    if (agent.AutoPlaneAllowed()) {
        f.optPlane(0).SetEnabled(true);
        f.optPlane(0).SetValue(true);
    } else {
        f.optPlane(0).SetEnabled(false);
        f.optPlane(0).SetValue(false);
        // Without automatic planes the feature starts in the machine's current working plane.
        agent.SetActivePlane(static_cast<int16_t>(agent.MlbOrRaise().s1() - 1));
    }
    // Whichever plane is now active, PlaneIndex maps it to an option index. That option is
    // selected and returned as the control that takes the focus.
    auto& chosen = f.optPlane(modWizardRules::PlaneIndex(agent.ActivePlane()));
    chosen.SetValue(true);
    return &chosen;
}

void PlanePage::Leave() {
    // Every plane option is cleared on leaving, so the next Prepare starts only from what it
    // selects itself.
    for (ui::OptionButton* option : m_form.optPlane.Elements()) option->SetValue(false);
}

}  // namespace quillmet
