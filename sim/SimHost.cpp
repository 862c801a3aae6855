// SimHost: the command queue, completion, the operator's actions and what the host records.
#include "sim/SimHost.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include <boost/asio/steady_timer.hpp>

#include "platform/AsciiCase.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/locale/Locale.h"
#include "platform/loop/MessageLoop.h"
#include "sim/HostStatus.h"
#include "sim/SimCoreData.h"

namespace quillmet::sim {
namespace {

// The live hosts by handle, for the core data object to find its host (one thread, no lock).
std::map<int32_t, SimHost*>& Hosts() {
    // The function-local static exists before the first host registers itself. The pointers are
    // raw: the constructor adds them and the destructor erases them.
    static std::map<int32_t, SimHost*> hosts;
    return hosts;
}
// Handles start at 1 and go up by one per host, so 0 is never given out.
int32_t g_nextHandle = 1;

// Returns the first word after any leading spaces, upper-cased: "  qp 1,2" gives "QP". A line of
// only spaces gives "". A single word runs to the end, because substr clamps the npos length.
std::string MnemonicOf(const std::string& line) {
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    return AsciiCase::Upper(line.substr(start, line.find(' ', start) - start));
}

// Without a current message loop, every trace entry gets tick 0.
int64_t Now() { return MessageLoop::HasCurrent() ? MessageLoop::Current().GetTickCount() : 0; }

}  // namespace

// The factory is registered only once, so the agent can create the core data object by its class
// id. The host is built with new because its constructor is private.
std::shared_ptr<SimHost> SimHost::Create(MachineSettings machine, PartModel part) {
    auto& registry = ClassRegistry::Instance();
    if (!registry.IsRegistered(SimCoreData::kClassId))
        registry.Register(SimCoreData::kClassId, [] { return ObjectRef(std::make_shared<SimCoreData>()); });
    return std::shared_ptr<SimHost>(new SimHost(std::move(machine), std::move(part)));
}

// shared_from_this turns the table's raw pointer into a pointer that shares ownership with the one
// Create returned.
std::shared_ptr<SimHost> SimHost::FromHandle(int32_t handle) {
    auto it = Hosts().find(handle);
    if (it == Hosts().end()) return nullptr;
    return std::static_pointer_cast<SimHost>(it->second->shared_from_this());
}

// m_state is declared before m_interpreter, so it exists when the interpreter takes it. The probe
// starts at home. The noise restarts from the part's start value, so runs repeat.
SimHost::SimHost(MachineSettings machine, PartModel part) : m_interpreter(m_state), m_handle(g_nextHandle++) {
    m_state.settings = std::move(machine);
    m_state.part = std::move(part);
    m_state.probe = m_state.settings.home;
    m_state.noise.Restart(m_state.part.RandomStart());
    Hosts()[m_handle] = this;
    // Interpreter notices become Note entries without a command id.
    m_interpreter.onNotice = [this](const std::string& notice) {
        AddTrace({TraceEntry::Kind::Note, Now(), 0, notice, 0, {}});
    };
}

SimHost::~SimHost() {
    // Cancelling the travel timer first keeps its handler, which captures this, from acting.
    // Erasing the handle stops FromHandle from finding the host. A nonzero data address gives its
    // report back to the store.
    EndTravel();
    Hosts().erase(m_handle);
    if (m_state.registers.dataAddress) FormattedReportStore::Instance().Release(m_state.registers.dataAddress);
}

void SimHost::AddTrace(TraceEntry entry) {
    m_trace.push_back(std::move(entry));
    // Listeners run synchronously after each entry, in the order they subscribed.
    for (auto& listener : m_listeners) listener();
}

int32_t SimHost::Language() const { return m_state.settings.language.value_or(Locale::Current().languageId); }

// Names match in any case. A property set through SetSessionProperty wins over the machine's
// touch-screen and large-format settings. An unknown name gives Null.
Variant SimHost::SessionProperty(std::string_view name) const {
    std::string key = AsciiCase::Upper(name);
    if (auto it = m_sessionProperties.find(key); it != m_sessionProperties.end()) return it->second;
    if (key == "TOUCHSCREEN") return Variant(m_state.settings.touchScreen);
    if (key == "LARGEFORMAT") return Variant(m_state.settings.largeFormat);
    return Variant::Null();
}

void SimHost::SetSessionProperty(const std::string& name, Variant value) {
    m_sessionProperties[AsciiCase::Upper(name)] = std::move(value);
}

Variant SimHost::MachineProperty(std::string_view name) const {
    std::string key = AsciiCase::Upper(name);
    const MachineSettings& s = m_state.settings;
    if (key == "DCCAVAILABLE") return Variant(s.dcc);
    if (key == "ROTARYTABLEAVAILABLE") return Variant(s.rotaryTable);
    if (key == "SMP400AVAILABLE") return Variant(s.bestFit);
    // The version is scaled by 100: a version of 4 reads 400.
    if (key == "VERSION") return Variant(s.version * 100);
    if (key == "PROBESKEY") return Variant(s.probesKey);
    return Variant::Null();
}

Variant SimHost::CommonDataProcess() const { return Variant(int32_t(getpid())); }

// The wait flag is not used. An array posts each element as one line of a single command, and the
// trace joins the lines with " | ". The id is copied before Pump because Pump can complete the
// command at once, and with Immediate completion it can re-enter CommandPost and advance m_nextId.
int32_t SimHost::CommandPost(const Variant& command, bool, bool reportErrors) {
    Command c;
    c.id = ++m_nextId;
    c.reportErrors = reportErrors;
    if (command.IsArray()) {
        for (const Variant& line : command.ToArray().Elements()) c.lines.push_back(line.ToString());
    } else {
        c.lines.push_back(command.ToString());
    }
    for (const std::string& line : c.lines) c.text += (c.text.empty() ? "" : " | ") + line;
    AddTrace({TraceEntry::Kind::Posted, Now(), c.id, c.text, 0, reportErrors ? "" : "errors tested by the agent"});
    m_commands.push_back(std::move(c));
    int32_t id = m_nextId;
    Pump();
    return id;
}

void SimHost::CommandPostPriority(const Variant& command) {
    std::vector<std::string> lines;
    if (command.IsArray()) {
        for (const Variant& line : command.ToArray().Elements()) lines.push_back(line.ToString());
    } else {
        lines.push_back(command.ToString());
    }
    for (const std::string& line : lines) {
        // A stop line while the machine travels ends the travel where the probe has got to,
        // instead of reaching the interpreter.
        if (Travelling() && line == "%&17=1") {
            AddTrace({TraceEntry::Kind::Priority, Now(), 0, line, 0, "stop"});
            StopTravel(status::kStopped, "stopped on the way");
            continue;
        }
        bool wasWaiting = m_interpreter.Waiting();
        m_interpreter.ExecutePriority(line);
        AddTrace({TraceEntry::Kind::Priority, Now(), 0, line, 0, m_interpreter.Message()});
        // A stopped command ends its unit.
        if (wasWaiting && !m_interpreter.Waiting() && !m_commands.empty()) {
            FinishHead();
            Pump();
        }
    }
}

// An unknown id does nothing. A travelling head stops part-way. A waiting head ends its wait as
// stopped. Any other head just gets a stopped S0. A queued command is removed without running, S0
// is still set to stopped, and its completion is sent without delay.
void SimHost::CommandAbort(int32_t id) {
    for (auto it = m_commands.begin(); it != m_commands.end(); ++it) {
        if (it->id != id) continue;
        AddTrace({TraceEntry::Kind::Aborted, Now(), id, it->text, status::kStopped, "aborted"});
        if (it == m_commands.begin() && Travelling()) {
            StopTravel(status::kStopped, "aborted on the way");
        } else if (it == m_commands.begin()) {
            if (m_interpreter.Waiting())
                m_interpreter.EndWait(status::kStopped);
            else
                m_state.registers.S0 = status::kStopped;
            FinishHead();
            Pump();
        } else {
            m_state.registers.S0 = status::kStopped;
            m_commands.erase(it);
            Notify(id, std::chrono::milliseconds(0));
        }
        return;
    }
}

// The first element is the block's kind and the rest are its lines. Kind "PLANE" with lines "a"
// and "b" is traced as "PLANE: a; b; ".
void SimHost::SetInstructionAccumulator(const VariantArray& instructions) {
    PartProgram::Block block;
    const auto& elements = instructions.Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        std::string text = elements[i].ToString();
        if (i == 0)
            block.kind = text;
        else
            block.lines.push_back(text);
    }
    std::string summary = block.kind + ": ";
    for (const std::string& line : block.lines) summary += line + "; ";
    m_program.Record(std::move(block));
    AddTrace({TraceEntry::Kind::Note, Now(), 0, "part program " + summary, 0, {}});
}

