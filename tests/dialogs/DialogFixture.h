// DialogFixture: the DCC command dialog on the simulated host with the demo part: an agent
// (AgentFixture) started for a feature with a short motion list in the recording window, the dialog
// opened as the motion list's Insert opens it, a person at the screen (UiDriver) and at the machine,
// and a watchdog that closes whatever a failing test leaves open.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "agent/FeatureCalculation.h"
#include "agent/Measure.h"
#include "dialogs/FormDCC.h"
#include "platform/ui/UiDriver.h"
#include "sim/MachineSettings.h"
#include "sim/SimHost.h"
#include "tests/testing/AgentFixture.h"

namespace quillmet::testing {

struct DccOptions {
    bool touch = false;
    std::string probeComp;  // the feature's compensation form, empty when none
};

class DialogFixture : public AgentFixture {
protected:
    DialogFixture();
    void SetUp() override;

    // The machine of the run; change it before Start.
    sim::MachineSettings machine;
    // Starts the agent for a circle on the simulated machine and gives it a motion list of two
    // moves; commands are inserted before the second.
    void Start();
    // Opens the DCC dialog as the motion list's Insert does, runs the action while it is shown,
    // closes it (unless the action did) and terminates it as the engine does.
    void OpenDcc(const std::function<void(FormDCC&)>& action, const DccOptions& options = {});
    // The tips of the demo probe set as the host keeps them, under the machine's probe set key.
    void PlantTip(const std::string& probeSet, const std::string& tip, const std::string& description,
                  const std::string& dateTime);

    // The records the operator inserted, in list order.
    std::vector<CommandRecord> Inserted();
    // The command lines the host completed, in order, as "line  => status".
    std::vector<std::string> Commands() const;
    // The priority lines the host received.
    std::vector<std::string> PriorityLines() const;
    // The control's path in the dialog: "FormDCC.txtX".
    static std::string Dcc(const std::string& control) { return "FormDCC." + control; }

    ui::UiDriver driver;
    std::shared_ptr<sim::SimHost> host;
    std::string insertKey;
    // Kept from the start, so that what was inserted can be read after the agent has terminated.
    std::shared_ptr<FeatureCalculation> calculation;
};

}  // namespace quillmet::testing
