// TestSocket: a client of the console for tests: it runs on a thread of its own while the test's
// loop serves (the loop wakes when the client is done), and opens the console's WebSocket as a page
// from a given origin would.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/loop/MessageLoop.h"

namespace quillmet::console::consoletest {

using WebSocket = boost::beast::websocket::stream<boost::beast::tcp_stream>;

// Runs the client until it returns; the loop serves meanwhile.
inline void RunBeside(MessageLoop& loop, const std::function<void()>& client) {
    std::atomic<bool> done{false};
    std::thread thread([&] {
        try {
            client();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "client: " << error.what();
        }
        done = true;
        loop.Post([] {});
    });
    loop.WaitUntil([&] { return done.load(); });
    thread.join();
}

// The handshake on 127.0.0.1 with an Origin (none when empty); the error when it is refused.
inline boost::beast::error_code OpenWebSocket(WebSocket& ws, uint16_t port, const std::string& target,
                                              const std::string& origin) {
    namespace http = boost::beast::http;
    boost::beast::get_lowest_layer(ws).connect(
        boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    ws.set_option(
        boost::beast::websocket::stream_base::decorator([origin](boost::beast::websocket::request_type& request) {
            if (!origin.empty()) request.set(http::field::origin, origin);
        }));
    boost::beast::error_code error;
    ws.handshake("127.0.0.1", target, error);
    return error;
}

inline std::string ReadText(WebSocket& ws) {
    boost::beast::flat_buffer buffer;
    ws.read(buffer);
    return boost::beast::buffers_to_string(buffer.data());
}

}  // namespace quillmet::console::consoletest
