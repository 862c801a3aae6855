// AutoReset: a scope guard that sets a flag or value for the length of a scope and puts the old
// value back when the scope ends, also when an error leaves it.
#pragma once

#include <utility>

namespace quillmet {

template <typename T>
class AutoReset {
public:
    AutoReset(T& target, T value) : m_target(target), m_old(std::exchange(target, std::move(value))) {}
    ~AutoReset() { m_target = std::move(m_old); }
    AutoReset(const AutoReset&) = delete;
    AutoReset& operator=(const AutoReset&) = delete;

private:
    T& m_target;
    T m_old;
};

}  // namespace quillmet
