// RpcPeer: reading lines with a size limit, the JSON-RPC envelope, calls that wait on the loop.
#include "remote/RpcPeer.h"

#include <array>

#include <boost/asio/write.hpp>

#include "platform/AutoReset.h"
#include "platform/loop/MessageLoop.h"

namespace quillmet::remote {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// A null id passes too, because a missing id is read as null before this check.
bool ValidId(const json& id) { return id.is_string() || id.is_number() || id.is_null(); }

}  // namespace

// The constructor is private so every peer is owned by a shared_ptr, which the read, write and
// loop handlers need for shared_from_this.
std::shared_ptr<RpcPeer> RpcPeer::Create(MessageLoop& loop, Socket socket, size_t maxMessageBytes) {
    return std::shared_ptr<RpcPeer>(new RpcPeer(loop, std::move(socket), maxMessageBytes));
}

RpcPeer::RpcPeer(MessageLoop& loop, Socket socket, size_t maxMessageBytes)
    : m_loop(loop), m_socket(std::move(socket)), m_maxMessageBytes(maxMessageBytes) {}

RpcPeer::~RpcPeer() = default;

void RpcPeer::Start() { Read(); }

// Each completed read handles its bytes and then re-arms itself, and the lambda's copy of self
// keeps the peer alive while a read is outstanding; any read error, end of stream included, ends
// the connection.
void RpcPeer::Read() {
    if (!m_open) return;
    m_socket.async_read_some(asio::buffer(m_buffer),
                             [self = shared_from_this()](const boost::system::error_code& error, size_t size) {
                                 if (error) {
                                     self->Ended();
                                     return;
                                 }
                                 self->Received(self->m_buffer.data(), size);
                                 self->Read();
                             });
}

// m_partial carries an unterminated tail from one read to the next: the chunk "ab\ncd" queues "ab"
// and leaves "cd" waiting.
void RpcPeer::Received(const char* data, size_t size) {
    std::string_view rest(data, size);
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        const std::string_view piece = rest.substr(0, newline);
        if (!m_skipping) {
            // The limit applies to the whole line so far, so a line split across reads is still
            // caught; with a limit of 10, 6 bytes held plus a 5-byte piece gives 11 and starts
            // skipping, while exactly 10 is kept.
            if (m_partial.size() + piece.size() > m_maxMessageBytes) {
                // Nothing of an oversized line is kept: the rest of it is read and thrown away.
                m_partial.clear();
                m_skipping = true;
            } else {
                m_partial.append(piece);
            }
        }
        // Without a newline, the piece stays in m_partial until more bytes arrive.
        if (newline == std::string_view::npos) break;
        rest.remove_prefix(newline + 1);
        // The newline of an oversized line ends the skipping and sends exactly one error for it,
        // with a null id because the line's id was never read.
        if (m_skipping) {
            m_skipping = false;
            SendError(RpcError(rpcError::kMessageTooLarge,
                               "message too large: the limit is " + std::to_string(m_maxMessageBytes) + " bytes"));
            continue;
        }
        std::string line = std::move(m_partial);
        m_partial.clear();
        // A trailing CR is dropped so CRLF line ends work; blank or whitespace-only lines are
        // ignored without any answer.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) QueueLine(std::move(line));
    }
}

void RpcPeer::QueueLine(std::string line) {
    // Each message is a handler of its own on the loop: a message whose handling waits lets the
    // messages behind it (an answer it waits for) run inside that wait, in their order.
    m_loop.Post([self = shared_from_this(), line = std::move(line)] { self->HandleLine(line); });
}

