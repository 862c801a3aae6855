// SimHostRun: the simulated host on its own loop, the agent across the socket.
#include "apps/quillmet/SimHostRun.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <boost/asio/local/stream_protocol.hpp>

#include "apps/quillmet/SimOperator.h"
#include "apps/quillmet/SimOperatorMethods.h"
#include "platform/automation/AgentError.h"
#include "platform/loop/MessageLoop.h"
#include "remote/HostSession.h"
#include "remote/RpcError.h"
#include "sim/SimCoreData.h"
#include "sim/SimHost.h"
#include "wizard/OperatorScript.h"

namespace quillmet::app {
namespace {

using json = nlohmann::json;

[[noreturn]] void BadParams(const std::string& why) { throw remote::RpcError(remote::rpcError::kInvalidParams, why); }

// The machine's side of the script: the actions the agent's process sends, and the machine's state
// told back after every change, so that the script there knows when an action has been taken.
class MachineEndpoint {
public:
    MachineEndpoint(sim::SimHost& host, remote::RpcPeer& peer)
        : m_host(host), m_peer(peer), m_machine(host, [] { return false; }) {
        std::weak_ptr<bool> alive = m_alive;
        m_host.Subscribe([this, alive] {
            if (alive.lock()) SendState();
        });
    }

    std::optional<json> Handle(const std::string& method, const json& params) {
        try {
            if (method == simMethod::kTouch) {
                if (!params.is_object() || !params.contains("feature") || !params["feature"].is_string())
                    BadParams("a touch names the part's feature");
                std::vector<double> at;
                if (params.contains("at")) {
                    if (!params["at"].is_array()) BadParams("a touch's \"at\" is a list of numbers");
                    for (const json& number : params["at"]) {
                        if (!number.is_number()) BadParams("a touch's \"at\" is a list of numbers");
                        at.push_back(number.get<double>());
                    }
                }
                m_machine.Touch(params["feature"].get<std::string>(), at);
            } else if (method == simMethod::kFinish) {
                m_machine.Finish();
            } else if (method == simMethod::kDelete) {
                m_machine.DeletePoint();
            } else if (method == simMethod::kRecord) {
                m_machine.RecordMove();
            } else if (method == simMethod::kAnswer) {
                if (!params.is_object() || !params.contains("text") || !params["text"].is_string())
                    BadParams("an answer has a text");
                m_machine.Answer(params["text"].get<std::string>());
            } else if (method == simMethod::kMove) {
                for (const char* axis : {"x", "y", "z"})
                    if (!params.is_object() || !params.contains(axis) || !params[axis].is_number())
                        BadParams("a move has x, y and z");
                m_machine.MoveProbe(params["x"].get<double>(), params["y"].get<double>(), params["z"].get<double>());
            } else if (method == simMethod::kCancel) {
                m_machine.CancelAtHost();
            } else {
                return std::nullopt;
            }
        } catch (const std::invalid_argument& error) {
            BadParams(error.what());
        }
        ++m_received;
        SendState();
        return json();
    }

private:
    // Sent at once rather than later on the loop: the state then always goes out before the answer
    // or completion that follows from it. Sent on every change, even one the state does not show
    // (a command posted): the script over there looks again each time, as it does in one process.
    void SendState() {
        if (!m_peer.Open()) return;
        m_peer.Notify(simMethod::kState, json{{"received", m_received},
                                              {"pending", m_host.PendingActions()},
                                              {"waiting", m_host.WaitingForOperator()}});
    }

    sim::SimHost& m_host;
    remote::RpcPeer& m_peer;
    SimOperator m_machine;
    uint64_t m_received = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace

HeadlessResult RunSimHost(const HeadlessOptions& options, const std::filesystem::path& socket) {
    HeadlessResult result;
    try {
        // The script is read here, so that one that cannot be read is told as in one process.
        const std::string scriptText = OperatorScript::ReadText(options.script);
        const OperatorScript script = OperatorScript::Parse(scriptText, options.script.filename().string());
        MessageLoop loop;
        auto host = CreateSimHost(options);
        const ProgramInformationCopy information(options.programInformation);
        host->SetProgramInformationFile(information.Path().string());

        boost::asio::local::stream_protocol::socket connection(loop.Context());
        boost::system::error_code error;
        connection.connect(boost::asio::local::stream_protocol::endpoint(socket.string()), error);
        if (error) throw std::runtime_error(socket.string() + ": no agent to connect to: " + error.message());
        auto peer = remote::RpcPeer::Create(loop, std::move(connection));
        auto session = remote::HostSession::Create(peer, host, [] { return std::make_shared<sim::SimCoreData>(); });
        MachineEndpoint machine(*host, *peer);
        bool runEnded = false;
        session->SetExtension([&](const std::string& method, const json& params) -> std::optional<json> {
            if (method != simMethod::kEnded) return machine.Handle(method, params);
            runEnded = true;
            return json();
        });
        session->Start();

        auto measure = session->CreateAgentObject("Quillmet.Measure");
        host->SetCompletionSink(measure);
        // The script starts once the agent has started, as it does in one process.
        if (!measure->Call("Initialize", MemberKind::Method, {Variant(ObjectRef(host)), Variant(options.command)})
                 .ToBoolean()) {
            result.error = "the agent could not start with \"" + options.command + "\"";
        } else {
            peer->Call(simMethod::kPlay, json{{"script", scriptText},
                                              {"source", script.Source()},
                                              {"timeoutMs", options.timeout.count()},
                                              {"agent", session->EncodeObject(measure)}});
            loop.WaitUntil([&] { return runEnded || !host->AgentCompletions().empty() || !peer->Open(); });
            if (!peer->Open()) throw std::runtime_error("the agent has disconnected");
            result.error = peer->Call(simMethod::kStop, json::object()).value("error", std::string());
        }
        measure->Call("Terminate", MemberKind::Method, {});
        measure.reset();
        peer->Flush(std::chrono::milliseconds(1000));
        peer->Close();
        ReadHostRecords(*host, result);
    } catch (const AgentError& error) {
        result.error = error.Description();
        result.exitCode = 2;
    } catch (const std::exception& error) {
        result.error = error.what();
        result.exitCode = 2;
    }
    return result;
}

}  // namespace quillmet::app
