// MessageLoop: the one loop every window, timer, host completion and console message runs on.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

namespace quillmet {

class MessageLoop {
public:
    using Handler = std::function<void()>;
    using Predicate = std::function<bool()>;
    using Milliseconds = std::chrono::milliseconds;

    // Makes this the current loop of the calling thread until it is destroyed.
    MessageLoop();
    ~MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // The loop of the calling thread; aborts when there is none, since nothing can run without it.
    static MessageLoop& Current();
    static bool HasCurrent();

    // Queues a handler to run on the loop after what is already queued.
    void Post(Handler handler);

    // Runs what is ready now, without blocking (the toolkit's DoEvents).
    void DoEvents();

    // Runs handlers one at a time, blocking while none is ready, until the predicate holds (true)
    // or the time-out passes (false). Without a time-out it waits as long as it takes. Waits nest:
    // a handler that runs inside a wait may wait itself.
    bool WaitUntil(const Predicate& predicate, std::optional<Milliseconds> timeout = std::nullopt);

    // Runs until Quit is called.
    void Run();
    void Quit();
    bool QuitRequested() const { return m_quit; }

    // Milliseconds on a monotonic clock since the loop started (the toolkit's GetTickCount).
    int64_t GetTickCount() const;

    boost::asio::io_context& Context() { return m_context; }

private:
    boost::asio::io_context m_context;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    std::chrono::steady_clock::time_point m_start;
    bool m_quit = false;
    MessageLoop* m_previous = nullptr;
};

}  // namespace quillmet
