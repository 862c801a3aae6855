// The server with a host across the socket: a whole measurement with the simulated host, errors with
// their automation numbers, by-reference arguments, one host at a time, a host that goes away in
// the middle of a feature, and one that never answers.
#include <gtest/gtest.h>

#include "agent/ProgramState.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/ui/Forms.h"
#include "remote/Protocol.h"
#include "remote/RpcError.h"
#include "sim/OperatorAction.h"
#include "support/modStringRes.h"
#include "tests/remote/RemoteFixture.h"

namespace quillmet {
namespace {

using json = nlohmann::json;
using testing::RemoteFixture;

class AgentServer : public RemoteFixture {};

TEST_F(AgentServer, AHostMeasuresAPointAcrossTheSocket) {
    auto client = ConnectSimHost();
    auto measure = client.session->CreateAgentObject("Quillmet.Measure");
    ASSERT_TRUE(measure);
    // The completion sink is set before the feature starts, so the completion recorded later is
    // the one this test waits for.
    client.host->SetCompletionSink(measure);
    // The operator's touch waits at the machine for the probing command.
    client.host->Operate(sim::operatorAction::TouchFeature{"TOP", {50, 20}});
    // Initialize answers at once with true; the measurement then goes on through the loop, and its
    // completion arrives later.
    const Variant started =
        measure->Call("Initialize", MemberKind::Method, {Variant(ObjectRef(client.host)), Variant("POINT /NOREPORT")});
    EXPECT_TRUE(started.ToBoolean());
    EXPECT_EQ(measure->Call("Name", MemberKind::PropertyGet, {}).ToString(), "Quillmet");
    m_loop.WaitUntil([&] { return !client.host->AgentCompletions().empty(); }, std::chrono::seconds(20));
    // Exactly one completion is expected, with a false flag; the never-answering host test below
    // expects true for a feature that ends as cancelled.
    ASSERT_EQ(client.host->AgentCompletions(), std::vector<bool>{false});

    // Only blocks of kind "3" are kept, each flattened as its kind followed by its lines, so the
    // comparison with the expected file covers order and content.
    std::vector<std::string> block;
    for (const auto& recorded : client.host->Program().Blocks()) {
        if (recorded.kind != "3") continue;
        block.push_back(recorded.kind);
        block.insert(block.end(), recorded.lines.begin(), recorded.lines.end());
    }
    EXPECT_EQ(block, testing::ReadLines(testing::SourceDir() / "tests" / "e2e" / "expected" / "point.block"));
    std::vector<std::string> commands;
    // Only completed commands are listed, each as its text, two blanks, "=> " and its status, to
    // match the expected file line for line.
    for (const auto& entry : client.host->Trace())
        if (entry.kind == sim::TraceEntry::Kind::Completed)
            commands.push_back(entry.text + "  => " + std::to_string(entry.status));
    EXPECT_EQ(commands, testing::ReadLines(testing::SourceDir() / "tests" / "e2e" / "expected" / "point.commands"));

    // Terminate releases the wizard window, which the program state then no longer holds.
    measure->Call("Terminate", MemberKind::Method, {});
    EXPECT_EQ(Program().wizardWindow, nullptr) << "Terminate released the window";
}

TEST_F(AgentServer, ErrorsComeBackWithTheAutomationNumberSourceAndDescription) {
    auto host = ConnectRaw();
    const json created = host->Request("create", {{"classId", "Quillmet.Measure"}});
    ASSERT_TRUE(created.contains("result")) << created.dump();
    const json measure = created["result"];
    // The created object comes back to the host as a reference object, {"$agent": 1}, which later
    // requests pass as "object".
    EXPECT_EQ(measure, json({{"$agent", 1}}));
    struct Row {
        const char* description;
        std::string method;
        json params;
        int number;
    };
    // clang-format off
    const Row rows[] = {
        {"an unknown member", "invoke", {{"object", measure}, {"member", "Frobnicate"}, {"kind", "call"}}, 438},
        {"a property written that cannot be", "invoke", {{"object", measure}, {"member", "Name"}, {"kind", "let"}, {"args", {"x"}}}, 438},
        {"too many arguments", "invoke", {{"object", measure}, {"member", "Cancel"}, {"kind", "get"}, {"args", {1, 2}}}, 450},
        {"an argument of the wrong type", "invoke", {{"object", measure}, {"member", "Mode"}, {"kind", "let"}, {"args", {"manual"}}}, 13},
        {"a class that is not public", "create", {{"classId", "Calvex.Calvex"}}, 429},
        {"a class nobody knows", "create", {{"classId", "Quillmet.Nothing"}}, 429},
    };
    // clang-format on
    for (const Row& row : rows) {
        const json answer = host->Request(row.method, row.params);
        ASSERT_TRUE(answer.contains("error")) << row.description << ": " << answer.dump();
        const json& error = answer["error"];
        // Every automation error shares one JSON-RPC code and carries its number, a nonempty
        // source and a description that repeats the message.
        EXPECT_EQ(error["code"], remote::rpcError::kAutomationError) << row.description;
        EXPECT_EQ(error["data"]["number"], row.number) << row.description << ": " << answer.dump();
        EXPECT_TRUE(error["data"]["source"].is_string() && !error["data"]["source"].get<std::string>().empty())
            << row.description;
        EXPECT_EQ(error["data"]["description"], error["message"]) << row.description;
    }
    // The object is still there and answers.
    const json cancel = host->Request("invoke", {{"object", measure}, {"member", "Cancel"}, {"kind", "get"}});
    EXPECT_EQ(cancel["result"]["value"], false) << cancel.dump();
}

// A public class of the test's own whose member writes its by-reference argument.
class Doubler : public Dispatchable {
public:
    const DispatchTable* Table() const override {
        // The table registers one method, Double, with a single Variant parameter, under the class
        // id that the test registers below.
        static const DispatchTable table("Doubler", "Quillmet.PartGraphic",
                                         {{"Double",
                                           MemberKind::Method,
                                           {{"value", DispatchType::Variant, false, true}},
                                           DispatchType::Long,
                                           [](Dispatchable&, std::span<Variant> args) {
                                               // Writing into args[0] is what the server returns to
                                               // the host as the by-reference argument: 21 comes
                                               // back as 42, next to the return value 1.
                                               args[0] = Variant(args[0].ToLong() * 2);
                                               return Variant(int32_t{1});
                                           }}});
        return &table;
    }
};

TEST_F(AgentServer, ByReferenceArgumentsComeBackInTheAnswer) {
    // The registration holds only for the test's scope and maps the class id to a new Doubler for
    // each create.
    ScopedClassRegistration doubler("Quillmet.PartGraphic", [] { return std::make_shared<Doubler>(); });
    auto host = ConnectRaw();
    const json object = host->Request("create", {{"classId", "Quillmet.PartGraphic"}})["result"];
    // The member is called as "double" in lower case, so it is found without regard to case.
    const json answer =
        host->Request("invoke", {{"object", object}, {"member", "double"}, {"kind", "call"}, {"args", {21}}});
    EXPECT_EQ(answer["result"], json({{"value", 1}, {"args", {42}}})) << answer.dump();

    // Released, the object is gone for the host.
    host->Request("release", {{"object", object}});
    const json gone =
        host->Request("invoke", {{"object", object}, {"member", "double"}, {"kind", "call"}, {"args", {1}}});
    // A released reference is a bad parameter, not an automation error, so it gets the protocol's
    // invalid-params code.
    EXPECT_EQ(gone["error"]["code"], remote::rpcError::kInvalidParams) << gone.dump();
}

TEST_F(AgentServer, TheAgentGreetsItsHostAndASecondHostIsRefusedWithAReason) {
    auto first = ConnectRaw();
    // The agent speaks first: its hello carries the protocol version and the largest message size
    // it accepts.
    m_loop.WaitUntil([&] { return !first->FromAgent().empty(); }, std::chrono::seconds(3));
    ASSERT_FALSE(first->FromAgent().empty());
    const json hello = first->FromAgent().front();
    EXPECT_EQ(hello["method"], "hello");
    EXPECT_EQ(hello["params"]["protocol"], remote::kProtocolVersion);
    EXPECT_EQ(hello["params"]["maxMessageBytes"], remote::RpcPeer::kDefaultMaxMessageBytes);

    auto second = ConnectRaw();
    // A second host, while the first is connected, gets a refusal with its reason and is then
    // closed.
    const auto refusal = second->NextAnswer();
    ASSERT_TRUE(refusal) << "the second host hears why";
    EXPECT_EQ((*refusal)["error"]["code"], remote::rpcError::kConnectionRefused);
    EXPECT_NE((*refusal)["error"]["message"].get<std::string>().find("another host is connected"), std::string::npos);
    m_loop.WaitUntil([&] { return second->Closed(); }, std::chrono::seconds(3));
    EXPECT_TRUE(second->Closed());

    // The first host is served as before; once it goes, the next one is taken.
    EXPECT_TRUE(first->Request("create", {{"classId", "Quillmet.Application"}}).contains("result"));
    first->Close();
    // The session must be gone before the third host connects, or it would be refused like the
    // second.
    m_loop.WaitUntil([&] { return m_server->Session() == nullptr; }, std::chrono::seconds(3));
    auto third = ConnectRaw();
    EXPECT_TRUE(third->Request("create", {{"classId", "Quillmet.Application"}}).contains("result"));
}

TEST_F(AgentServer, AHostThatGoesAwayMidFeatureTerminatesTheAgent) {
    auto client = ConnectSimHost();
    auto measure = client.session->CreateAgentObject("Quillmet.Measure");
    client.host->SetCompletionSink(measure);
    bool wentAway = false;
    // The host goes as soon as the agent waits for the operator's first point.
    client.host->Subscribe([&] {
        if (wentAway || !client.host->WaitingForOperator()) return;
        wentAway = true;
        m_loop.Post([&] { client.peer->Close(); });
    });
    bool ended = false;
    m_server->OnSessionEnded([&] { ended = true; });
    measure->Call("Initialize", MemberKind::Method, {Variant(ObjectRef(client.host)), Variant("CIRCLE /NOREPORT")});
    // The session's end is signalled through OnSessionEnded, not through any answer to the host.
    m_loop.WaitUntil([&] { return ended; }, std::chrono::seconds(20));
    ASSERT_TRUE(wentAway);
    ASSERT_TRUE(ended);
    // The run unwinds: no window is left, nothing was completed, and the next host is taken.
    m_loop.WaitUntil([] { return ui::Forms::Loaded().empty(); }, std::chrono::seconds(5));
    EXPECT_TRUE(ui::Forms::Loaded().empty());
    EXPECT_EQ(Program().wizardWindow, nullptr);
    EXPECT_TRUE(client.host->AgentCompletions().empty());
    auto next = ConnectRaw();
    EXPECT_TRUE(next->Request("create", {{"classId", "Quillmet.Measure"}}).contains("result"));
}

// A host that answers what the agent asks, from a table, except the posting of a command.
std::optional<json> AnswerAllButCommandPost(const json& request) {
    // Returning no answer leaves the agent's CommandPost request open, while every other request
    // is answered from the table.
    if (request["params"].value("member", "") == "CommandPost") return std::nullopt;
    return testing::RawHost::TableAnswer(request);
}

TEST_F(AgentServer, AHostThatNeverAnswersIsTreatedAsABusyHost) {
    // AnswerMessages is called before the host connects; the test later expects m_messages to hold
    // exactly one text, the string resource 113101.
    AnswerMessages();
    auto host = ConnectRaw();
    host->SetResponder(AnswerAllButCommandPost);
    const json measure = host->Request("create", {{"classId", "Quillmet.Measure"}})["result"];
    const json started = host->Request("invoke", {{"object", measure},
                                                  {"member", "Initialize"},
                                                  {"kind", "call"},
                                                  {"args", {{{"$host", 1}}, "POINT /NOREPORT"}}});
    ASSERT_EQ(started["result"]["value"], true) << started.dump();
    // The feature ends as cancelled once the host has left a post unanswered for the busy time.
    const auto completed = [&] {
        // The scan stops at the first AgentComplete and reports whether its arguments are exactly
        // [true].
        for (const json& message : host->FromAgent())
            if (message["params"].value("member", "") == "AgentComplete")
                return message["params"]["args"] == json({true});
        return false;
    };
    m_loop.WaitUntil(completed, std::chrono::seconds(20));
    std::string heard;
    // Every message the agent sent is gathered only to show in the failure output if no completion
    // came.
    for (const json& message : host->FromAgent()) heard += message.dump() + "\n";
    EXPECT_TRUE(completed()) << heard;
    EXPECT_EQ(m_messages, std::vector<std::string>{modStringRes::GetText(113101)})
        << "the operator is told once, as for a busy host";
    const json cancel = host->Request("invoke", {{"object", measure}, {"member", "Cancel"}, {"kind", "get"}});
    // After the busy time runs out, the Cancel property reads true, consistent with the completion
    // flag.
    EXPECT_EQ(cancel["result"]["value"], true) << cancel.dump();
}

}  // namespace
}  // namespace quillmet
