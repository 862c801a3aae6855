// RawHost: a blocking connect, then reads on the loop like the agent's own.
#include "tests/remote/RawHost.h"

#include <map>

#include <boost/asio/write.hpp>

namespace quillmet::testing {

namespace asio = boost::asio;
using json = nlohmann::json;

// The connect blocks, then the read loop starts at once, so messages the agent sends before the
// test asks for them are already queued.
RawHost::RawHost(MessageLoop& loop, const std::filesystem::path& socket) : m_loop(loop), m_socket(loop.Context()) {
    m_socket.connect(asio::local::stream_protocol::endpoint(socket.string()));
    Read();
}

// m_alive is released first, so handlers still pending on the loop find their weak pointer expired
// and never touch this object.
RawHost::~RawHost() {
    m_alive.reset();
    Close();
}

// Errors from close are ignored; m_closed lets a waiting NextAnswer return.
void RawHost::Close() {
    boost::system::error_code ignored;
    m_socket.close(ignored);
    m_closed = true;
}

void RawHost::SendText(const std::string& text) {
    // Written on the loop: the agent reads on the same thread, so a long text cannot be written at once.
    m_outbox.push_back(text);
    // A write starts only when the outbox was empty; otherwise the chain already running sends
    // this text later, so one async_write is in flight at a time and texts never interleave.
    if (m_outbox.size() == 1) Write();
}

void RawHost::Write() {
    // The buffer points into the front element, which stays in the deque until its write
    // completes.
    asio::async_write(m_socket, asio::buffer(m_outbox.front()),
                      [this, alive = std::weak_ptr<bool>(m_alive)](const boost::system::error_code& error, size_t) {
                          if (!alive.lock()) return;
                          if (error) {
                              m_closed = true;
                              return;
                          }
                          m_outbox.pop_front();
                          if (!m_outbox.empty()) Write();
                      });
}

void RawHost::Read() {
    m_socket.async_read_some(asio::buffer(m_buffer), [this, alive = std::weak_ptr<bool>(m_alive)](
                                                         const boost::system::error_code& error, size_t size) {
        if (!alive.lock()) return;
        if (error) {
            m_closed = true;
            return;
        }
        // Chunks may end mid-line: with "a\nb" pending, "a" is parsed and "b" waits in m_partial
        // for the rest of its line.
        m_partial.append(m_buffer.data(), size);
        for (size_t newline; (newline = m_partial.find('\n')) != std::string::npos;) {
            const std::string line = m_partial.substr(0, newline);
            m_partial.erase(0, newline + 1);
            Take(json::parse(line));
        }
        Read();
    });
}

json RawHost::TableAnswer(const json& request) {
    // A create gets the host reference 2. Any other member is looked up in the table, answers Null
    // when absent, and echoes the request's args.
    if (request["method"] == "create") return json{{"$host", 2}};
    const json& params = request["params"];
    static const std::map<std::string, json> values{
        {"SessionProperty", false},
        {"Language", 1033},
        {"UserKey", ""},
        {"ProgramInformationFile", ""},
        {"MachineProperty", true},
        {"MachineKey", ""},
        {"Initialize", true},
        {"s1", 2},
        {"MpOnLine", true},
        {"S6A", 3},
        {"S0", 0},
        {"CommandPost", 1},
    };
    const auto found = values.find(params.value("member", ""));
    return json{{"value", found == values.end() ? json() : found->second}, {"args", params["args"]}};
}

void RawHost::Take(const json& message) {
    // A message without a method is an answer; requests and notifications are recorded, only
    // requests with an id are answered, and only when the responder returns a result.
    if (!message.contains("method")) {
        m_answers.push_back(message);
        return;
    }
    m_fromAgent.push_back(message);
    if (!message.contains("id") || !m_responder) return;
    if (auto result = m_responder(message)) Send(json{{"jsonrpc", "2.0"}, {"id", message["id"]}, {"result", *result}});
}

std::optional<json> RawHost::NextAnswer(std::chrono::milliseconds timeout) {
    // Runs the loop until an answer arrives, the connection closes or the timeout passes; answers
    // queued before a close are still returned.
    m_loop.WaitUntil([this] { return !m_answers.empty() || m_closed; }, timeout);
    if (m_answers.empty()) return std::nullopt;
    json answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

json RawHost::Request(const std::string& method, json params, std::chrono::milliseconds timeout) {
    // Ids start at 1000, and answers to other ids are discarded while waiting.
    const int id = m_nextId++;
    Send(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
    for (;;) {
        auto answer = NextAnswer(timeout);
        if (!answer) return json();
        if ((*answer)["id"] == id) return *answer;
    }
}

}  // namespace quillmet::testing
