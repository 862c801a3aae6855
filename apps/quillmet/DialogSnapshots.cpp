// quillmet snapshot dcc | tip: the DCC command dialog and the tip selection dialog as SVG, opened
// as the motion list's Insert opens them, on the simulated host with the demo machine, and drawn
// once a person has made the entry the options describe.
#include <memory>
#include <optional>

#include "agent/Measure.h"
#include "apps/quillmet/Snapshot.h"
#include "components/ComponentRegistration.h"
#include "dialogs/FormDCC.h"
#include "dialogs/FormSelectTip.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/DirtyTracker.h"
#include "platform/ui/FormSvg.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "sim/SimHost.h"
#include "sim/SimResources.h"
#include "wizard/FormMeasure.h"
#include "wizard/modWizardWindows.h"

namespace quillmet::app {
namespace {

// The options that both dialog snapshots share.
struct DialogOptions {
    std::string output;
    std::string screen;
    bool large = false;
    bool rotary = false;
};

// type and tracking at -1 mean no option is clicked. An empty text leaves its box as the dialog
// filled it.
struct DccOptions : DialogOptions {
    int16_t type = -1;
    std::string probeComp;
    int16_t scanMode = 0;
    std::string x, y, z, w, scanIncrement;
    bool incrementalZ = false;
    int16_t tracking = -1;
    bool query = false;
};

void AddDialogOptions(CLI::App& kind, DialogOptions& options) {
    AddOutputOption(kind, options.output);
    kind.add_flag("--large", options.large, "A large-format session: touch-screen sizes");
    kind.add_flag("--rotary", options.rotary, "The machine has a rotary table");
    kind.add_option("--screen", options.screen, "Screen size in pixels, WIDTHxHEIGHT[@TWIPS] (default the setting)");
}

// The demo machine with the agent started for a circle, its wizard window idle, as the motion list
// has them when the operator presses Insert; the dialog is opened by open and drawn by the caller.
class DialogStage {
public:
    // Members are built before this body runs, so the message loop already exists when the host
    // and the agent are created. Members are destroyed in reverse order, so the loop outlives
    // them. When --screen is given, the ScopedScreen holds those metrics for the stage's whole
    // life.
    explicit DialogStage(const DialogOptions& options) {
        if (!options.screen.empty()) {
            const ui::ScreenMetrics metrics = ui::Screen::ParseMetrics(options.screen);
            m_screen.emplace(metrics.widthPixels, metrics.heightPixels, metrics.twipsPerPixel);
        }
        // Only the components and the wizard windows are installed. No engine, report or DCC
        // dialog factory is installed, and RenderDcc creates its dialog directly.
        RegisterComponents();
        modWizardWindows::InstallWizardWindows();
        sim::MachineSettings machine = sim::MachineSettings::Load(sim::SimResources::DemoMachine());
        machine.largeFormat = options.large;
        machine.rotaryTable = options.rotary;
        host = sim::SimHost::Create(std::move(machine), sim::PartModel::Load(sim::SimResources::DemoPart()));
        agent = std::make_shared<Measure>();
        // The completion sink is set before Initialize, as the demo does, so that completions of
        // commands posted during start-up reach this agent.
        host->SetCompletionSink(agent);
        if (!agent->Initialize(host, "CIRCLE")) throw std::runtime_error("the agent could not start");
        // No engine runs: the wizard stays as it was loaded.
        if (auto* wizard = dynamic_cast<FormMeasure*>(agent->Window().get())) wizard->Timer1.SetEnabled(false);
    }
    // The agent is terminated before the forms are unloaded. Members, the loop last, go only after
    // this body.
    ~DialogStage() {
        agent->Terminate();
        ui::Forms::UnloadAll();
    }
    static std::string Draw(ui::Form& form) {
        // Flushes the pending changes first, so that the SVG shows the state the handler left.
        ui::DirtyTracker::Instance().Flush();
        return ui::RenderFormSvg(form);
    }

