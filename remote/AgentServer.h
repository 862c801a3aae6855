// AgentServer: `quillmet serve`'s listening socket on the agent's loop: a local stream socket of
// mode 0600, one host connection at a time (a second one is told why and closed), each connection
// an AgentSession.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

#include "remote/AgentSession.h"
#include "remote/RpcPeer.h"

namespace quillmet {
class MessageLoop;
}

namespace quillmet::remote {

struct AgentServerOptions {
    std::filesystem::path socket;  // empty: DefaultSocketPath()
    size_t maxMessageBytes = RpcPeer::kDefaultMaxMessageBytes;
};

class AgentServer {
public:
    using SessionHandler = std::function<void(AgentSession& session)>;

    // Binds and listens at once; raises std::runtime_error naming the path when it cannot.
    AgentServer(MessageLoop& loop, AgentServerOptions options);
    // Stops listening, ends the session and removes the socket file.
    ~AgentServer();
    AgentServer(const AgentServer&) = delete;
    AgentServer& operator=(const AgentServer&) = delete;

    const std::filesystem::path& SocketPath() const;
    // The connected host's session, or nullptr.
    std::shared_ptr<AgentSession> Session() const;
    // Called when a host has connected, before its first message is read.
    void OnSession(SessionHandler handler);
    // Called when the host's session has ended (the host went or the session was closed).
    void OnSessionEnded(std::function<void()> handler);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace quillmet::remote
