// FeatureResults: what the host measured in this session, as a person reads it. For each feature
// saved with "SF": the rows of its report (the layout it was printed with, or, saved without a
// report, the rows that describe its kind of feature) with the actual, the nominal and the
// deviation from the host's report value table, written with the host's decimals. The headless run
// prints them and the console's Results panel lists them.
#pragma once

#include <string>
#include <vector>

#include "sim/HostState.h"

namespace quillmet::sim {

struct ResultRow {
    std::string label;    // the row's mnemonic as the report writes it ("X", "DI", "TP")
    std::string actual;   // empty for a row that is only a tolerance zone (position, form, …)
    std::string nominal;  // empty likewise
    std::string deviation;
    bool outOfTolerance = false;

    bool operator==(const ResultRow&) const = default;
};

struct FeatureResult {
    std::string name;       // as saved
    std::string kind;       // "Circle", "Plane", …
    bool reported = false;  // printed with "RP": the rows are the report's
    std::vector<ResultRow> rows;

    bool operator==(const FeatureResult&) const = default;
};

std::vector<FeatureResult> FeatureResults(const HostState& state);

// The rows a feature of that kind is described by when it has no report: its position and the
// values its kind has (diameter, angle, direction, form, width), in the report's mnemonics.
std::vector<std::string> StandardRows(MeasuredFeature::Shape shape);

}  // namespace quillmet::sim
