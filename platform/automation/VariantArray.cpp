// VariantArray: bounds-checked element access for one- and two-dimensional arrays.
#include "platform/automation/VariantArray.h"

#include <string>

#include "platform/automation/AgentError.h"

namespace quillmet {
namespace {

// Every bounds failure in this file raises error 9 with a description of the failing subscript.
[[noreturn]] void OutOfRange(const std::string& what) {
    throw AgentError(vbError::kSubscriptOutOfRange, "Quillmet.VariantArray", "subscript out of range: " + what);
}

// An upper bound one below the lower bound is allowed and gives zero elements, so (0, -1) is an
// empty array. Anything lower raises 9.
int32_t CountOf(int32_t lower, int32_t upper) {
    if (upper < lower - 1)
        OutOfRange("upper bound " + std::to_string(upper) + " below lower bound " + std::to_string(lower));
    return upper - lower + 1;
}

}  // namespace

// Elements start as default Variants, which read as Empty.
VariantArray::VariantArray(int32_t lower, int32_t upper)
    : m_lower1(lower), m_count1(CountOf(lower, upper)), m_elements(static_cast<size_t>(m_count1)) {}

// The element count is the product of the two dimension counts, computed in size_t.
VariantArray::VariantArray(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2)
    : m_twoDimensional(true),
      m_lower1(lower1),
      m_count1(CountOf(lower1, upper1)),
      m_lower2(lower2),
      m_count2(CountOf(lower2, upper2)),
      m_elements(static_cast<size_t>(m_count1) * static_cast<size_t>(m_count2)) {}

VariantArray VariantArray::Of(std::initializer_list<Variant> elements) {
    return FromVector(std::vector<Variant>(elements));
}

// The bounds come from the vector's size: three elements with the default lower bound give 0 to 2.
VariantArray VariantArray::FromVector(std::vector<Variant> elements, int32_t lower) {
    VariantArray array;
    array.m_lower1 = lower;
    array.m_count1 = static_cast<int32_t>(elements.size());
    array.m_elements = std::move(elements);
    return array;
}

int32_t VariantArray::LBound(int dimension) const {
    if (dimension == 1) return m_lower1;
    if (dimension == 2 && m_twoDimensional) return m_lower2;
    OutOfRange("dimension " + std::to_string(dimension));
}

int32_t VariantArray::UBound(int dimension) const {
    // An empty array reports an upper bound of lower - 1.
    if (dimension == 1) return m_lower1 + m_count1 - 1;
    if (dimension == 2 && m_twoDimensional) return m_lower2 + m_count2 - 1;
    OutOfRange("dimension " + std::to_string(dimension));
}

size_t VariantArray::Offset(int32_t index) const {
    if (m_twoDimensional) OutOfRange("one index given for a two-dimensional array");
    // The subtraction is done in 64 bits so that extreme indices cannot wrap around.
    int64_t i = int64_t{index} - m_lower1;
    if (i < 0 || i >= m_count1) OutOfRange("index " + std::to_string(index));
    return static_cast<size_t>(i);
}

size_t VariantArray::Offset(int32_t index1, int32_t index2) const {
    if (!m_twoDimensional) OutOfRange("two indices given for a one-dimensional array");
    int64_t i = int64_t{index1} - m_lower1;
    int64_t j = int64_t{index2} - m_lower2;
    // With dimensions of 3 by 2 and lower bounds 0, index (1, 1) maps to offset 1 * 3 + 1 = 4.
    if (i < 0 || i >= m_count1 || j < 0 || j >= m_count2)
        OutOfRange("index (" + std::to_string(index1) + ", " + std::to_string(index2) + ")");
    // The first index varies fastest, as in the toolkit's own arrays.
    return static_cast<size_t>(j * m_count1 + i);
}

Variant& VariantArray::At(int32_t index) { return m_elements[Offset(index)]; }
const Variant& VariantArray::At(int32_t index) const { return m_elements[Offset(index)]; }
Variant& VariantArray::At(int32_t index1, int32_t index2) { return m_elements[Offset(index1, index2)]; }
const Variant& VariantArray::At(int32_t index1, int32_t index2) const { return m_elements[Offset(index1, index2)]; }

void VariantArray::ResizePreserve(int32_t upper) {
    // The vector resize keeps the leading elements and fills any new tail with Empty. The lower
    // bound does not change.
    if (m_twoDimensional) OutOfRange("only a one-dimensional array keeps its elements when resized");
    m_count1 = CountOf(m_lower1, upper);
    m_elements.resize(static_cast<size_t>(m_count1));
}

bool VariantArray::operator==(const VariantArray& other) const {
    // Shape and lower bounds are part of equality, so the same elements with another lower bound
    // compare unequal.
    return m_twoDimensional == other.m_twoDimensional && m_lower1 == other.m_lower1 && m_count1 == other.m_count1 &&
           m_lower2 == other.m_lower2 && m_count2 == other.m_count2 && m_elements == other.m_elements;
}

}  // namespace quillmet
