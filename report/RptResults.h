// RptResults: the report's catalogue: the 20 characteristics (rows) and 7 value columns a feature's
// inspection report can show, which of them are selected, and the display order of the rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quillmet {

class RptResults {
public:
    static constexpr int16_t kRowCount = 20;
    static constexpr int16_t kColCount = 7;
    // The blank column: it fills any number of title places and is never selected.
    static constexpr int16_t kBlankColumn = 6;

    // Loads the columns' titles in the current language.
    RptResults();

    // 0 bilateral tolerancing; any other value limit tolerancing (columns 2 and 3 change names).
    void SetTolMode(int16_t value) { m_tolMode = value; }
    int16_t TolMode() const { return m_tolMode; }
    int16_t RowCount() const { return kRowCount; }
    int16_t ColCount() const { return kColCount; }

    std::string GetColName(int16_t index) const;
    std::string GetRowMnemonic(int16_t index) const;
    std::string GetColMnemonic(int16_t index) const;
    // The row of the host's report value table that holds the characteristic; -1 for no such row.
    int16_t GetDAIndex(int16_t index) const;
    // A row index outside the catalogue is ignored.
    void SetRowSelected(int16_t index, bool selected);
    // The blank column is ignored.
    void SetColSelected(int16_t index, bool selected);
    // Moves a row to a display position; the rows between shift by one place, so that the orders
    // stay a permutation of 0 to 19.
    void SetRowOrder(int16_t index, int16_t order);
    // False for a row index outside the catalogue.
    bool GetRowSelected(int16_t index) const;
    bool GetColSelected(int16_t index) const;
    int16_t GetRowOrder(int16_t index) const;
    int16_t RowsSelected() const;
    // The lowest index of the row with that order, mnemonic or column name; -1 when none.
    int16_t RowOrderToIndex(int16_t order) const;
    int16_t ColNameToIndex(const std::string& name) const;
    int16_t RowMnemonicToIndex(const std::string& mnemonic) const;
    int16_t ColMnemonicToIndex(const std::string& mnemonic) const;

private:
    struct Row {
        const char* mnemonic;
        int16_t dataIndex;
        bool selected = false;
        int16_t order = 0;
    };
    struct Column {
        const char* mnemonic;
        std::string name;
        std::string limitName;  // the name in limit tolerancing
        bool selected = false;
    };
    // The entry of an index the caller must give right; AgentError 9 otherwise.
    Row& RowAt(int16_t index);
    const Row& RowAt(int16_t index) const;
    const Column& ColumnAt(int16_t index) const;

    std::array<Row, kRowCount> m_rows;
    std::array<Column, kColCount> m_columns;
    int16_t m_tolMode = 0;
};

}  // namespace quillmet
