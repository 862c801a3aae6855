// Hosts that fail the agent: one that goes away at any moment of a measurement, and one whose
// answers are not what the protocol says. The agent ends or reports cleanly, and the connection or
// the next host is served as before.
#include <gtest/gtest.h>

#include "agent/ProgramState.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "remote/Protocol.h"
#include "tests/remote/RemoteFixture.h"

namespace quillmet {
namespace {

using json = nlohmann::json;
using testing::RawHost;
using testing::RemoteFixture;

class HostFaults : public RemoteFixture {
protected:
    // Starts a Measure on the host with the command string, without waiting for Initialize's answer.
    json StartMeasure(RawHost& host, const std::string& command) {
        const json measure = host.Request("create", {{"classId", "Quillmet.Measure"}})["result"];
        host.Send(
            {{"jsonrpc", "2.0"},
             {"id", "start"},
             {"method", "invoke"},
             {"params",
              {{"object", measure}, {"member", "Initialize"}, {"kind", "call"}, {"args", {{{"$host", 1}}, command}}}}});
        return measure;
    }
    static bool Heard(const RawHost& host, const std::string& member) {
        for (const json& message : host.FromAgent())
            if (message["params"].value("member", "") == member) return true;
        return false;
    }
};

// The host goes in the middle of the agent's start, while the agent waits for the answer to its
// first post, or once it has answered the post and the agent waits for the command's completion.
TEST_F(HostFaults, AHostThatGoesAwayAtAnyMomentLeavesTheAgentClean) {
    struct Row {
        const char* description;
        std::string member;  // the agent's request at which the host goes ("create" for its create)
        bool answerFirst;    // the host answers that request before it goes
    };
    // clang-format off
    const Row rows[] = {
        {"while the agent asks for the session's properties", "SessionProperty", false},
        {"while the agent creates its core data object", "create", false},
        {"while the agent waits for the answer to its first post", "CommandPost", false},
        {"while the agent waits for its first command's completion", "CommandPost", true},
    };
    // clang-format on
    for (const Row& row : rows) {
        auto host = ConnectRaw();
        bool gone = false;
        host->SetResponder([&](const json& request) -> std::optional<json> {
            const std::string name = request["method"] == "create" ? "create" : request["params"].value("member", "");
            if (gone || name != row.member) return RawHost::TableAnswer(request);
            gone = true;
            m_loop.Post([&] { host->Close(); });
            if (row.answerFirst) return RawHost::TableAnswer(request);
            return std::nullopt;
        });
        bool ended = false;
        m_server->OnSessionEnded([&] { ended = true; });
        StartMeasure(*host, "CIRCLE /NOREPORT");
        m_loop.WaitUntil([&] { return ended; }, std::chrono::seconds(10));
        ASSERT_TRUE(gone) << row.description << ": the agent never made that request";
        ASSERT_TRUE(ended) << row.description << ": the session did not end";
        m_loop.WaitUntil([] { return ui::Forms::Loaded().empty(); }, std::chrono::seconds(3));
        EXPECT_TRUE(ui::Forms::Loaded().empty())
            << row.description << ": " << ui::Forms::Loaded().front()->Name() << " is left";
        EXPECT_EQ(Program().wizardWindow, nullptr) << row.description;
        EXPECT_FALSE(Heard(*host, "AgentComplete"))
            << row.description << ": nothing is completed for a host that has gone";

        // The next host is served.
        auto next = ConnectRaw();
        EXPECT_TRUE(next->Request("create", {{"classId", "Quillmet.Application"}}).contains("result"))
            << row.description;
        next->Close();
        m_loop.WaitUntil([&] { return m_server->Session() == nullptr; }, std::chrono::seconds(3));
    }
}

// Answers to the agent's calls that are no answers the protocol knows: the agent raises the
// automation error 440 of source "Quillmet.Remote" inside, so its start fails and is reported to
// the host as error 9; the connection stays open and the host's next request is served.
TEST_F(HostFaults, AMalformedAnswerIsAnAutomationErrorAndTheConnectionGoesOn) {
    struct Row {
        const char* description;
        json answer;  // the whole answer message to the agent's first question, its id put in
    };
    // clang-format off
    const Row rows[] = {
        {"a result that is no object", {{"result", "false"}}},
        {"a value that is no Variant", {{"result", {{"value", {{"$type", "Currency"}, {"value", 1}}}}}}},
        {"an error without code or message", {{"error", "broken"}}},
        {"an error of the protocol's own", {{"error", {{"code", remote::rpcError::kInvalidParams}, {"message", "no such member"}}}}},
    };
    // clang-format on
    for (const Row& row : rows) {
        auto host = ConnectRaw();
        bool spoiled = false;
        host->SetResponder([&](const json& request) -> std::optional<json> {
            if (spoiled || request["params"].value("member", "") != "SessionProperty")
                return RawHost::TableAnswer(request);
            spoiled = true;
            json answer = row.answer;
            answer["jsonrpc"] = "2.0";
            answer["id"] = request["id"];
            host->Send(answer);
            return std::nullopt;
        });
        const json measure = StartMeasure(*host, "CIRCLE /NOREPORT");
        const auto started = host->NextAnswer(std::chrono::seconds(10));
        ASSERT_TRUE(started) << row.description << ": Initialize was not answered";
        EXPECT_EQ((*started)["result"]["value"], false) << row.description << ": " << started->dump();

        json report;
        for (const json& message : host->FromAgent())
            if (message["params"].value("member", "") == "MonitorEventPost") report = message["params"]["args"];
        ASSERT_FALSE(report.is_null()) << row.description << ": the failure was not reported";
        EXPECT_EQ(report[0], 9) << row.description;
        EXPECT_EQ(report[1][0], remote::kRemoteError) << row.description << ": " << report.dump();
        EXPECT_NE(report[1][1].get<std::string>().find(remote::kRemoteSource), std::string::npos)
            << row.description << ": " << report.dump();

        EXPECT_FALSE(host->Closed()) << row.description;
        const json name = host->Request("invoke", {{"object", measure}, {"member", "Name"}, {"kind", "get"}});
        EXPECT_EQ(name["result"]["value"], "Quillmet") << row.description << ": " << name.dump();
        host->Close();
        m_loop.WaitUntil([&] { return m_server->Session() == nullptr; }, std::chrono::seconds(3));
    }
}

}  // namespace
}  // namespace quillmet
