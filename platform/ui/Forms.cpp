// Forms: the registry of loaded windows, activation and the modal stack.
#include "platform/ui/Forms.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/ui/Form.h"

namespace quillmet::ui {
namespace {

struct State {
    std::vector<std::shared_ptr<Form>> loaded;  // back to front
    std::vector<Form*> modal;                   // outermost first
    Form* active = nullptr;
    // Observers keyed by id. Because ids only grow, Notify calls them in the order they were
    // added.
    std::map<int, Forms::FormObserver> shownObservers;
    std::map<int, Forms::FormObserver> unloadedObservers;
    // One counter serves both observer maps, so no id is handed out twice in a run, whichever map
    // it went to.
    int nextObserver = 1;
};

State& TheState() {
    // Never destroyed: a window still loaded at exit must not outlive the loop its timers use.
    static State& state = *new State;
    return state;
}

}  // namespace

// Returns a copy, so a caller can unload windows while walking the result.
std::vector<std::shared_ptr<Form>> Forms::Loaded() { return TheState().loaded; }

std::shared_ptr<Form> Forms::Find(std::string_view name) {
    const auto hash = name.find('#');
    // With a '#', the text after it must parse as a number, and the window with that hWnd must
    // also have the name before it. If either fails the result is nullptr, with no search by name.
    // For example, "Main#12" finds hWnd 12 only if it is named Main, and "Main#x" gives nullptr.
    if (hash != std::string_view::npos) {
        try {
            auto form = FindByHandle(std::stoi(std::string(name.substr(hash + 1))));
            if (form && form->Name() == name.substr(0, hash)) return form;
        } catch (const std::exception&) {
        }
        return nullptr;
    }
    // Without a '#', the walk starts at the back of the vector, which is the front of the z-order,
    // so the frontmost of several windows sharing a name wins.
    const auto& loaded = TheState().loaded;
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        if ((*it)->Name() == name) return *it;
    return nullptr;
}

std::shared_ptr<Form> Forms::FindByHandle(int32_t hWnd) {
    for (const auto& form : TheState().loaded)
        if (form->hWnd() == hWnd) return form;
    return nullptr;
}

Form* Forms::Active() { return TheState().active; }

Form* Forms::TopModal() {
    const auto& modal = TheState().modal;
    return modal.empty() ? nullptr : modal.back();
}

bool Forms::BlockedByModal(const Form& form) {
    const auto& modal = TheState().modal;
    // Nothing blocks a window when no modal window is up, or when the window is itself the
    // innermost modal one.
    if (modal.empty() || modal.back() == &form) return false;
    // A window shown after the innermost modal one (a modeless window it opened) is not blocked.
    const auto& loaded = TheState().loaded;
    const auto position = [&](const Form* f) {
        return std::find_if(loaded.begin(), loaded.end(), [&](const auto& p) { return p.get() == f; }) - loaded.begin();
    };
    // A window is blocked if it is an outer window in the modal stack, or if it sits behind the
    // innermost modal window in z-order. For example, with loaded [A, M, B] and M modal, A at
    // position 0 < 1 is blocked, while B at 2 is not.
    return std::find(modal.begin(), modal.end(), &form) != modal.end() || position(&form) < position(modal.back());
}

namespace {

int AddObserver(std::map<int, Forms::FormObserver>& observers, Forms::FormObserver observer) {
    // Takes the next id from the shared counter, starting at 1.
    const int id = TheState().nextObserver++;
    observers.emplace(id, std::move(observer));
    return id;
}

// A copy: an observer may add or remove observers.
void Notify(const std::map<int, Forms::FormObserver>& observers, Form& form) {
    const auto copy = observers;
    for (const auto& [id, observer] : copy) observer(form);
}

}  // namespace

int Forms::AddShownObserver(FormObserver observer) {
    return AddObserver(TheState().shownObservers, std::move(observer));
}
void Forms::RemoveShownObserver(int id) { TheState().shownObservers.erase(id); }
int Forms::AddUnloadedObserver(FormObserver observer) {
    return AddObserver(TheState().unloadedObservers, std::move(observer));
}
void Forms::RemoveUnloadedObserver(int id) { TheState().unloadedObservers.erase(id); }

void Forms::UnloadAll() {
    auto& state = TheState();
    while (!state.loaded.empty()) {
        // This copy of the shared_ptr keeps the window alive through its controls' callbacks until
        // pop_back drops it.
        auto form = state.loaded.back();
        // Windows go from the front of the z-order backwards. Each has its flags, focus and
        // controls reset directly rather than through Remove, so neither Deactivate nor the
        // unloaded observers run here.
        form->m_visible = false;
        form->m_loaded = false;
        form->ForgetFocus();
        for (Control* control : form->Controls()) control->OnWindowLoaded(false);
        state.loaded.pop_back();
    }
    state.modal.clear();
    state.active = nullptr;
}

void Forms::Add(std::shared_ptr<Form> form) { TheState().loaded.push_back(std::move(form)); }

void Forms::Remove(Form& form) {
    auto& state = TheState();
    // Clearing the active window here raises no Deactivate and picks no other window.
    if (state.active == &form) state.active = nullptr;
    std::erase(state.modal, &form);
    // The caller (Unload) holds a reference, so the window outlives this.
    std::erase_if(state.loaded, [&](const auto& p) { return p.get() == &form; });
    // Observers run only after the window has left every list, so Loaded, Find and TopModal no
    // longer return it.
    Notify(state.unloadedObservers, form);
}

void Forms::BringToFront(Form& form) {
    auto& loaded = TheState().loaded;
    auto found = std::find_if(loaded.begin(), loaded.end(), [&](const auto& p) { return p.get() == &form; });
    if (found == loaded.end()) return;
    auto keep = *found;
    loaded.erase(found);
    // Top-most windows stay above the others.
    auto place = loaded.end();
    // A window that is not top-most goes just below the first top-most one. For example, bringing
    // A forward in [A, B, T] with T top-most gives [B, A, T].
    if (!form.TopMost()) place = std::find_if(loaded.begin(), loaded.end(), [](const auto& p) { return p->TopMost(); });
    loaded.insert(place, keep);
}

void Forms::SendToBack(Form& form) {
    auto& loaded = TheState().loaded;
    auto found = std::find_if(loaded.begin(), loaded.end(), [&](const auto& p) { return p.get() == &form; });
    if (found == loaded.end()) return;
    auto keep = *found;
    loaded.erase(found);
    // Top-most windows stay above the others even at the back.
    auto place = loaded.begin();
    // A top-most window goes behind the other top-most ones but stays above the rest. For example,
    // sending T2 back in [A, T1, T2] gives [A, T2, T1].
    if (form.TopMost()) place = std::find_if(loaded.begin(), loaded.end(), [](const auto& p) { return p->TopMost(); });
    loaded.insert(place, keep);
}

void Forms::Activate(Form& form) {
    auto& state = TheState();
    // The window is raised even when it is already active.
    BringToFront(form);
    if (state.active == &form) return;
    Form* previous = state.active;
    // The active window changes before the previous window's Deactivate runs, so that handler
    // already sees the new one.
    state.active = &form;
    if (previous) previous->DeactivatedByForms();
    // This re-checks because a Deactivate handler may have activated another window, and then this
    // one raises no Activate.
    if (state.active == &form) form.ActivatedByForms();
}

void Forms::ActivateNext(Form* leaving, bool raiseDeactivate) {
    auto& state = TheState();
    if (leaving && state.active == leaving) {
        state.active = nullptr;
        if (raiseDeactivate) leaving->DeactivatedByForms();
        // A Deactivate handler may have activated a window itself.
        if (state.active) return;
    }
    // The innermost modal window that is still up gets the activation back first.
    for (auto it = state.loaded.rbegin(); it != state.loaded.rend(); ++it) {
        Form* candidate = it->get();
        if (candidate == leaving || !candidate->Visible() || BlockedByModal(*candidate)) continue;
        Activate(*candidate);
        return;
    }
}

void Forms::PushModal(Form& form) { TheState().modal.push_back(&form); }

// Removes the window wherever it sits in the stack, not only from the top, and keeps the others in
// order.
void Forms::PopModal(Form& form) { std::erase(TheState().modal, &form); }

void Forms::NotifyShown(Form& form) { Notify(TheState().shownObservers, form); }

}  // namespace quillmet::ui
