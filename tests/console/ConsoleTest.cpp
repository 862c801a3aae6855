// The console's messages from a page: what it cannot carry out goes back to the page as a refusal
// naming the reason, with the message's number, and nothing else happens.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "console/Console.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Image.h"
#include "sim/SimHost.h"
#include "tests/console/TestSocket.h"
#include "tests/platform/TempFolder.h"
#include "tests/testing/Watchdog.h"

namespace quillmet::console {
namespace {

// A simulated host with a one-feature part, a console serving from the temporary folder, and an
// agent starter that records every command it gets and fails only for "NONSENSE".
class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() {
        // One internal circle, BORE1, of diameter 20 and depth 10, gives the host a feature to
        // measure.
        sim::PartModel part = sim::PartModel::FromJson(nlohmann::json::parse(R"({"name": "Ring", "features": [
            {"name": "BORE1", "kind": "circle", "centre": [0, 0, 0], "axis": [0, 0, 1], "diameter": 20, "depth": 10, "internal": true}]})"),
                                                       "test part");
        m_host = sim::SimHost::Create(sim::MachineSettings{}, std::move(part));
        ConsoleOptions options;
        options.server.root = m_folder.Path();
        // The starter returns an empty string on success and a reason otherwise; case 7 expects
        // that reason back after "console: ".
        m_console = std::make_unique<Console>(m_loop, m_host, options, [this](const std::string& command) {
            m_started.push_back(command);
            return command == "NONSENSE" ? std::string("the agent could not start with \"NONSENSE\"") : std::string();
        });
    }

    // Forms are shared across tests, so unloading all of them keeps one test's windows out of the
    // next.
    ~ConsoleTest() override { ui::Forms::UnloadAll(); }

    // The first message a page gets.
    nlohmann::json Hello() {
        nlohmann::json hello;
        // Opens one socket, reads one text and parses it; an ASSERT inside the lambda ends only
        // the lambda.
        consoletest::RunBeside(m_loop, [&] {
            boost::asio::io_context context;
            consoletest::WebSocket ws(context);
            const std::string origin = "http://127.0.0.1:" + std::to_string(m_console->Server().Port());
            ASSERT_FALSE(consoletest::OpenWebSocket(ws, m_console->Server().Port(),
                                                    "/" + m_console->Server().Token() + "/ws", origin));
            hello = nlohmann::json::parse(consoletest::ReadText(ws));
        });
        return hello;
    }

    // Sends the messages one by one, each with its number, and returns the turns' refusals by number.
    nlohmann::json Refusals(const std::vector<std::string>& messages) {
        // Starts as an empty object, so a run with no refusals returns {} rather than null.
        nlohmann::json refused = nlohmann::json::object();
        consoletest::RunBeside(m_loop, [&] {
            boost::asio::io_context context;
            consoletest::WebSocket ws(context);
            const std::string origin = "http://127.0.0.1:" + std::to_string(m_console->Server().Port());
            ASSERT_FALSE(consoletest::OpenWebSocket(ws, m_console->Server().Port(),
                                                    "/" + m_console->Server().Token() + "/ws", origin));
            // The hello is read and checked before anything is sent.
            EXPECT_EQ(nlohmann::json::parse(consoletest::ReadText(ws)).at("t"), "hello");
            for (const std::string& message : messages) {
                ws.write(boost::asio::buffer(message));
                // Each message is answered in a turn that names it as done.
                while (true) {
                    const nlohmann::json turn = nlohmann::json::parse(consoletest::ReadText(ws));
                    // "refused" is an object keyed by message number; update merges each turn's
                    // entries, so the refusals of all turns add up in one object.
                    if (turn.contains("refused")) refused.update(turn.at("refused"));
                    // The next message goes out only after a turn marked done, so each message
                    // sees the state the one before it left.
                    if (turn.contains("done")) break;
                }
            }
        });
        return refused;
    }

    MessageLoop m_loop;
    quillmet::testing::Watchdog m_watchdog{m_loop, std::chrono::seconds(10), "the console test hung"};
    quillmet::testing::TempFolder m_folder;
    std::shared_ptr<sim::SimHost> m_host;
    std::vector<std::string> m_started;
    std::unique_ptr<Console> m_console;
};

