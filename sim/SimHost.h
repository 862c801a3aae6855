// SimHost: the simulated CMM host, the embedded default host. It is the host context the agent
// is given: commands posted to it run against a virtual machine and part, complete through the
// message loop, and what the agent records lands in its part program. Tests and the console drive
// the machine's operator through it and set every machine property.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/steady_timer.hpp>

#include "agent/host/CommandCompletionSink.h"
#include "agent/host/HostContext.h"
#include "agent/host/HostEventSink.h"
#include "sim/CommandInterpreter.h"
#include "sim/HostState.h"
#include "sim/OperatorAction.h"
#include "sim/PartProgram.h"

namespace quillmet::sim {

// One line of the host's command trace.
struct TraceEntry {
    enum class Kind { Posted, Completed, Priority, Aborted, Operator, Refused, Event, Note };
    Kind kind = Kind::Note;
    int64_t tick = 0;     // the loop's tick count, ms
    int32_t id = 0;       // the command's identifier, 0 when none
    std::string text;     // the command's lines joined by " | ", or what happened
    int32_t status = 0;   // S0 when completed
    std::string message;  // what the host did or why it failed
};

class SimHost : public HostContext {
public:
    // How a command's completion reaches the agent.
    enum class Completion {
        ThroughLoop,  // a message loop handler, after CommandPost has returned (the host's way)
        Immediate,    // inside CommandPost: the order a hurried host may use, which the agent must survive
    };

    // The core data object ("Dorrant.Dorrant") is registered in the class registry on first use.
    static std::shared_ptr<SimHost> Create(MachineSettings machine, PartModel part);
    // The host with that CommonDataHandle; nullptr when there is none.
    static std::shared_ptr<SimHost> FromHandle(int32_t handle);
    ~SimHost() override;

    // HostContext
    Variant SessionProperty(std::string_view name) const override;
    // The machine file's language, else the operator's locale's: a German shop sees German windows.
    int32_t Language() const override;
    std::string UserKey() const override { return m_state.settings.userKey; }
    std::string ProgramInformationFile() const override { return m_programInformationFile; }
    Variant MachineProperty(std::string_view name) const override;
    Variant HostMlbVersion() const override { return Variant(m_state.settings.hostMlbVersion); }
    std::string MachineKey() const override { return m_state.settings.machineKey; }
    Variant CommonDataProcess() const override;
    Variant CommonDataHandle() const override { return Variant(m_handle); }
    int32_t CommandPost(const Variant& command, bool wait, bool reportErrors) override;
    void CommandPostPriority(const Variant& command) override;
    void CommandAbort(int32_t id) override;
    void SetInstructionAccumulator(const VariantArray& instructions) override;
    void MonitorAttach(std::shared_ptr<HostEventSink> monitor, const std::vector<int32_t>& events) override;
    void MonitorDetach(const std::shared_ptr<HostEventSink>& monitor) override;
    void MonitorEventPost(int32_t event, const Variant& data) override;
    void AgentComplete(bool cancelled) override;

    // The agent that hears of completed commands.
    void SetCompletionSink(std::weak_ptr<CommandCompletionSink> sink) { m_sink = std::move(sink); }
    void SetCompletion(Completion completion) { m_completion = completion; }
    // Completion comes this long after the command ran; per mnemonic ("QP") or for every command.
    void SetCommandDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    void SetCommandDelay(const std::string& mnemonic, std::chrono::milliseconds delay);
    // Lines with the mnemonic fail with the status from now on (0: they run again).
    void SetRefusal(const std::string& mnemonic, int32_t status) { m_interpreter.SetRefusal(mnemonic, status); }
    // A stuck host takes commands and never completes them; clearing it runs what is waiting.
    void SetStuck(bool stuck);
    bool Stuck() const { return m_stuck; }

    // The session around the agent.
    void SetProgramInformationFile(std::string path) { m_programInformationFile = std::move(path); }
    void SetSessionProperty(const std::string& name, Variant value);

