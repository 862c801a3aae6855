// The posting link's round trip across the agent's socket: InternalSendCommand posts a line to the
// simulated host at the other end of the socket, the host answers the post, runs the line and sends
// its completion back, and the agent's wait ends (aim: under 50 µs). Both ends share one loop, so
// the figure is the protocol's and the socket's cost without a second process's scheduling. The
// same round trip in one process is agent_bench's SendThroughLoop.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "agent/AgentClasses.h"
#include "agent/Measure.h"
#include "agent/WizardWindow.h"
#include "bench/AgentBenchEnvironment.h"
#include "platform/loop/MessageLoop.h"
#include "remote/AgentServer.h"
#include "remote/HostSession.h"
#include "sim/SimCoreData.h"
#include "sim/SimHost.h"
#include "sim/SimResources.h"
#include "tests/testing/RecordingWindow.h"

namespace quillmet {
namespace {

// The process's hive, texts and components, the agent's classes and the recording window.
struct Environment {
    Environment() {
        SetWizardWindowFactory([](bool) { return std::make_shared<testing::RecordingWindow>(); });
        RegisterAgentClasses();
    }
    bench::AgentBenchEnvironment shared{"remote"};
};

void RemoteRoundTrip(benchmark::State& state, const char* line) {
    static Environment environment;
    MessageLoop loop;
    const auto socket =
        std::filesystem::temp_directory_path() / ("quillmet-remote-bench-" + std::to_string(::getpid()) + ".sock");
    remote::AgentServer server(loop, {socket});

    auto host = sim::SimResources::CreateDemoHost();
    boost::asio::local::stream_protocol::socket connection(loop.Context());
    connection.connect(boost::asio::local::stream_protocol::endpoint(socket.string()));
    auto session = remote::HostSession::Create(remote::RpcPeer::Create(loop, std::move(connection)), host,
                                               [] { return std::make_shared<sim::SimCoreData>(); });
    session->Start();
    auto measure = session->CreateAgentObject("Quillmet.Measure");
    host->SetCompletionSink(measure);
    if (!measure->Call("Initialize", MemberKind::Method, {Variant(ObjectRef(host)), Variant("CIRCLE")}).ToBoolean()) {
        state.SkipWithError("the agent did not start with the host across the socket");
        return;
    }
    // The agent's own Measure, as the host's invoke reached it.
    auto agent = std::dynamic_pointer_cast<Measure>(server.Session()->DecodeObject({{"$agent", measure->Handle()}}));
    for (auto _ : state) agent->InternalSendCommand(line);
    state.SetItemsProcessed(state.iterations());
    measure->Call("Terminate", MemberKind::Method, {});
}

void RemoteSend(benchmark::State& state) { RemoteRoundTrip(state, "PR"); }
void RemoteSendModeLine(benchmark::State& state) { RemoteRoundTrip(state, "CM OFF,LSQ"); }

BENCHMARK(RemoteSend);
BENCHMARK(RemoteSendModeLine);

}  // namespace
}  // namespace quillmet