TEST_F(ConsoleTest, WhatCannotBeCarriedOutIsRefusedWithItsReason) {
    struct Case {
        const char* description;
        std::string message;
        const char* id;
        std::string reason;
    };
    // clang-format off
    const Case cases[] = {
        {"no message kind", R"({"id": 1})", "1", "console: the message has no text 't'"},
        {"an unknown kind", R"({"t": "dance", "id": 2})", "2", "console: no message kind 'dance'"},
        {"a window that is not open", R"({"t": "ui", "action": "click", "path": "FormNone.cmdNext", "id": 3})", "3",
         "FormNone"},
        {"an argument of no kind", R"({"t": "ui", "action": "type", "path": "FormNone.txt", "arg": [1], "id": 4})", "4",
         "console: the argument of 'type' is neither text nor a number"},
        {"an action the pendant does not know", R"({"t": "machine", "action": "fly away", "id": 5})", "5", "console: "},
        {"a switch the machine does not have", R"({"t": "machine", "switch": "turbo", "value": true, "id": 6})", "6",
         "console: the machine has no switch named 'turbo'"},
        {"an agent that cannot start", R"({"t": "host", "action": "start", "command": "NONSENSE", "id": 7})", "7",
         "console: the agent could not start with \"NONSENSE\""},
        {"a host action that does not exist", R"({"t": "host", "action": "explode", "id": 8})", "8",
         "console: the host has no action 'explode'"},
        {"a feature while one is measured", R"({"t": "host", "action": "start", "command": "CIRCLE", "id": 9})", "", ""},
        {"", R"({"t": "host", "action": "start", "command": "LINE", "id": 10})", "10", "console: a feature is being measured already"},
    };
    // clang-format on
    std::vector<std::string> messages;
    // All messages go through one socket in this order, so case 10 finds the feature that case 9
    // started.
    for (const Case& c : cases) messages.push_back(c.message);
    const nlohmann::json refused = Refusals(messages);
    for (const Case& c : cases) {
        // An empty id marks a case expected to succeed; case 9's outcome is checked separately
        // below.
        if (!*c.id) continue;
        ASSERT_TRUE(refused.contains(c.id)) << c.description << ": " << refused.dump();
        // The reason only has to contain the expected text, so "console: " accepts any console
        // reason for the unknown pendant action, and "FormNone" only needs the window's name to
        // appear.
        EXPECT_NE(refused.at(c.id).get<std::string>().find(c.reason), std::string::npos)
            << c.description << ": " << refused.at(c.id);
    }
    EXPECT_FALSE(refused.contains("9")) << "the first feature starts";
    // The starter saw NONSENSE, which failed, and CIRCLE; LINE was refused before reaching it.
    EXPECT_EQ(m_started, (std::vector<std::string>{"NONSENSE", "CIRCLE"}));
    // The refused messages left no action pending on the host, and onLine is still true.
    EXPECT_EQ(m_host->PendingActions(), 0U);
    EXPECT_TRUE(m_host->State().settings.onLine);
}

TEST_F(ConsoleTest, TextThatIsNotJsonIsRefusedAndTheConsoleGoesOn) {
    // The first text does not parse and so has no id; its refusal is keyed "0".
    const nlohmann::json refused =
        Refusals({"{not json", R"({"t": "machine", "switch": "onLine", "value": false, "id": 2})"});
    ASSERT_TRUE(refused.contains("0")) << refused.dump();
    EXPECT_EQ(refused.at("0").get<std::string>().rfind("console: ", 0), 0U);
    EXPECT_FALSE(refused.contains("2"));
    // The second message is not refused and turns onLine off, so the connection carries on after
    // bad input.
    EXPECT_FALSE(m_host->State().settings.onLine) << "the next message is carried out";
}

TEST_F(ConsoleTest, APictureShownTwiceGoesOnceAndIsNamedWhereItIsUsed) {
    // An SVG data URL padded with 200 spaces, used for both images below.
    const std::string picture =
        "data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg'>" + std::string(200, ' ') + "</svg>";
    auto form = std::make_shared<ui::Form>("frmPictures");
    for (const char* name : {"imgOne", "imgTwo"})
        form->Add<ui::Image>(name).SetPicture(quillmet::Picture{picture, 240, 240});
    form->Show();
    const nlohmann::json hello = Hello();
    ASSERT_TRUE(hello.contains("pictures")) << hello.dump();
    // The hello carries the picture once, under key "0".
    EXPECT_EQ(hello.at("pictures"), nlohmann::json({{"0", picture}}));
    const nlohmann::json& images = hello.at("ui").at("forms").at(0).at("children");
    ASSERT_EQ(images.size(), 2U);
    // Each image's Picture property points at that entry as "data-ref:0" instead of holding the
    // data.
    for (const auto& image : images) EXPECT_EQ(image.at("p").at("Picture").at(0), "data-ref:0") << image.at("path");
}

}  // namespace
}  // namespace quillmet::console
