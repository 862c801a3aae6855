// AxisPage: the probe compensation direction page.
#include "wizard/AxisPage.h"

#include <array>

#include "agent/Measure.h"
#include "support/modStringRes.h"
#include "wizard/FormMeasure.h"
#include "wizard/modWizardPictures.h"
#include "wizard/modWizardRules.h"

namespace quillmet {
namespace {

// The picture of the axes and the six options at the ends of its arrows (page twips).
constexpr float kPictureLeft = 2370, kPictureTop = 1365, kPictureSize = 3465;
constexpr float kOptionWidth = 930, kOptionHeight = 360;

}  // namespace

void AxisPage::Design() {
    FormMeasure& f = m_form;
    DesignHeading(wizardPage::kAxis,
                  "[Since the machine is offline, you need to provide some information regarding the axis.]", 735);

    auto& picture = f.picWorkingPlane(1);
    picture.Move(kPictureLeft, kPictureTop, kPictureSize, kPictureSize);
    picture.SetBorderStyle(0);
    picture.SetTabStop(false);
    picture.SetPicture(modWizardPictures::Axes(kPictureSize, kPictureSize));

    // Each option sits beyond the tip of its arrow (the picture's tips, in its pixels, times 15);
    // the minus options on the left show their button on the right, next to the tip.
    struct Place {
        const char* caption;
        float left, top;
        int16_t alignment;
    };
    const std::array<Place, 6> places{{
        {"+ X", kPictureLeft + 2910, kPictureTop + 1552, 0},
        {"- X", kPictureLeft - 375, kPictureTop + 1552, 1},
        {"+ Y", kPictureLeft + 2565, kPictureTop + 675, 0},
        {"- Y", kPictureLeft - 30, kPictureTop + 2430, 1},
        {"+ Z", kPictureLeft + 1642, kPictureTop + 225, 0},
        {"- Z", kPictureLeft + 1642, kPictureTop + 2880, 0},
    }};
    for (int16_t i = 0; i < 6; ++i) {
        auto& option = f.optAxis(i);
        option.Move(places[static_cast<size_t>(i)].left, places[static_cast<size_t>(i)].top, kOptionWidth,
                    kOptionHeight);
        option.SetCaption(places[static_cast<size_t>(i)].caption);
        option.SetAlignment(places[static_cast<size_t>(i)].alignment);
        option.SetFontSize(12);
    }
    f.optExternal(0).Move(2370, 1560, 3600, kOptionHeight);
    f.optExternal(0).SetCaption("[&Internal]");
    f.optExternal(1).Move(2370, 2040, 3600, kOptionHeight);
    f.optExternal(1).SetCaption("[&External]");
    for (ui::OptionButton* option : f.optExternal.Elements()) option->SetVisible(false);

    const auto connect = [this](ui::OptionButton& option) {
        option.Click.Connect([this, &option] {
            if (m_form.HasAgent()) m_form.Agent().SetProbeCompType(option.Index());
        });
    };
    f.optAxis.ForEach(connect);
    f.optExternal.ForEach(connect);
}

void AxisPage::Localise() {
    FormMeasure& f = m_form;
    const Measure& agent = f.Agent();
    const std::string subject = modStringRes::GetText(agent.FeatureIntExt() ? 113094 : 113093);
    f.lblHeading(wizardPage::kAxis)
        .SetCaption(modStringRes::GetTextFormatted(agent.VerifyProbeComp() ? 113127 : 113059, subject));
    f.optExternal(0).SetCaption(modStringRes::GetText(113060));
    f.optExternal(1).SetCaption(modStringRes::GetText(113061));
}

ui::Control* AxisPage::Prepare() {
    FormMeasure& f = m_form;
    Measure& agent = f.Agent();
    if (f.AutoFeatureMode()) f.cmdBack.SetVisible(false);
    const int16_t start = modWizardRules::AxisIndex(agent.ProbeCompType());

    if (agent.FeatureIntExt()) {
        f.picWorkingPlane(1).SetVisible(false);
        for (ui::OptionButton* option : f.optAxis.Elements()) option->SetVisible(false);
        for (ui::OptionButton* option : f.optExternal.Elements()) option->SetVisible(true);
        // An axis text for a round feature (a host may answer one) names no side: internal.
        const int16_t side = f.optExternal.Exists(start) ? start : 0;
        f.optExternal(side).SetValue(true);
        return &f.optExternal(side);
    }

    for (ui::OptionButton* option : f.optExternal.Elements()) option->SetVisible(false);
    f.picWorkingPlane(1).SetVisible(true);
    // A line cannot be approached along the normal of its working plane.
    const int16_t normal = modWizardRules::NormalAxisIndex(agent.ActivePlane());
    std::array<bool, 6> enabled{};
    for (int16_t i = 0; i < 6; ++i) {
        const bool along = i == normal || i == normal + 1;
        enabled[static_cast<size_t>(i)] = !(f.GraphicType() == graphicType::kLine && along);
        f.optAxis(i).SetVisible(true);
        f.optAxis(i).SetEnabled(enabled[static_cast<size_t>(i)]);
    }
    const int16_t chosen = modWizardRules::FirstEnabledAxis(start, enabled);
    if (chosen < 0) return nullptr;
    f.optAxis(chosen).SetValue(true);
    return &f.optAxis(chosen);
}

void AxisPage::Leave() {
    FormMeasure& f = m_form;
    if (!f.HasAgent()) return;
    // Cleared, so that choosing the same direction on the next visit tells the agent again.
    const int16_t index = modWizardRules::AxisIndex(f.Agent().ProbeCompType());
    if (f.Agent().FeatureIntExt()) {
        if (f.optExternal.Exists(index)) f.optExternal(index).SetValue(false);
    } else {
        f.optAxis(index).SetValue(false);
    }
}

}  // namespace quillmet
