// Measure: the settings and windows, the host objects, start-up and shut-down; the rest forwards to its parts.
#include "agent/Measure.h"

#include <algorithm>
#include <fstream>

#include "agent/Monitor.h"
#include "agent/ProgramState.h"
#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/VariantArray.h"
#include "platform/locale/NumberFormat.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"
#include "support/FormKeyboard.h"
#include "support/FormKeypad.h"
#include "support/RegEntry.h"
#include "support/TextId.h"
#include "support/modMessageBox.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet {
namespace {

constexpr const char* kAgentSource = "Quillmet.Measure";
constexpr const char* kWindowSource = "Dravikon.Measure";
// A failure that carries no number of its own is reported as the run reports one: internal error.
constexpr int32_t kInternalError = 51;
// The pointer the start-up shows: the arrow with the hourglass.
constexpr int16_t kArrowHourglassPointer = 13;

bool NullIsFalse(const Variant& value) { return modUtilities::VariantToBoolean(value); }

// A text read as an integer the way the toolkit's Val does: leading digits, else 0.
std::optional<int32_t> WholeNumber(const std::string& text) {
    // The range test keeps the cast below defined. The cast truncates toward zero, so a parsed 7.9
    // gives 7; a value such as 3e10 gives nullopt, and the caller then keeps its default.
    ParsedNumber parsed = ParseInvariantNumber(text);
    if (!parsed.Ok() || parsed.value < -2147483648.0 || parsed.value > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(parsed.value);
}

}  // namespace

Measure::Measure() = default;
Measure::~Measure() = default;

std::shared_ptr<WizardWindow> Measure::Window() const { return Program().wizardWindow; }

// ---------------------------------------------------------------- windows and dialogs

void Measure::ShowSelf() {
    try {
        // Focus goes to the first of these that is open: report dialog, DCC dialog, touch
        // keyboard, touch keypad, and only then the wizard window.
        if (m_reportDialog) {
            m_reportDialog->ShowSelf();
        } else if (m_dccDialog) {
            m_dccDialog->ShowSelf();
        } else if (m_keyboard) {
            m_keyboard->SetFocus();
        } else if (m_keypad) {
            m_keypad->SetFocus();
        } else if (auto window = Window()) {
            // In auto-feature mode the wizard stays hidden until m_autoWindowShown is set.
            if (!m_feature.AutoFeatureMode() || m_autoWindowShown) window->ShowSelf();
        }
    } catch (const std::exception&) {
        // Bringing a window forward is a courtesy; nothing the host can act on.
    }
}

void Measure::PostEnable() {
    if (auto window = Window()) window->PostEnable();
}

void Measure::PostDisable() {
    if (auto window = Window()) window->PostDisable();
}

// ---------------------------------------------------------------- host objects

std::shared_ptr<CoreData> Measure::MLB() {
    const std::shared_ptr<HostContext>& context = m_link.Context();
    // The object is created once and cached. After Terminate, or without a context, the cached
    // pointer is returned as it stands, and ReleaseEverything has emptied it.
    if (m_mlb || m_link.Terminated() || !context) return m_mlb;
    try {
        auto object = std::dynamic_pointer_cast<CoreData>(CreateObject("Dorrant.Dorrant"));
        // The object is kept only if it casts to CoreData and initializes against the host's
        // common data process and handle. Otherwise nothing is kept and the next call tries again.
        if (object && object->Initialize(context->CommonDataProcess(), context->CommonDataHandle()))
            m_mlb = std::move(object);
    } catch (const AgentError&) {
    }
    // Every call that ends without an object reports error 5000 to the host again.
    if (!m_mlb) ReportError(5000, kAgentSource, modStringRes::GetText(113021));
    return m_mlb;
}

std::shared_ptr<FeatureCalculation> Measure::FMC() {
    ProgramState& program = Program();
    // After Terminate the agent makes nothing anew: a window still asking gets nothing.
    if (program.fmc || m_link.Terminated()) return program.fmc;
    try {
        ObjectRef object = CreateObject("Calvex.Calvex");
        auto calculation = std::dynamic_pointer_cast<FeatureCalculation>(object);
        if (calculation && calculation->Initialize()) {
            program.fmc = std::move(calculation);
            // The created object reference is kept beside the cast pointer, and both are released
            // together in ReleaseEverything.
            program.fmcObject = std::move(object);
        }
    } catch (const AgentError&) {
    }
    if (!program.fmc) ReportError(5000, kAgentSource, modStringRes::GetText(113022));
    return program.fmc;
}

CoreData& Measure::MlbOrRaise() {
    auto mlb = MLB();
    if (!mlb)
        throw AgentError(vbError::kObjectVariableNotSet, kAgentSource, "object variable not set: the core data object");
    return *mlb;
}

FeatureCalculation& Measure::FmcOrRaise() {
    auto fmc = FMC();
    if (!fmc)
        throw AgentError(vbError::kObjectVariableNotSet, kAgentSource,
                         "object variable not set: the calculation object");
    return *fmc;
}

bool Measure::RotaryTable() const {
    const std::shared_ptr<HostContext>& context = m_link.Context();
    return context && NullIsFalse(context->MachineProperty("RotaryTableAvailable"));
}

bool Measure::DCCAvailable() const {
    const std::shared_ptr<HostContext>& context = m_link.Context();
    return context && NullIsFalse(context->MachineProperty("DCCAvailable"));
}

// The check has three steps. If the core data object is online, the machine property answers. If
// not, a non-zero host MLB version means true. If not, the machine Version must be at least 100,
// e.g. "120" gives true and "99.5" gives false.
bool Measure::SMP400Available() {
    const std::shared_ptr<HostContext> context = m_link.Context();
    if (!context) return false;
    // This call may create the core data object, and it reports error 5000 if that fails.
    auto mlb = MLB();
    if (mlb && mlb->MpOnLine()) return NullIsFalse(context->MachineProperty("SMP400Available"));
    Variant version = context->HostMlbVersion();
    // A null or empty host version is read as "0", which falls through to the machine Version.
    std::string versionText = version.IsNull() || version.IsEmpty() ? "0" : version.ToString();
    ParsedNumber hostVersion = ParseInvariantNumber(versionText);
    if (hostVersion.Ok() && hostVersion.value != 0) return true;
    Variant machineVersion = context->MachineProperty("Version");
    ParsedNumber number = machineVersion.IsNull() || machineVersion.IsEmpty()
                              ? ParsedNumber{}
                              : ParseInvariantNumber(machineVersion.ToString());
    return number.Ok() && number.value >= 100;
}

// ---------------------------------------------------------------- flags and derived properties

int16_t Measure::ScanMode() const { return Program().scanMode; }
void Measure::SetScanMode(int16_t value) { Program().scanMode = value; }

bool Measure::AutoPlaneAllowed() {
    // Auto plane needs three things: a type that allows it, neither teach (process 1) nor skip
    // (process 2) mode, and a core data object that is online.
    if (!m_feature.TypeAllowsAutoPlane() || TeachMode() || SkipMode()) return false;
    auto mlb = MLB();
    return mlb && mlb->MpOnLine();
}

std::string Measure::ClearDirection() {
    // The calculation object's plane is stored in place of "AUTO". AutoPlane() is false from then
    // on, and this call raises error 91 if there is no calculation object.
    if (m_feature.AutoPlane()) m_feature.SetActivePlaneText(FmcOrRaise().ActivePlane());
    return m_feature.ClearDirection();
}

std::string Measure::LinearFormat() {
    // The number of decimals comes from the core data object, e.g. 3 gives "0.000". A negative
    // count is clamped, which gives "0.".
    return "0." + std::string(static_cast<size_t>(std::max(0, MlbOrRaise().S6A(CoreData::kLengthDecimals))), '0');
}

std::string Measure::AngularFormat() {
    return "0." + std::string(static_cast<size_t>(std::max(0, MlbOrRaise().S6A(CoreData::kAngleDecimals))), '0');
}

int16_t Measure::LegalFeature(int16_t index) const {
    // The bounds match the ten entries of m_legalFeature.
    if (index < 0 || index > 9)
        throw AgentError(vbError::kSubscriptOutOfRange, kAgentSource,
                         "subscript out of range: LegalFeature " + std::to_string(index));
    return m_legalFeature[static_cast<size_t>(index)];
}

Variant Measure::FormFitFeature() {
    // The accessor has always handed back an empty value and left the label alone.
    return Variant();
}

void Measure::SetFormFitFeature(const Variant& value) {
    // A null value clears the label; any other value is stored as its text.
    m_formFitLabel = value.IsNull() ? std::string() : value.ToString();
}

// ---------------------------------------------------------------- engine members

MeasureEngine& Measure::Engine() {
    // The engine is made on the first forwarded call from the installed factory, which receives
    // this agent. Without a factory, every forwarded member raises error 91.
    if (!m_engine) {
        const auto& factory = GetMeasureEngineFactory();
        if (!factory)
            throw AgentError(vbError::kObjectVariableNotSet, kAgentSource, "no measurement engine is installed");
        m_engine = factory(*this);
    }
    return *m_engine;
}

void Measure::MainThread() { Engine().MainThread(); }
void Measure::DeletePoint() { Engine().DeletePoint(); }
void Measure::MELoadCommandList() { Engine().MELoadCommandList(); }
void Measure::MESetCommand(const std::string& sKey) { Engine().MESetCommand(sKey); }
void Measure::InternalInsertCommand(const std::string& sKey, const std::string& sCmd, int16_t iType) {
    Engine().InternalInsertCommand(sKey, sCmd, iType);
}

// ---------------------------------------------------------------- the posting link

void Measure::InternalSendCommand(const Variant& v, std::optional<bool> vError) {
    // A missing vError means errors are reported. If Send returns false, the host stayed busy and
    // the feature is given up.
    if (!m_link.Send(v, vError.value_or(true))) GiveUpOnBusyHost();
}

void Measure::GiveUpOnBusyHost() {
    auto window = Window();
    std::optional<std::string> title;
    if (window) title = window->Caption();
    modMessageBox::ShowMessage(modStringRes::GetText(textId::kHostBusy), msgbox::kCritical, title);
    // Setting cancel makes OperatorLeft() true, so the run stops at its next check.
    m_operator.SetCancel(true);
}

// The result is true even when the busy host made the agent give up.
bool Measure::CallbackSendCommand(const Variant& vCmd) {
    InternalSendCommand(vCmd);
    return true;
}

// The command id is not used here; the link tracks its own.
void Measure::CommandComplete(int32_t) { m_link.CommandComplete(); }

void Measure::InternalPostPriority(const Variant& v) { m_link.PostPriority(v); }

void Measure::RecordInstructions(const VariantArray& instructions) {
    // A design run writes nothing to the part program.
    if (!m_noCode) m_link.RecordInstructions(instructions);
}

double Measure::QueryProbeSize() {
    // The probe size is read from S7 after InternalSendCommand has waited for the host to finish
    // "PR".
    InternalSendCommand("PR");
    return MlbOrRaise().S7();
}

bool Measure::QueryVersionTwo() {
    InternalSendCommand("RV -1");
    // The answer to "RV -1" is read the same way; a value of 2 or more counts as version two.
    return MlbOrRaise().S7() >= 2;
}

// ---------------------------------------------------------------- touch input and the CAD path

void Measure::TouchKeyboard(const std::string& sPrompt, ui::TextBox& ctrl) {
    // Non-touch sessions and locked boxes keep their text unchanged.
    if (!m_touch || ctrl.Locked()) return;
    try {
        // While the keyboard is held here, ShowSelf gives it focus. It is released after input,
        // even when input throws.
        m_keyboard = std::make_shared<FormKeyboard>();
        std::string text = m_keyboard->InputString(sPrompt, ctrl.Text());
        ctrl.SetText(text);
    } catch (const std::exception&) {
    }
    m_keyboard.reset();
}

void Measure::TouchKeyPad(const std::string& sPrompt, ui::TextBox& ctrl) {
    if (!m_touch || ctrl.Locked()) return;
    try {
        m_keypad = std::make_shared<FormKeypad>();
        double value = m_keypad->GetDouble(sPrompt, ctrl.Text());
        // The keypad's number goes back into the box as text in general format.
        ctrl.SetText(FormatGeneral(value));
    } catch (const std::exception&) {
    }
    m_keypad.reset();
}

void Measure::CommandsToCADPath(const Variant& v) {
    try {
        // ToArray raising for a non-array value is caught below, and no file is written.
        const VariantArray& lines = v.ToArray();
        std::ofstream file(m_cadPathCommandFile, std::ios::trunc);
        if (!file) return;
        // The first element is skipped: for bounds 0..3, elements 1 to 3 are written, each ending
        // in CR LF. The file is truncated first, so it holds only this call's lines.
        for (int32_t i = lines.LBound() + 1; i <= lines.UBound(); ++i) file << lines.At(i).ToString() << "\r\n";
    } catch (const std::exception&) {
        // The command file is a convenience for CAD path tools; a failure must not stop the feature.
    }
}

// ---------------------------------------------------------------- start-up and shut-down

void Measure::ResolveFeatureType(const std::string& name) {
    // The order sets the points needed. The type's default comes first; the operator's registry
    // minimum may then replace it either way, and the ini setting below may only raise it.
    m_feature.ChooseType(name);
    const std::shared_ptr<HostContext>& context = m_link.Context();
    if (m_feature.PointsFromRegistry() && context) {
        std::string key = context->UserKey() + "\\InspectionDefaults\\" + m_feature.Name();
        RegEntry entry;
        if (entry.TestKey(key)) {
            try {
                entry.OpenKey(key);
                std::string minimum = entry.GetString("MinPoints");
                if (!minimum.empty()) {
                    // A value that does not parse, or is out of range, leaves the type's default.
                    if (auto points = WholeNumber(minimum)) m_feature.SetPointsNeeded(*points);
                }
            } catch (const AgentError&) {
                // An unreadable value leaves the default.
            }
        }
    }
    ApplyIniDefaults();
}

void Measure::ApplyIniDefaults() {
    const std::shared_ptr<HostContext>& context = m_link.Context();
    if (!context) return;
    std::string file = context->ProgramInformationFile();
    // Without a program information file, probe compensation is forced on, and mode and process
    // keep whatever they held.
    if (file.empty()) {
        m_feature.SetProbeComp(true);
        return;
    }
    std::string points = modUtilities::ReadIni(file, "MeasureWizard", m_feature.Name());
    ParsedNumber pointsValue = ParseInvariantNumber(points);
    // The ini count is used only when it exceeds the current need. With 3 needed, "5" gives 5 and
    // "2" leaves 3; "4.5" gives 4.
    if (pointsValue.Ok() && pointsValue.value > 0 && pointsValue.value > m_feature.PointsNeeded() &&
        pointsValue.value < 2147483647.0)
        m_feature.SetPointsNeeded(static_cast<int32_t>(pointsValue.value));

    std::string mode = modUtilities::ReadIni(file, "MeasureWizard", "Mode");
    // Only an exact "0" or "1" is taken. Anything else picks auto mode (1) when the machine is
    // DCC, and manual (0) otherwise.
    if (mode == "0" || mode == "1")
        m_mode = static_cast<int16_t>(mode[0] - '0');
    else
        m_mode = DCCAvailable() ? 1 : 0;

    // A text comparison, as the setting has always been read: "0" to "2" only.
    std::string process = modUtilities::ReadIni(file, "MeasureWizard", "Process");
    // A value of length one from "0" to "2" is taken, so "12" or "x" gives 0.
    m_process = (process.size() == 1 && process >= "0" && process <= "2") ? static_cast<int16_t>(process[0] - '0') : 0;

    std::string probeComp = modUtilities::ReadIni(file, "MeasureWizard", "ProbeComp");
    // An empty setting turns compensation on. Only "TRUE", in any case, turns it on otherwise.
    m_feature.SetProbeComp(probeComp.empty() ? true : AsciiCase::Upper(probeComp) == "TRUE");
}

bool Measure::Initialize(const ObjectRef& obj, const std::string& sCmd) {
    ui::Screen::SetMousePointer(kArrowHourglassPointer);
    // The default pointer comes back however the start-up ends.
    struct DefaultPointerAtExit {
        ~DefaultPointerAtExit() { ui::Screen::SetMousePointer(ui::MousePointer::kDefault); }
    } defaultPointerAtExit;
    try {
        // The context is set first, since everything below reads it. An object that is not a
        // HostContext leaves it null, and each use checks for that.
        m_link.SetContext(std::dynamic_pointer_cast<HostContext>(obj));
        const std::shared_ptr<HostContext> context = m_link.Context();
        m_dccDialog.reset();

        m_touch = context && NullIsFalse(context->SessionProperty("TOUCHSCREEN"));
        m_large = context && NullIsFalse(context->SessionProperty("LARGEFORMAT"));
        m_keptRows.clear();
        m_keptColumns.clear();
        // The message box touch flag is only ever set here, never cleared.
        if (m_touch || m_large) modMessageBox::SetTouchFlag(true);

        // Start-up resets the per-feature state, so a second Initialize on the same agent begins
        // from the same values.
        m_feature.Clear();
        m_scanCommandRun = false;
        m_mode = 0;
        m_prompt.clear();
        m_process = 0;
        m_listCount = 0;
        m_okToBack = false;
        m_reportEnabled = true;
        m_bestFitCodes = {"LSQ", "MCC", "MIC", "MRS"};

        // The texts are loaded before a language is chosen. Without a context, language 0 is used.
        modStringRes::InitTexts();
        int32_t language = context ? context->Language() : 0;
        modStringRes::SelectLanguage(language);

        CommandParser parser;
        parser.Parse(sCmd);  // a failed parse is not an error: what was collected is used
        m_reportEnabled = !parser.ParameterExists("NOREPORT");
        m_noCode = parser.ParameterExists("NOCODE");
        m_cadPathCommandFile = parser.Parameter("FILE");
        m_designMode = parser.ParameterExists("DESIGN");
        // DESIGN overrides NOCODE and NOREPORT: no code is written and there is no report,
        // whatever else was given.
        if (m_designMode) {
            m_noCode = true;
            m_reportEnabled = false;
        }
        m_formFitAlignment = parser.ParameterExists("FORMFIT");
        m_formFitLabel = m_formFitAlignment ? parser.Parameter("FORMFIT") : std::string();

        // This runs after the context is set, because the registry key and the ini file both come
        // from it.
        ResolveFeatureType(parser.Argument(1));

        RegEntry verify;
        // A missing key is created as false, so later runs find it and read it.
        if (verify.TestKey("Common\\VerifyComp")) {
            verify.OpenKey("Common\\VerifyComp");
            m_verifyProbeComp = verify.GetBoolean("VerifyComp");
        } else {
            verify.CreateKey("Common\\VerifyComp");
            verify.SetBoolean("VerifyComp", false);
            m_verifyProbeComp = false;
        }

        ProgramState& program = Program();
        // The wizard window is made only when ProgramState holds none. Its factory is told whether
        // auto-feature mode is on.
        if (!program.wizardWindow) {
            const auto& factory = GetWizardWindowFactory();
            if (factory) program.wizardWindow = factory(m_feature.AutoFeatureMode());
            bool started = false;
            // A host that goes away while the window starts terminates the agent, which lets the
            // window go: it stays alive until its Initialize has returned.
            if (const std::shared_ptr<WizardWindow> window = program.wizardWindow) {
                bool large = m_large, touch = m_touch;
                started =
                    window->Initialize(*this, parser.Argument(1), context ? context->Language() : 0, large, touch);
            }
            // A window that could not start is reported as error 5000 and dropped, and start-up
            // returns false.
            if (!started) {
                ReportError(5000, kWindowSource, modStringRes::GetText(textId::kWizardNotStarted));
                program.wizardWindow.reset();
                return false;
            }
        }
        return true;
    } catch (const AgentError& error) {
        // An AgentError keeps its own number and description, and its source goes in parentheses
        // after the window source.
        ReportError(error.Number(), std::string(kWindowSource) + " (" + error.Source() + ")", error.Description());
        ReleaseEverything();
        return false;
    } catch (const std::exception& error) {
        // Any other exception is reported as internal error 51, with its what() text.
        ReportError(kInternalError, std::string(kWindowSource) + " (" + kAgentSource + ")", error.what());
        ReleaseEverything();
        return false;
    }
}

void Measure::Terminate() {
    // The link is terminated first, so that MLB() and FMC(), if asked during the release, create
    // nothing new.
    m_link.Terminate();
    ReleaseEverything();
}

void Measure::ReleaseEverything() {
    // Each release stands alone: one failing must not keep the others alive.
    auto quietly = [](auto&& action) {
        try {
            action();
        } catch (const std::exception&) {
        }
    };
    ProgramState& program = Program();
    quietly([&] {
        if (m_monitor) m_monitor->Terminate();
    });
    m_monitor.reset();
    quietly([&] {
        if (m_reportDialog) m_reportDialog->Terminate();
    });
    m_reportDialog.reset();
    quietly([&] {
        if (m_dccDialog) m_dccDialog->Terminate();
    });
    m_dccDialog.reset();
    quietly([&] {
        if (program.wizardWindow) program.wizardWindow->Terminate();
    });
    program.wizardWindow.reset();
    quietly([&] {
        if (program.fmc) program.fmc->Terminate();
    });
    program.fmc.reset();
    program.fmcObject.reset();
    // The objects without a Terminate call are simply dropped. The context is cleared last, so
    // Context() is null afterwards.
    m_mlb.reset();
    program.scanPlot.reset();
    m_link.SetContext(nullptr);
}

}  // namespace quillmet
