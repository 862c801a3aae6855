// Messages a host should never send: each gets its JSON-RPC error, the agent's objects are as they
// were, and the connection goes on answering.
#include <gtest/gtest.h>

#include "remote/RpcError.h"
#include "tests/remote/RemoteFixture.h"

namespace quillmet {
namespace {

using json = nlohmann::json;
using testing::RemoteFixture;
namespace code = remote::rpcError;

// Adds nothing to RemoteFixture: each test gets its server, its loop and ConnectRaw.
class MalformedMessages : public RemoteFixture {};

// Wraps "1" in depth pairs of brackets, so Nested(2) gives "[[1]]" and Nested(40) gives forty
// nested arrays.
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + "1" + std::string(static_cast<size_t>(depth), ']');
}

// Builds the text of an invoke request with id 7 on member Mode, ending in the newline that closes
// each message on the wire; the default object {"$agent":1} is the Measure the test creates first.
std::string Invoke(const std::string& args, const std::string& kind = "let",
                   const std::string& object = R"({"$agent":1})") {
    return R"({"jsonrpc":"2.0","id":7,"method":"invoke","params":{"object":)" + object +
           R"(,"member":"Mode","kind":")" + kind + R"(","args":)" + args + "}}\n";
}

TEST_F(MalformedMessages, EachGetsItsErrorAndNothingElseChanges) {
    auto host = ConnectRaw();
    // The first object the agent creates is {"$agent":1}, which is what Invoke names by default.
    const json measure = host->Request("create", {{"classId", "Quillmet.Measure"}})["result"];
    ASSERT_EQ(measure, json({{"$agent", 1}}));
    // Sets Mode to 1, while most rows try a let with [0]: if the agent applied any of them, the
    // get after that row would read 0 instead of 1.
    host->Request("invoke", {{"object", measure}, {"member", "Mode"}, {"kind", "let"}, {"args", {1}}});
    // The count after setup, which every row must leave as it is.
    const size_t objects = m_server->Session()->ObjectCount();

    struct Row {
        const char* description;
        std::string text;
        int code;
    };
    // clang-format off
    const Row rows[] = {
        {"not JSON", "{\"jsonrpc\": \"2.0\", oops\n", code::kParseError},
        {"a truncated text", R"({"jsonrpc":"2.0","id":1,"method":"create","params":{"classId":"Quillmet.Me)" "\n", code::kParseError},
        {"a bare number", "42\n", code::kInvalidRequest},
        {"an empty object", "{}\n", code::kInvalidRequest},
        {"no jsonrpc member", R"({"id":1,"method":"create","params":{"classId":"Quillmet.Measure"}})" "\n", code::kInvalidRequest},
        {"JSON-RPC 1.0", R"({"jsonrpc":"1.0","id":1,"method":"create","params":{"classId":"Quillmet.Measure"}})" "\n", code::kInvalidRequest},
        {"an id that is an object", R"({"jsonrpc":"2.0","id":{},"method":"create","params":{}})" "\n", code::kInvalidRequest},
        {"a method that is a number", R"({"jsonrpc":"2.0","id":1,"method":5})" "\n", code::kInvalidRequest},
        {"params that are a string", R"({"jsonrpc":"2.0","id":1,"method":"create","params":"Quillmet.Measure"})" "\n", code::kInvalidRequest},
        {"an unknown method", R"({"jsonrpc":"2.0","id":1,"method":"explode","params":{}})" "\n", code::kMethodNotFound},
        {"create without a class", R"({"jsonrpc":"2.0","id":1,"method":"create","params":{}})" "\n", code::kInvalidParams},
        {"a class id that is a number", R"({"jsonrpc":"2.0","id":1,"method":"create","params":{"classId":3}})" "\n", code::kInvalidParams},
        {"an object never created", Invoke("[0]", "let", R"({"$agent":99})"), code::kInvalidParams},
        {"an object of the host's", Invoke("[0]", "let", R"({"$host":1})"), code::kInvalidParams},
        {"an object that is a number", Invoke("[0]", "let", "1"), code::kInvalidParams},
        {"an unknown kind", Invoke("[0]", "put"), code::kInvalidParams},
        {"args that are no list", Invoke("0"), code::kInvalidParams},
        {"an argument that is no Variant", Invoke(R"([{"weird":1}])"), code::kInvalidParams},
        {"an unknown tagged type", Invoke(R"([{"$type":"Currency","value":1}])"), code::kInvalidParams},
        {"an Integer out of range", Invoke(R"([{"$type":"Integer","value":70000}])"), code::kInvalidParams},
        {"an array whose bounds do not fit", Invoke(R"([{"$type":"Array","bounds":[[0,5]],"elements":[1]}])"), code::kInvalidParams},
        {"an array of two billion", Invoke(R"([{"$type":"Array","bounds":[[0,2000000000]],"elements":[]}])"), code::kInvalidParams},
        {"arrays nested too deep", Invoke("[" + Nested(40) + "]"), code::kInvalidParams},
        {"a reference to an unknown agent object", Invoke(R"([{"$agent":"one"}])"), code::kInvalidParams},
        {"a message over the size limit", "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"create\",\"params\":{\"classId\":\"" +
                                              std::string(remote::RpcPeer::kDefaultMaxMessageBytes, 'x') + "\"}}\n",
         code::kMessageTooLarge},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Raw text goes out as it is, so rows can send what Send's JSON could never produce, such
        // as broken or truncated text.
        host->SendText(row.text);
        // NextAnswer skips requests from the agent and returns only answers and errors, so this is
        // the reply to the row's own text.
        const auto answer = host->NextAnswer(std::chrono::seconds(5));
        ASSERT_TRUE(answer) << row.description << ": no answer";
        ASSERT_TRUE(answer->contains("error")) << row.description << ": " << answer->dump();
        // Each row names the one JSON-RPC error code it must draw, for example kInvalidParams for
        // an Integer of 70000.
        EXPECT_EQ((*answer)["error"]["code"], row.code) << row.description << ": " << answer->dump();
        EXPECT_TRUE((*answer)["error"]["message"].is_string()) << row.description;

        // Nothing changed: the same objects, the same setting, and the connection answers.
        EXPECT_EQ(m_server->Session()->ObjectCount(), objects) << row.description;
        // A valid request after each row proves the connection still answers. Request drops
        // answers whose id is not its own, so a stray second reply to a row is used up here and
        // not misread by the next row.
        const json mode = host->Request("invoke", {{"object", measure}, {"member", "Mode"}, {"kind", "get"}});
        EXPECT_EQ(mode["result"]["value"], json({{"$type", "Integer"}, {"value", 1}}))
            << row.description << ": " << mode.dump();
    }
    // The connection is still open after all rows, the oversized message included.
    EXPECT_FALSE(host->Closed());
}

}  // namespace
}  // namespace quillmet
