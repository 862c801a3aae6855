// Event: a control's event (Click, Change, KeyPress …). Handlers run in the order they were
// connected; every raise is first reported to the event observers (console echo, tests).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace quillmet::ui {

class Control;

// Observers see every event raised on any control, before its handlers run.
using EventObserver = std::function<void(Control& control, std::string_view event)>;
int AddEventObserver(EventObserver observer);
void RemoveEventObserver(int id);
void NotifyEventRaised(Control& control, std::string_view event);

// Observes for the lifetime of the object.
class ScopedEventObserver {
public:
    explicit ScopedEventObserver(EventObserver observer) : m_id(AddEventObserver(std::move(observer))) {}
    ~ScopedEventObserver() { RemoveEventObserver(m_id); }
    ScopedEventObserver(const ScopedEventObserver&) = delete;
    ScopedEventObserver& operator=(const ScopedEventObserver&) = delete;

private:
    int m_id;
};

// Arguments a handler may change (KeyAscii, Cancel) are passed by reference: Event<int16_t&>.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event(Control* owner, std::string_view name) : m_owner(owner), m_name(name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Connect(Handler handler) { m_handlers.push_back(std::move(handler)); }
    void DisconnectAll() { m_handlers.clear(); }
    bool Connected() const { return !m_handlers.empty(); }
    std::string_view Name() const { return m_name; }

    void Raise(Args... args) {
        NotifyEventRaised(*m_owner, m_name);
        // A handler may connect further handlers or unload the control; run from a copy.
        const auto handlers = m_handlers;
        for (const auto& handler : handlers) handler(args...);
    }

private:
    Control* m_owner;
    std::string_view m_name;
    std::vector<Handler> m_handlers;
};

}  // namespace quillmet::ui