// Every line counts as received here, even one later rejected as invalid.
void RpcPeer::HandleLine(const std::string& line) {
    ++m_received;
    json message = json::parse(line, nullptr, false);
    if (message.is_discarded()) {
        SendError(RpcError(rpcError::kParseError, "parse error: the line is not a JSON text"));
        return;
    }
    // A missing "jsonrpc" member reads as null, which fails the "2.0" test.
    const bool envelope = message.is_object() && message.value("jsonrpc", json()) == "2.0";
    const json id = envelope && message.contains("id") ? message["id"] : json();
    if (!envelope || !ValidId(id)) {
        SendError(RpcError(rpcError::kInvalidRequest,
                           "invalid request: a JSON-RPC 2.0 object with a string or number id is expected"));
        return;
    }
    // Without a method, a message carrying result or error is an answer to one of this side's
    // calls; anything else is refused with its own id.
    if (!message.contains("method")) {
        if (message.contains("result") || message.contains("error")) {
            HandleAnswer(std::move(message));
            return;
        }
        Answer(id, RpcError(rpcError::kInvalidRequest, "invalid request: no method").ToJson(), true);
        return;
    }
    // A request is any message that has an id, even a null one; a request with a null id is
    // answered with a null id.
    const bool isRequest = message.contains("id");
    const json& method = message["method"];
    // Missing params become an empty object; arrays are accepted as well as objects.
    const json params = message.contains("params") ? std::move(message["params"]) : json::object();
    if (!method.is_string() || !(params.is_object() || params.is_array())) {
        if (isRequest)
            Answer(id,
                   RpcError(rpcError::kInvalidRequest, "invalid request: the method is a string, the params an object")
                       .ToJson(),
                   true);
        else
            SendError(
                RpcError(rpcError::kInvalidRequest, "invalid request: the method is a string, the params an object"));
        return;
    }
    // A handler's exception becomes the error answer of a request and is dropped for a
    // notification, since a notification has no id to answer.
    try {
        if (!m_onRequest) throw RpcError(rpcError::kMethodNotFound, "method not found: " + method.get<std::string>());
        json result = m_onRequest(method.get<std::string>(), params);
        if (isRequest) Answer(id, std::move(result), false);
    } catch (const RpcError& error) {
        if (isRequest) Answer(id, error.ToJson(), true);
    } catch (const std::exception& error) {
        if (isRequest)
            Answer(id, RpcError(rpcError::kInternalError, std::string("internal error: ") + error.what()).ToJson(),
                   true);
    }
}

void RpcPeer::HandleAnswer(json message) {
    const json& id = message["id"];
    // This side's ids are the integers from m_nextId, so any other id cannot be one of its calls.
    if (!id.is_number_integer()) return;  // not one of ours
    const auto found = m_pending.find(id.get<int64_t>());
    // Call removes its entry once it stops waiting, so an answer arriving after a time-out finds
    // nothing here.
    if (found == m_pending.end()) return;  // an answer that came too late
    Pending& pending = found->second;
    pending.done = true;
    if (message.contains("error")) {
        const json& error = message["error"];
        const int code = error.is_object() && error.contains("code") && error["code"].is_number_integer()
                             ? error["code"].get<int>()
                             : rpcError::kInternalError;
        const std::string text = error.is_object() && error.contains("message") && error["message"].is_string()
                                     ? error["message"].get<std::string>()
                                     : std::string("error without a message");
        // A malformed error keeps whatever it has: a missing or non-integer code becomes
        // kInternalError, and a missing message gets a fixed text.
        pending.error.emplace(code, text, error.is_object() && error.contains("data") ? error["data"] : json());
    } else {
        pending.result = std::move(message["result"]);
    }
    // An entry with a handler belongs to CallAsync and is moved out and erased before the handler
    // runs, so the handler can start new calls that change m_pending; a waiting Call's entry stays
    // for Call to collect.
    if (pending.onAnswer) {
        Pending answered = std::move(pending);
        m_pending.erase(found);
        answered.onAnswer(answered.result, answered.error ? &*answered.error : nullptr);
    }
}

