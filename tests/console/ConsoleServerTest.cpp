// The console's server: the token on every request, the page's files and nothing beside them, and
// the WebSocket taken only from the console's own origin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "console/ConsoleServer.h"
#include "console/ConsoleToken.h"
#include "platform/loop/MessageLoop.h"
#include "tests/console/TestSocket.h"
#include "tests/platform/TempFolder.h"
#include "tests/testing/Watchdog.h"

namespace quillmet::console {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

// Creates any missing parent folders first, so a nested path such as web/sub/a.js is written in
// one call; the stream is a temporary, flushed and closed at the end of the statement.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Each test gets a fresh loop, watchdog, temporary folder and server; members are built in
// declaration order, so the loop exists before the watchdog and server that take it, and the
// server is destroyed first.
class ConsoleServerTest : public ::testing::Test {
protected:
    // Builds the served folder "web" with an index, a nested script, a dot file and a link to
    // secret.txt, which sits one level above it; font.ttf also lies outside the folder but is
    // added under a fixed name, so the cases can tell an added file from a path that escapes.
    ConsoleServerTest() {
        const auto root = m_folder.Path() / "web";
        WriteFile(root / "index.html", "<p>the page</p>");
        WriteFile(root / "sub" / "a.js", "export {};");
        WriteFile(root / ".hidden", "hidden");
        WriteFile(m_folder.Path() / "secret.txt", "secret");
        // The link lies inside the served folder while its target lies outside it; the "a link
        // leading out" case expects 404 for it.
        std::filesystem::create_symlink(m_folder.Path() / "secret.txt", root / "escape.txt");
        WriteFile(m_folder.Path() / "font.ttf", "font");
        ConsoleServerOptions options;
        options.root = root;
        m_server = std::make_unique<ConsoleServer>(m_loop, options);
        // Added after the server is built; the "a fixed file" case fetches it at the token prefix
        // plus this name.
        m_server->Files().Add("fonts/DejaVuSans.ttf", m_folder.Path() / "font.ttf");
    }

    // The client code blocks on its socket, so it runs beside m_loop, which keeps turning and lets
    // the server answer meanwhile.
    void RunClient(const std::function<void()>& client) { consoletest::RunBeside(m_loop, client); }

    struct Reply {
        unsigned status = 0;
        std::string body;
    };
    // Opens a new connection on each call, sends one HTTP/1.1 request (version 11) with the given
    // verb and returns status and body; reply is filled by reference inside the client and read
    // only after RunClient returns.
    Reply Get(const std::string& target, http::verb verb = http::verb::get) {
        Reply reply;
        RunClient([&] {
            boost::asio::io_context context;
            beast::tcp_stream stream(context);
            // Connects over loopback to the port the server reports.
            stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), m_server->Port()));
            http::request<http::string_body> request(verb, target, 11);
            request.set(http::field::host, "127.0.0.1");
            http::write(stream, request);
            beast::flat_buffer buffer;
            http::response<http::string_body> response;
            http::read(stream, buffer, response);
            reply = {response.result_int(), response.body()};
        });
        return reply;
    }

    // The WebSocket handshake with an Origin (none when empty); the first message, or the error.
    std::string OpenSocket(const std::string& target, const std::string& origin) {
        std::string result;
        RunClient([&] {
            boost::asio::io_context context;
            consoletest::WebSocket ws(context);
            // A handshake error becomes the result, prefixed with "refused: ", which the refusal
            // cases test with rfind("refused", 0).
            if (const beast::error_code error = consoletest::OpenWebSocket(ws, m_server->Port(), target, origin)) {
                result = "refused: " + error.message();
                return;
            }
            // After "ping" goes out, two texts are read and joined by "|": the greeting sent by
            // OnOpen, then the echo, giving "hello|echo ping".
            ws.write(boost::asio::buffer(std::string("ping")));
            result = consoletest::ReadText(ws);
            result += "|" + consoletest::ReadText(ws);
            // Any error on closing is ignored, since the result is already set.
            beast::error_code ignored;
            ws.close(websocket::close_code::normal, ignored);
        });
        return result;
    }

    // The origin the accepted cases send: loopback and the server's port, with no trailing slash.
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(m_server->Port()); }
    // Every served path starts with the token as its first segment, as "/" followed by the 64
    // characters and "/".
    std::string Prefix() const { return "/" + m_server->Token() + "/"; }

    MessageLoop m_loop;
    // Fails the test after ten seconds if the loop never returns, rather than letting it hang.
    quillmet::testing::Watchdog m_watchdog{m_loop, std::chrono::seconds(10), "the server test hung"};
    testing::TempFolder m_folder;
    std::unique_ptr<ConsoleServer> m_server;
};

