// DirtyTracker: one pending entry per control, one flush per loop turn.
#include "platform/ui/DirtyTracker.h"

#include <algorithm>

#include "platform/AutoReset.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Control.h"

namespace quillmet::ui {

DirtyTracker& DirtyTracker::Instance() {
    static DirtyTracker tracker;
    return tracker;
}

void DirtyTracker::Mark(Control& control, Dirty what) {
    auto found = m_pending.find(&control);
    if (found == m_pending.end() || found->second.control.expired()) {
        // A control created at an address a destroyed one had takes its place.
        if (found != m_pending.end()) std::erase(m_order, &control);
        m_pending[&control] = DirtyEntry{control.WeakSelf(), what};
        m_order.push_back(&control);
    } else {
        found->second.what = found->second.what | what;
    }
    // The token lives as long as the posted flush: it expires when the flush ran or when its
    // loop was destroyed without running it, and then the next change posts a new one.
    if (m_flushToken.expired() && !m_flushing && MessageLoop::HasCurrent()) {
        auto token = std::make_shared<char>(0);
        m_flushToken = token;
        MessageLoop::Current().Post([this, token] {
            m_flushToken.reset();
            Flush();
        });
    }
}

void DirtyTracker::Flush() {
    if (m_flushing) return;
    std::vector<DirtyEntry> changes;
    {
        // A Paint handler that raises must not leave the flag set: every later repaint would wait
        // for a flush that never comes.
        AutoReset<bool> flushing(m_flushing, true);
        ++m_flushNumber;
        // Repaints first: a Paint handler's drawing is part of what the listeners see. A Paint
        // handler that marks more controls adds them to this same flush.
        for (size_t i = 0; i < m_order.size(); ++i) {
            const auto found = m_pending.find(m_order[i]);
            if (found == m_pending.end()) continue;
            auto control = found->second.control.lock();
            const Dirty what = found->second.what;
            if (control) control->OnFlush(what);
        }
        changes.reserve(m_order.size());
        for (const Control* key : m_order) {
            const auto found = m_pending.find(key);
            if (found != m_pending.end() && !found->second.control.expired()) changes.push_back(found->second);
        }
        m_pending.clear();
        m_order.clear();
    }
    if (changes.empty()) return;
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners) listener(changes);
}

Dirty DirtyTracker::PendingFor(const Control& control) const {
    const auto found = m_pending.find(&control);
    return found == m_pending.end() || found->second.control.expired() ? Dirty::None : found->second.what;
}

int DirtyTracker::AddListener(Listener listener) {
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void DirtyTracker::RemoveListener(int id) { m_listeners.erase(id); }

}  // namespace quillmet::ui