json RpcPeer::Call(const std::string& method, json params, std::optional<std::chrono::milliseconds> timeout) {
    if (!m_open) throw RpcError(rpcError::kNoAnswer, "the connection has ended");
    const int64_t id = m_nextId++;
    // The entry exists before the request is sent, so an answer handled during the wait finds it.
    m_pending[id];
    Send(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
    auto self = shared_from_this();
    {
        // Nested calls stack: an outer call waits at 1, a request handled inside it calls again at
        // 2; when the inner call returns the count is 1 and nothing fires, and only when the outer
        // call returns to 0 does OnCallsDone run.
        AutoReset<int> calling(m_callsWaiting, m_callsWaiting + 1);
        m_loop.WaitUntil([this, id] { return m_pending[id].done || !m_open; }, timeout);
    }
    if (m_callsWaiting == 0 && m_onCallsDone) m_onCallsDone();
    Pending pending = std::move(m_pending[id]);
    m_pending.erase(id);
    // Not done means the time passed or the connection ended, and m_open tells which message to
    // give.
    if (!pending.done)
        throw RpcError(rpcError::kNoAnswer, m_open ? "no answer to " + method + " in time"
                                                   : "the connection ended before " + method + " was answered");
    if (pending.error) throw *pending.error;
    return std::move(pending.result);
}

// An id is used even when closed; the ended error is then posted rather than called inline, so the
// handler never runs before CallAsync returns.
void RpcPeer::CallAsync(const std::string& method, json params, AnswerHandler onAnswer) {
    const int64_t id = m_nextId++;
    if (!m_open) {
        m_loop.Post([onAnswer = std::move(onAnswer)] {
            const RpcError ended(rpcError::kNoAnswer, "the connection has ended");
            onAnswer(json(), &ended);
        });
        return;
    }
    m_pending[id].onAnswer = std::move(onAnswer);
    Send(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
}

void RpcPeer::Notify(const std::string& method, json params) {
    Send(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

// The null id marks an error that answers no request.
void RpcPeer::SendError(const RpcError& error) { Answer(json(), error.ToJson(), true); }

void RpcPeer::Answer(const json& id, json member, bool isError) {
    Send(json{{"jsonrpc", "2.0"}, {"id", id}, {isError ? "error" : "result", std::move(member)}});
}

// Sending after the end is silently dropped; each message is one line of compact JSON.
void RpcPeer::Send(const json& message) {
    if (!m_open) return;
    // Invalid UTF-8 from a string is replaced rather than ending the connection.
    m_outbox.push_back(message.dump(-1, ' ', false, json::error_handler_t::replace) + "\n");
    Write();
}

// Only one write is in flight at a time; the front string stays in the outbox until its write
// completes, so an empty outbox means everything was written.
void RpcPeer::Write() {
    // A close requested by CloseAfterWrites happens only when nothing is queued and no write is in
    // flight.
    if (m_closeWhenWritten && m_outbox.empty() && !m_writing) {
        Close();
        return;
    }
    if (m_writing || m_outbox.empty() || !m_open) return;
    m_writing = true;
    asio::async_write(m_socket, asio::buffer(m_outbox.front()),
                      [self = shared_from_this()](const boost::system::error_code& error, size_t) {
                          self->m_writing = false;
                          if (error || !self->m_open) {
                              self->Ended();
                              return;
                          }
                          self->m_outbox.pop_front();
                          self->Write();
                      });
}

// Succeeds only when the outbox is drained and the connection is still open; self keeps the peer
// alive while the loop waits.
bool RpcPeer::Flush(std::chrono::milliseconds timeout) {
    auto self = shared_from_this();
    return m_loop.WaitUntil([this] { return m_outbox.empty() || !m_open; }, timeout) && m_outbox.empty() && m_open;
}

void RpcPeer::CloseAfterWrites() {
    m_closeWhenWritten = true;
    Write();
}

// Calling Close again does nothing; Ended then posts the rest of the closing work.
void RpcPeer::Close() {
    if (!m_open) return;
    m_open = false;
    boost::system::error_code ignored;
    m_socket.shutdown(Socket::shutdown_both, ignored);
    m_socket.close(ignored);
    Ended();
}

// Only calls that do not wait are handled here; a waiting Call sees m_open false and raises
// kNoAnswer itself. The handlers are collected first and run after the loop so that none of them
// can disturb the iteration over m_pending.
void RpcPeer::AbandonAsyncCalls() {
    const RpcError ended(rpcError::kNoAnswer, "the connection ended before the call was answered");
    std::vector<AnswerHandler> handlers;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (!it->second.onAnswer) {
            ++it;
            continue;
        }
        handlers.push_back(std::move(it->second.onAnswer));
        it = m_pending.erase(it);
    }
    for (const AnswerHandler& handler : handlers) handler(json(), &ended);
}

// The guard makes the closing work run once, whether a read error, a write error or Close led
// here.
void RpcPeer::Ended() {
    if (m_endPosted) return;
    m_endPosted = true;
    // After the messages already queued, so that a peer's last words are heard before it is gone.
    m_loop.Post([self = shared_from_this()] {
        self->m_open = false;
        boost::system::error_code ignored;
        self->m_socket.close(ignored);
        self->AbandonAsyncCalls();
        if (self->m_onClosed) self->m_onClosed();
    });
}

}  // namespace quillmet::remote
