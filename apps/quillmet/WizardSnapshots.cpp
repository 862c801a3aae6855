// quillmet snapshot wizard --page N | autofeature: the measure wizard's pages and the auto-feature
// window as SVG, each shown by the page load the engine uses, on the simulated host with the demo
// part, without running the engine.
#include <memory>
#include <optional>

#include "agent/Measure.h"
#include "agent/ProgramState.h"
#include "apps/quillmet/LanguageOption.h"
#include "apps/quillmet/Snapshot.h"
#include "components/ComponentRegistration.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/DirtyTracker.h"
#include "platform/ui/FormSvg.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "sim/SimHost.h"
#include "sim/SimResources.h"
#include "wizard/FormAFRGetPoints.h"
#include "wizard/FormMeasure.h"
#include "wizard/modWizardWindows.h"

namespace quillmet::app {
namespace {

// The defaults draw page 0 of a circle with no points, on line, with a DCC controller, in the demo
// machine's language.
struct WizardOptions {
    std::string output;
    std::string screen;
    int16_t page = 0;
    std::string feature = "CIRCLE";
    int32_t points = 0;
    bool offline = false;
    bool manualMachine = false;
    bool automatic = false;
    bool large = false;
    bool verify = false;
    bool autoFeature = false;
    std::optional<int32_t> language;
};

// The engine step that shows each page.
int16_t StepOfPage(int16_t page) {
    static constexpr int16_t kSteps[] = {wizardStep::kMode,       wizardStep::kProcess, wizardStep::kProgram,
                                         wizardStep::kMeasure,    wizardStep::kData,    wizardStep::kPlane,
                                         wizardStep::kMotionList, wizardStep::kScan};
    // The --page check keeps page within 0 to 7, the eight entries of kSteps; page 3, for example,
    // gives wizardStep::kMeasure.
    return kSteps[page];
}

void Render(const WizardOptions& options) {
    // The loop exists for the whole render, before the host and the agent are made.
    MessageLoop loop;
    std::optional<ui::ScopedScreen> screen;
    if (!options.screen.empty()) {
        const ui::ScreenMetrics metrics = ui::Screen::ParseMetrics(options.screen);
        screen.emplace(metrics.widthPixels, metrics.heightPixels, metrics.twipsPerPixel);
    }
    RegisterComponents();
    modWizardWindows::InstallWizardWindows();
    // The demo machine's settings are loaded first and the flags then override them; the language
    // is overridden only when --language was given.
    sim::MachineSettings machine = sim::MachineSettings::Load(sim::SimResources::DemoMachine());
    machine.onLine = !options.offline;
    machine.dcc = !options.manualMachine;
    machine.largeFormat = options.large;
    if (options.language) machine.language = options.language;
    auto host = sim::SimHost::Create(std::move(machine), sim::PartModel::Load(sim::SimResources::DemoPart()));
    auto agent = std::make_shared<Measure>();
    host->SetCompletionSink(agent);
    const std::string command = options.autoFeature ? std::string("AUTOFEATURE") : options.feature;
    // A failed start throws, and main prints the message and exits 2.
    if (!agent->Initialize(host, command)) throw std::runtime_error("the agent could not start with " + command);

    std::string document;
    // The window the agent's start left in the program state; its class decides the branch: the
    // auto-feature window, or else the wizard, where a failed reference cast throws std::bad_cast.
    auto window = Program().wizardWindow;
    if (auto* points = dynamic_cast<FormAFRGetPoints*>(window.get())) {
        // Shown as the engine shows it once the first point is taken.
        points->Timer1.SetEnabled(false);
        int16_t step = wizardStep::kMeasure;
        points->PageLoad(step);
        // Shown before the points only when some will be added, and shown again below in every
        // case; options.page is not read in this branch.
        if (options.points > 0) points->Show();
        for (int32_t i = 0; i < options.points; ++i) {
            // Point i is added at (i, i, 0), the returned count is handed to the agent, and then
            // the window gets the completion; --points 3 adds (0,0,0), (1,1,0) and (2,2,0).
            agent->SetPointsTaken(agent->FmcOrRaise().AddPoint(i, i, 0));
            points->MeasureComplete(true);
        }
        points->Show();
        ui::DirtyTracker::Instance().Flush();
        document = ui::RenderFormSvg(*points);
    } else {
        auto& wizard = dynamic_cast<FormMeasure&>(*window);
        // The page is shown as the engine would show it, but no engine runs.
        wizard.Timer1.SetEnabled(false);
        if (options.automatic) agent->SetMode(1);
        agent->SetVerifyProbeComp(options.verify);
        // Back is allowed on every page but the first.
        agent->SetOkToBack(options.page != 0);
        agent->SetPointsTaken(0);
        // The slider runs from the agent's default point count up to 25, the same top as the
        // --points check.
        if (options.page == 3) wizard.SetSliderRange(static_cast<int16_t>(agent->DefaultPoints()), 25);
        if (options.page == 4) {
            // The data-entry page shows the nominal the measuring step leaves in the calculation object.
            agent->FmcOrRaise().NewFeature(agent->ChosenFeatureType());
            agent->FmcOrRaise().ComputeFeatureData();
            wizard.SetFeatureData();
        }
        int16_t step = StepOfPage(options.page);
        wizard.PageLoad(step);
        if (options.page == 3) {
            // On the measuring page, the points are added after InitComplete, each as in the
            // auto-feature branch.
            wizard.InitComplete();
            for (int32_t i = 0; i < options.points; ++i) {
                agent->SetPointsTaken(agent->FmcOrRaise().AddPoint(i, i, 0));
                wizard.MeasureComplete(true);
            }
        }
        // Flushed so that the page's pending changes are drawn.
        ui::DirtyTracker::Instance().Flush();
        document = ui::RenderFormSvg(wizard);
    }
    // The document is taken before the agent stops and the forms unload, so the teardown cannot
    // change it; only then is it written.
    agent->Terminate();
    ui::Forms::UnloadAll();
    WriteSnapshot(document, options.output);
}

SnapshotRegistration wizard{[](CLI::App& snapshot) {
    auto options = std::make_shared<WizardOptions>();
    auto* kind = snapshot.add_subcommand("wizard", "A page of the measure wizard (or the auto-feature window)");
    AddOutputOption(*kind, options->output);
    // The page numbers match StepOfPage's table, and the check rejects anything outside 0 to 7,
    // which keeps the table index in range.
    kind->add_option(
            "--page", options->page,
            "0 mode, 1 process, 2 compensation direction, 3 measuring, 4 data entry, 5 working plane, 6 motion "
            "list, 7 scan parameters")
        ->check(CLI::Range(0, 7));
    kind->add_option("--feature", options->feature, "The command string's feature (CIRCLE, PLANE, CONE, …)");
    kind->add_option("--points", options->points, "Points taken on the measuring page")->check(CLI::Range(0, 25));
    kind->add_flag("--offline", options->offline, "The machine is off line");
    kind->add_flag("--manual-machine", options->manualMachine, "The machine has no DCC controller");
    kind->add_flag("--automatic", options->automatic, "Automatic mode");
    kind->add_flag("--verify", options->verify, "Verify the compensation direction (page 2's heading)");
    kind->add_flag("--large", options->large, "A large-format session: touch-screen sizes");
    // With this flag, the command is AUTOFEATURE and --feature is not used.
    kind->add_flag("--autofeature", options->autoFeature, "The auto-feature window instead of the wizard");
    kind->add_option("--screen", options->screen, "Screen size in pixels, WIDTHxHEIGHT[@TWIPS] (default the setting)");
    AddLanguageOption(*kind, options->language);
    kind->callback([options] { Render(*options); });
}};

}  // namespace
}  // namespace quillmet::app
