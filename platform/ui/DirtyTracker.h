// DirtyTracker: collects what changed on which control and flushes it once per loop turn, so
// that repaints and the console's diffs happen once however many properties a handler set.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quillmet::ui {

class Control;

// What a change affects.
enum class Dirty : uint8_t {
    None = 0,
    Paint = 1,    // the control looks different
    Layout = 2,   // its place or size changed
    Mirror = 4,   // a mirror of the tree (the console) must be told; every change sets it
    Content = 8,  // a picture box's drawing must be redone (its Paint event raised)
};
constexpr Dirty operator|(Dirty a, Dirty b) {
    return static_cast<Dirty>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr Dirty operator&(Dirty a, Dirty b) {
    return static_cast<Dirty>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool Any(Dirty d) { return d != Dirty::None; }

struct DirtyEntry {
    std::weak_ptr<Control> control;
    Dirty what = Dirty::None;
};

class DirtyTracker {
public:
    using Listener = std::function<void(const std::vector<DirtyEntry>& changes)>;

    static DirtyTracker& Instance();

    // Records a change; the first change of a turn posts one flush to the current loop.
    void Mark(Control& control, Dirty what);

    // Hands what was collected to the listeners and forgets it. Picture boxes whose drawing is
    // stale repaint first (their Paint event), as a window is repainted after its handlers ran.
    void Flush();

    // What is waiting for the next flush on one control.
    Dirty PendingFor(const Control& control) const;

    // Counts the flushes, so that a picture box repaints once per flush however it was reached.
    uint64_t FlushNumber() const { return m_flushNumber; }

    int AddListener(Listener listener);
    void RemoveListener(int id);

private:
    std::map<const Control*, DirtyEntry> m_pending;
    std::vector<const Control*> m_order;
    std::map<int, Listener> m_listeners;
    int m_nextListener = 1;
    std::weak_ptr<char> m_flushToken;
    bool m_flushing = false;
    uint64_t m_flushNumber = 0;
};

}  // namespace quillmet::ui
