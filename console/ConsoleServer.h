// ConsoleServer: the console's HTTP and WebSocket server, on the agent's own message loop (no second
// thread). It listens on the loopback address unless told otherwise, serves the page's files from
// the console's folder, and answers only requests whose path starts with the random token; a
// WebSocket must also come from a page of this server (its Origin is checked).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "console/StaticFiles.h"

namespace quillmet {
class MessageLoop;
}

namespace quillmet::console {

struct ConsoleServerOptions {
    std::string address = "127.0.0.1";  // another address only when a person asks for it
    uint16_t port = 0;                  // 0: any free port
    std::filesystem::path root;         // the page's files
    std::string token;                  // empty: a new random token
};

// One page connected over the WebSocket.
class ConsoleClient {
public:
    virtual ~ConsoleClient() = default;
    virtual int Id() const = 0;
    // Queues a text message; messages go out in order.
    virtual void Send(std::string text) = 0;
    // Bytes of message text sent to this page so far.
    virtual uint64_t BytesSent() const = 0;
};

class ConsoleServer {
public:
    using OpenHandler = std::function<void(ConsoleClient& client)>;
    using MessageHandler = std::function<void(ConsoleClient& client, const std::string& text)>;
    using CloseHandler = std::function<void(int clientId)>;

    // Binds and listens at once; raises std::runtime_error naming the address when it cannot.
    ConsoleServer(MessageLoop& loop, ConsoleServerOptions options);
    ~ConsoleServer();
    ConsoleServer(const ConsoleServer&) = delete;
    ConsoleServer& operator=(const ConsoleServer&) = delete;

    uint16_t Port() const;
    const std::string& Token() const;
    // The page's address with the token: http://127.0.0.1:PORT/TOKEN/
    std::string Url() const;
    StaticFiles& Files();

    void OnOpen(OpenHandler handler);
    void OnMessage(MessageHandler handler);
    void OnClose(CloseHandler handler);
    void Broadcast(const std::string& text);
    size_t ClientCount() const;

    // Bytes of every HTTP response (headers and body) sent so far.
    uint64_t HttpBytesSent() const;

    // The listening socket, the token, the handlers and the open pages, which the sessions share.
    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

}  // namespace quillmet::console
