// VariantArray: an automation array of one or two dimensions with its own lower bounds.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/automation/Variant.h"

namespace quillmet {

class VariantArray {
public:
    // An empty one-dimensional array (upper bound one below the lower).
    VariantArray() = default;
    // One dimension, lower to upper inclusive.
    VariantArray(int32_t lower, int32_t upper);
    // Two dimensions, as a (column, row) table is filled.
    VariantArray(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2);

    // A zero-based vector of the given elements: how a unit of command lines is posted.
    static VariantArray Of(std::initializer_list<Variant> elements);
    static VariantArray FromVector(std::vector<Variant> elements, int32_t lower = 0);

    int Dimensions() const { return m_twoDimensional ? 2 : 1; }
    int32_t LBound(int dimension = 1) const;
    int32_t UBound(int dimension = 1) const;
    // Number of elements in a one-dimensional array.
    int32_t Count() const { return static_cast<int32_t>(m_elements.size()); }

    // Raise AgentError 9 (subscript out of range) outside the bounds or with the wrong dimensions.
    Variant& At(int32_t index);
    const Variant& At(int32_t index) const;
    Variant& At(int32_t index1, int32_t index2);
    const Variant& At(int32_t index1, int32_t index2) const;

    // ReDim Preserve of a one-dimensional array: keeps the lower bound and the elements that fit.
    void ResizePreserve(int32_t upper);

    const std::vector<Variant>& Elements() const { return m_elements; }
    bool operator==(const VariantArray& other) const;

private:
    size_t Offset(int32_t index) const;
    size_t Offset(int32_t index1, int32_t index2) const;

    bool m_twoDimensional = false;
    int32_t m_lower1 = 0;
    int32_t m_count1 = 0;
    int32_t m_lower2 = 0;
    int32_t m_count2 = 0;
    std::vector<Variant> m_elements;
};

}  // namespace quillmet
