// ReportTable: loading, deviations and the formatted report.
#include "sim/ReportTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/locale/Locale.h"
#include "platform/locale/NumberFormat.h"

namespace quillmet::sim::ReportTable {
namespace {

using reportColumn::kActual;
using reportColumn::kDeviation;
using reportColumn::kMinus;
using reportColumn::kNominal;
using reportColumn::kOutOfTolerance;
using reportColumn::kPlus;

// These values are in millimetres and degrees. Load divides the length values by Settings::unit to
// reach register units and leaves the angle tolerance as it is.
constexpr double kSizeTolerance = 0.05;     // mm
constexpr double kAngleTolerance = 0.5;     // degrees
constexpr double kFormTolerance = 0.05;     // mm
constexpr double kPositionTolerance = 0.1;  // mm, diameter of the zone

// In the table below, aliases share a data index: "A" and "A'", "AN" and "AN'", and "TP" and "PS"
// (row 9).
struct RowName {
    const char* mnemonic;
    int data;
};
// clang-format off
constexpr RowName kRowNames[] = {
    {"R", 0},   {"A", 1},   {"A'", 1},  {"X", 2},   {"Y", 3},   {"Z", 4},   {"DI", 5},  {"RD", 6},  {"AN", 7},  {"AN'", 7},
    {"DS", 8},  {"TP", 9},  {"PS", 9},  {"PE", 10}, {"PA", 11}, {"RO", 12}, {"FM", 13}, {"I", 14},  {"J", 15},  {"K", 16},
    {"MR", 17},
};
// clang-format on

bool InternalCode(int code) {
    // For the codes listed here, the MMC bonus in Deviation is counted from the lower size limit;
    // for every other code it is counted from the upper limit.
    switch (code) {
        case hostCode::kCircleLast:
        case hostCode::kSphereLast:
        case hostCode::kCylinderLast:
        case hostCode::kConeLast:
        case hostCode::kEllipseLast:
        case hostCode::kWidthLast: return true;
        default: return false;
    }
}

// Points and spheres take their true position from all three axes. Every other shape uses only the
// two axes of the working plane.
bool ThreeDimensional(const MeasuredFeature& f) {
    return f.shape == MeasuredFeature::Shape::Point || f.shape == MeasuredFeature::Shape::Sphere;
}

}  // namespace

std::string FormatValue(double value, int d, const Settings& s) {
    const int decimals = row::Angular(d) ? s.angleDecimals : s.lengthDecimals;
    // With 4 decimals the pattern is "0.0000". Zero or negative decimals give "0", which prints
    // whole numbers.
    std::string pattern = decimals > 0 ? "0." + std::string(size_t(decimals), '0') : "0";
    // The en-US locale is built once and fixes "." as the separator whatever the user's locale is.
    static const Locale invariant = *Locale::FromName("en-US");
    return FormatNumber(value, pattern, invariant);
}

int RowOf(std::string_view mnemonic) {
    // The scan is linear and the first match wins. Aliases return the same index, so the label as
    // written has to be kept separately.
    for (const RowName& r : kRowNames)
        if (mnemonic == r.mnemonic) return r.data;
    return -1;
}

Table Load(const MeasuredFeature& f, const Settings& s) {
    Table t{};
    for (int d = 0; d < reportData::kCount; ++d) {
        bool angular = row::Angular(d);
        // Angles and the direction cosines I, J, K are not scaled. Lengths are divided by unit:
        // 25.4 mm with unit 25.4 becomes 1.
        double actual = angular || d == reportData::kI || d == reportData::kJ || d == reportData::kK
                            ? f.values[size_t(d)]
                            : f.values[size_t(d)] / s.unit;
        double tolerance = angular ? kAngleTolerance : kSizeTolerance / s.unit;
        // The direction cosines get a fixed ±0.01 whatever the unit is.
        if (d == reportData::kI || d == reportData::kJ || d == reportData::kK) tolerance = 0.01;
        if (row::ToleranceOnly(d)) {
            double limit = (d == reportData::kPosition ? kPositionTolerance : kFormTolerance) / s.unit;
            // Only the form is known at once; the true position waits for its nominal ("DT 9").
            double value = d == reportData::kForm ? actual : 0;
            // The columns are actual, nominal, plus, minus, deviation and out of tolerance. For a
            // form of 0.07 mm with unit 1, the row is {0.07, 0, 0.05, 0, 0.07, 0.02}. The position
            // row starts at all zeros except its limit.
            t[size_t(d)] = {value, 0, limit, 0, value, std::max(0.0, value - limit)};
            continue;
        }
        // In limit mode the tolerance columns hold limits: actual 10 with tolerance 0.05 gives
        // 10.05 and 9.95. Otherwise they hold +0.05 and -0.05.
        if (s.limit)
            t[size_t(d)] = {actual, actual, actual + tolerance, actual - tolerance, 0, 0};
        else
            t[size_t(d)] = {actual, actual, tolerance, -tolerance, 0, 0};
    }
    return t;
}

bool Deviation(Table& t, int d, const MeasuredFeature& f, const Settings& s) {
    if (d < 0 || d >= reportData::kCount) return false;
    auto& r = t[size_t(d)];
    if (d == reportData::kPosition) {
        // Rows 2, 3 and 4 are X, Y and Z. The plane picks its pair: 2 (XY) takes X and Y, 3 (YZ)
        // takes Y and Z, and 4 (ZX) takes Z and X.
        int first = 2, second = 3;
        if (s.planeNumber == 3) first = 3, second = 4;
        if (s.planeNumber == 4) first = 4, second = 2;
        double sum = 0;
        for (int axis = 2; axis <= 4; ++axis) {
            if (!ThreeDimensional(f) && axis != first && axis != second) continue;
            double dev = t[size_t(axis)][kActual] - t[size_t(axis)][kNominal];
            sum += dev * dev;
        }
        // The value is the diameter of the zone, twice the radial offset. Offsets of 0.03 and 0.04
        // give 2 × 0.05 = 0.1.
        double position = 2 * std::sqrt(sum);
        double tolerance = r[kPlus];
        if (s.mmc) {
            // The bonus: how far the size lies from its maximum material condition.
            const auto& size = t[reportData::kDiameter];
            // Example for a code that InternalCode lists: nominal 10, minus tolerance 0.05 and
            // actual 10.02 give a lower limit of 9.95 and a bonus of 0.07, so a tolerance of 0.1
            // grows to 0.17. A negative bonus adds nothing.
            double bonus = InternalCode(f.code)
                               ? size[kActual] - (s.limit ? size[kMinus] : size[kNominal] - std::abs(size[kMinus]))
                               : (s.limit ? size[kPlus] : size[kNominal] + size[kPlus]) - size[kActual];
            tolerance += std::max(0.0, bonus);
        }
        // The actual and deviation columns both take the position; the nominal column is left
        // unchanged.
        r[kActual] = position;
        r[kDeviation] = position;
        r[kOutOfTolerance] = std::max(0.0, position - tolerance);
        return true;
    }
    if (row::ToleranceOnly(d)) {
        // The nominal is 0 after Load, so the deviation equals the actual unless a nominal was
        // entered.
        r[kDeviation] = r[kActual] - r[kNominal];
        r[kOutOfTolerance] = std::max(0.0, r[kDeviation] - r[kPlus]);
        return true;
    }
    // Example: nominal 10 and tolerances +0.05 / 0.05 give an upper limit of 10.05 and a lower
    // limit of 9.95. An actual of 10.07 is out by 0.02, and an actual of 9.9 is out by -0.05, so
    // shortfalls below the lower limit are negative.
    double upper = s.limit ? r[kPlus] : r[kNominal] + r[kPlus];
    // A bilateral minus tolerance counts by its size: the grid copies a plus tolerance into it as
    // typed, and the operator may write it with or without its sign.
    double lower = s.limit ? r[kMinus] : r[kNominal] - std::abs(r[kMinus]);
    r[kDeviation] = r[kActual] - r[kNominal];
    r[kOutOfTolerance] = r[kActual] > upper ? r[kActual] - upper : r[kActual] < lower ? r[kActual] - lower : 0;
    return true;
}

std::optional<Layout> ParseLayout(std::string_view text, std::string& error) {
    Layout layout;
    size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        error = "the layout has no ':' between its columns and its rows";
        return std::nullopt;
    }
    size_t i = 0;
    // Flags must come first: the first character that is not a flag ends them. A flag written
    // after a column letter is then rejected as not being a column.
    for (; i < colon; ++i) {
        char c = text[i];
        if (c == '%')
            layout.name = true;
        else if (c == '?')
            layout.type = true;
        else if (c == '#')
            layout.sequence = true;
        else if (c == '&')
            layout.headings = false;
        else if (c == '!')
            layout.graph = true;
        else if (c == '^')
            layout.characteristicClass = true;
        else
            break;
    }
    for (; i < colon; ++i) {
        char c = text[i];
        // Letters are case-sensitive. 'B' is accepted here, but Compose gives it an empty heading
        // and empty cells.
        if (std::string_view("ANPMDOB").find(c) == std::string_view::npos) {
            error = std::string("'") + c + "' is not a column of the layout";
            return std::nullopt;
        }
        layout.columns += c;
    }
    std::string_view rows = text.substr(colon + 1);
    // Rows are split at commas and their blanks trimmed. A trailing comma ends the loop cleanly,
    // but an empty label between commas or before the first one fails in RowOf. Nothing after ':'
    // gives no rows.
    while (!rows.empty()) {
        size_t comma = rows.find(',');
        std::string label(rows.substr(0, comma));
        label.erase(0, label.find_first_not_of(' '));
        label.erase(label.find_last_not_of(' ') + 1);
        int d = RowOf(label);
        if (d < 0) {
            error = "'" + label + "' is not a row of the layout";
            return std::nullopt;
        }
        layout.rowLabels.push_back(label);
        layout.rows.push_back(d);
        if (comma == std::string_view::npos) break;
        rows.remove_prefix(comma + 1);
    }
    return layout;
}

