// RawHost: a host that speaks the wire by hand: it sends any text, keeps every message the agent
// sends, and answers only what the test tells it to. For the faults a real host never makes.
#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/local/stream_protocol.hpp>
#include <nlohmann/json.hpp>

#include "platform/loop/MessageLoop.h"

namespace quillmet::testing {

class RawHost {
public:
    using json = nlohmann::json;
    // The answer's result for a request from the agent, or nullopt to leave it unanswered.
    using Responder = std::function<std::optional<json>(const json& request)>;

    RawHost(MessageLoop& loop, const std::filesystem::path& socket);
    // The answer of a quiet demo machine to a request of the agent, from a small table (a post is
    // command 1, members not in the table answer Null): enough for the agent to start and post.
    static json TableAnswer(const json& request);
    ~RawHost();

    void SendText(const std::string& text);
    void Send(const json& message) { SendText(message.dump() + "\n"); }
    // Sends a request and waits for its answer (the whole answer message), serving what comes between.
    json Request(const std::string& method, json params,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
    // The next message from the agent that is no request (an answer or an error), waited for.
    std::optional<json> NextAnswer(std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
    void SetResponder(Responder responder) { m_responder = std::move(responder); }
    void Close();
    bool Closed() const { return m_closed; }
    // Every request and notification the agent sent, in order.
    const std::deque<json>& FromAgent() const { return m_fromAgent; }

private:
    void Read();
    void Write();
    void Take(const json& message);

    MessageLoop& m_loop;
    boost::asio::local::stream_protocol::socket m_socket;
    std::array<char, 65536> m_buffer{};
    std::string m_partial;
    std::deque<std::string> m_outbox;
    std::deque<json> m_answers;
    std::deque<json> m_fromAgent;
    Responder m_responder;
    bool m_closed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_nextId = 1000;
};

}  // namespace quillmet::testing
