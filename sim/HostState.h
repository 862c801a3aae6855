// HostState: everything the simulated host's commands act on: the machine and its probe, the part,
// the point buffer, the stack of measured features, and the registers the agent reads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/MachineSettings.h"
#include "sim/MeasuredFeature.h"
#include "sim/NoiseSource.h"
#include "sim/ReportTable.h"
#include "sim/part/PartModel.h"

namespace quillmet::sim {

struct Registers {
    int32_t S0 = 0;
    std::string S0D = "OFF";
    double S7 = 0, s8 = 0, s10 = 0, s11 = 0;
    ReportTable::Table s{};
    int32_t S4 = 0;
    int32_t dataAddress = 0;
};

// A point of the host's internal buffer ("INTERNAL"): the probe centre and its probe vector.
struct BufferPoint {
    Vec3 centre;
    Vec3 vector;
};

// A feature saved with "SF", as the host's own feature list keeps it.
struct SavedFeature {
    std::string name;
    std::optional<int> characteristicClass;
    std::string identification;
    MeasuredFeature feature;
    ReportTable::Table table{};
    std::optional<ReportTable::Layout> report;  // the layout it was printed with ("RP")
};

struct HostState {
    MachineSettings settings;
    PartModel part;
    Registers registers;
    std::vector<BufferPoint> buffer;
    std::vector<MeasuredFeature> features;  // the last is the current one
    std::string compensation = "OFF";       // the "CM" mode, upper case
    int bestFit = 0;                        // 0 LSQ, 1 MCC, 2 MIC, 3 MRS
    bool manualMode = false;                // "MN"
    Vec3 probe = Vec3::Zero();              // probe centre, mm
    double tableAngle = 0;                  // rotary table, degrees
    std::optional<Contact> lastTouch;       // kept for "IM" and "RE"
    std::string tracking = "AD";            // the last "AK" or "AD"
    int32_t sequence = 0;                   // features saved so far (S6A(0))
    std::vector<SavedFeature> saved;
    std::vector<std::string> printed;  // reports printed with "RP"
    std::string identification;        // the next saved feature's "ID" text
    NoiseSource noise;
    double formScale = 1;
    double noiseScale = 1;

    double TipRadius() const {
        const ProbeTip* tip = settings.FindTip(settings.activeTip);
        return tip ? tip->diameter / 2 : 0;
    }
    // Millimetres per register unit.
    double Unit() const { return settings.inches ? 25.4 : 1.0; }
    int32_t PlaneNumber() const { return settings.plane == "YZ" ? 3 : settings.plane == "ZX" ? 4 : 2; }
    Frame WorkingPlane() const {
        if (settings.plane == "YZ") return Frame::OfPlane(Vec3::UnitY(), Vec3::UnitZ());
        if (settings.plane == "ZX") return Frame::OfPlane(Vec3::UnitZ(), Vec3::UnitX());
        return Frame::OfPlane(Vec3::UnitX(), Vec3::UnitY());
    }
    ReportTable::Settings ReportSettings() const {
        return {settings.limitTolerancing, settings.mmcTolerancing, Unit(),
                settings.lengthDecimals,   settings.angleDecimals,  PlaneNumber()};
    }
};

}  // namespace quillmet::sim
