// Event: the process-wide list of event observers.
#include "platform/ui/Event.h"

#include <map>

namespace quillmet::ui {
namespace {

// Ids count up from 1 and are never reused; the map's id order makes observers run in the order
// they were added.
struct Observers {
    std::map<int, EventObserver> byId;
    int next = 1;
};

Observers& TheObservers() {
    static Observers observers;
    return observers;
}

}  // namespace

int AddEventObserver(EventObserver observer) {
    auto& observers = TheObservers();
    const int id = observers.next++;
    observers.byId.emplace(id, std::move(observer));
    return id;
}

void RemoveEventObserver(int id) { TheObservers().byId.erase(id); }

void NotifyEventRaised(Control& control, std::string_view event) {
    auto& observers = TheObservers();
    if (observers.byId.empty()) return;
    // Observers run from a copy, so one may add or remove observers while being notified.
    const auto copy = observers.byId;
    for (const auto& [id, observer] : copy) observer(control, event);
}

}  // namespace quillmet::ui