TEST_F(ConsoleServerTest, ListensOnLoopbackWithARandomTokenInItsAddress) {
    // The token is 64 characters, and a freshly made token differs from it.
    EXPECT_EQ(m_server->Token().size(), 64U);
    EXPECT_NE(m_server->Token(), NewToken());
    EXPECT_EQ(m_server->Url(), "http://127.0.0.1:" + std::to_string(m_server->Port()) + Prefix());
    EXPECT_TRUE(TokenMatches(m_server->Token(), m_server->Token()));
    // Two empty strings do not match even though they are equal.
    EXPECT_FALSE(TokenMatches("", ""));
    // The token less its first character does not match the whole token.
    EXPECT_FALSE(TokenMatches(m_server->Token().substr(1), m_server->Token()));
}

TEST_F(ConsoleServerTest, ServesThePageOnlyWithTheTokenAndOnlyFromItsFolder) {
    std::string wrong = m_server->Token();
    // Changes only the first character, so the wrong token keeps the right length and differs in
    // one place.
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    struct Case {
        const char* description;
        std::string target;
        unsigned status;
        const char* body;
    };
    // clang-format off
    const Case cases[] = {
        {"no token", "/index.html", 403, nullptr},
        {"the bare root", "/", 403, nullptr},
        {"a wrong token", "/" + wrong + "/index.html", 403, nullptr},
        {"the token without a path", "/" + m_server->Token(), 403, nullptr},
        {"the token as a query", "/index.html?token=" + m_server->Token(), 403, nullptr},
        {"the index", Prefix(), 200, "<p>the page</p>"},
        {"the index with a query", Prefix() + "?x=1", 200, "<p>the page</p>"},
        {"a file below", Prefix() + "sub/a.js", 200, "export {};"},
        {"a fixed file", Prefix() + "fonts/DejaVuSans.ttf", 200, "font"},
        {"up out of the folder", Prefix() + "../secret.txt", 404, nullptr},
        {"down and up out of it", Prefix() + "sub/../../secret.txt", 404, nullptr},
        {"an encoded climb", Prefix() + "%2e%2e/secret.txt", 404, nullptr},
        {"a backslash", Prefix() + "sub\\a.js", 404, nullptr},
        {"a hidden file", Prefix() + ".hidden", 404, nullptr},
        {"a link leading out", Prefix() + "escape.txt", 404, nullptr},
        {"a folder", Prefix() + "sub", 404, nullptr},
        {"an absolute path", Prefix() + "/etc/passwd", 404, nullptr},
        {"a missing file", Prefix() + "nothing.js", 404, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case opens its own connection through Get.
        const Reply reply = Get(c.target);
        EXPECT_EQ(reply.status, c.status) << c.description;
        if (c.body) {
            EXPECT_EQ(reply.body, c.body) << c.description;
        }
        // Checked for every case, refusals included, so no reply of any status carries the token.
        EXPECT_EQ(reply.body.find(m_server->Token()), std::string::npos)
            << c.description << ": a reply never shows the token";
        // Checked for every case: the content of secret.txt comes back neither through "..", an
        // encoded climb, nor the link.
        EXPECT_EQ(reply.body.find("secret"), std::string::npos) << c.description;
    }
    // A POST to a file that exists is answered 405, not with the page.
    EXPECT_EQ(Get(Prefix() + "index.html", http::verb::post).status, 405U);
    // After the requests above, the server's count of bytes sent is above zero.
    EXPECT_GT(m_server->HttpBytesSent(), 0U);
}

TEST_F(ConsoleServerTest, TakesAWebSocketOnlyWithTheTokenFromItsOwnOrigin) {
    // The handlers are set before any socket opens; the greeting sent on open is the first text
    // OpenSocket reads.
    m_server->OnOpen([](ConsoleClient& client) { client.Send("hello"); });
    m_server->OnMessage([](ConsoleClient& client, const std::string& text) { client.Send("echo " + text); });
    EXPECT_EQ(OpenSocket(Prefix() + "ws", Origin()), "hello|echo ping");
    EXPECT_EQ(OpenSocket(Prefix() + "ws", "http://localhost:" + std::to_string(m_server->Port())), "hello|echo ping");
    struct Case {
        const char* description;
        std::string target;
        std::string origin;
    };
    // clang-format off
    const Case refused[] = {
        {"no origin", Prefix() + "ws", ""},
        {"another site", Prefix() + "ws", "http://evil.example"},
        {"another port", Prefix() + "ws", "http://127.0.0.1:1"},
        {"no token", "/ws", Origin()},
        {"a wrong token", "/" + std::string(64, '0') + "/ws", Origin()},
    };
    // clang-format on
    for (const Case& c : refused) EXPECT_EQ(OpenSocket(c.target, c.origin).rfind("refused", 0), 0U) << c.description;
    // After every refused handshake and every closed socket, no client is left.
    EXPECT_EQ(m_server->ClientCount(), 0U);
}

TEST_F(ConsoleServerTest, AnotherAddressOnlyWhenAskedAndABadOneIsAClearError) {
    ConsoleServerOptions options;
    options.address = "no-address";
    // Building a server with an address that does not parse must throw runtime_error with exactly
    // this message; reaching FAIL means it was accepted.
    try {
        ConsoleServer server(m_loop, options);
        FAIL() << "a malformed address was taken";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "console: 'no-address' is not an address");
    }
}

}  // namespace
}  // namespace quillmet::console
