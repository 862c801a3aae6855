// ReportTable: the host's report value table of the measured feature (rows are the report's data
// indices, columns actual, nominal, plus tolerance or upper limit, minus tolerance or lower limit,
// deviation, out of tolerance), its deviation arithmetic ("DT") and its formatting ("FM", "RP").
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agent/ReportNames.h"
#include "agent/host/CoreData.h"
#include "agent/host/FormattedReport.h"
#include "sim/MeasuredFeature.h"

namespace quillmet::sim::ReportTable {

using Table = std::array<std::array<double, CoreData::kColumns>, CoreData::kRows>;

struct Settings {
    bool limit = false;  // columns 2 and 3 hold limits instead of tolerances
    bool mmc = false;    // the position tolerance grows by the size's departure from its MMC
    double unit = 1;     // millimetres per register unit (25.4 in inch mode)
    int lengthDecimals = 4;
    int angleDecimals = 4;
    int planeNumber = 2;  // s1: 2 XY, 3 YZ, 4 ZX
};

// A fresh table for a measured feature, in register units: actual values, nominals equal to them,
// the host's default tolerances (±0.05 mm on sizes and positions, ±0.5° on angles, 0.05 mm on form
// and 0.1 mm on position), no deviation.
Table Load(const MeasuredFeature& feature, const Settings& settings);

// "DT d": the deviation and out-of-tolerance of row d from its actual, nominal and tolerances;
// row 9, the true position, from the rows X, Y, Z (the working plane's two axes for planar
// features, all three for points and spheres) and, with MMC, the size. False for a row outside
// the table.
bool Deviation(Table& table, int d, const MeasuredFeature& feature, const Settings& settings);

// A report layout in the host's notation: flags ("%" name, "?" type, "#" sequence number, "&" no
// column headings, "!" graph, "^" characteristic class), the columns' letters (A N P M D O B),
// ":" and the rows' mnemonics separated by ",".
struct Layout {
    bool name = false, type = false, sequence = false, headings = true, graph = false, characteristicClass = false;
    std::string columns;                 // letters
    std::vector<std::string> rowLabels;  // as written
    std::vector<int> rows;               // data indices
};
// nullopt with the reason when the text is not a layout.
std::optional<Layout> ParseLayout(std::string_view text, std::string& error);

struct Identity {
    std::string name;
    std::string typeName;
    int sequence = 0;
    std::optional<int> characteristicClass;
};
FormattedReport Compose(const Table& table, const Layout& layout, const Identity& identity, const Settings& settings);

// A value of row d as the report writes it: the angle decimals for angles, the length decimals
// for all others, "." as the separator.
std::string FormatValue(double value, int d, const Settings& settings);

// The data index of a row mnemonic ("X", "DI", "TP"); -1 for none.
int RowOf(std::string_view mnemonic);

}  // namespace quillmet::sim::ReportTable
