// FakeHost: the scripted host of the agent's and the engine's tests.
#include "tests/testing/FakeHost.h"

#include "platform/automation/AgentError.h"
#include "platform/automation/VariantArray.h"
#include "platform/loop/MessageLoop.h"

namespace quillmet::testing {
namespace {

// A non-array command is a single line. An array (a unit) gives one line per element, and
// CommandPost answers each line separately.
std::vector<std::string> Lines(const Variant& command) {
    if (!command.IsArray()) return {command.ToString()};
    std::vector<std::string> lines;
    for (const Variant& element : command.ToArray().Elements()) lines.push_back(element.ToString());
    return lines;
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    // The separator goes only between parts: {"a","b"} with " | " gives "a | b", and no parts give
    // "".
    for (size_t i = 0; i < parts.size(); ++i) text += (i ? separator : "") + parts[i];
    return text;
}

}  // namespace

// Any index outside kRows by kColumns raises a subscript-out-of-range AgentError instead of
// reading past the array.
double FakeCoreData::s(int32_t i, int32_t j) const {
    if (i < 0 || i >= kRows || j < 0 || j >= kColumns)
        throw AgentError(vbError::kSubscriptOutOfRange, "Dorrant.Dorrant", "subscript out of range");
    return cells[static_cast<size_t>(i)][static_cast<size_t>(j)];
}

void FakeCoreData::SetS(int32_t i, int32_t j, double value) {
    s(i, j);  // checks the indices
    cells[static_cast<size_t>(i)][static_cast<size_t>(j)] = value;
}

void FakeCoreData::Apply(const Registers& registers) {
    // The status is always overwritten, so a line without one leaves 0. The other registers change
    // only when given, and table cells are written in order.
    status = registers.s0;
    if (registers.s0d) answer = *registers.s0d;
    if (registers.s7) s7 = *registers.s7;
    if (registers.s8) r8 = *registers.s8;
    if (registers.s10) r10 = *registers.s10;
    if (registers.s11) r11 = *registers.s11;
    for (const auto& [i, j, value] : registers.table) SetS(i, j, value);
}

void FakeHost::Answer(std::string prefix, Registers registers) {
    m_answers.emplace_back(std::move(prefix), std::move(registers));
}

void FakeHost::Queue(std::string prefix, Reply reply) { m_queue.emplace_back(std::move(prefix), std::move(reply)); }

size_t FakeHost::Queued(const std::string& prefix) const {
    size_t count = 0;
    for (const auto& entry : m_queue) count += entry.first == prefix ? 1 : 0;
    return count;
}

void FakeHost::Touch(double x, double y, double z) { Queue("QQ", Registers().Values(x, y, z).Triple(2, x, y, z)); }
void FakeHost::Finish() { Queue("QQ", Registers().Status(CoreData::kOperatorFinished)); }
void FakeHost::DeleteAtMachine() { Queue("QQ", Registers().Status(CoreData::kPointDeleted)); }
void FakeHost::RecordMove(double x, double y, double z) {
    Queue("QQ", Registers().Status(CoreData::kMoveRecorded));
    Queue("QP", Registers().Position(x, y, z));
}
void FakeHost::MachineError(int32_t status) { Queue("QQ", Registers().Status(status)); }
void FakeHost::DuringProbing(std::function<void()> action) { Queue("QQ", Reply{{}, std::move(action)}); }
void FakeHost::DuringProbingThenAnswer(std::function<void()> action) {
    Queue("QQ", Reply{{}, std::move(action), true});
}

// Queued replies come first: the earliest match in queue order is used once and removed. Standing
// answers are searched newest first and never removed, so after Answer("QP", A) then Answer("QP",
// B), a line "QP1" gets B.
std::optional<Reply> FakeHost::TakeReply(const std::string& line) {
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (line.starts_with(it->first)) {
            Reply reply = std::move(it->second);
            m_queue.erase(it);
            return reply;
        }
    }
    for (auto it = m_answers.rbegin(); it != m_answers.rend(); ++it)
        if (line.starts_with(it->first)) return Reply{it->second, {}};
    return std::nullopt;
}

bool FakeHost::WaitsForOperator(const std::string& line) const {
    for (const std::string& prefix : operatorLines)
        if (line.starts_with(prefix)) return true;
    return false;
}

std::string FakeHost::Render(const Variant& command) {
    if (!command.IsArray()) return command.ToString();
    return "[" + Join(Lines(command), " | ") + "]";
}

