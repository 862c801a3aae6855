// PointAcquisition: collects the feature's points from the machine during the measuring step: one
// probing command at a time, answered by a point, a deletion, a recorded move or the operator's
// finish; qualified or not, switchable mid-way; with probe vectors in auto-feature mode.
#pragma once

#include <cstdint>
#include <string>

namespace quillmet {

class EngineCore;

class PointAcquisition {
public:
    // Auto-feature mode takes at most this many points.
    static constexpr int32_t kAutoFeatureMaxPoints = 25;

    explicit PointAcquisition(EngineCore& core);

    // Probes until enough points are taken or the operator leaves the page.
    void AcquirePoints();
    // The operator deletes the last point (the window's Delete button, or a deletion at the machine).
    void DeletePoint();
    // Auto-feature mode gives way to the full wizard when a feature program needs the operator.
    void ChangeToFullWizard();

private:
    // Handles one point the host reports; true when enough points are taken.
    bool TakePoint(bool qualify, bool& firstPoint);
    void UpdateDriveButton();
    // The operator (or the host) ended the page: Terminated, Cancel, Back, Next, Advanced, Report
    // or Drive.
    bool OperatorMovedOn();

    EngineCore& m_core;
};

}  // namespace quillmet