void SimHost::MonitorAttach(std::shared_ptr<HostEventSink> monitor, const std::vector<int32_t>& events) {
    if (!monitor) return;
    // Detaching first means a monitor attached twice keeps only its latest event list.
    MonitorDetach(monitor);
    m_monitors.emplace_back(std::move(monitor), events);
}

void SimHost::MonitorDetach(const std::shared_ptr<HostEventSink>& monitor) {
    std::erase_if(m_monitors, [&](const auto& m) { return m.first == monitor; });
}

void SimHost::MonitorEventPost(int32_t event, const Variant& data) {
    m_monitorEvents.emplace_back(event, data);
    std::string text = "monitor event " + std::to_string(event);
    // The trace shows the first three elements only when the data is an array of at least three.
    if (data.IsArray() && data.ToArray().Count() >= 3)
        text += ": " + data.ToArray().At(0).ToString() + ", " + data.ToArray().At(1).ToString() + ", " +
                data.ToArray().At(2).ToString();
    AddTrace({TraceEntry::Kind::Event, Now(), 0, text, 0, {}});
}

void SimHost::AgentComplete(bool cancelled) {
    m_agentCompletions.push_back(cancelled);
    AddTrace({TraceEntry::Kind::Event, Now(), 0, cancelled ? "agent complete: cancelled" : "agent complete", 0, {}});
}

