// FormattedReport: the inspection report of one feature as the host formats it on "FM 0,<format>",
// kept at an address (CoreData::DataAddress) from which the report preview draws it.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillmet {

struct FormattedReport {
    struct Row {
        std::string label;               // the row's mnemonic as printed ("X", "DI", "TP")
        std::vector<std::string> cells;  // one formatted value per column
        bool outOfTolerance = false;
        // Where the actual lies in its tolerance band: -1 at the minus limit, +1 at the plus limit,
        // beyond when out of tolerance; NaN when the row has no tolerance. The graph draws it.
        double tolerancePosition = std::numeric_limits<double>::quiet_NaN();
    };

    std::vector<std::string> headings;  // name, type, sequence number, class: one line each
    std::vector<std::string> columns;   // column titles; empty when the headings are off
    std::vector<Row> rows;
    bool graph = false;  // draw the tolerance graph beside the rows

    // The report as plain text, columns aligned: what a printer would get.
    std::string Text() const;
    bool operator==(const FormattedReport&) const = default;
};

// The table of formatted reports by address, shared by the hosts that format them and the report
// preview that draws them (both on the one loop thread). Addresses are never 0 and never reused.
class FormattedReportStore {
public:
    static FormattedReportStore& Instance();

    int32_t Publish(FormattedReport report);
    // Replaces the report at an address the caller published; false when there is none.
    bool Replace(int32_t address, FormattedReport report);
    std::optional<FormattedReport> Find(int32_t address) const;
    void Release(int32_t address);

private:
    int32_t m_next = 1;
    std::map<int32_t, FormattedReport> m_reports;
};

}  // namespace quillmet
