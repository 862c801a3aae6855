// ConsoleServer: Boost.Beast sessions driven by the loop's io_context. Every handler runs on the loop
// like any other event, and may therefore be re-entered from a wait inside a window's event: a
// WebSocket re-arms its read before it hands a message on.
#include "console/ConsoleServer.h"

#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "console/ConsoleToken.h"
#include "platform/loop/MessageLoop.h"

namespace quillmet::console {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {
// The timeout covers reading one HTTP request and is restarted for each request. A WebSocket
// message over kMaxMessage fails its read, which closes that session. kMaxRequestBody caps request
// bodies, which GET and HEAD do not need.
constexpr std::chrono::seconds kRequestTimeout{30};
constexpr size_t kMaxMessage = 64 * 1024;
constexpr size_t kMaxRequestBody = 1024;
}  // namespace

// Sessions hold only weak pointers to this state, so once the server is destroyed their lock()
// fails and they stop handing messages on. clients holds only WebSockets whose handshake finished,
// keyed by ids that count up from 1 and are never reused.
struct ConsoleServer::Shared {
    MessageLoop& loop;
    ConsoleServerOptions options;
    StaticFiles files;
    tcp::acceptor acceptor;
    std::string token;
    OpenHandler onOpen;
    MessageHandler onMessage;
    CloseHandler onClose;
    std::map<int, std::shared_ptr<ConsoleClient>> clients;
    int nextClient = 1;
    // Counts the bytes of every HTTP response written, files and refusals alike.
    uint64_t httpBytes = 0;
    bool stopped = false;

    Shared(MessageLoop& l, ConsoleServerOptions o)
        : loop(l), options(std::move(o)), files(options.root), acceptor(l.Context()) {}

    std::string OriginOf(std::string_view host) const {
        return "http://" + std::string(host) + ":" + std::to_string(acceptor.local_endpoint().port());
    }
    // A WebSocket is taken only from a page this server served: its Origin is this server's.
    bool AllowedOrigin(std::string_view origin) const {
        if (origin.empty()) return false;
        for (const std::string_view host : {std::string_view("127.0.0.1"), std::string_view("localhost"),
                                            std::string_view("[::1]"), std::string_view(options.address)})
            if (origin == OriginOf(host)) return true;
        return false;
    }
    // The part of the path after "/TOKEN/", or nullopt when the token is missing or wrong.
    std::optional<std::string> PathAfterToken(std::string_view target) const {
        // For "/abc/ws?x=1" the query is dropped, the leading slash removed, "abc" is checked as
        // the token, and "ws" is returned. "/abc" with no second slash gives nullopt, and "/abc/"
        // gives an empty path.
        const size_t query = target.find('?');
        if (query != std::string_view::npos) target = target.substr(0, query);
        if (target.size() < 2 || target.front() != '/') return std::nullopt;
        target.remove_prefix(1);
        const size_t slash = target.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        if (!TokenMatches(target.substr(0, slash), token)) return std::nullopt;
        return std::string(target.substr(slash + 1));
    }
};

namespace {

// Pending read and write handlers keep the session alive through shared_from_this, as does the
// clients map once it is open. After Closed erases it, the last handler to finish releases it.
class WebSocketSession : public ConsoleClient, public std::enable_shared_from_this<WebSocketSession> {
public:
    WebSocketSession(std::weak_ptr<ConsoleServer::Shared> shared, int id, tcp::socket socket)
        : m_shared(std::move(shared)), m_id(id), m_ws(std::move(socket)) {}

    int Id() const override { return m_id; }
    uint64_t BytesSent() const override { return m_bytes; }

    void Start(http::request<http::string_body> request) {
        m_request = std::move(request);
        // A page may sit idle for as long as the person likes: pings keep it, and find it gone.
        auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeouts.keep_alive_pings = true;
        m_ws.set_option(timeouts);
        m_ws.read_message_max(kMaxMessage);
        // m_open is set before onOpen, so the page's first message is written at once. The session
        // enters clients only after onOpen, so a broadcast made inside onOpen does not reach it.
        m_ws.async_accept(m_request, [self = shared_from_this()](beast::error_code error) {
            if (error) return self->Closed();
            self->m_open = true;
            if (auto shared = self->m_shared.lock()) {
                // The page gets its first message before it hears any broadcast, which would be
                // measured against a picture it does not have yet.
                if (shared->onOpen) shared->onOpen(*self);
                shared->clients[self->m_id] = self;
            }
            self->Read();
        });
    }

