// modRptResults: the naming table by host feature code and the sequence numbers of the part program.
#include "report/modRptResults.h"

#include <cmath>
#include <optional>

#include "platform/locale/NumberFormat.h"
#include "support/MessageBoxCodes.h"
#include "support/TextId.h"
#include "support/modMessageBox.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet::modRptResults {
namespace {

struct Naming {
    int32_t first;
    int32_t last;
    const char* section;
    const char* suffix;
    const char* defaultsKey;
};

// Codes 4 to 28 come in threes: external, otherwise and internal forms of one feature.
// clang-format off
constexpr Naming kNaming[] = {
    {1, 1, "MeasurePoint", "_PNT", "Point"},
    {2, 2, "MeasurePlane", "_PLAN", "Plane"},
    {3, 3, "MeasureLine", "_LINE", "Line"},
    {4, 6, "MeasureCircle", "_CIRC", "Circle"},
    {7, 9, "MeasureSphere", "_SPHR", "Sphere"},
    {10, 12, "MeasureCylinder", "_CYL", "Cylinder"},
    {13, 15, "MeasureCone", "_CONE", "Cone"},
    {16, 18, "MeasureEllipse", "_ELIP", "Ellipse"},
    {19, 19, "MeasureDistance", "_DIST", "Distance"},
    {20, 22, "MeasureWidth", "_WDTH", "Width"},
    {23, 25, "", "_CPLF", "Cparlnf"},
    {26, 28, "", "_CPLR", "Cparlnr"},
    {29, 29, "MeasureRectangle", "", ""},
    {30, 30, "UnknownScan", "_UNK", ""},
    {32, 32, "TargetScan", "_TRGT", ""},
    {5001, 5001, "RelationAngle", "_ANGL", "Angle"},
    {5002, 5002, "RelationParallelism", "_PARL", "Parallelism"},
    {5003, 5003, "RelationPerpendicularity", "_PERP", "Perpendicularity"},
    {5004, 5004, "RelationAngularity", "_ANGR", ""},
    {5005, 5005, "RelationTotalRunout", "_TRUN", ""},
    {5006, 5006, "RelationCircularRunout", "_CRUN", ""},
    {5007, 5007, "RelationPosition", "_POSN", ""},
    {5008, 5008, "RelationConcentricityCoaxiality", "_CONC", ""},
};
// clang-format on

constexpr Naming kNone{0, 0, "", "", ""};

const Naming& NamingOf(int32_t code) {
    for (const Naming& naming : kNaming)
        if (code >= naming.first && code <= naming.last) return naming;
    return kNone;
}

// The stored sequence number as the ini file holds it; nothing when it is not a whole number.
std::optional<int32_t> StoredSequence(const std::string& text) {
    const ParsedNumber number = ParseInvariantNumber(text);
    if (!number.Ok() || number.value != std::floor(number.value) || number.value < 0 || number.value >= 2147483647.0)
        return std::nullopt;
    return static_cast<int32_t>(number.value);
}

bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

std::string SectionName(int32_t code) { return NamingOf(code).section; }

std::string DefaultNameSuffix(int32_t code) { return NamingOf(code).suffix; }

std::string DefaultsKeyName(int32_t code) { return NamingOf(code).defaultsKey; }

std::string DefaultName(int32_t code, int32_t sequence) { return DefaultNameSuffix(code) + std::to_string(sequence); }

std::string NextFeatureName(const std::string& informationFile, int32_t code, bool commit,
                            const ShowMessageFunction& showMessage) {
    const std::string section = SectionName(code);
    int32_t sequence = 1;
    if (!Blank(informationFile)) {
        const std::string stored = modUtilities::ReadIni(informationFile, "LastSeqUsed", section);
        // A value that is no sequence number starts the count again rather than stopping the feature.
        if (!stored.empty()) {
            if (auto last = StoredSequence(stored)) sequence = *last + 1;
        }
    }
    const std::string name = DefaultName(code, sequence);
    // Without an information file (or a section for the code) there is nowhere to keep the number:
    // the name stays the first of its kind, and that is no failure to report.
    if (commit && !name.empty() && !Blank(informationFile) && !section.empty()) {
        if (modUtilities::WriteIni(informationFile, "LastSeqUsed", section, std::to_string(sequence)) == 0) {
            const std::string text = modStringRes::GetText(textId::kSequenceNotStored);
            const std::string title = modStringRes::GetText(textId::kReportTitle);
            if (showMessage)
                showMessage(text, msgbox::kOkOnly, title);
            else
                modMessageBox::ShowMessage(text, msgbox::kOkOnly, title);
        }
    }
    return name;
}

}  // namespace quillmet::modRptResults
