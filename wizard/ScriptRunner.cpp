// ScriptRunner: playing the operator's script on the loop.
#include "wizard/ScriptRunner.h"

#include <stdexcept>

#include "agent/ProgramState.h"
#include "platform/automation/AgentError.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DirtyTracker.h"
#include "platform/ui/Event.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PropertyTable.h"
#include "platform/ui/Toolbar.h"
#include "wizard/FormAFRGetPoints.h"
#include "wizard/FormMeasure.h"

namespace quillmet {
namespace {

using Verb = ScriptLine::Verb;

// Wraps a name or value in single quotes so that it stands apart inside a failure message.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// What a modal window in the way says, for the operator reading the failure.
std::string ModalDescription(const ui::Form& modal) {
    // A modal form without a label named lblMsg, or whose lblMsg is another kind of control, is
    // described by its name alone.
    std::string description = modal.Name();
    if (const auto* message = dynamic_cast<const ui::Label*>(modal.Find("lblMsg")))
        description += " saying " + Quoted(message->Caption());
    return description;
}

// Why a person cannot act on the window now, or nothing.
std::optional<std::string> WindowRefuses(const ui::Form& form) {
    // The reasons are tried in this order and the first one wins, so a form that is both hidden
    // and disabled is reported as hidden, and a form behind a modal window is reported that way
    // even when it is also disabled.
    if (!form.Loaded()) return form.Name() + " is not loaded";
    if (!form.Visible()) return form.Name() + " is hidden";
    if (ui::Forms::BlockedByModal(form)) {
        const ui::Form* modal = ui::Forms::TopModal();
        // The form can be blocked while no top modal form is found; the message then names no
        // window.
        return form.Name() + " is behind " + (modal ? ModalDescription(*modal) : std::string("a modal window"));
    }
    if (!form.Enabled()) return form.Name() + " is disabled";
    return std::nullopt;
}

}  // namespace

MachineOperator::~MachineOperator() = default;

// Each source of change (a window marked dirty, a raised event, a form shown, the machine moving
// on) leads to the same poke, so every wait in Check is looked at again only when something may
// have changed.
ScriptRunner::ScriptRunner(const OperatorScript& script, MachineOperator& machine, std::chrono::milliseconds timeout)
    : m_script(script), m_machine(machine), m_timeout(timeout) {
    // The callbacks hold only a weak pointer to the alive token; once the destructor resets it, a
    // callback that still arrives does nothing instead of touching a destroyed runner.
    std::weak_ptr<bool> alive = m_alive;
    const auto poke = [this, alive] {
        if (alive.lock()) Poke();
    };
    m_dirtyListener = ui::DirtyTracker::Instance().AddListener([poke](const std::vector<ui::DirtyEntry>&) { poke(); });
    m_eventObserver = ui::AddEventObserver([poke](ui::Control&, std::string_view) { poke(); });
    m_shownObserver = ui::Forms::AddShownObserver([poke](ui::Form&) { poke(); });
    m_machine.Subscribe(poke);
    // The timer is used as a one-shot. If it fires while a line is still pending, the run fails
    // with the last reason recorded, for example "nothing could be done for 5000 ms:
    // FormMeasure.cmdNext is disabled".
    m_timer.OnTimer([this] {
        m_timer.SetEnabled(false);
        if (Finished() || Failed()) return;
        const ScriptLine& line = m_script.Lines()[m_index];
        Fail(line, "nothing could be done for " + std::to_string(m_timeout.count()) + " ms: " + m_waitingFor);
    });
}

ScriptRunner::~ScriptRunner() {
    // The token is reset before the listeners are removed, so a check already posted to the loop
    // returns at once when it runs later.
    m_alive.reset();
    ui::DirtyTracker::Instance().RemoveListener(m_dirtyListener);
    ui::RemoveEventObserver(m_eventObserver);
    ui::Forms::RemoveShownObserver(m_shownObserver);
}

// Arms the time-out for the first line. An empty script is finished before any line runs, and
// Advance is never called, so its finish is reported here.
void ScriptRunner::Start() {
    m_started = true;
    ArmTimeout();
    if (Finished() && !m_finishReported) {
        m_finishReported = true;
        if (m_onFinished) m_onFinished();
    }
    Poke();
}

// Called for each new line through Advance, so every line gets the full time-out of its own. The
// reason is reset to a default until Check records a real one.
void ScriptRunner::ArmTimeout() {
    m_timer.SetEnabled(false);
    if (Finished() || Failed()) return;
    m_waitingFor = "the line was not looked at";
    m_timer.SetInterval(static_cast<int32_t>(m_timeout.count()));
    m_timer.SetEnabled(true);
}

// Coalesces a burst of pokes into one posted check: while m_checkPosted is set, further pokes add
// nothing. Before Start and after the run ends, pokes do nothing.
void ScriptRunner::Poke() {
    if (!m_started || Finished() || Failed() || m_checkPosted) return;
    m_checkPosted = true;
    std::weak_ptr<bool> alive = m_alive;
    // The runner may be destroyed before the loop runs this task, hence the alive check.
    MessageLoop::Current().Post([this, alive] {
        if (!alive.lock()) return;
        // The flag is cleared before Check runs, so a poke raised during Check posts a fresh look.
        m_checkPosted = false;
        Check();
    });
}

// Runs as many lines as can be done at once, and returns at the first line that must wait, keeping
// its reason in m_waitingFor for the time-out message.
void ScriptRunner::Check() {
    while (!Finished() && !Failed()) {
        const ScriptLine& line = m_script.Lines()[m_index];
        if (line.AtMachine()) {
            // A machine line has two phases. First the action is handed to the machine once, and
            // the flag keeps later looks from repeating it. Then the line waits until the machine
            // has no pending actions.
            if (!m_machineActionQueued) {
                // A person at the machine waits for it to finish what it does by itself (an answer
                // taken leads to the agent's next command before the probe is driven on).
                if (m_machine.Busy()) {
                    m_waitingFor = "the machine is busy with a command";
                    return;
                }
                // An invalid_argument from the machine, such as a touch it cannot take, fails the
                // line at once rather than waiting for the time-out.
                try {
                    DoMachineAction(line);
                } catch (const std::invalid_argument& error) {
                    Fail(line, error.what());
                    return;
                }
                m_machineActionQueued = true;
            }
            if (m_machine.PendingActions() > 0) {
                m_waitingFor = "the machine has not taken the action (no command waits for the operator)";
                return;
            }
            // The flag is cleared so that the next machine line hands over its own action.
            m_machineActionQueued = false;
        } else if (line.IsCheck()) {
            // A check line does nothing itself; it stays current until CheckFails finds no reason.
            if (auto why = CheckFails(line)) {
                m_waitingFor = *why;
                return;
            }
        } else {
            if (auto why = NotReady(line)) {
                m_waitingFor = *why;
                return;
            }
            // On to the next line first: the action may show a modal window, whose wait runs the
            // lines that answer it.
            Advance();
            try {
                DoWindowAction(line);
            } catch (const AgentError& error) {
                Fail(line, error.Description());
                return;
            }
            // The agent takes its turn before the next line is looked at.
            Poke();
            return;
        }
        // Reached only by machine and check lines that are done; window actions leave the loop
        // above.
        Advance();
    }
}

// Moves to the next line and restarts the time-out for it. m_finishReported ensures that the
// finish handler runs once, whether Start or Advance sees the end.
void ScriptRunner::Advance() {
    ++m_index;
    ArmTimeout();
    if (Finished() && !m_finishReported) {
        m_finishReported = true;
        if (m_onFinished) m_onFinished();
    }
}

// Turns Resolve's AgentError into nullptr, so a control that is missing is a reason to wait ("is
// not loaded") rather than a failure.
ui::Control* ScriptRunner::Find(const std::string& path) const {
    try {
        return &m_driver.Resolve(path);
    } catch (const AgentError&) {
        return nullptr;
    }
}

// Falls back to "FormMeasure" when the program has no wizard window, or when that window is not a
// Form.
std::string ScriptRunner::CurrentWindowName() const {
    if (auto form = std::dynamic_pointer_cast<ui::Form>(Program().wizardWindow)) return form->Name();
    return "FormMeasure";
}

// For example, "cmdNext" becomes "FormMeasure.cmdNext", while any path that already holds a dot is
// taken as written.
std::string ScriptRunner::ResolvePath(const std::string& path) const {
    if (path.find('.') != std::string::npos) return path;
    return CurrentWindowName() + "." + path;
}

// Checks from the outside in: whether the machine is busy, then the window, then the control's own
// visibility and enabled state, then the button or item being clicked. The message names the first
// obstacle found.
std::optional<std::string> ScriptRunner::NotReady(const ScriptLine& line) {
    if (m_machine.Busy()) return std::string("the machine is busy with a command");
    if (line.verb == Verb::Close) {
        // A close line without a path closes the current wizard window; its path is a form name,
        // not a control path.
        const std::string name = line.path.empty() ? CurrentWindowName() : line.path;
        auto form = ui::Forms::Find(name);
        if (!form) return name + " is not loaded";
        return WindowRefuses(*form);
    }
    const std::string path = ResolvePath(line.path);
    ui::Control* control = Find(path);
    if (!control) return path + " is not loaded";
    if (auto refused = WindowRefuses(control->Parent())) return refused;
    if (!control->EffectivelyVisible()) return path + " is hidden";
    if (!control->EffectivelyEnabled()) return path + " is disabled";
    // A click with a value targets a toolbar button or a list item, which must exist, and a button
    // must also be enabled; any other kind of control cannot take such a click.
    if (line.verb == Verb::Click && !line.value.empty()) {
        if (auto* bar = dynamic_cast<ui::Toolbar*>(control)) {
            // A button index of 0 is taken as "no such button".
            if (bar->ButtonIndex(line.value) == 0) return path + " has no button " + Quoted(line.value);
            if (!bar->Button(line.value).enabled)
                return "button " + Quoted(line.value) + " of " + path + " is disabled";
        } else if (auto* list = dynamic_cast<ui::ListView*>(control)) {
            if (!list->FindItem(line.value)) return path + " has no item " + Quoted(line.value);
        } else {
            return path + " has no buttons or items to click";
        }
    }
    return std::nullopt;
}

void ScriptRunner::DoWindowAction(const ScriptLine& line) {
    // Close does not use this path; it names the form directly below.
    const std::string path = line.verb == Verb::Close ? std::string() : ResolvePath(line.path);
    switch (line.verb) {
        case Verb::Click:
            // NotReady has already made sure that a click with a value targets a toolbar or a list
            // view, so anything that is not a toolbar goes to the list-item click.
            if (line.value.empty())
                m_driver.Click(path);
            else if (dynamic_cast<ui::Toolbar*>(&m_driver.Resolve(path)))
                m_driver.ClickToolbarButton(path, line.value);
            else
                m_driver.ClickListItem(path, line.value);
            break;
        case Verb::Type: m_driver.TypeText(path, line.value); break;
        case Verb::Set: m_driver.SetText(path, line.value); break;
        case Verb::Choose: {
            // A list filled when it drops down is dropped down first, as a person opens it.
            if (auto* combo = dynamic_cast<ui::ComboBox*>(&m_driver.Resolve(path)); combo && !combo->DroppedDown())
                m_driver.Click(path);
            // A number chooses by index (the first number of the line), and anything else chooses
            // by the item's text.
            if (line.valueIsNumber)
                m_driver.ChooseItem(path, static_cast<int16_t>(line.numbers.at(0)));
            else
                m_driver.ChooseItemText(path, line.value);
            break;
        }
        case Verb::Drag: m_driver.DragSlider(path, static_cast<int32_t>(line.numbers.at(0))); break;
        case Verb::Close: m_driver.CloseForm(line.path.empty() ? CurrentWindowName() : line.path); break;
        default: break;
    }
}

// Verbs not listed queue nothing. Check then waits only until the machine's pending actions reach
// zero.
void ScriptRunner::DoMachineAction(const ScriptLine& line) {
    switch (line.verb) {
        case Verb::Touch: m_machine.Touch(line.path, line.numbers); break;
        case Verb::Finish: m_machine.Finish(); break;
        case Verb::Delete: m_machine.DeletePoint(); break;
        case Verb::Record: m_machine.RecordMove(); break;
        case Verb::Answer: m_machine.Answer(line.value); break;
        case Verb::Move: m_machine.MoveProbe(line.numbers.at(0), line.numbers.at(1), line.numbers.at(2)); break;
        case Verb::HostCancel: m_machine.CancelAtHost(); break;
        default: break;
    }
}

std::optional<std::string> ScriptRunner::CheckFails(const ScriptLine& line) {
    // Passes once any line the machine has posted equals the value exactly.
    if (line.verb == Verb::ExpectPosted) {
        for (const std::string& posted : m_machine.PostedLines())
            if (posted == line.value) return std::nullopt;
        return Quoted(line.value) + " has not been posted";
    }
    if (line.verb == Verb::ExpectPage) {
        const auto expected = static_cast<int16_t>(line.numbers.at(0));
        auto window = Program().wizardWindow;
        auto form = std::dynamic_pointer_cast<ui::Form>(window);
        if (!form || !form->Visible()) return std::string("the wizard is not shown");
        // The page stays -1 when the wizard window is neither kind of wizard form, so no page
        // number the script expects can match it.
        int16_t page = -1;
        if (auto* wizard = dynamic_cast<FormMeasure*>(form.get()))
            page = wizard->CurrentPage();
        else if (auto* points = dynamic_cast<FormAFRGetPoints*>(form.get()))
            page = points->CurrentPage();
        if (page == expected) return std::nullopt;
        return "the wizard shows page " + std::to_string(page);
    }
    // A caption check without a path reads the title of the wizard window itself.
    if (line.verb == Verb::ExpectCaption && line.path.empty()) {
        auto form = ui::Forms::Find(CurrentWindowName());
        if (!form) return CurrentWindowName() + " is not loaded";
        if (form->Caption() == line.value) return std::nullopt;
        return "the title reads " + Quoted(form->Caption());
    }
    const std::string path = ResolvePath(line.path);
    ui::Control* control = Find(path);
    if (!control) return path + " is not loaded";
    // A control counts as seen only when it and its form are both visible.
    const bool seen = control->EffectivelyVisible() && control->Parent().Visible();
    switch (line.verb) {
        case Verb::ExpectCaption:
        case Verb::ExpectText: {
            const char* property = line.verb == Verb::ExpectCaption ? "Caption" : "Text";
            std::string shown;
            // A control without the property gives a reason rather than a failure, so the check
            // waits until the time-out.
            try {
                shown = GetProperty(*control, property).ToString();
            } catch (const AgentError&) {
                return path + " has no " + property;
            }
            if (shown == line.value) return std::nullopt;
            return path + " reads " + Quoted(shown);
        }
        case Verb::ExpectEnabled:
        case Verb::ExpectDisabled: {
            bool enabled = control->Enabled();
            std::string what = path;
            // With a value, the check reads a toolbar button's own enabled state instead of the
            // control's.
            if (!line.value.empty()) {
                auto* bar = dynamic_cast<ui::Toolbar*>(control);
                if (!bar || bar->ButtonIndex(line.value) == 0) return path + " has no button " + Quoted(line.value);
                enabled = bar->Button(line.value).enabled;
                what = "button " + Quoted(line.value) + " of " + path;
            }
            if (enabled == (line.verb == Verb::ExpectEnabled)) return std::nullopt;
            return what + (enabled ? " is enabled" : " is disabled");
        }
        case Verb::ExpectVisible:
            if (seen) return std::nullopt;
            return path + " is hidden";
        case Verb::ExpectHidden:
            if (!seen) return std::nullopt;
            return path + " is visible";
        // Other verbs are not checks and always pass.
        default: return std::nullopt;
    }
}

// Only the first failure is kept and reported; later calls return at once. The message has the
// form "place: line text: reason", and stopping the timer keeps a second message from being
// raised.
void ScriptRunner::Fail(const ScriptLine& line, const std::string& message) {
    if (Failed()) return;
    m_error = m_script.Where(line) + ": " + line.text + ": " + message;
    m_timer.SetEnabled(false);
    if (m_onFailure) m_onFailure(m_error);
}

}  // namespace quillmet
