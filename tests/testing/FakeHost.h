// FakeHost: a scripted host for the agent's and the engine's tests: a HostContext and a core data
// object that record what the agent posts, answer each command line from a script by setting
// registers, and complete commands through the message loop as a real host does. Probing and prompts
// can instead hand the moment to the operator: the command then stays outstanding until the agent
// stops or aborts it.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "agent/host/CommandCompletionSink.h"
#include "agent/host/CoreData.h"
#include "agent/host/HostContext.h"

namespace quillmet::testing {

// What one command line leaves in the core data object; a field left out keeps its value, except
// the status, which is 0 unless given.
struct Registers {
    int32_t s0 = 0;
    std::optional<std::string> s0d;
    std::optional<double> s7, s8, s10, s11;
    std::vector<std::tuple<int32_t, int32_t, double>> table;

    Registers& Status(int32_t status) {
        s0 = status;
        return *this;
    }
    Registers& Answer(std::string text) {
        s0d = std::move(text);
        return *this;
    }
    Registers& Values(double a, double b, double c) {
        s7 = a;
        s8 = b;
        s10 = c;
        return *this;
    }
    Registers& Position(double x, double y, double z) {
        s8 = x;
        s10 = y;
        s11 = z;
        return *this;
    }
    Registers& Cell(int32_t i, int32_t j, double value) {
        table.emplace_back(i, j, value);
        return *this;
    }
    // s(i, 0), s(i + 1, 0), s(i + 2, 0).
    Registers& Triple(int32_t i, double a, double b, double c) {
        return Cell(i, 0, a).Cell(i + 1, 0, b).Cell(i + 2, 0, c);
    }
};

// A reply to one command line: registers, or an operator action run on the loop while the command
// stays outstanding (until the agent stops or aborts it, or, with answerAfter, until the host
// answers it with the next reply queued for the same line).
struct Reply {
    Registers registers;
    std::function<void()> operatorAction;
    bool answerAfter = false;
};

class FakeCoreData : public CoreData {
public:
    bool Initialize(const Variant&, const Variant&) override { return true; }
    int32_t S0() const override { return status; }
    std::string S0D() const override { return answer; }
    void SetS0D(std::string value) override { answer = std::move(value); }
    double S7() const override { return s7; }
    double s8() const override { return r8; }
    double s10() const override { return r10; }
    double s11() const override { return r11; }
    double s(int32_t i, int32_t j) const override;
    void SetS(int32_t i, int32_t j, double value) override;
    int32_t s1() const override { return plane; }
    int32_t S4() const override { return featureCode; }
    int32_t S6A(int32_t index) const override { return decimals.at(static_cast<size_t>(index)); }
    bool MpOnLine() const override { return onLine; }
    bool Inches() const override { return inches; }
    bool Snapshot() const override { return snapshot; }
    double Altitude() const override { return altitude; }
    double Clearance() const override { return clearance; }
    void Reset() override { ++resets; }
    bool LimitTolerancing() const override { return false; }
    bool MMCTolerancing() const override { return false; }
    int32_t DataAddress() const override { return 0; }

    void Apply(const Registers& registers);

    int32_t status = 0;
    std::string answer;
    double s7 = 0, r8 = 0, r10 = 0, r11 = 0;
    std::array<std::array<double, kColumns>, kRows> cells{};
    int32_t plane = 2;  // XY
    int32_t featureCode = 0;
    std::array<int32_t, 3> decimals{0, 4, 2};
    bool onLine = false;
    bool inches = false;
    bool snapshot = false;
    double altitude = 10;
    double clearance = 2;
    int resets = 0;
};

class FakeHost : public HostContext {
public:
    // The status a stopped or aborted command completes with.
    static constexpr int32_t kStopped = -1;

    explicit FakeHost(std::shared_ptr<FakeCoreData> data = std::make_shared<FakeCoreData>())
        : m_data(std::move(data)) {}

    // The agent whose CommandComplete the host calls.
    void Attach(const std::shared_ptr<CommandCompletionSink>& agent) { m_agent = agent; }
    // When a command completes: through the loop (as hosts must), inside CommandPost (which the
    // agent must survive too), or never (a stuck host; CompleteOutstanding finishes it).
    enum class Completion { Loop, InsidePost, Never };
    Completion completion = Completion::Loop;
    // The host answers the outstanding command now, with status 0.
    void CompleteOutstanding();