void SimHost::SetCommandDelay(const std::string& mnemonic, std::chrono::milliseconds delay) {
    m_delays[AsciiCase::Upper(mnemonic)] = delay;
}

void SimHost::SetStuck(bool stuck) {
    m_stuck = stuck;
    // Clearing the flag runs at once whatever commands have been waiting.
    if (!stuck) Pump();
}

void SimHost::Operate(OperatorAction action) {
    AddTrace({TraceEntry::Kind::Operator, Now(), 0, Describe(action), 0, {}});
    // Deleting at the machine while it goes for a point: the point is not taken.
    if (Travelling() && std::holds_alternative<operatorAction::DeletePoint>(action) &&
        m_state.buffer.size() > m_commands.front().pointsBefore) {
        StopTravel(CoreData::kPointDeleted, "the point was deleted at the machine");
        return;
    }
    m_actions.push_back(std::move(action));
    ApplyMovesAtFront();
    Pump();
}

void SimHost::ApplyMovesAtFront() {
    // This stops at the first action that is not a move, so the other actions keep their order.
    while (!m_actions.empty() && std::holds_alternative<operatorAction::MoveProbe>(m_actions.front())) {
        m_interpreter.Offer(m_actions.front());
        m_actions.pop_front();
    }
}

// Moves are offered and skipped over. The first other action the interpreter accepts ends the loop
// with true. A refused action is dropped with a Refused entry. An empty queue gives false.
bool SimHost::OfferQueuedActions() {
    while (!m_actions.empty()) {
        OperatorAction action = std::move(m_actions.front());
        m_actions.pop_front();
        if (std::holds_alternative<operatorAction::MoveProbe>(action)) {
            m_interpreter.Offer(action);
            continue;
        }
        if (m_interpreter.Offer(action)) return true;
        AddTrace({TraceEntry::Kind::Refused, Now(), 0, Describe(action), 0,
                  "the machine waits for " + m_interpreter.WaitingFor()});
    }
    return false;
}

void SimHost::Pump() {
    // m_pumping blocks re-entry. If a completion sink posts a command from inside this loop, it is
    // only queued, and this loop picks it up.
    if (m_pumping || m_stuck) return;
    m_pumping = true;
    while (!m_commands.empty() && !m_stuck && !Travelling()) {
        Command& c = m_commands.front();
        // The start position and buffer count are recorded only on the command's first pass, for
        // StartTravel and StopTravel.
        if (c.next == 0) {
            c.from = m_state.probe;
            c.pointsBefore = m_state.buffer.size();
        }
        // A waiting head resumes only when a queued action is accepted. If the answer leaves S0
        // not OK, the command ends without running its other lines.
        if (m_interpreter.Waiting()) {
            if (!OfferQueuedActions()) break;
            if (m_state.registers.S0 != status::kOk) {
                FinishHead();
                continue;
            }
        }
        bool waiting = false;
        // Lines run in order and their distances add up. The first line that fails ends the
        // command, and the lines after it are skipped.
        while (c.next < c.lines.size()) {
            auto outcome = m_interpreter.Execute(c.lines[c.next++]);
            c.distance += m_interpreter.Distance();
            if (outcome == CommandInterpreter::Outcome::Waiting) {
                waiting = true;
                AddTrace({TraceEntry::Kind::Note, Now(), c.id, "waiting for " + m_interpreter.WaitingFor(), 0,
                          m_interpreter.Prompt()});
                break;
            }
            if (m_state.registers.S0 != status::kOk) break;
        }
        if (waiting) continue;
        // A started travel defers completion to its timer.
        if (StartTravel(c)) break;
        FinishHead();
    }
    ApplyMovesAtFront();
    m_pumping = false;
}

// The result is the largest of the general delay and the delays of the command's mnemonics: with a
// general delay of 0 and 200 ms for QP, a command with a QP line gives 200 ms.
std::chrono::milliseconds SimHost::DelayOf(const Command& command) const {
    std::chrono::milliseconds delay = m_delay;
    for (const std::string& line : command.lines)
        if (auto it = m_delays.find(MnemonicOf(line)); it != m_delays.end()) delay = std::max(delay, it->second);
    return delay;
}

