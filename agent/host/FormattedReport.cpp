// FormattedReport: plain text form and the address table.
#include "agent/host/FormattedReport.h"

#include <algorithm>

namespace quillmet {

// Layout: the headings, one per line; the column titles, when there are any; then each row. A row
// has its label padded on the right to the widest label, then each cell right-aligned in its
// column after two spaces, and "  *" at the end when out of tolerance.
std::string FormattedReport::Text() const {
    std::string text;
    for (const std::string& line : headings) text += line + "\n";
    // Width of the label column and of each value column, from everything printed in them.
    size_t labelWidth = 0;
    // Each width starts at its title's width and grows to the widest cell. A row with more cells
    // than titles extends the vector, and the extra columns start at 0 and take their width from
    // cells alone.
    std::vector<size_t> widths(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) widths[c] = columns[c].size();
    for (const Row& row : rows) {
        labelWidth = std::max(labelWidth, row.label.size());
        if (widths.size() < row.cells.size()) widths.resize(row.cells.size());
        for (size_t c = 0; c < row.cells.size(); ++c) widths[c] = std::max(widths[c], row.cells[c].size());
    }
    // Right-aligns the text. Text longer than the width comes back unpadded, since the min keeps
    // the subtraction from going below zero. pad("1.5", 6) gives "   1.5".
    auto pad = [](const std::string& s, size_t width) {
        return std::string(width - std::min(width, s.size()), ' ') + s;
    };
    if (!columns.empty()) {
        std::string line(labelWidth, ' ');
        for (size_t c = 0; c < columns.size(); ++c) line += "  " + pad(columns[c], widths[c]);
        text += line + "\n";
    }
    for (const Row& row : rows) {
        // labelWidth is at least every row's label size, so this count never goes below zero.
        std::string line = row.label + std::string(labelWidth - row.label.size(), ' ');
        for (size_t c = 0; c < row.cells.size(); ++c) line += "  " + pad(row.cells[c], widths[c]);
        if (row.outOfTolerance) line += "  *";
        text += line + "\n";
    }
    return text;
}

FormattedReportStore& FormattedReportStore::Instance() {
    static FormattedReportStore store;
    return store;
}

int32_t FormattedReportStore::Publish(FormattedReport report) {
    // m_next only ever increases, and Release does not lower it, so an address is never handed out
    // twice.
    int32_t address = m_next++;
    m_reports.emplace(address, std::move(report));
    return address;
}

bool FormattedReportStore::Replace(int32_t address, FormattedReport report) {
    auto it = m_reports.find(address);
    if (it == m_reports.end()) return false;
    it->second = std::move(report);
    return true;
}

std::optional<FormattedReport> FormattedReportStore::Find(int32_t address) const {
    auto it = m_reports.find(address);
    if (it == m_reports.end()) return std::nullopt;
    // The caller gets a copy; a later Replace or Release does not change it.
    return it->second;
}

// Erasing an address that is not in the table does nothing.
void FormattedReportStore::Release(int32_t address) { m_reports.erase(address); }

}  // namespace quillmet