    // Bytes are counted when queued, not when written. Only the first message in an empty queue
    // starts a write, and later ones are chained from each write's completion, so at most one
    // async_write is outstanding, as Beast requires. Messages sent to a closed session are
    // dropped.
    void Send(std::string text) override {
        if (m_closed) return;
        m_bytes += text.size();
        m_queue.push_back(std::move(text));
        if (m_queue.size() == 1 && m_open) Write();
    }

private:
    // async_read appends to m_buffer, so the buffer is emptied before the next read is armed, or
    // that read would carry this message's text too.
    void Read() {
        m_ws.async_read(m_buffer, [self = shared_from_this()](beast::error_code error, size_t) {
            if (error) return self->Closed();
            std::string text = beast::buffers_to_string(self->m_buffer.data());
            self->m_buffer.consume(self->m_buffer.size());
            // The next read is armed first: the message may open a modal window whose wait must
            // still hear this page.
            self->Read();
            if (auto shared = self->m_shared.lock(); shared && shared->onMessage) shared->onMessage(*self, text);
        });
    }
    // The front string is popped only after its write completes, because the write still reads it
    // until then. Pushing to the back of a deque leaves the front string where it is.
    void Write() {
        m_ws.text(true);
        m_ws.async_write(asio::buffer(m_queue.front()), [self = shared_from_this()](beast::error_code error, size_t) {
            if (error) return self->Closed();
            self->m_queue.pop_front();
            if (!self->m_queue.empty()) self->Write();
        });
    }
    // Both the pending read and the pending write may fail on the same broken connection. The flag
    // makes the removal and onClose happen once.
    void Closed() {
        if (m_closed) return;
        m_closed = true;
        m_queue.clear();
        if (auto shared = m_shared.lock()) {
            shared->clients.erase(m_id);
            if (shared->onClose) shared->onClose(m_id);
        }
    }

    std::weak_ptr<ConsoleServer::Shared> m_shared;
    int m_id;
    websocket::stream<beast::tcp_stream> m_ws;
    http::request<http::string_body> m_request;
    beast::flat_buffer m_buffer;
    std::deque<std::string> m_queue;
    uint64_t m_bytes = 0;
    bool m_open = false;
    bool m_closed = false;
};

// One connection's HTTP requests are served one at a time: each response's completion arms the
// next read, and the pending handlers keep the session alive.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(std::weak_ptr<ConsoleServer::Shared> shared, tcp::socket socket)
        : m_shared(std::move(shared)), m_stream(std::move(socket)) {}

    void Start() { Read(); }

private:
    void Read() {
        // A request parser serves one request only, so a fresh one is made each time, with the
        // body limit and the timeout set anew.
        m_parser.emplace();
        m_parser->body_limit(kMaxRequestBody);
        m_stream.expires_after(kRequestTimeout);
        http::async_read(m_stream, m_buffer, *m_parser, [self = shared_from_this()](beast::error_code error, size_t) {
            if (error) return self->Close();
            self->Handle(self->m_parser->release());
        });
    }

    void Handle(http::request<http::string_body> request) {
        auto shared = m_shared.lock();
        if (!shared) return Close();
        // The token is checked before anything else, so a wrong token gets 403 even for a
        // WebSocket upgrade.
        const auto path = shared->PathAfterToken(request.target());
        if (!path)
            return Respond(request, http::status::forbidden, "forbidden: the console's address carries a token\n");
        if (*path == "ws" && websocket::is_upgrade(request)) {
            if (!shared->AllowedOrigin(request[http::field::origin]))
                return Respond(request, http::status::forbidden, "forbidden: the page's origin is not this console\n");
            // Without this the request timeout would cut an idle WebSocket, whose keep-alive pings
            // take over. After the socket is released, this session has no pending operation and
            // goes away when the handler returns.
            m_stream.expires_never();
            const int id = shared->nextClient++;
            std::make_shared<WebSocketSession>(m_shared, id, m_stream.release_socket())->Start(std::move(request));
            return;
        }
        if (request.method() != http::verb::get && request.method() != http::verb::head)
            return Respond(request, http::status::method_not_allowed, "only GET and HEAD\n");
        const auto file = shared->files.Resolve(*path);
        if (!file) return Respond(request, http::status::not_found, "not found\n");
        beast::error_code error;
        http::file_body::value_type body;
        // A file that resolves but cannot be opened is answered as not found too.
        body.open(file->c_str(), beast::file_mode::scan, error);
        if (error) return Respond(request, http::status::not_found, "not found\n");
        auto response = std::make_shared<http::response<http::file_body>>(http::status::ok, request.version());
        Headers(*response, StaticFiles::ContentType(*file));
        // The length is set for HEAD as well, so HEAD reports the size of the body it leaves out.
        response->content_length(body.size());
        if (request.method() == http::verb::get) response->body() = std::move(body);
        response->keep_alive(request.keep_alive());
        Send(response);
    }

    template <typename Response>
    static void Headers(Response& response, std::string_view contentType) {
        response.set(http::field::content_type, contentType);
        response.set(http::field::cache_control, "no-store");
        response.set("X-Content-Type-Options", "nosniff");
        response.set("Referrer-Policy", "no-referrer");
        response.set(
            "Content-Security-Policy",
            "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; frame-ancestors 'self'");
    }

