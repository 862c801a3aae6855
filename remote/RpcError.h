// RpcError: a JSON-RPC error (code, message, optional data) raised while a message is handled and
// sent back to the peer as the answer's error.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace quillmet::remote {

// The error codes of the protocol: JSON-RPC's own, then ours in the range it leaves to servers.
namespace rpcError {
constexpr int kParseError = -32700;      // the line is not JSON
constexpr int kInvalidRequest = -32600;  // JSON, but not a JSON-RPC 2.0 request
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;  // missing or malformed parameters, an unknown object
constexpr int kInternalError = -32603;
constexpr int kAutomationError = -32000;    // the member raised an error: data has number, source, description
constexpr int kMessageTooLarge = -32001;    // the line was longer than the limit and was skipped
constexpr int kConnectionRefused = -32002;  // another host is connected
constexpr int kNoAnswer = -32003;           // the peer gave no answer in time, or went away
}  // namespace rpcError

class RpcError : public std::runtime_error {
public:
    RpcError(int code, const std::string& message, nlohmann::json data = nullptr)
        : std::runtime_error(message), m_code(code), m_data(std::move(data)) {}

    int Code() const { return m_code; }
    const nlohmann::json& Data() const { return m_data; }

    // The error member of an answer.
    nlohmann::json ToJson() const {
        nlohmann::json error{{"code", m_code}, {"message", what()}};
        if (!m_data.is_null()) error["data"] = m_data;
        return error;
    }

private:
    int m_code;
    nlohmann::json m_data;
};

}  // namespace quillmet::remote
