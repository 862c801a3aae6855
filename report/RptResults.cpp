// RptResults: the fixed row and column tables and the row order moves.
#include "report/RptResults.h"

#include "platform/automation/AgentError.h"
#include "support/modStringRes.h"

namespace quillmet {
namespace {

// Named as the source of every AgentError this file raises for an index outside the catalogue.
constexpr const char* kSource = "Quillmet.RptResults";

// One catalogue row: its position in kRows is the row index, and dataIndex is the row of the
// host's report value table that it reads.
struct RowDefinition {
    const char* mnemonic;
    int16_t dataIndex;
};

// Rows that share a data index ("A" and "A'", "AN" and "AN'") show the same host values.
// clang-format off
constexpr RowDefinition kRows[RptResults::kRowCount] = {
    {"R", 0},   {"A", 1},   {"A'", 1},  {"X", 2},   {"Y", 3},   {"Z", 4},   {"DI", 5},
    {"RD", 6},  {"AN", 7},  {"AN'", 7}, {"DS", 8},  {"PS", 9},  {"PE", 10}, {"PA", 11},
    {"RO", 12}, {"FM", 13}, {"I", 14},  {"J", 15},  {"K", 16},  {"MR", 17},
};
// clang-format on

struct ColumnDefinition {
    // The two text numbers give the title in bilateral and in limit tolerancing. Only columns 2
    // and 3 ("P" and "M") have different ones, so only their names change with the tolerance mode.
    const char* mnemonic;
    int32_t text;
    int32_t limitText;
};

// clang-format off
constexpr ColumnDefinition kColumns[RptResults::kColCount] = {
    {"A", 121050, 121050}, {"N", 121051, 121051}, {"P", 121052, 121063}, {"M", 121053, 121064},
    {"D", 121054, 121054}, {"O", 121055, 121055}, {"B", 121056, 121056},
};
// clang-format on

[[noreturn]] void OutOfRange(const char* what, int16_t index) {
    // Raised with the subscript-out-of-range code. The message names the table and the index, as
    // in "subscript out of range: report row 20".
    throw AgentError(vbError::kSubscriptOutOfRange, kSource,
                     std::string("subscript out of range: ") + what + " " + std::to_string(index));
}

}  // namespace

RptResults::RptResults() {
    // Every row starts unselected with its order equal to its index, so the orders begin as the
    // permutation 0 to 19 that SetRowOrder keeps.
    for (int16_t i = 0; i < kRowCount; ++i) {
        const auto index = static_cast<size_t>(i);
        m_rows[index] = Row{kRows[index].mnemonic, kRows[index].dataIndex, false, i};
    }
    for (size_t i = 0; i < kColCount; ++i) {
        // Both titles are fetched once here and kept as strings; GetColName and ColNameToIndex
        // only read these copies.
        m_columns[i] = Column{kColumns[i].mnemonic, modStringRes::GetText(kColumns[i].text),
                              modStringRes::GetText(kColumns[i].limitText), false};
    }
}

RptResults::Row& RptResults::RowAt(int16_t index) {
    if (index < 0 || index >= kRowCount) OutOfRange("report row", index);
    return m_rows[static_cast<size_t>(index)];
}

// The const form calls the checking one to share its range check; nothing is written through the
// cast.
const RptResults::Row& RptResults::RowAt(int16_t index) const { return const_cast<RptResults*>(this)->RowAt(index); }

const RptResults::Column& RptResults::ColumnAt(int16_t index) const {
    if (index < 0 || index >= kColCount) OutOfRange("report column", index);
    return m_columns[static_cast<size_t>(index)];
}

std::string RptResults::GetColName(int16_t index) const {
    const Column& column = ColumnAt(index);
    // Any nonzero tolerance mode selects the limit title.
    return m_tolMode != 0 ? column.limitName : column.name;
}

std::string RptResults::GetRowMnemonic(int16_t index) const { return RowAt(index).mnemonic; }

std::string RptResults::GetColMnemonic(int16_t index) const { return ColumnAt(index).mnemonic; }

int16_t RptResults::GetDAIndex(int16_t index) const {
    // Unlike GetRowMnemonic and GetRowOrder, an index outside the catalogue gives -1 here instead
    // of an AgentError.
    if (index < 0 || index >= kRowCount) return -1;
    return m_rows[static_cast<size_t>(index)].dataIndex;
}

void RptResults::SetRowSelected(int16_t index, bool selected) {
    if (index < 0 || index >= kRowCount) return;
    m_rows[static_cast<size_t>(index)].selected = selected;
}

void RptResults::SetColSelected(int16_t index, bool selected) {
    // The blank column returns before the range check, so it can never become selected.
    if (index == kBlankColumn) return;
    // Called only for its range check: an index outside 0 to 6 raises the AgentError before the
    // write below.
    ColumnAt(index);
    m_columns[static_cast<size_t>(index)].selected = selected;
}

void RptResults::SetRowOrder(int16_t index, int16_t order) {
    Row& moved = RowAt(index);
    // An order outside the catalogue would leave a hole in the permutation.
    if (order < 0 || order >= kRowCount) OutOfRange("report row order", order);
    // Worked example with orders 0 to 19. Moving row 2 (order 2) to order 5 pulls orders 3, 4 and
    // 5 down to 2, 3 and 4. Moving it back to 2 pushes orders 2, 3 and 4 up to 3, 4 and 5. The
    // moved row itself matches neither test, and a new order equal to the old one changes nothing.
    const int16_t old = moved.order;
    for (Row& row : m_rows) {
        if (old < order && row.order > old && row.order <= order) --row.order;
        if (order < old && row.order >= order && row.order < old) ++row.order;
    }
    moved.order = order;
}

bool RptResults::GetRowSelected(int16_t index) const {
    if (index < 0 || index >= kRowCount) return false;
    return m_rows[static_cast<size_t>(index)].selected;
}

bool RptResults::GetColSelected(int16_t index) const { return ColumnAt(index).selected; }

int16_t RptResults::GetRowOrder(int16_t index) const { return RowAt(index).order; }

int16_t RptResults::RowsSelected() const {
    int16_t count = 0;
    for (const Row& row : m_rows)
        if (row.selected) ++count;
    return count;
}

int16_t RptResults::RowOrderToIndex(int16_t order) const {
    // While the orders are a permutation, exactly one row matches; -1 comes back only for an order
    // outside 0 to 19.
    for (int16_t i = 0; i < kRowCount; ++i)
        if (m_rows[static_cast<size_t>(i)].order == order) return i;
    return -1;
}

int16_t RptResults::ColNameToIndex(const std::string& name) const {
    // Compares against the names of the current tolerance mode, so in limit mode the bilateral
    // title of column 2 or 3 is not found.
    for (int16_t i = 0; i < kColCount; ++i)
        if (GetColName(i) == name) return i;
    return -1;
}

int16_t RptResults::RowMnemonicToIndex(const std::string& mnemonic) const {
    // The match is exact and case-sensitive.
    for (int16_t i = 0; i < kRowCount; ++i)
        if (mnemonic == m_rows[static_cast<size_t>(i)].mnemonic) return i;
    return -1;
}

int16_t RptResults::ColMnemonicToIndex(const std::string& mnemonic) const {
    for (int16_t i = 0; i < kColCount; ++i)
        if (mnemonic == m_columns[static_cast<size_t>(i)].mnemonic) return i;
    return -1;
}

}  // namespace quillmet
