// CoreData: the host's core data object ("Dorrant.Dorrant"): the registers in which the host leaves
// the outcome of the last command, and the machine state the agent reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "agent/ReportNames.h"
#include "platform/automation/Dispatchable.h"
#include "platform/automation/Variant.h"

namespace quillmet {

class CoreData : public Dispatchable {
public:
    // Status answers of the probing command ("QQ $…") besides 0 (a point was taken).
    static constexpr int32_t kOperatorFinished = -89;
    static constexpr int32_t kMoveRecorded = -88;
    static constexpr int32_t kPointDeleted = -91;

    // Rows and columns of the result table s(i, j): rows 0 to 19 (the report's data indices 0 to
    // 17 and the host's own), columns 0 to 5 (actual, nominal, plus tolerance or upper limit, minus
    // tolerance or lower limit, deviation, out of tolerance).
    static constexpr int32_t kRows = 20;
    static constexpr int32_t kColumns = 6;

    // Indices of S6A.
    static constexpr int32_t kFeatureSequence = 0;  // the features saved so far
    static constexpr int32_t kLengthDecimals = 1;
    static constexpr int32_t kAngleDecimals = 2;

    ~CoreData() override;

    // Binds the object to its host with the values of HostContext::CommonDataProcess and
    // CommonDataHandle; False when there is no such host.
    virtual bool Initialize(const Variant& process, const Variant& handle) = 0;

    // Status of the last command: 0 success, the operator answers above, other values errors.
    virtual int32_t S0() const = 0;
    // Probe compensation text ("OFF", "INT", "+Z", "0,0,NPR", …) or the operator's prompt answer
    // ("D", "P", "R"); the agent may write it.
    virtual std::string S0D() const = 0;
    virtual void SetS0D(std::string value) = 0;

    // Numeric answers of the last query.
    virtual double S7() const = 0;
    virtual double s8() const = 0;
    virtual double s10() const = 0;
    virtual double s11() const = 0;
    // The result table; an index outside it raises AgentError 9.
    virtual double s(int32_t i, int32_t j) const = 0;
    virtual void SetS(int32_t i, int32_t j, double value) = 0;
    // The actual value of a row of the result table (agent/ReportNames.h).
    double Actual(int32_t row) const { return s(row, reportColumn::kActual); }

    virtual int32_t s1() const = 0;  // working plane + 1: 2 XY, 3 YZ, 4 ZX
    virtual int32_t S4() const = 0;  // host feature code of the measured feature
    virtual int32_t S6A(int32_t index) const = 0;

    virtual bool MpOnLine() const = 0;
    virtual bool Inches() const = 0;
    virtual bool Snapshot() const = 0;
    virtual double Altitude() const = 0;
    virtual double Clearance() const = 0;
    // Ends the machine's snapshot of the last point.
    virtual void Reset() = 0;

    virtual bool LimitTolerancing() const = 0;
    virtual bool MMCTolerancing() const = 0;
    // Where the host keeps the report formatted by the last "FM" (see FormattedReport); 0: none.
    virtual int32_t DataAddress() const = 0;
    // The probe centres of the host's scan data ("SCANDATA", or "FLTRDATA" once filtered) in
    // millimetres, in scanning order: what the scan plots draw. None from a host that keeps none.
    virtual std::vector<std::array<double, 3>> ScanData() const { return {}; }
};

}  // namespace quillmet