    // The machine, the part and the registers, for tests and the console to read and set.
    HostState& State() { return m_state; }
    const HostState& State() const { return m_state; }
    // Scales of the part's noise and form error (0 switches them off); restarts the noise sequence.
    void SetNoiseScale(double scale) { m_state.noiseScale = scale; }
    void SetFormScale(double scale) { m_state.formScale = scale; }
    void RestartNoise(uint64_t start) { m_state.noise.Restart(start); }

    // The operator at the machine: actions are queued and taken in order by the commands that wait
    // for them; a probe move applies at once.
    void Operate(OperatorAction action);
    size_t PendingActions() const { return m_actions.size(); }
    void ClearActions() { m_actions.clear(); }
    bool WaitingForOperator() const { return m_interpreter.Waiting(); }
    // What the waiting command waits for, and the machine's prompt text while it waits for an answer.
    std::string WaitingFor() const { return m_interpreter.WaitingFor(); }
    const std::string& Prompt() const { return m_interpreter.Prompt(); }

    // Raises a host event for the attached monitors (20: cancel), through the loop.
    void RaiseEvent(int32_t event, Variant data = Variant());

    const std::vector<TraceEntry>& Trace() const { return m_trace; }
    const PartProgram& Program() const { return m_program; }
    PartProgram& Program() { return m_program; }
    const std::vector<bool>& AgentCompletions() const { return m_agentCompletions; }
    const std::vector<std::pair<int32_t, Variant>>& MonitorEvents() const { return m_monitorEvents; }
    // Commands posted and not yet completed.
    size_t Outstanding() const { return m_commands.size(); }
    // Called after every change of the trace, the program or the machine, for the console.
    void Subscribe(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }

    int32_t Handle() const { return m_handle; }

private:
    struct Command {
        int32_t id = 0;
        std::vector<std::string> lines;
        size_t next = 0;
        bool reportErrors = true;
        std::string text;
        // Where the probe was and how many buffer points there were before the command ran, and
        // how far it has taken the probe on the machine's own.
        Vec3 from = Vec3::Zero();
        size_t pointsBefore = 0;
        double distance = 0;
    };
    // The head command while the machine carries it out at its speed: it is done when the time
    // is up, unless a stop or the operator ends it on the way.
    struct Travel {
        int32_t id = 0;
        Vec3 from = Vec3::Zero();
        Vec3 to = Vec3::Zero();
        int64_t start = 0;     // tick, ms
        int64_t duration = 0;  // ms
        std::shared_ptr<boost::asio::steady_timer> timer;
    };

    SimHost(MachineSettings machine, PartModel part);
    void AddTrace(TraceEntry entry);
    void Pump();
    bool OfferQueuedActions();
    void ApplyMovesAtFront();
    void FinishHead();
    // Starts the machine on the head command when it moved the probe and the machine has a speed.
    bool StartTravel(Command& command);
    bool Travelling() const { return m_travel.has_value(); }
    // Ends the travel before its time with a status: the probe stops where it has got to, and a
    // point the command was to take is not taken.
    void StopTravel(int32_t status, const std::string& why);
    void EndTravel();
    void Notify(int32_t id, std::chrono::milliseconds delay);
    std::chrono::milliseconds DelayOf(const Command& command) const;

    HostState m_state;
    CommandInterpreter m_interpreter;
    int32_t m_handle;
    int32_t m_nextId = 0;
    std::deque<Command> m_commands;
    std::deque<OperatorAction> m_actions;
    std::optional<Travel> m_travel;
    bool m_pumping = false;
    bool m_stuck = false;
    Completion m_completion = Completion::ThroughLoop;
    std::chrono::milliseconds m_delay{0};
    std::map<std::string, std::chrono::milliseconds> m_delays;
    std::weak_ptr<CommandCompletionSink> m_sink;
    std::vector<std::pair<std::shared_ptr<HostEventSink>, std::vector<int32_t>>> m_monitors;
    std::map<std::string, Variant> m_sessionProperties;
    std::string m_programInformationFile;
    std::vector<TraceEntry> m_trace;
    PartProgram m_program;
    std::vector<bool> m_agentCompletions;
    std::vector<std::pair<int32_t, Variant>> m_monitorEvents;
    std::vector<std::function<void()>> m_listeners;
};

}  // namespace quillmet::sim