    // Lines that wait for a person (probing, prompts): without a scripted reply they stay
    // outstanding, as the machine does until someone acts.
    std::vector<std::string> operatorLines{"QQ", "G$", "~1@"};

    // Every line beginning with the prefix gets these registers (a later answer for the same
    // prefix wins) unless a queued reply matches first.
    void Answer(std::string prefix, Registers registers);
    // Replies used once each, in order, for lines beginning with the prefix.
    void Queue(std::string prefix, Reply reply);
    void Queue(std::string prefix, Registers registers) { Queue(std::move(prefix), Reply{std::move(registers), {}}); }
    size_t Queued(const std::string& prefix) const;

    // The machine's answers to the probing command ("QQ").
    void Touch(double x, double y, double z);
    void Finish();
    void DeleteAtMachine();
    void RecordMove(double x, double y, double z);
    void MachineError(int32_t status);
    // The operator acts in the window while the probing command waits; the command stays
    // outstanding until the agent stops it.
    void DuringProbing(std::function<void()> action);
    // The operator acts while the probing command waits, then the machine answers it with the
    // next probing reply.
    void DuringProbingThenAnswer(std::function<void()> action);

    // Sees every post first (rendered as in posts); true keeps the command outstanding unanswered.
    std::function<bool(const std::string& post)> interceptPost;

    // What the agent did, posts rendered as a line, or "[a | b]" for a unit; a "~" in front marks a
    // post with the report flag False.
    std::vector<std::string> posts;
    std::vector<std::string> priority;
    std::vector<int32_t> aborts;
    std::vector<std::string> instructions;  // elements joined with "|"
    std::vector<std::pair<int32_t, std::string>> events;
    std::vector<bool> completions;
    int attaches = 0;
    int detaches = 0;

    // HostContext
    Variant SessionProperty(std::string_view name) const override;
    int32_t Language() const override { return language; }
    std::string UserKey() const override { return userKey; }
    std::string ProgramInformationFile() const override { return programInformationFile; }
    Variant MachineProperty(std::string_view name) const override;
    Variant HostMlbVersion() const override { return mlbVersion; }
    std::string MachineKey() const override { return "Machine"; }
    Variant CommonDataProcess() const override { return 1; }
    Variant CommonDataHandle() const override { return 2; }
    int32_t CommandPost(const Variant& command, bool wait, bool reportErrors) override;
    void CommandPostPriority(const Variant& command) override;
    void CommandAbort(int32_t id) override;
    void SetInstructionAccumulator(const VariantArray& instructions) override;
    void MonitorAttach(std::shared_ptr<HostEventSink> monitor, const std::vector<int32_t>& events) override;
    void MonitorDetach(const std::shared_ptr<HostEventSink>& monitor) override;
    void MonitorEventPost(int32_t event, const Variant& data) override;
    void AgentComplete(bool cancelled) override { completions.push_back(cancelled); }

    // The host's settings; a session or machine property not set is Null.
    std::map<std::string, Variant> session;
    std::map<std::string, Variant> machine;
    int32_t language = 1033;
    std::string userKey = "Users\\Tester";
    std::string programInformationFile;
    Variant mlbVersion = Variant("0");
    std::shared_ptr<HostEventSink> monitor;

private:
    static std::string Render(const Variant& command);
    std::optional<Reply> TakeReply(const std::string& line);
    bool WaitsForOperator(const std::string& line) const;
    // Runs the operator's action for the outstanding command, then answers it when the reply says so.
    void Hold(int32_t id, const std::string& line, const Reply& reply);
    void Complete(int32_t id);
    static Variant Lookup(const std::map<std::string, Variant>& table, std::string_view name);

    std::shared_ptr<FakeCoreData> m_data;
    std::weak_ptr<CommandCompletionSink> m_agent;
    std::vector<std::pair<std::string, Registers>> m_answers;
    std::deque<std::pair<std::string, Reply>> m_queue;
    int32_t m_nextId = 0;
    std::optional<int32_t> m_outstanding;
};

}  // namespace quillmet::testing