FormattedReport Compose(const Table& t, const Layout& layout, const Identity& identity, const Settings& s) {
    FormattedReport report;
    if (layout.name) report.headings.push_back("Feature: " + identity.name);
    if (layout.type) report.headings.push_back("Type: " + identity.typeName);
    if (layout.sequence) report.headings.push_back("Sequence: " + std::to_string(identity.sequence));
    // The class heading needs both the flag and a class in the identity.
    if (layout.characteristicClass && identity.characteristicClass)
        report.headings.push_back("Class: " + std::to_string(*identity.characteristicClass));
    if (layout.headings)
        for (char c : layout.columns) {
            switch (c) {
                case 'A': report.columns.push_back("Actual"); break;
                case 'N': report.columns.push_back("Nominal"); break;
                // The headings follow the mode: with limits on, P and M are read as Upper and
                // Lower.
                case 'P': report.columns.push_back(s.limit ? "Upper" : "+Tol"); break;
                case 'M': report.columns.push_back(s.limit ? "Lower" : "-Tol"); break;
                case 'D': report.columns.push_back("Dev"); break;
                case 'O': report.columns.push_back("OutTol"); break;
                default: report.columns.push_back(""); break;
            }
        }
    report.graph = layout.graph;
    for (size_t k = 0; k < layout.rows.size(); ++k) {
        int d = layout.rows[k];
        const auto& r = t[size_t(d)];
        FormattedReport::Row out;
        // "PS" is printed as "TP" because both name row 9.
        out.label = layout.rowLabels[k] == "PS" ? "TP" : layout.rowLabels[k];
        // Tolerance-only rows leave the actual, nominal and minus cells blank but still show the
        // plus, deviation and out-of-tolerance cells.
        bool only = row::ToleranceOnly(d);
        for (char c : layout.columns) {
            std::string cell;
            switch (c) {
                case 'A': cell = only ? "" : FormatValue(r[kActual], d, s); break;
                case 'N': cell = only ? "" : FormatValue(r[kNominal], d, s); break;
                case 'P': cell = FormatValue(r[kPlus], d, s); break;
                case 'M': cell = only ? "" : FormatValue(r[kMinus], d, s); break;
                case 'D': cell = FormatValue(r[kDeviation], d, s); break;
                case 'O': cell = FormatValue(r[kOutOfTolerance], d, s); break;
                default: break;
            }
            out.cells.push_back(cell);
        }
        out.outOfTolerance = r[kOutOfTolerance] != 0;
        // The band is the tolerance on the side where the deviation falls, so the result is 1 at
        // the limit. A deviation of 0.03 against +0.05 gives 0.6. In limit mode the upper band is
        // the upper limit minus the nominal.
        double band = only ? r[kPlus]
                           : (r[kDeviation] >= 0 ? (s.limit ? r[kPlus] - r[kNominal] : r[kPlus])
                                                 : (s.limit ? r[kNominal] - r[kMinus] : std::abs(r[kMinus])));
        // A band of zero or less, meaning no room on that side, gives NaN rather than a division
        // by zero.
        out.tolerancePosition = band > 0 ? r[kDeviation] / band : std::numeric_limits<double>::quiet_NaN();
        report.rows.push_back(out);
    }
    return report;
}

}  // namespace quillmet::sim::ReportTable
