// Fuzzes the reading of protocol messages from a peer: the input goes through a connection's line
// reader (with a small size limit, so that oversized lines are met too), the JSON-RPC envelope and,
// for each request, the decoding of its Variant arguments. Every line must be answered or dropped
// without a crash, and a decoded value must encode to a text that decodes to the same value again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <boost/asio/local/connect_pair.hpp>
#include <boost/asio/write.hpp>
#include <nlohmann/json.hpp>

#include "platform/automation/Dispatchable.h"
#include "platform/loop/MessageLoop.h"
#include "remote/RpcPeer.h"
#include "remote/WireVariant.h"

namespace {

using json = nlohmann::json;
using namespace quillmet;

// The one object a message may name, {"$agent": 1}; any other reference is invalid params.
class OneObject : public remote::ObjectMapper {
public:
    json EncodeObject(const ObjectRef&) override { return json{{"$agent", 1}}; }
    ObjectRef DecodeObject(const json& reference) override {
        if (reference.value("$agent", json()) != 1)
            throw remote::RpcError(remote::rpcError::kInvalidParams, "no such object");
        return m_object;
    }

private:
    ObjectRef m_object = std::make_shared<Dispatchable>();
};

json DecodeArguments(const json& params, remote::ObjectMapper& objects) {
    json decoded = json::array();
    if (!params.is_object() || !params.contains("args") || !params["args"].is_array()) return decoded;
    for (const json& argument : params["args"]) {
        const json once = remote::EncodeVariant(remote::DecodeVariant(argument, objects), objects);
        const json twice = remote::EncodeVariant(remote::DecodeVariant(once, objects), objects);
        if (once != twice) std::abort();
        decoded.push_back(once);
    }
    return decoded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MessageLoop loop;
    boost::asio::local::stream_protocol::socket ours(loop.Context()), theirs(loop.Context());
    boost::asio::local::connect_pair(ours, theirs);
    auto peer = remote::RpcPeer::Create(loop, std::move(ours), 256);
    OneObject objects;
    peer->OnRequest([&](const std::string&, const json& params) { return DecodeArguments(params, objects); });
    bool closed = false;
    peer->OnClosed([&] { closed = true; });
    peer->Start();
    // Written on the loop, so that an input longer than the socket's buffer is read while it is written.
    boost::asio::async_write(theirs, boost::asio::buffer(data, size), [&](const boost::system::error_code&, size_t) {
        boost::system::error_code ignored;
        theirs.shutdown(boost::asio::socket_base::shutdown_send, ignored);
    });
    loop.WaitUntil([&] { return closed; });
    return 0;
}
