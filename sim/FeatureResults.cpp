// FeatureResults: the saved features' report rows read from the tables the host kept with them.
#include "sim/FeatureResults.h"

namespace quillmet::sim {
namespace {

// Gives the kind text for a feature's shape; "Feature" is returned only for a shape value that
// none of the nine cases matches.
const char* KindName(MeasuredFeature::Shape shape) {
    using Shape = MeasuredFeature::Shape;
    switch (shape) {
        case Shape::Point: return "Point";
        case Shape::Line: return "Line";
        case Shape::Plane: return "Plane";
        case Shape::Circle: return "Circle";
        case Shape::Ellipse: return "Ellipse";
        case Shape::Sphere: return "Sphere";
        case Shape::Cylinder: return "Cylinder";
        case Shape::Cone: return "Cone";
        case Shape::Width: return "Width";
    }
    return "Feature";
}

// Builds one row from the saved feature's value table, where d picks the table row and must lie
// within it; the label only names the row and plays no part in the lookup.
ResultRow Row(const SavedFeature& saved, const std::string& label, int d, const ReportTable::Settings& settings) {
    const auto& values = saved.table[size_t(d)];
    ResultRow out;
    // A "PS" row is listed under the label "TP".
    out.label = label == "PS" ? "TP" : label;
    // A tolerance zone (position, form, …) has no actual and nominal of its own: its size is the
    // deviation, as the printed report shows it.
    if (!row::ToleranceOnly(d)) {
        out.actual = ReportTable::FormatValue(values[reportColumn::kActual], d, settings);
        out.nominal = ReportTable::FormatValue(values[reportColumn::kNominal], d, settings);
    }
    out.deviation = ReportTable::FormatValue(values[reportColumn::kDeviation], d, settings);
    // Any nonzero value in the out-of-tolerance column marks the row as out of tolerance.
    out.outOfTolerance = values[reportColumn::kOutOfTolerance] != 0;
    return out;
}

}  // namespace

// The empty list is reached only for a shape value outside the listed cases, and it gives such a
// feature no rows.
std::vector<std::string> StandardRows(MeasuredFeature::Shape shape) {
    using Shape = MeasuredFeature::Shape;
    switch (shape) {
        case Shape::Point: return {"X", "Y", "Z"};
        case Shape::Line: return {"X", "Y", "Z", "AN", "FM"};
        case Shape::Plane: return {"X", "Y", "Z", "I", "J", "K", "FM"};
        case Shape::Circle: return {"X", "Y", "Z", "DI", "FM"};
        case Shape::Ellipse: return {"X", "Y", "Z", "DI", "MR", "AN", "FM"};
        case Shape::Sphere: return {"X", "Y", "Z", "DI", "FM"};
        case Shape::Cylinder: return {"X", "Y", "Z", "DI", "I", "J", "K", "FM"};
        case Shape::Cone: return {"X", "Y", "Z", "AN", "I", "J", "K", "FM"};
        case Shape::Width: return {"X", "Y", "Z", "DS"};
    }
    return {};
}

// Makes one result per saved feature, in the order they were saved. The decimals and units are
// read once and shared by every row.
std::vector<FeatureResult> FeatureResults(const HostState& state) {
    const ReportTable::Settings settings = state.ReportSettings();
    std::vector<FeatureResult> results;
    for (const SavedFeature& saved : state.saved) {
        FeatureResult result;
        result.name = saved.name;
        result.kind = KindName(saved.feature.shape);
        result.reported = saved.report.has_value();
        // For a printed report, row k pairs rowLabels[k] with table row rows[k], so rowLabels must
        // be at least as long as rows. Without a report, each standard label is mapped to its
        // table row through RowOf.
        if (saved.report) {
            for (size_t k = 0; k < saved.report->rows.size(); ++k)
                result.rows.push_back(Row(saved, saved.report->rowLabels[k], saved.report->rows[k], settings));
        } else {
            for (const std::string& label : StandardRows(saved.feature.shape))
                result.rows.push_back(Row(saved, label, ReportTable::RowOf(label), settings));
        }
        results.push_back(std::move(result));
    }
    return results;
}

}  // namespace quillmet::sim
