// ScanSettings: the engine's part of scanning: the calculation object's scan switches, the analog
// probe's track speed, and the touch pitch and plot object derived from the nominal feature.
#pragma once

#include <cstdint>
#include <string>

namespace quillmet {

class EngineCore;

class ScanSettings {
public:
    explicit ScanSettings(EngineCore& core);

    // FMC.ScanMode for any scan, FMC.AnalogMode for an analog one, from the program-wide scan mode.
    void ApplyScanMode();
    // Both switches off (no scanning, or straight to the report).
    void ClearScanMode();
    // Asks the host for the analog probe's track speed ("KS") and keeps it in millimetres.
    void QueryTrackSpeed();
    // Sets FMC.DistTouch from the nominal feature and creates the scan plot object of its kind.
    void PreparePlotObject();
    // The plot class of a feature type; empty for types that have no plot.
    static std::string PlotClass(int16_t type);

private:
    EngineCore& m_core;
};

}  // namespace quillmet
