// Forms: the loaded windows in z-order (back to front), the active one, and the stack of modal
// windows. A loaded window is kept alive here until it is unloaded, as the toolkit's Forms
// collection keeps it.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace quillmet::ui {

class Form;

class Forms {
public:
    // Loaded windows, back to front (top-most windows last).
    static std::vector<std::shared_ptr<Form>> Loaded();
    // The topmost loaded window of that name, or the one whose hWnd is given as "name#hWnd".
    static std::shared_ptr<Form> Find(std::string_view name);
    static std::shared_ptr<Form> FindByHandle(int32_t hWnd);
    static Form* Active();
    // The innermost modal window, or nullptr.
    static Form* TopModal();
    // Whether a modal window shown after this one blocks it.
    static bool BlockedByModal(const Form& form);

    // Observers of windows being shown (made visible) and unloaded: the test driver answers
    // modal windows through them; the console mirrors the tree.
    using FormObserver = std::function<void(Form& form)>;
    static int AddShownObserver(FormObserver observer);
    static void RemoveShownObserver(int id);
    // Told after a window has left the loaded windows (the window still exists while they run).
    static int AddUnloadedObserver(FormObserver observer);
    static void RemoveUnloadedObserver(int id);

    // Unloads every window without asking (test teardown).
    static void UnloadAll();

private:
    friend class Form;
    static void Add(std::shared_ptr<Form> form);
    static void Remove(Form& form);
    static void BringToFront(Form& form);
    static void SendToBack(Form& form);
    static void Activate(Form& form);
    // The window given stops being active (raising its Deactivate when asked) and the frontmost
    // visible window that a modal one does not block becomes active.
    static void ActivateNext(Form* leaving, bool raiseDeactivate);
    static void PushModal(Form& form);
    static void PopModal(Form& form);
    static void NotifyShown(Form& form);
};

}  // namespace quillmet::ui
