// MachineSettings: reading a machine description.
#include "sim/MachineSettings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/AsciiCase.h"
#include "sim/part/JsonReading.h"

namespace quillmet::sim {
namespace {

// Reads a number, or takes the fallback when the key is missing, and refuses fractions and values
// outside low..high. For example, 3.5 or 8 for a 0..7 range raises. NaN also raises, because it
// never equals its floor. A fallback outside the range would raise as well.
int32_t WholeNumber(const nlohmann::json& d, std::string_view key, int32_t fallback, int32_t low, int32_t high) {
    double v = JsonReading::Number(d, key, fallback);
    if (v != std::floor(v) || v < low || v > high)
        throw std::invalid_argument("'" + std::string(key) + "' must be a whole number from " + std::to_string(low) +
                                    " to " + std::to_string(high));
    return int32_t(v);
}

}  // namespace

// Passes the file path as the origin, so every message names the file.
MachineSettings MachineSettings::Load(const std::filesystem::path& file) {
    return FromJson(JsonReading::File(file, "the machine description"), file.string());
}

MachineSettings MachineSettings::FromJson(const nlohmann::json& d, std::string_view origin) {
    using namespace JsonReading;
    MachineSettings m;
    // Any std::invalid_argument raised below is rethrown as std::runtime_error prefixed by the
    // origin, such as "m.json: 'plane' must be XY, YZ or ZX".
    try {
        if (!d.is_object()) throw std::invalid_argument("the description must be an object");
        m.name = Text(d, "name", m.name);
        m.onLine = Boolean(d, "onLine", m.onLine);
        m.dcc = Boolean(d, "dcc", m.dcc);
        m.rotaryTable = Boolean(d, "rotaryTable", m.rotaryTable);
        m.inches = Boolean(d, "inches", m.inches);
        m.lengthDecimals = WholeNumber(d, "lengthDecimals", m.lengthDecimals, 0, 9);
        m.angleDecimals = WholeNumber(d, "angleDecimals", m.angleDecimals, 0, 9);
        // The plane is upper-cased before the check, so "zx" is accepted and stored as "ZX", which
        // is the form HostState compares against.
        m.plane = AsciiCase::Upper(Text(d, "plane", m.plane));
        if (m.plane != "XY" && m.plane != "YZ" && m.plane != "ZX")
            throw std::invalid_argument("'plane' must be XY, YZ or ZX");
        m.altitude = Number(d, "altitude", m.altitude);
        m.clearance = Number(d, "clearance", m.clearance);
        if (d.contains("scanSpeeds")) {
            const auto& s = d["scanSpeeds"];
            if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number())
                throw std::invalid_argument("'scanSpeeds' must be two numbers [primary, secondary]");
            m.scanSpeed = s[0].get<double>();
            m.secondaryScanSpeed = s[1].get<double>();
        }
        m.averagingFilter = WholeNumber(d, "averagingFilter", m.averagingFilter, 0, 7);
        if (d.contains("scanSampleRate")) m.scanSampleRate = Positive(d, "scanSampleRate");
        m.version = Number(d, "version", m.version);
        m.hostMlbVersion = WholeNumber(d, "hostMlbVersion", m.hostMlbVersion, 0, 1000000);
        m.bestFit = Boolean(d, "bestFit", m.bestFit);
        m.snapshot = Boolean(d, "snapshot", m.snapshot);
        m.limitTolerancing = Boolean(d, "limitTolerancing", m.limitTolerancing);
        m.mmcTolerancing = Boolean(d, "mmcTolerancing", m.mmcTolerancing);
        if (d.contains("tips")) {
            if (!d["tips"].is_array() || d["tips"].empty())
                throw std::invalid_argument("'tips' must list the probe tips");
            // Listed tips replace the defaults rather than joining them. Because an empty list is
            // refused, tips is never empty when front() is read below.
            m.tips.clear();
            for (const auto& t : d["tips"]) m.tips.push_back({Text(t, "name"), Positive(t, "diameter")});
        }
        // The active tip defaults to the first tip's name. FindTip compares without case, so
        // "t1a0b0" passes, but the name is stored as written.
        m.activeTip = Text(d, "activeTip", m.tips.front().name);
        if (!m.FindTip(m.activeTip)) throw std::invalid_argument("'activeTip' names no tip of 'tips'");
        if (d.contains("home")) m.home = Point(d, "home");
        if (d.contains("travel")) {
            m.travelMin = Point(d["travel"], "min");
            m.travelMax = Point(d["travel"], "max");
            // Every axis of max must exceed min. For example, min z 0 and max z 0 is refused.
            if ((m.travelMax - m.travelMin).minCoeff() <= 0)
                throw std::invalid_argument("'travel' must have max above min");
        }
        m.search = Number(d, "search", m.search);
        if (m.search <= 0) throw std::invalid_argument("'search' must be a positive number");
        m.speed = Number(d, "speed", m.speed);
        // Written as !(speed >= 0) so that NaN fails too; isfinite rejects infinity. 0 is allowed.
        if (!(m.speed >= 0) || !std::isfinite(m.speed))
            throw std::invalid_argument("'speed' must be a number from 0 up");
        // language stays unset unless the key is present, so the fallback 0 is never used.
        if (d.contains("language")) m.language = WholeNumber(d, "language", 0, 0, 65535);
        m.userKey = Text(d, "userKey", m.userKey);
        m.machineKey = Text(d, "machineKey", m.machineKey);
        m.probesKey = Text(d, "probesKey", m.probesKey);
        m.touchScreen = Boolean(d, "touchScreen", m.touchScreen);
        m.largeFormat = Boolean(d, "largeFormat", m.largeFormat);
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(std::string(origin) + ": " + e.what());
    }
    return m;
}

// Returns the first tip whose name matches without case, or nullptr. The pointer points into tips
// and stays valid only while tips is unchanged.
const ProbeTip* MachineSettings::FindTip(std::string_view tipName) const {
    for (const ProbeTip& t : tips)
        if (AsciiCase::Equal(t.name, tipName)) return &t;
    return nullptr;
}

}  // namespace quillmet::sim
