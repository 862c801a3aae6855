// quillmet serve [--socket PATH]: the agent for a host in another process. The agent's public
// classes are served over a local socket (JSON-RPC 2.0, one JSON text per line; docs/protocol.md),
// one host at a time; the agent's own calls on the host's context and core data object go back over
// the same connection. A host may also play an operator script at the agent's windows (the
// reference client, quillmet sim-host). Prints "quillmet serve: listening on PATH" once a host can
// connect; runs until Ctrl+C.
#include <csignal>
#include <cstdio>
#include <memory>

#include <boost/asio/signal_set.hpp>

#include "agent/AgentClasses.h"
#include "apps/quillmet/AgentParts.h"
#include "apps/quillmet/OperatorScriptService.h"
#include "apps/quillmet/Subcommand.h"
#include "graphics/PartGraphicClass.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "remote/AgentServer.h"

namespace quillmet::app {
namespace {

struct ServeOptions {
    std::filesystem::path socket;
    size_t maxMessageBytes = remote::RpcPeer::kDefaultMaxMessageBytes;
};

void RunServe(const ServeOptions& options) {
    MessageLoop loop;
    InstallAgentParts();
    // A host in another process creates the agent's public classes by name.
    RegisterAgentClasses();
    RegisterPartGraphicClass();

    OperatorScriptService operatorScripts;
    remote::AgentServer server(loop, {options.socket, options.maxMessageBytes});
    server.OnSession([&](remote::AgentSession& session) { operatorScripts.Attach(session); });
    server.OnSessionEnded([&] { operatorScripts.Detach(); });
    boost::asio::signal_set signals(loop.Context(), SIGINT, SIGTERM);
    signals.async_wait([&](const boost::system::error_code& error, int) {
        if (error) return;
        // Closing the session terminates the host's agents; a modal window's wait ends on its unloading.
        if (auto session = server.Session()) session->Close();
        while (ui::Form* modal = ui::Forms::TopModal()) modal->Unload();
        loop.Quit();
    });
    std::printf("quillmet serve: listening on %s\n", server.SocketPath().c_str());
    std::fflush(stdout);
    loop.Run();
    ui::Forms::UnloadAll();
}

SubcommandRegistration registration{[](CLI::App& app) {
    auto options = std::make_shared<ServeOptions>();
    auto* command = app.add_subcommand("serve", "Serve the agent to a host in another process over a local socket");
    command->add_option(
        "--socket", options->socket,
        "The socket's path (default $XDG_RUNTIME_DIR/quillmet.sock, else /tmp/quillmet-UID/quillmet.sock)");
    command
        ->add_option("--max-message", options->maxMessageBytes, "The longest message taken, in bytes (default 1 MiB)")
        ->check(CLI::Range(size_t{1024}, size_t{64} * 1024 * 1024));
    command->callback([options] {
        RunServe(*options);
        SetExitCode(0);
    });
}};

}  // namespace
}  // namespace quillmet::app