// Ids count up from 1. With Completion::Never, or an interceptPost that returns true, the command
// stays outstanding with no registers applied.
int32_t FakeHost::CommandPost(const Variant& command, bool, bool reportErrors) {
    const int32_t id = ++m_nextId;
    posts.push_back((reportErrors ? "" : "~") + Render(command));
    if (completion == Completion::Never || (interceptPost && interceptPost(posts.back()))) {
        m_outstanding = id;
        return id;
    }
    for (const std::string& line : Lines(command)) {
        std::optional<Reply> reply = TakeReply(line);
        // An operator action holds the command, and any later lines of the unit are not answered.
        if (reply && reply->operatorAction) {
            Hold(id, line, *reply);
            return id;
        }
        if (!reply && WaitsForOperator(line)) {
            m_outstanding = id;
            return id;
        }
        // A line with no reply still gets Registers{}, so its status is reset to 0.
        m_data->Apply(reply ? reply->registers : Registers{});
    }
    if (completion == Completion::InsidePost) {
        // The agent is called before CommandPost returns, and m_outstanding is left as it was.
        if (auto alive = m_agent.lock()) alive->CommandComplete(id);
        return id;
    }
    Complete(id);
    return id;
}

// The outstanding id is cleared before the agent is called, so a new post made from
// CommandComplete is not mistaken for the old one.
void FakeHost::CompleteOutstanding() {
    if (!m_outstanding) return;
    const int32_t id = *m_outstanding;
    m_outstanding.reset();
    m_data->Apply(Registers{});
    if (auto alive = m_agent.lock()) alive->CommandComplete(id);
}

// The action runs on a later loop turn. After it, only an answerAfter reply whose command is still
// outstanding (not stopped or aborted meanwhile) takes the next reply for the same line. A further
// operator action chains another Hold.
void FakeHost::Hold(int32_t id, const std::string& line, const Reply& reply) {
    m_outstanding = id;
    MessageLoop::Current().Post([this, id, line, reply] {
        reply.operatorAction();
        if (!reply.answerAfter || m_outstanding != id) return;
        std::optional<Reply> next = TakeReply(line);
        if (next && next->operatorAction) {
            Hold(id, line, *next);
            return;
        }
        m_data->Apply(next ? next->registers : Registers{});
        Complete(id);
    });
}

// The outstanding id is cleared only when it matches. The task holds a weak pointer, so an agent
// gone before the loop turn gets no call.
void FakeHost::Complete(int32_t id) {
    if (m_outstanding == id) m_outstanding.reset();
    // A host answers later, from the loop.
    MessageLoop::Current().Post([agent = m_agent, id] {
        if (auto alive = agent.lock()) alive->CommandComplete(id);
    });
}

void FakeHost::CommandPostPriority(const Variant& command) {
    const std::string text = Render(command);
    priority.push_back(text);
    // Only this exact rendered text ends the outstanding command: it completes with kStopped
    // through the loop.
    if (text == "%&17=1" && m_outstanding) {
        m_data->status = kStopped;
        Complete(*m_outstanding);
    }
}

void FakeHost::CommandAbort(int32_t id) {
    aborts.push_back(id);
    // Every aborted id is recorded, but only the outstanding one completes, with kStopped.
    if (m_outstanding == id) {
        m_data->status = kStopped;
        Complete(id);
    }
}

void FakeHost::SetInstructionAccumulator(const VariantArray& block) {
    std::vector<std::string> parts;
    for (const Variant& element : block.Elements()) parts.push_back(element.ToString());
    instructions.push_back(Join(parts, "|"));
}

void FakeHost::MonitorAttach(std::shared_ptr<HostEventSink> sink, const std::vector<int32_t>&) {
    ++attaches;
    monitor = std::move(sink);
}

void FakeHost::MonitorDetach(const std::shared_ptr<HostEventSink>&) {
    ++detaches;
    monitor.reset();
}

void FakeHost::MonitorEventPost(int32_t event, const Variant& data) {
    std::string text;
    if (data.IsArray()) {
        std::vector<std::string> parts;
        for (const Variant& element : data.ToArray().Elements())
            parts.push_back(element.IsEmpty() ? "" : element.ToString());
        text = Join(parts, "|");
    } else if (!data.IsEmpty()) {
        text = data.ToString();
    }
    events.emplace_back(event, text);
}

Variant FakeHost::Lookup(const std::map<std::string, Variant>& table, std::string_view name) {
    const auto found = table.find(std::string(name));
    // A name not in the table reads as Null.
    return found == table.end() ? Variant::Null() : found->second;
}

Variant FakeHost::SessionProperty(std::string_view name) const { return Lookup(session, name); }

Variant FakeHost::MachineProperty(std::string_view name) const { return Lookup(machine, name); }

}  // namespace quillmet::testing
