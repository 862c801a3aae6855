// MachineSettings: what the simulated machine is: its controller, probe tips, travel and the host
// session around it. Read from a machine description file; every field settable for tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/fit/Shapes.h"

namespace quillmet::sim {

struct ProbeTip {
    std::string name;
    double diameter = 4;  // mm
};

struct MachineSettings {
    std::string name = "Simulated CMM";
    bool onLine = true;
    bool dcc = true;
    bool rotaryTable = false;
    bool inches = false;
    int32_t lengthDecimals = 4;
    int32_t angleDecimals = 4;
    std::string plane = "XY";       // the working plane: XY, YZ or ZX
    double altitude = 10;           // mm
    double clearance = 5;           // mm
    double scanSpeed = 5;           // primary, mm/s
    double secondaryScanSpeed = 2;  // mm/s
    int32_t averagingFilter = 3;
    double scanSampleRate = 50;  // positions an analog probe reports per second while it tracks
    double version = 2.1;        // controller version ("RV -1")
    int32_t hostMlbVersion = 1;
    bool bestFit = true;  // minimum-zone fits ("SMP400Available")
    bool snapshot = false;
    bool limitTolerancing = false;
    bool mmcTolerancing = false;
    std::vector<ProbeTip> tips = {{"T1A0B0", 4}};
    std::string activeTip = "T1A0B0";
    Vec3 home = Vec3(0, 0, 100);
    Vec3 travelMin = Vec3(-1000, -1000, -1000);
    Vec3 travelMax = Vec3(1000, 1000, 1000);
    double search = 5;                // how far a touch searches beyond its target, mm
    double speed = 0;                 // of the DCC moves, mm/s; 0: the machine is there at once
    std::optional<int32_t> language;  // the session's language; unset: the user's locale's
    std::string userKey = "Kelvory\\Users\\Demo";
    std::string machineKey = "Kelvory\\Machines\\Demo";
    std::string probesKey = "Probes\\DemoSet";
    bool touchScreen = false;
    bool largeFormat = false;

    // Fields missing from the description keep the defaults above. Raises std::runtime_error
    // naming the file and key at fault.
    static MachineSettings Load(const std::filesystem::path& file);
    static MachineSettings FromJson(const nlohmann::json& description, std::string_view origin);

    const ProbeTip* FindTip(std::string_view name) const;
};

}  // namespace quillmet::sim
