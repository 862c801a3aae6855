// OperatorScriptService: sim.play, sim.stop and the machine's state, for the run in this process.
#include "apps/quillmet/OperatorScriptService.h"

#include <chrono>

#include "agent/Measure.h"
#include "apps/quillmet/RemoteMachineOperator.h"
#include "apps/quillmet/ScriptedRun.h"
#include "apps/quillmet/SimOperatorMethods.h"
#include "platform/loop/MessageLoop.h"
#include "remote/AgentSession.h"
#include "remote/RpcError.h"
#include "wizard/OperatorScript.h"

namespace quillmet::app {

using json = nlohmann::json;

namespace {

// Every parameter complaint becomes the invalid-params RPC error, its message prefixed with
// "invalid params: ".
[[noreturn]] void BadParams(const std::string& why) {
    throw remote::RpcError(remote::rpcError::kInvalidParams, "invalid params: " + why);
}

// Non-object params or a missing member give the fallback, but a member that is present and not a
// string is refused rather than ignored.
std::string TextMember(const json& params, const char* name, const std::string& otherwise) {
    if (!params.is_object() || !params.contains(name)) return otherwise;
    if (!params[name].is_string()) BadParams(std::string("\"") + name + "\" must be a string");
    return params[name].get<std::string>();
}

}  // namespace

// machine is declared before run, so it is built first and can be handed to the run; it is
// destroyed after the run. The terminate action holds the agent's shared_ptr, which keeps the
// Measure alive for as long as the run.
struct OperatorScriptService::Run {
    Run(std::weak_ptr<remote::AgentSession> session, std::shared_ptr<Measure> agent, OperatorScript script,
        std::chrono::milliseconds timeout, std::function<bool()> completed)
        : machine(std::move(session), agent),
          run(std::move(script), machine, timeout, std::move(completed), [agent] { agent->Terminate(); }) {}

    RemoteMachineOperator machine;
    ScriptedRun run;
};

OperatorScriptService::OperatorScriptService() = default;
OperatorScriptService::~OperatorScriptService() = default;

// The handler captures this, so the service must outlive every call the session can still make to
// it.
void OperatorScriptService::Attach(remote::AgentSession& session) {
    m_session = session.weak_from_this();
    session.SetExtension([this](const std::string& method, const json& params) { return Handle(method, params); });
}

// The run is ended with the reason before it is dropped, so its ended callback still fires;
// dropping is deferred to the loop.
void OperatorScriptService::Detach() {
    m_session.reset();
    if (!m_run) return;
    m_run->run.End("the host has disconnected");
    DropRun();
}

// nullopt tells the caller the method is not one of the sim ones. A state message with no run
// playing is accepted and answered with null.
std::optional<json> OperatorScriptService::Handle(const std::string& method, const json& params) {
    if (method == simMethod::kPlay) return Play(params);
    if (method == simMethod::kStop) return Stop(params);
    if (method == simMethod::kState) {
        if (m_run) m_run->machine.TakeState(params);
        return json();
    }
    return std::nullopt;
}

// The session, the script text, the agent, the time-out (1 to 600000, otherwise the runner's
// default) and the script's parse are all checked before DropRun. A refused play therefore leaves
// any earlier run playing.
json OperatorScriptService::Play(const json& params) {
    auto session = m_session.lock();
    if (!session) throw remote::RpcError(remote::rpcError::kNoAnswer, "the session has ended");
    if (!params.is_object() || !params.contains("script") || !params["script"].is_string())
        BadParams("\"script\" is the script's text");
    if (!params.contains("agent")) BadParams("\"agent\" is the Measure that the script operates");
    auto agent = std::dynamic_pointer_cast<Measure>(session->DecodeObject(params["agent"]));
    if (!agent) BadParams("\"agent\" is not a Measure");
    int64_t timeoutMs = ScriptRunner::kDefaultTimeout.count();
    if (params.contains("timeoutMs")) {
        if (!params["timeoutMs"].is_number_integer() || params["timeoutMs"].get<int64_t>() < 1 ||
            params["timeoutMs"].get<int64_t>() > 600000)
            BadParams("\"timeoutMs\" is a number of milliseconds from 1 to 600000");
        timeoutMs = params["timeoutMs"].get<int64_t>();
    }
    std::optional<OperatorScript> script;
    try {
        script = OperatorScript::Parse(params["script"].get<std::string>(), TextMember(params, "source", "script"));
    } catch (const ScriptError& error) {
        BadParams(error.what());
    }
    DropRun();

    // The agent completes when the host hears of it; completions before this script are not its own.
    const size_t completedBefore = session->AgentCompletions().size();
    std::weak_ptr<remote::AgentSession> weak = session;
    m_run = std::make_shared<Run>(weak, agent, std::move(*script), std::chrono::milliseconds(timeoutMs),
                                  [weak, completedBefore] {
                                      auto current = weak.lock();
                                      return current && current->AgentCompletions().size() > completedBefore;
                                  });
    // The raw pointer is safe only because the machine belongs to the same Run and so lives no
    // longer than it; a refused machine action fails the script line that is current.
    m_run->machine.OnRefused([run = m_run.get()](const std::string& why) { run->run.FailCurrentLine(why); });
    // The callback holds only a weak pointer, so it never keeps the session alive, and it notifies
    // only while the peer is open.
    m_run->run.OnEnded([weak](const std::string& why) {
        if (auto current = weak.lock(); current && current->Open())
            current->Peer().Notify(simMethod::kEnded, json{{"error", why}});
    });
    m_run->run.Start();
    return json();
}

// The error string is empty when the script had no failure; calling it with nothing playing is
// reported as invalid params.
json OperatorScriptService::Stop(const json&) {
    if (!m_run) BadParams("no operator script is playing");
    const std::string error = m_run->run.Error();
    DropRun();
    return json{{"error", error}};
}

// m_run is empty at once, but the Run is destroyed only when the posted task runs and is disposed
// of, after the current handler has unwound.
void OperatorScriptService::DropRun() {
    if (!m_run) return;
    MessageLoop::Current().Post([run = std::move(m_run)] {});
}

}  // namespace quillmet::app
