// FitError: a fit that cannot be made, and why.
#pragma once

#include <stdexcept>
#include <string>

namespace quillmet::sim {

class FitError : public std::runtime_error {
public:
    enum class Reason { TooFewPoints, Degenerate };
    FitError(Reason reason, const std::string& what) : std::runtime_error(what), m_reason(reason) {}
    Reason WhyNot() const { return m_reason; }

private:
    Reason m_reason;
};

}  // namespace quillmet::sim
