// RpcPeer: one end of a JSON-RPC 2.0 connection over a local stream socket, one JSON text per line
// in both directions, on the agent's message loop. It answers the peer's requests through a
// handler, and its own calls wait for their answers on the loop (never spinning), so that the
// peer's requests keep being served while a call waits. Lines longer than the limit are skipped
// and answered with an error; the connection stays usable.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/local/stream_protocol.hpp>
#include <nlohmann/json.hpp>

#include "remote/RpcError.h"

namespace quillmet {
class MessageLoop;
}

namespace quillmet::remote {

class RpcPeer : public std::enable_shared_from_this<RpcPeer> {
public:
    using Socket = boost::asio::local::stream_protocol::socket;
    using json = nlohmann::json;
    // Answers a request with its result, or raises RpcError (any other exception is an internal error).
    using RequestHandler = std::function<json(const std::string& method, const json& params)>;
    using ClosedHandler = std::function<void()>;
    // The answer to a call that does not wait: its result, or the peer's error (kNoAnswer when the
    // connection ended first).
    using AnswerHandler = std::function<void(const json& result, const RpcError* error)>;

    static constexpr size_t kDefaultMaxMessageBytes = 1024 * 1024;

    static std::shared_ptr<RpcPeer> Create(MessageLoop& loop, Socket socket,
                                           size_t maxMessageBytes = kDefaultMaxMessageBytes);
    ~RpcPeer();
    RpcPeer(const RpcPeer&) = delete;
    RpcPeer& operator=(const RpcPeer&) = delete;

    // Requests and notifications both reach the handler; a notification's result is dropped.
    void OnRequest(RequestHandler handler) { m_onRequest = std::move(handler); }
    // Called once, after every message received before the connection ended has been handled.
    void OnClosed(ClosedHandler handler) { m_onClosed = std::move(handler); }
    void Start();

    // Sends a request and waits on the loop for its answer, as long as it takes when no time-out is
    // given. Raises the peer's error as RpcError, and RpcError kNoAnswer when the time passes or the
    // connection ends first (a late answer is then dropped).
    json Call(const std::string& method, json params, std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    // Whether a call of this side waits for its answer now (the messages handled meanwhile run inside it).
    bool Calling() const { return m_callsWaiting > 0; }
    // Called when the last waiting call has its answer (or has given up), before it returns.
    void OnCallsDone(std::function<void()> handler) { m_onCallsDone = std::move(handler); }
    // Sends a request without waiting; the handler hears its answer on the loop.
    void CallAsync(const std::string& method, json params, AnswerHandler onAnswer);
    void Notify(const std::string& method, json params);
    // An error answer that belongs to no request (id null), as a refusal is sent.
    void SendError(const RpcError& error);

    // Waits until everything queued has been written, or the time passes; false then.
    bool Flush(std::chrono::milliseconds timeout);
    void Close();
    // Closes once everything queued has been written (a refusal's last word).
    void CloseAfterWrites();
    bool Open() const { return m_open; }
    size_t MaxMessageBytes() const { return m_maxMessageBytes; }
    // Messages received and handled so far, answers included.
    uint64_t MessagesReceived() const { return m_received; }

private:
    RpcPeer(MessageLoop& loop, Socket socket, size_t maxMessageBytes);
    void Read();
    void Received(const char* data, size_t size);
    void QueueLine(std::string line);
    void HandleLine(const std::string& line);
    void HandleAnswer(json message);
    void Answer(const json& id, json member, bool isError);
    void Send(const json& message);
    void Write();
    void Ended();
    void AbandonAsyncCalls();

    struct Pending {
        bool done = false;
        json result;
        std::optional<RpcError> error;
        AnswerHandler onAnswer;  // set for a call that does not wait
    };

    MessageLoop& m_loop;
    Socket m_socket;
    size_t m_maxMessageBytes;
    RequestHandler m_onRequest;
    ClosedHandler m_onClosed;
    std::function<void()> m_onCallsDone;
    bool m_open = true;
    bool m_endPosted = false;
    std::array<char, 64 * 1024> m_buffer{};
    std::string m_partial;
    bool m_skipping = false;  // inside a line that is over the limit
    std::deque<std::string> m_outbox;
    bool m_writing = false;
    bool m_closeWhenWritten = false;
    int64_t m_nextId = 1;
    uint64_t m_received = 0;
    int m_callsWaiting = 0;
    std::map<int64_t, Pending> m_pending;
};

}  // namespace quillmet::remote