    MessageLoop loop;
    std::shared_ptr<sim::SimHost> host;
    std::shared_ptr<Measure> agent;
    ui::UiDriver driver;

private:
    std::optional<ui::ScopedScreen> m_screen;
};

void RenderDcc(const DccOptions& options) {
    DialogStage stage(options);
    // Set before the dialog is initialized from the agent.
    stage.agent->SetScanMode(options.scanMode);
    auto dialog = std::make_shared<FormDCC>();
    if (!dialog->Initialize(*stage.agent, stage.agent->Touch(), options.large))
        throw std::runtime_error("the DCC dialog could not start");
    dialog->SetProbeComp(options.probeComp);
    std::string document;
    // Runs once FormDCC is shown. It makes the entries in this order: the type, incremental Z, the
    // text boxes, then tracking.
    stage.driver.WhenShown("FormDCC", [&](ui::UiDriver& driver, ui::Form& form) {
        const auto path = [](const std::string& control) { return "FormDCC." + control; };
        if (options.type >= 0) driver.Click(path("optType(" + std::to_string(options.type) + ")"));
        if (options.incrementalZ) driver.Click(path("chkIncrZ"));
        const std::pair<const char*, const std::string*> texts[] = {{"txtX", &options.x},
                                                                    {"txtY", &options.y},
                                                                    {"txtZ", &options.z},
                                                                    {"txtW", &options.w},
                                                                    {"txtScanIncrement", &options.scanIncrement}};
        for (const auto& [box, text] : texts)
            if (!text->empty()) driver.SetText(path(box), *text);
        if (options.tracking >= 0) driver.Click(path("optTracking(" + std::to_string(options.tracking) + ")"));
        if (options.query) {
            // Drawn while the machine is asked, then the question is cancelled.
            MessageLoop::Current().Post([&] {
                document = DialogStage::Draw(form);
                driver.Click(path("cmdCancel"));
            });
            driver.Click(path("cmdQueryMP"));
        } else {
            document = DialogStage::Draw(form);
        }
        // Hiding the form ends its modal show, so ShowModal below returns. The dialog is then
        // terminated and the drawing written.
        form.Hide();
    });
    dialog->ShowModal();
    dialog->Terminate();
    WriteSnapshot(document, options.output);
}

void RenderTip(const DialogOptions& options, const std::string& select) {
    DialogStage stage(options);
    std::string document;
    // The tips come from the registry; without the probe set the operator sees the message instead.
    const auto draw = [&](ui::UiDriver& driver, ui::Form& form) {
        if (!select.empty() && form.Name() == "FormSelectTip") driver.ClickListItem("FormSelectTip.lvProbes", select);
        document = DialogStage::Draw(form);
        form.Unload();
    };
    stage.driver.WhenShown("FormSelectTip", draw);
    stage.driver.WhenShown("frmMessageBox", draw);
    std::string command;
    // The command the dialog fills in is not used; only the drawing is written.
    std::make_shared<FormSelectTip>()->MeasureSelectTip(stage.host, command, stage.agent->Touch(), options.large);
    WriteSnapshot(document, options.output);
}

SnapshotRegistration dcc{[](CLI::App& snapshot) {
    // The options live in a shared_ptr that the callback captures. The parser writes into them
    // after this registration function has returned, so they must stay alive that long.
    auto options = std::make_shared<DccOptions>();
    auto* kind = snapshot.add_subcommand("dcc", "The DCC command dialog of the motion list's Insert");
    kind->add_option("--type", options->type,
                     "The type chosen: 0 touch, 1 drive, 2 drive with touch, 3 drive with scan, 4 tracking")
        ->check(CLI::Range(-1, 4));
    kind->add_option("--probe-comp", options->probeComp, "The feature's compensation form (0,0,npr, rpr, …)");
    kind->add_option("--scan-mode", options->scanMode, "0 none, 1 touch scan, 2 analog scan, 3 both")
        ->check(CLI::Range(0, 3));
    kind->add_option("--x", options->x, "X as typed");
    kind->add_option("--y", options->y, "Y as typed");
    kind->add_option("--z", options->z, "Z as typed");
    kind->add_option("--w", options->w, "W as typed (with --rotary and a drive)");
    kind->add_flag("--incremental-z", options->incrementalZ, "Z incremental");
    kind->add_option("--scan-increment", options->scanIncrement, "The scan increment as typed");
    kind->add_option("--tracking", options->tracking, "The tracking choice (0 +X … 5 -Z, 6 other, 7 and 8 disable)")
        ->check(CLI::Range(-1, 8));
    kind->add_flag("--query", options->query, "The prompt page while Query MP asks the machine");
    AddDialogOptions(*kind, *options);
    kind->callback([options] { RenderDcc(*options); });
}};

SnapshotRegistration tip{[](CLI::App& snapshot) {
    auto options = std::make_shared<DialogOptions>();
    // Kept apart from the DialogOptions and shared in the same way, so that the callback reads the
    // parsed value.
    auto select = std::make_shared<std::string>();
    auto* kind =
        snapshot.add_subcommand("tip", "The tip selection dialog with the machine's probe set from the registry");
    kind->add_option("--select", *select, "The list item's key to click (the probe set's name and the tip's)");
    AddDialogOptions(*kind, *options);
    kind->callback([options, select] { RenderTip(*options, *select); });
}};

}  // namespace
}  // namespace quillmet::app
