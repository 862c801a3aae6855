// MessageLoop: Boost.Asio io_context run one handler at a time on the calling thread.
#include "platform/loop/MessageLoop.h"

#include <cstdio>
#include <cstdlib>

#include <boost/asio/post.hpp>

namespace quillmet {
namespace {
thread_local MessageLoop* g_current = nullptr;
}

MessageLoop::MessageLoop()
    : m_work(boost::asio::make_work_guard(m_context)),
      m_start(std::chrono::steady_clock::now()),
      m_previous(g_current) {
    g_current = this;
}

MessageLoop::~MessageLoop() {
    m_work.reset();
    g_current = m_previous;
}

MessageLoop& MessageLoop::Current() {
    if (!g_current) {
        std::fputs("quillmet: no message loop on this thread\n", stderr);
        std::abort();
    }
    return *g_current;
}

bool MessageLoop::HasCurrent() { return g_current != nullptr; }

void MessageLoop::Post(Handler handler) { boost::asio::post(m_context, std::move(handler)); }

void MessageLoop::DoEvents() {
    // poll_one in a loop rather than poll(): each handler may wait itself, and a nested wait must
    // find the queue as it is, not drained behind its back.
    while (m_context.poll_one() != 0) {
    }
}

bool MessageLoop::WaitUntil(const Predicate& predicate, std::optional<Milliseconds> timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = timeout ? Clock::now() + *timeout : Clock::time_point::max();
    while (!predicate()) {
        if (Clock::now() >= deadline) return false;
        // The work guard keeps run_one_until blocking in the reactor while nothing is ready, so a
        // wait costs no CPU; it returns after one handler or at the deadline.
        if (timeout)
            m_context.run_one_until(deadline);
        else
            m_context.run_one();
        if (m_context.stopped()) m_context.restart();
    }
    return true;
}

void MessageLoop::Run() {
    m_quit = false;
    WaitUntil([this] { return m_quit; });
}

void MessageLoop::Quit() {
    m_quit = true;
    // Wake a blocked run_one so the outermost wait sees the flag.
    Post([] {});
}

int64_t MessageLoop::GetTickCount() const {
    return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - m_start).count();
}

}  // namespace quillmet
