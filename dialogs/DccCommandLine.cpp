// DccCommandLine: the line of each DCC type and the check that keeps incomplete entries from it.
#include "dialogs/DccCommandLine.h"

#include <cmath>

#include "platform/automation/Variant.h"
#include "platform/locale/NumberFormat.h"
#include "support/modUtilities.h"

namespace quillmet {

// Indexed by the tracking choice. Entry 6, Other, is empty because its line is built from the
// typed components.
const std::array<const char*, dccTracking::kCount>& dccTracking::Commands() {
    static const std::array<const char*, kCount> commands{"AK +X", "AK -X", "AK +Y", "AK -Y", "AK +Z",
                                                          "AK -Z", "",      "AD",    "AD 0"};
    return commands;
}

namespace DccCommandLine {
namespace {

constexpr const char* kVectorFormat = "0.000000";
// Indexed by the dccAxis constants, from 0 for X to 3 for W.
constexpr const char* kAxisLetters = "XYZW";

bool IsNumber(const std::string& text) { return ParseNumber(text).Ok(); }
// A field the line may use: empty, or a number.
bool Usable(const std::string& text) { return text.empty() || IsNumber(text); }
// An empty field counts as 0. Callers check the text with IsNumber or Usable first, so the parse
// value of unreadable text is never used.
double ValueOf(const std::string& text) { return text.empty() ? 0 : ParseNumber(text).value; }

std::string Number(const std::string& text, const std::string& format) {
    // Goes through the shared command-number formatting with the given format.
    return modUtilities::CommandNumber(Variant(ValueOf(text)), format);
}

// Checks the axes from X up to and including last, so passing kZ leaves W out.
bool AnyFilled(const DccEntry& entry, int last) {
    for (int a = dccAxis::kX; a <= last; ++a)
        if (!entry.axes[static_cast<size_t>(a)].empty()) return true;
    return false;
}

bool AllUsable(const DccEntry& entry, int last) {
    for (int a = dccAxis::kX; a <= last; ++a)
        if (!Usable(entry.axes[static_cast<size_t>(a)])) return false;
    return true;
}

// Drive with Touch always takes an approach vector; Touch takes one only when the feature has a
// probe compensation form.
bool VectorTouch(const DccEntry& entry) {
    return entry.type == dccType::kDriveWithTouch || (entry.type == dccType::kTouch && entry.probeComp);
}

// The axis items of the filled axes up to last, each followed by ",": "X10,YI-2.5,".
std::string AxisItems(const DccEntry& entry, int last, const std::string& linearFormat) {
    std::string items;
    for (int a = dccAxis::kX; a <= last; ++a) {
        const std::string& text = entry.axes[static_cast<size_t>(a)];
        if (text.empty()) continue;
        items += kAxisLetters[a];
        // An incremental axis is marked by an 'I' after its letter. X "10" absolute and Y "-2.5"
        // incremental give "X10,YI-2.5,".
        if (entry.incremental[static_cast<size_t>(a)]) items += 'I';
        items += Number(text, linearFormat) + ",";
    }
    return items;
}

// Removes the trailing comma that the item builders leave. An empty string is returned unchanged.
std::string DropLast(std::string line) {
    if (!line.empty()) line.pop_back();
    return line;
}

}  // namespace

bool CanInsert(const DccEntry& entry) {
    switch (entry.type) {
        case dccType::kTouch:
        case dccType::kDriveWithTouch:
            // A vector touch needs all of X, Y and Z as numbers, and an approach vector that is
            // not all zeros. I, J, K of "", "", "0" sum to 0 and are refused.
            if (VectorTouch(entry)) {
                for (int a = dccAxis::kX; a <= dccAxis::kZ; ++a)
                    if (!IsNumber(entry.axes[static_cast<size_t>(a)])) return false;
                double length = 0;
                for (const std::string& component : entry.ijk) {
                    if (!Usable(component)) return false;
                    length += std::fabs(ValueOf(component));
                }
                return length > 0;
            }
            // A plain touch needs at least one of X, Y and Z filled, and every filled one must be
            // a number. W is not considered.
            return AnyFilled(entry, dccAxis::kZ) && AllUsable(entry, dccAxis::kZ);
        case dccType::kDrive: return AnyFilled(entry, dccAxis::kW) && AllUsable(entry, dccAxis::kW);
        case dccType::kDriveWithScan:
            // A scan increment of "0" or a negative value is refused, even when the axes are fine.
            return AnyFilled(entry, dccAxis::kZ) && AllUsable(entry, dccAxis::kZ) && IsNumber(entry.scanIncrement) &&
                   ValueOf(entry.scanIncrement) > 0;
        case dccType::kTracking:
            if (entry.tracking == dccTracking::kOther) {
                // A zero vector gives the machine no direction to track.
                double length = 0;
                for (const std::string& component : entry.components) {
                    if (!IsNumber(component)) return false;
                    length += std::fabs(ValueOf(component));
                }
                return length > 0;
            }
            // Any fixed choice in range is complete as it is; kNone, which is -1, is refused.
            return entry.tracking >= 0 && entry.tracking < dccTracking::kCount;
        default: return false;
    }
}

std::string Build(const DccEntry& entry, const std::string& linearFormat) {
    if (!CanInsert(entry)) return {};
    std::string line;
    switch (entry.type) {
        case dccType::kTouch:
        case dccType::kDriveWithTouch:
            // A touch without a vector is one line of axis items after a fixed prefix. X "10"
            // alone gives "SU INTERNAL,X10".
            if (!VectorTouch(entry)) return DropLast("SU INTERNAL," + AxisItems(entry, dccAxis::kZ, linearFormat));
            // A vector touch writes all six numbers, then CV when the feature has probe
            // compensation and NV otherwise. A Drive with Touch on a feature without compensation
            // therefore ends in NV.
            line = "VT ";
            for (int a = dccAxis::kX; a <= dccAxis::kZ; ++a)
                line += Number(entry.axes[static_cast<size_t>(a)], linearFormat) + ",";
            for (const std::string& component : entry.ijk) line += Number(component, kVectorFormat) + ",";
            return line + (entry.probeComp ? "CV" : "NV");
        case dccType::kDrive:
            // Wait Move chooses WM over AM as the line's command.
            return DropLast((entry.waitMove ? "WM " : "AM ") + AxisItems(entry, dccAxis::kW, linearFormat));
        case dccType::kDriveWithScan:
            // The scan increment comes first, then the move command and its axes in the same line.
            // W is left out.
            return DropLast("AG Mirevan.ScanSegment " + Number(entry.scanIncrement, linearFormat) + "," +
                            (entry.waitMove ? "WM " : "AM ") + AxisItems(entry, dccAxis::kZ, linearFormat));
        case dccType::kTracking:
            if (entry.tracking != dccTracking::kOther)
                return dccTracking::Commands()[static_cast<size_t>(entry.tracking)];
            // Other writes its three components in the vector format after "AK ".
            line = "AK ";
            for (const std::string& component : entry.components) line += Number(component, kVectorFormat) + ",";
            return DropLast(line);
        default: return {};
    }
}

// Only kDrive maps to the move record. Every other value, kNone included, maps to the probe
// record.
int16_t RecordType(int16_t type) { return type == dccType::kDrive ? kMoveRecord : kProbeRecord; }

}  // namespace DccCommandLine
}  // namespace quillmet
