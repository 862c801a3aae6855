// SimCoreData: registers read from and written to the bound host.
#include "sim/SimCoreData.h"

#include <unistd.h>

#include "platform/automation/AgentError.h"
#include "sim/SimHost.h"

namespace quillmet::sim {
namespace {

// The source every AgentError raised in this file names, the same string as the class id the host
// registers this object under.
constexpr const char* kSource = "Dorrant.Dorrant";

// Both indices are zero-based and must lie below CoreData's kRows and kColumns. A bad pair raises
// a subscript-out-of-range AgentError that names the cell, so s and SetS never index the table out
// of bounds.
void CheckCell(int32_t i, int32_t j) {
    if (i < 0 || i >= CoreData::kRows || j < 0 || j >= CoreData::kColumns)
        throw AgentError(vbError::kSubscriptOutOfRange, kSource,
                         "s(" + std::to_string(i) + ", " + std::to_string(j) + ") lies outside the result table");
}

}  // namespace

// Binds only when both variants are numeric and the process id equals this process's getpid, which
// is what the host's CommonDataProcess returns. If the process check fails, an earlier binding is
// kept. If the handle is unknown, m_host becomes null and the call returns false.
bool SimCoreData::Initialize(const Variant& process, const Variant& handle) {
    if (!process.IsNumeric() || !handle.IsNumeric() || process.ToLong() != int32_t(getpid())) return false;
    m_host = SimHost::FromHandle(handle.ToLong());
    return m_host != nullptr;
}

// Every accessor below goes through here, so all of them raise AgentError until Initialize has
// bound a host.
SimHost& SimCoreData::Host() const {
    if (!m_host)
        throw AgentError(vbError::kObjectVariableNotSet, kSource, "the core data object is not bound to a host");
    return *m_host;
}

// These read and write the host's live registers, so a change by either side shows at once to the
// other.
int32_t SimCoreData::S0() const { return Host().State().registers.S0; }
std::string SimCoreData::S0D() const { return Host().State().registers.S0D; }
void SimCoreData::SetS0D(std::string value) { Host().State().registers.S0D = std::move(value); }
double SimCoreData::S7() const { return Host().State().registers.S7; }
double SimCoreData::s8() const { return Host().State().registers.s8; }
double SimCoreData::s10() const { return Host().State().registers.s10; }
double SimCoreData::s11() const { return Host().State().registers.s11; }

double SimCoreData::s(int32_t i, int32_t j) const {
    CheckCell(i, j);
    return Host().State().registers.s[size_t(i)][size_t(j)];
}

void SimCoreData::SetS(int32_t i, int32_t j, double value) {
    CheckCell(i, j);
    Host().State().registers.s[size_t(i)][size_t(j)] = value;
}

// s1 comes from the state's plane number rather than from a stored register.
int32_t SimCoreData::s1() const { return Host().State().PlaneNumber(); }
int32_t SimCoreData::S4() const { return Host().State().registers.S4; }

// Index 0 gives the command sequence, 1 the length decimals and 2 the angle decimals; any other
// index raises.
int32_t SimCoreData::S6A(int32_t index) const {
    const HostState& state = Host().State();
    switch (index) {
        case 0: return state.sequence;
        case 1: return state.settings.lengthDecimals;
        case 2: return state.settings.angleDecimals;
        default:
            throw AgentError(vbError::kSubscriptOutOfRange, kSource,
                             "S6A(" + std::to_string(index) + ") does not exist");
    }
}

bool SimCoreData::MpOnLine() const { return Host().State().settings.onLine; }
bool SimCoreData::Inches() const { return Host().State().settings.inches; }
bool SimCoreData::Snapshot() const { return Host().State().settings.snapshot; }
// Both values are stored in millimetres and divided by the state's unit: with a unit of 25.4, an
// altitude of 50.8 reads 2.
double SimCoreData::Altitude() const { return Host().State().settings.altitude / Host().State().Unit(); }
double SimCoreData::Clearance() const { return Host().State().settings.clearance / Host().State().Unit(); }

void SimCoreData::Reset() {
    // The machine forgets its snapshot of the last touch.
    Host().State().lastTouch.reset();
}

bool SimCoreData::LimitTolerancing() const { return Host().State().settings.limitTolerancing; }
bool SimCoreData::MMCTolerancing() const { return Host().State().settings.mmcTolerancing; }
int32_t SimCoreData::DataAddress() const { return Host().State().registers.dataAddress; }

std::vector<std::array<double, 3>> SimCoreData::ScanData() const {
    // The buffer holds a scan's points as the controller's filter left them, in millimetres.
    std::vector<std::array<double, 3>> points;
    // Each buffer point's centre becomes an x, y, z triple, kept in buffer order; an empty buffer
    // gives an empty vector.
    for (const BufferPoint& b : Host().State().buffer) points.push_back({b.centre.x(), b.centre.y(), b.centre.z()});
    return points;
}

}  // namespace quillmet::sim