void SimHost::FinishHead() {
    Command c = std::move(m_commands.front());
    m_commands.pop_front();
    int32_t s0 = m_state.registers.S0;
    std::string message = m_interpreter.Message();
    if (s0 != status::kOk && c.reportErrors) message += " (reported to the operator)";
    AddTrace({TraceEntry::Kind::Completed, Now(), c.id, c.text, s0, message});
    Notify(c.id, DelayOf(c));
}

// The !(x > 0) tests also reject NaN. The interpreter has already moved the probe, so the current
// probe position is the destination. The duration is rounded up to at least 1 ms: 12 mm at 50 mm/s
// gives 240 ms. The handler checks the id, so a stale timer does nothing.
bool SimHost::StartTravel(Command& command) {
    const double speed = m_state.settings.speed;
    if (!(speed > 0) || !(command.distance > 0) || !MessageLoop::HasCurrent()) return false;
    MessageLoop& loop = MessageLoop::Current();
    Travel travel;
    travel.id = command.id;
    travel.from = command.from;
    travel.to = m_state.probe;
    travel.start = Now();
    travel.duration = std::max<int64_t>(1, int64_t(std::ceil(command.distance / speed * 1000)));
    travel.timer =
        std::make_shared<boost::asio::steady_timer>(loop.Context(), std::chrono::milliseconds(travel.duration));
    const int32_t id = command.id;
    travel.timer->async_wait([this, id](const boost::system::error_code& ec) {
        if (ec || !m_travel || m_travel->id != id) return;
        EndTravel();
        FinishHead();
        Pump();
    });
    m_travel = std::move(travel);
    AddTrace({TraceEntry::Kind::Note, Now(), id, "travelling " + std::to_string(m_travel->duration) + " ms", 0, {}});
    return true;
}

void SimHost::EndTravel() {
    if (!m_travel) return;
    // A cancelled timer calls its handler with an error code, which returns at once.
    if (m_travel->timer) m_travel->timer->cancel();
    m_travel.reset();
}

void SimHost::StopTravel(int32_t code, const std::string& why) {
    if (!m_travel || m_commands.empty()) return;
    // The probe stops at the elapsed fraction of the straight run, clamped to 0..1: 100 ms of 400
    // from (0,0,0) to (40,0,0) leaves it at (10,0,0).
    const double done = m_travel->duration > 0
                            ? std::clamp(double(Now() - m_travel->start) / double(m_travel->duration), 0.0, 1.0)
                            : 1.0;
    m_state.probe = m_travel->from + (m_travel->to - m_travel->from) * done;
    // Whatever the command was to touch, it never got there.
    m_state.buffer.resize(std::min(m_state.buffer.size(), m_commands.front().pointsBefore));
    m_state.registers.S0 = code;
    EndTravel();
    AddTrace({TraceEntry::Kind::Note, Now(), m_commands.front().id, why, code, {}});
    FinishHead();
    Pump();
}

void SimHost::Notify(int32_t id, std::chrono::milliseconds delay) {
    // A sink that has expired is skipped. Immediate completion with no delay, or no loop at all,
    // delivers synchronously. A zero delay is posted to the loop. Otherwise the timer captures
    // itself, which keeps it alive until it fires.
    std::weak_ptr<CommandCompletionSink> sink = m_sink;
    auto deliver = [sink, id] {
        if (auto s = sink.lock()) s->CommandComplete(id);
    };
    if (m_completion == Completion::Immediate && delay.count() == 0) return deliver();
    if (!MessageLoop::HasCurrent()) return deliver();
    MessageLoop& loop = MessageLoop::Current();
    if (delay.count() == 0) return loop.Post(deliver);
    auto timer = std::make_shared<boost::asio::steady_timer>(loop.Context(), delay);
    timer->async_wait([timer, deliver](const boost::system::error_code& ec) {
        if (!ec) deliver();
    });
}

void SimHost::RaiseEvent(int32_t event, Variant data) {
    AddTrace({TraceEntry::Kind::Event, Now(), 0, "host event " + std::to_string(event), 0, {}});
    // Only monitors whose list holds the event are told, through the loop when there is one. The
    // event is narrowed to int16_t.
    for (const auto& [monitor, events] : m_monitors) {
        if (std::find(events.begin(), events.end(), event) == events.end()) continue;
        std::weak_ptr<HostEventSink> target = monitor;
        auto deliver = [target, event, data]() mutable {
            if (auto m = target.lock()) m->ProcessEvent(int16_t(event), data);
        };
        if (MessageLoop::HasCurrent())
            MessageLoop::Current().Post(deliver);
        else
            deliver();
    }
}

}  // namespace quillmet::sim
