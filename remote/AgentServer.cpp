// AgentServer: binding with the right mode, accepting, refusing a second host.
#include "remote/AgentServer.h"

#include <sys/stat.h>
#include <sys/un.h>

#include <stdexcept>

#include "platform/loop/MessageLoop.h"
#include "remote/SocketPath.h"

namespace quillmet::remote {

namespace asio = boost::asio;
using Protocol = asio::local::stream_protocol;

// The state is held through a shared_ptr so the accept and session-end callbacks can capture weak
// pointers and do nothing once the server is gone.
struct AgentServer::State : std::enable_shared_from_this<AgentServer::State> {
    MessageLoop& loop;
    AgentServerOptions options;
    Protocol::acceptor acceptor;
    // Inode of the socket file this server bound, compared again in the destructor before
    // unlinking.
    ino_t inode = 0;
    std::shared_ptr<AgentSession> session;
    SessionHandler onSession;
    std::function<void()> onSessionEnded;

    State(MessageLoop& l, AgentServerOptions o) : loop(l), options(std::move(o)), acceptor(l.Context()) {}

    // operation_aborted, which closing the acceptor produces, ends the accept loop. Any other
    // error skips that connection and accepts again.
    void Accept() {
        acceptor.async_accept(
            [weak = weak_from_this()](const boost::system::error_code& error, Protocol::socket socket) {
                auto self = weak.lock();
                if (!self || error == asio::error::operation_aborted) return;
                if (!error) self->Connected(std::move(socket));
                self->Accept();
            });
    }

    void Connected(Protocol::socket socket) {
        auto peer = RpcPeer::Create(loop, std::move(socket), options.maxMessageBytes);
        // A second host is sent kConnectionRefused and closed once the error is written, and the
        // current session is left as it was.
        if (session) {
            peer->SendError(
                RpcError(rpcError::kConnectionRefused,
                         "connection refused: another host is connected to this agent; one host at a time"));
            peer->CloseAfterWrites();
            return;
        }
        session = AgentSession::Create(peer);
        // Comparing against the session this handler was registered for keeps an older session's
        // end from clearing a newer one.
        session->OnEnded([weak = weak_from_this(), ended = std::weak_ptr<AgentSession>(session)] {
            auto self = weak.lock();
            if (!self || self->session != ended.lock()) return;
            self->session.reset();
            if (self->onSessionEnded) self->onSessionEnded();
        });
        // onSession runs before Start, so its handler sees the session before any message is read.
        if (onSession) onSession(*session);
        session->Start();
    }
};

AgentServer::AgentServer(MessageLoop& loop, AgentServerOptions options)
    : m_state(std::make_shared<State>(loop, std::move(options))) {
    State& state = *m_state;
    if (state.options.socket.empty()) state.options.socket = DefaultSocketPath();
    const std::filesystem::path& path = state.options.socket;
    // sun_path must also hold the terminating NUL, so a path exactly as long as the field is
    // already too long.
    if (path.native().size() >= sizeof(sockaddr_un::sun_path))
        throw std::runtime_error(path.string() + ": the socket path is too long");
    ClearStaleSocket(path);
    boost::system::error_code error;
    state.acceptor.open(Protocol(), error);
    if (!error) {
        // Created closed to others from the start: no moment in which another user could connect.
        const mode_t previous = ::umask(0177);
        state.acceptor.bind(Protocol::endpoint(path.string()), error);
        ::umask(previous);
    }
    // A umask of 0177 leaves the new socket file at mode 0600, and the chmod sets 0600 again. A
    // chmod failure aborts the same way a bind failure does.
    if (!error && ::chmod(path.c_str(), 0600) != 0) error.assign(errno, boost::system::system_category());
    // Errors from open, bind, chmod or listen all end in one runtime_error naming the path.
    if (!error) state.acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) throw std::runtime_error(path.string() + ": cannot listen: " + error.message());
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) state.inode = info.st_ino;
    state.Accept();
}

AgentServer::~AgentServer() {
    State& state = *m_state;
    boost::system::error_code ignored;
    state.acceptor.close(ignored);
    if (state.session) {
        auto session = std::move(state.session);
        // The end handler is cleared before Close, so closing here neither resets state.session
        // again nor calls onSessionEnded.
        session->OnEnded(nullptr);
        session->Close();
    }
    // Only the socket this server made: another agent may have taken the path since.
    struct stat info {};
    // The file is removed only if it is still a socket and still has the inode recorded at bind.
    if (::lstat(state.options.socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_ino == state.inode)
        ::unlink(state.options.socket.c_str());
}

const std::filesystem::path& AgentServer::SocketPath() const { return m_state->options.socket; }
std::shared_ptr<AgentSession> AgentServer::Session() const { return m_state->session; }
void AgentServer::OnSession(SessionHandler handler) { m_state->onSession = std::move(handler); }
void AgentServer::OnSessionEnded(std::function<void()> handler) { m_state->onSessionEnded = std::move(handler); }

}  // namespace quillmet::remote