    void Respond(const http::request<http::string_body>& request, http::status status, std::string text) {
        auto response = std::make_shared<http::response<http::string_body>>(status, request.version());
        Headers(*response, "text/plain; charset=utf-8");
        response->body() = std::move(text);
        // prepare_payload sets Content-Length from the text.
        response->prepare_payload();
        response->keep_alive(request.keep_alive());
        Send(response);
    }

    template <typename Response>
    void Send(std::shared_ptr<Response> response) {
        // The response and its serializer are captured in the completion handler so that both
        // outlive the asynchronous write.
        auto serializer = std::make_shared<http::response_serializer<typename Response::body_type>>(*response);
        http::async_write(m_stream, *serializer,
                          [self = shared_from_this(), response, serializer](beast::error_code error, size_t bytes) {
                              if (auto shared = self->m_shared.lock()) shared->httpBytes += bytes;
                              // After a response that is not keep-alive, or after a failed write,
                              // only the sending side is shut down. The socket itself closes when
                              // the session is destroyed.
                              if (error || !response->keep_alive()) return self->Close();
                              self->Read();
                          });
    }

    void Close() {
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    std::weak_ptr<ConsoleServer::Shared> m_shared;
    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
};

}  // namespace

ConsoleServer::ConsoleServer(MessageLoop& loop, ConsoleServerOptions options)
    : m_shared(std::make_shared<Shared>(loop, std::move(options))) {
    Shared& s = *m_shared;
    // An empty token option means a new token is made for this run.
    s.token = s.options.token.empty() ? NewToken() : s.options.token;
    beast::error_code error;
    const auto address = asio::ip::make_address(s.options.address, error);
    if (error) throw std::runtime_error("console: '" + s.options.address + "' is not an address");
    const tcp::endpoint endpoint(address, s.options.port);
    // Each step runs only if the ones before it succeeded, so the first error is the one reported
    // in the exception.
    s.acceptor.open(endpoint.protocol(), error);
    // reuse_address lets a restarted console bind a port whose old connections are still in
    // TIME_WAIT.
    if (!error) s.acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) s.acceptor.bind(endpoint, error);
    if (!error) s.acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error)
        throw std::runtime_error("console: cannot listen on " + s.options.address + ":" +
                                 std::to_string(s.options.port) + ": " + error.message());
    // Each accepted connection starts a session and the next accept.
    struct Acceptor {
        std::weak_ptr<Shared> weak;
        // Each completed accept arms the next one, even after an accept error. The chain holds
        // only a weak pointer, so it ends once stopped is set or the shared state is gone; closing
        // the acceptor completes the pending accept, which then sees stopped and returns.
        void operator()() const {
            auto shared = weak.lock();
            if (!shared || shared->stopped) return;
            shared->acceptor.async_accept([weak = weak](beast::error_code error, tcp::socket socket) {
                auto shared = weak.lock();
                if (!shared || shared->stopped) return;
                if (!error) std::make_shared<HttpSession>(weak, std::move(socket))->Start();
                Acceptor{weak}();
            });
        }
    };
    Acceptor{m_shared}();
}

ConsoleServer::~ConsoleServer() {
    // stopped is set before the acceptor is closed, so the aborted accept's handler does not
    // re-arm. Clearing clients drops the server's references to open sessions; their own pending
    // handlers still hold them.
    m_shared->stopped = true;
    beast::error_code ignored;
    m_shared->acceptor.close(ignored);
    m_shared->clients.clear();
}

uint16_t ConsoleServer::Port() const { return m_shared->acceptor.local_endpoint().port(); }
const std::string& ConsoleServer::Token() const { return m_shared->token; }

std::string ConsoleServer::Url() const {
    const std::string& address = m_shared->options.address;
    const std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
    return "http://" + host + ":" + std::to_string(Port()) + "/" + m_shared->token + "/";
}

StaticFiles& ConsoleServer::Files() { return m_shared->files; }
void ConsoleServer::OnOpen(OpenHandler handler) { m_shared->onOpen = std::move(handler); }
void ConsoleServer::OnMessage(MessageHandler handler) { m_shared->onMessage = std::move(handler); }
void ConsoleServer::OnClose(CloseHandler handler) { m_shared->onClose = std::move(handler); }

void ConsoleServer::Broadcast(const std::string& text) {
    // A copy: sending may close a client, which leaves the map.
    const auto clients = m_shared->clients;
    // Only sessions whose handshake finished are in the map, so a page still connecting gets
    // nothing from a broadcast.
    for (const auto& [id, client] : clients) client->Send(text);
}

size_t ConsoleServer::ClientCount() const { return m_shared->clients.size(); }
uint64_t ConsoleServer::HttpBytesSent() const { return m_shared->httpBytes; }

}  // namespace quillmet::console
