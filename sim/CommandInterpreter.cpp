// CommandInterpreter: parsing and executing the host's command lines.
#include "sim/CommandInterpreter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

#include "agent/host/CoreData.h"
#include "agent/host/FormattedReport.h"
#include "platform/AsciiCase.h"
#include "platform/locale/NumberFormat.h"
#include "sim/FeatureBuilder.h"
#include "sim/HostStatus.h"
#include "sim/ScanPath.h"
#include "sim/Scanner.h"
#include "sim/fit/FitError.h"

namespace quillmet::sim {
namespace {

using AsciiCase::Upper;

// Strips spaces only, not tabs. All-blank text gives an empty view, which Split and the parameter
// checks treat as no parameters.
std::string_view Trim(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Splits on every comma and trims each part. Blank input gives no parts, but "a,,b" gives an empty
// middle part and "a," an empty last one, so callers still check each part.
std::vector<std::string> Split(std::string_view params) {
    std::vector<std::string> parts;
    if (Trim(params).empty()) return parts;
    while (true) {
        size_t comma = params.find(',');
        parts.emplace_back(Trim(params.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        params.remove_prefix(comma + 1);
    }
    return parts;
}

// Parses the trimmed text in the invariant number format and gives nothing when the parse fails,
// so callers can tell a bad number from zero.
std::optional<double> Number(std::string_view text) {
    ParsedNumber n = ParseInvariantNumber(Trim(text));
    if (!n.Ok()) return std::nullopt;
    return n.value;
}

// The three source names are accepted in any case, and all of them mean the one point buffer.
bool IsBuffer(std::string_view source) {
    std::string s = Upper(Trim(source));
    return s == "INTERNAL" || s == "SCANDATA" || s == "FLTRDATA";
}

// Indexed by host feature code, so entry 0 is never used. Circles, spheres, cylinders, cones,
// ellipses and widths take three codes each, for their external, plain and internal forms.
const char* const kHostTypeNames[] = {"",         "Point",    "Plane",  "Line",   "Circle",   "Circle",
                                      "Circle",   "Sphere",   "Sphere", "Sphere", "Cylinder", "Cylinder",
                                      "Cylinder", "Cone",     "Cone",   "Cone",   "Ellipse",  "Ellipse",
                                      "Ellipse",  "Distance", "Width",  "Width",  "Width"};

std::string TypeName(int32_t code) {
    // A code outside the table gets the generic name, which Format then shortens to "Feature" for
    // the default name.
    if (code < hostCode::kPoint || code > hostCode::kWidthLast) return "Feature";
    std::string name = kHostTypeNames[code];
    // The kind is the code's place in its group of three, counted from the first circle code. The
    // single distance code breaks that counting before the widths, so widths count from their own
    // first code. Kind 0 adds " (external)", kind kInternal adds " (internal)", and the middle
    // form adds nothing.
    if (code >= hostCode::kCircleFirst && code != hostCode::kDistance) {
        int kind = (code - hostCode::kCircleFirst) % 3;
        if (code >= hostCode::kWidthFirst) kind = (code - hostCode::kWidthFirst) % 3;
        name += kind == 0 ? " (external)" : kind == hostCode::kInternal ? " (internal)" : "";
    }
    return name;
}

}  // namespace

// Keeps a reference to the host state, so that state must outlive the interpreter.
CommandInterpreter::CommandInterpreter(HostState& state) : m_state(state) {}

void CommandInterpreter::SetRefusal(const std::string& mnemonic, int32_t status) {
    // Clearing is done by giving status kOk. Mnemonics are stored upper-cased so that the
    // upper-cased lookup in Execute finds them whatever case the caller used.
    if (status == status::kOk)
        m_refusals.erase(Upper(mnemonic));
    else
        m_refusals[Upper(mnemonic)] = status;
}

void CommandInterpreter::Fail(int32_t status, std::string message) {
    // S0 carries the command's status as the program reads it; the message is only for display.
    m_state.registers.S0 = status;
    m_message = std::move(message);
}

void CommandInterpreter::Succeed(std::string message) {
    m_state.registers.S0 = status::kOk;
    m_message = std::move(message);
}

// Off line is tested before the DCC, so an off-line machine without DCC reports kOffLine.
bool CommandInterpreter::RequireMachine(bool needsDcc) {
    if (!m_state.settings.onLine) {
        Fail(status::kOffLine, "the machine is off line");
        return false;
    }
    if (needsDcc && !m_state.settings.dcc) {
        Fail(status::kNoDcc, "the machine has no DCC");
        return false;
    }
    return true;
}

// Makes the registers show the newest feature: its report value table in s, its code in S4 and its
// position in S7, s8 and s10 in program units. With no feature, the table and the code are cleared
// and the position registers are left as they were.
void CommandInterpreter::ShowCurrentFeature() {
    Registers& r = m_state.registers;
    if (m_state.features.empty()) {
        r.s = {};
        r.S4 = 0;
        return;
    }
    const MeasuredFeature& f = m_state.features.back();
    r.s = ReportTable::Load(f, m_state.ReportSettings());
    r.S4 = f.code;
    double unit = m_state.Unit();
    r.S7 = f.position.x() / unit;
    r.s8 = f.position.y() / unit;
    r.s10 = f.position.z() / unit;
}

void CommandInterpreter::PushFeature(MeasuredFeature feature) {
    // The newest feature is the current one: every command that adds a feature goes through here
    // so that the registers follow it.
    m_state.features.push_back(std::move(feature));
    ShowCurrentFeature();
}

// Each line resets the message and the travelled distance first. Then, in this order, come empty
// lines, the first prompt line ("~"), the two fixed priority lines, and finally the mnemonic,
// which is split off at the first blank and upper-cased.
CommandInterpreter::Outcome CommandInterpreter::Execute(std::string_view rawLine) {
    std::string_view line = Trim(rawLine);
    m_message.clear();
    m_distance = 0;
    if (line.empty()) {
        Fail(status::kMalformed, "empty command line");
        return Outcome::Done;
    }
    if (line.front() == '~') {
        Prompt(line, true);
        return Outcome::Done;
    }
    // The two priority lines are also accepted through the normal queue, and they act just as they
    // do when posted ahead of it.
    if (line == "%&17=1" || line == "8&DV") {
        ExecutePriority(line);
        return Outcome::Done;
    }
    size_t blank = line.find(' ');
    std::string mnemonic = Upper(line.substr(0, blank));
    std::string_view params = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    // Refusals are checked before any parameter, so a refused mnemonic fails with its set status
    // even when its parameters are wrong.
    if (auto refused = m_refusals.find(mnemonic); refused != m_refusals.end()) {
        Fail(refused->second, mnemonic + ": refused");
        return Outcome::Done;
    }
    std::vector<std::string> p = Split(params);
    Registers& r = m_state.registers;
    double unit = m_state.Unit();

    // The count must be exact; blank parameters count as zero.
    auto requireParams = [&](size_t count) {
        if (p.size() == count) return true;
        Fail(status::kMalformed,
             mnemonic + ": expected " + std::to_string(count) + " parameters, got " + std::to_string(p.size()));
        return false;
    };
    auto requireBuffer = [&](size_t at) {
        if (p.size() > at && IsBuffer(p[at])) return true;
        Fail(status::kMalformed, mnemonic + ": the source must be INTERNAL");
        return false;
    };
    auto requireFeature = [&]() {
        if (!m_state.features.empty()) return true;
        Fail(status::kNoFeature, mnemonic + ": no measured feature");
        return false;
    };

    if (mnemonic == "XY" || mnemonic == "YZ" || mnemonic == "ZX") {
        if (!requireParams(0)) return Outcome::Done;
        Plane(mnemonic);
    } else if (mnemonic == "ST") {
        Declare(params);
    } else if (mnemonic == "CM") {
        Compensation(params);
    } else if (mnemonic == "MN") {
        if (!requireParams(0)) return Outcome::Done;
        m_state.manualMode = true;
        Succeed("manual mode");
    } else if (mnemonic == "CB" || mnemonic == "UM") {
        // CB and UM take only the buffer name. UM on an empty buffer fails with kNoSuchPoint and
        // leaves the buffer as it is.
        if (!requireParams(1) || !requireBuffer(0)) return Outcome::Done;
        if (mnemonic == "CB") {
            m_state.buffer.clear();
            Succeed("point buffer emptied");
        } else if (m_state.buffer.empty()) {
            Fail(status::kNoSuchPoint, "UM: the point buffer is empty");
        } else {
            m_state.buffer.pop_back();
            Succeed("the newest point removed");
        }
    } else if (mnemonic == "BM") {
        // BM INTERNAL,x,y,z,i,j,k: the position is scaled to internal units and the vector is
        // normalised, while a zero vector is kept as zero instead of being divided by zero.
        if (!requireParams(7) || !requireBuffer(0)) return Outcome::Done;
        double v[6];
        for (int i = 0; i < 6; ++i) {
            auto n = Number(p[size_t(i + 1)]);
            // Fail returns nothing; the comma expression hands Outcome::Done back in the same
            // statement, and the same pattern is used in the other branches below.
            if (!n) return Fail(status::kMalformed, "BM: '" + p[size_t(i + 1)] + "' is not a number"), Outcome::Done;
            v[i] = *n;
        }
        Vec3 vector(v[3], v[4], v[5]);
        m_state.buffer.push_back(
            {Vec3(v[0], v[1], v[2]) * unit, vector.norm() > 0 ? Vec3(vector.normalized()) : Vec3::Zero()});
        Succeed("point added to the buffer");
    } else if (mnemonic == "QQ") {
        std::string opts = Upper(Trim(params));
        // Options are "$" followed by letters from CRIQSD. "I" keeps the touch from making a point
        // feature and "Q" turns off the check that the touch landed on the aimed feature; the
        // others are accepted without effect here.
        if (opts.empty() || opts.front() != '$')
            return Fail(status::kMalformed, "QQ: the options must start with $"), Outcome::Done;
        if (opts.find_first_not_of("$CRIQSD") != std::string::npos)
            return Fail(status::kMalformed, "QQ: unknown option in '" + opts + "'"), Outcome::Done;
        if (!RequireMachine(false)) return Outcome::Done;
        m_probeMakesFeature = opts.find('I') == std::string::npos;
        m_qualify = opts.find('Q') == std::string::npos;
        m_wait = Wait::Probe;
        m_message = "waiting for a touch";
        // The line stays open until Offer gets a touch, a finish, a recorded move or a point
        // deletion, or until a stop ends it.
        return Outcome::Waiting;
    } else if (mnemonic == "QP") {
        std::string opt = Upper(Trim(params));
        if (opt != "" && opt != "Q") return Fail(status::kMalformed, "QP: unknown option '" + opt + "'"), Outcome::Done;
        if (!RequireMachine(false)) return Outcome::Done;
        // With "Q" the answer waits for the operator; without it the probe position comes back at
        // once, with S7 set to 0 and the coordinates in s8, s10 and s11.
        if (opt == "Q") {
            m_wait = Wait::QueryPosition;
            m_message = "waiting for a move or a touch";
            return Outcome::Waiting;
        }
        r.S7 = 0;
        r.s8 = m_state.probe.x() / unit;
        r.s10 = m_state.probe.y() / unit;
        r.s11 = m_state.probe.z() / unit;
        Succeed("probe position");
    } else if (mnemonic == "PB") {
        if (!requireParams(0) || !RequireMachine(false)) return Outcome::Done;
        m_wait = Wait::ProbeButton;
        m_message = "waiting for a touch";
        return Outcome::Waiting;
    } else if (mnemonic == "IM" || mnemonic == "RE") {
        if (!requireParams(0)) return Outcome::Done;
        // The point feature is made from the last touch taken by any command, and the buffer is
        // left unchanged.
        if (!m_state.lastTouch) return Fail(status::kNoSuchPoint, mnemonic + ": no touch to take"), Outcome::Done;
        PushFeature(
            FeatureBuilder::Point(m_state.lastTouch->centre, m_state.lastTouch->vector, m_state.WorkingPlane()));
        Succeed("point feature of the last touch");
    } else if (mnemonic == "QV") {
        if (!requireParams(0)) return Outcome::Done;
        // Gives the vector of the newest buffer point, or zero for an empty buffer. Being a
        // direction, it is not divided by the unit.
        Vec3 v = m_state.buffer.empty() ? Vec3::Zero() : m_state.buffer.back().vector;
        r.S7 = v.x();
        r.s8 = v.y();
        r.s10 = v.z();
        Succeed("probe vector");
    } else if (mnemonic == "RB") {
        Recall(params);
    } else if (mnemonic == "MV") {
        // MV takes one or three comma-separated parts, but the whole trimmed parameter text goes
        // to CompensatePoint as one compensation text.
        if (p.size() != 1 && p.size() != 3)
            return Fail(status::kMalformed, "MV: expected a compensation text"), Outcome::Done;
        if (!requireFeature()) return Outcome::Done;
        MeasuredFeature& f = m_state.features.back();
        if (f.shape != MeasuredFeature::Shape::Point)
            return Fail(status::kNotNow, "MV: the current feature is not a point"), Outcome::Done;
        FeatureBuilder::Context c{m_state.WorkingPlane(), m_state.TipRadius(), m_state.compensation, m_state.bestFit};
        FeatureBuilder::CompensatePoint(f, Trim(params), c);
        ShowCurrentFeature();
        Succeed("point compensated");
    } else if (mnemonic == "CP") {
        std::string opt = Upper(Trim(params));
        if (opt != "" && opt != "P") return Fail(status::kMalformed, "CP: unknown option '" + opt + "'"), Outcome::Done;
        if (!requireFeature()) return Outcome::Done;
        MeasuredFeature& f = m_state.features.back();
        // The host chooses the direction itself, and "P" is passed on as a flag. The chosen text
        // comes back in S0D.
        r.S0D = FeatureBuilder::CompensationDirection(f, m_state.WorkingPlane(), opt == "P");
        // The host compensates the feature as it finds it should be: a rebuild afterwards is only
        // needed to take the compensation off again or to give it another direction.
        if (Upper(r.S0D) != "OFF") {
            if (f.shape == MeasuredFeature::Shape::Point) {
                FeatureBuilder::Context c{m_state.WorkingPlane(), m_state.TipRadius(), m_state.compensation,
                                          m_state.bestFit};
                FeatureBuilder::CompensatePoint(f, r.S0D, c);
            } else if (f.compensatedAs) {
                f = f.compensatedAs(r.S0D);
            }
            ShowCurrentFeature();
        }
        Succeed("compensation " + r.S0D);
    } else if (mnemonic == "PO") {
        // "PO D" drops the newest feature, and the one before it becomes current.
        if (Upper(Trim(params)) != "D") return Fail(status::kMalformed, "PO: expected D"), Outcome::Done;
        if (!requireFeature()) return Outcome::Done;
        m_state.features.pop_back();
        ShowCurrentFeature();
        Succeed("feature dropped");
    } else if (mnemonic == "XC") {
        if (!requireParams(0)) return Outcome::Done;
        auto& f = m_state.features;
        // Both of the two newest features must be marked as steps. SC pushes the second step below
        // the first, so swapping them makes the other step current.
        if (f.size() < 2 || !f.back().stepPair || !f[f.size() - 2].stepPair)
            return Fail(status::kNotNow, "XC: the current feature is not a step cylinder"), Outcome::Done;
        std::swap(f.back(), f[f.size() - 2]);
        ShowCurrentFeature();
        Succeed("the other step");
    } else if (mnemonic == "EN") {
        if (!requireParams(0) || !requireFeature()) return Outcome::Done;
        // The rms deviation of the newest feature's fit, in program units.
        r.S7 = m_state.features.back().rms / unit;
        Succeed("rms deviation");
    } else if (mnemonic == "B2" || mnemonic == "B3" || mnemonic == "BP" || mnemonic == "BC" || mnemonic == "BD" ||
               mnemonic == "BI" || mnemonic == "BK" || mnemonic == "BS" || mnemonic == "BW" || mnemonic == "SC" ||
               mnemonic == "OP") {
        // Builds a feature from the point buffer with the command's options.
        Build(mnemonic, params);
    } else if (mnemonic == "AM" || mnemonic == "WM") {
        Move(params);
    } else if (mnemonic == "VT") {
        VectorTouch(params);
    } else if (mnemonic == "SU") {
        SearchTouch(params);
    } else if (mnemonic == "AK") {
        // Either one axis name (stored upper-cased) or three numbers (stored as typed); the text
        // is kept as the tracking state.
        if (p.size() == 1 && FeatureBuilder::AxisOf(p[0])) {
            m_state.tracking = "AK " + Upper(p[0]);
        } else if (p.size() == 3 && Number(p[0]) && Number(p[1]) && Number(p[2])) {
            m_state.tracking = "AK " + p[0] + "," + p[1] + "," + p[2];
        } else {
            return Fail(status::kMalformed, "AK: expected an axis or three components"), Outcome::Done;
        }
        Succeed("tracking " + m_state.tracking);
    } else if (mnemonic == "AD") {
        if (!(p.empty() || (p.size() == 1 && p[0] == "0")))
            return Fail(status::kMalformed, "AD: expected nothing or 0"), Outcome::Done;
        m_state.tracking = p.empty() ? "AD" : "AD 0";
        Succeed("tracking off");
    } else if (mnemonic == "AG") {
        Agent(params);
    } else if (mnemonic == "GT") {
        // Sets the tip whose name FindTip matches; the name is stored as the tip spells it, not as
        // the line gave it.
        if (!requireParams(1)) return Outcome::Done;
        const ProbeTip* tip = m_state.settings.FindTip(p[0]);
        if (!tip) return Fail(status::kUnknownTip, "GT: no tip " + p[0]), Outcome::Done;
        m_state.settings.activeTip = tip->name;
        Succeed("tip " + tip->name);
    } else if (mnemonic == "PR") {
        if (!requireParams(0)) return Outcome::Done;
        // The probe size reported is the tip's diameter, twice its radius, in program units.
        r.S7 = 2 * m_state.TipRadius() / unit;
        Succeed("probe size");
    } else if (mnemonic == "RV") {
        // One parameter is allowed but does not change the answer.
        if (p.size() > 1) return Fail(status::kMalformed, "RV: one parameter at most"), Outcome::Done;
        r.S7 = m_state.settings.version;
        Succeed("controller version");
    } else if (mnemonic == "KS") {
        if (!requireParams(0)) return Outcome::Done;
        // Both speeds are converted to program units like positions, by dividing by the unit.
        r.S7 = m_state.settings.scanSpeed / unit;
        r.s8 = m_state.settings.secondaryScanSpeed / unit;
        Succeed("scan speeds");
    } else if (mnemonic == "FS") {
        if (!requireParams(0)) return Outcome::Done;
        r.S7 = m_state.settings.averagingFilter;
        Succeed("averaging filter");
    } else if (mnemonic == "BZ") {
        // The notice goes out only when a handler is set; the command succeeds either way.
        if (onNotice) onNotice("beep " + std::string(Trim(params)));
        Succeed("beep");
    } else if (mnemonic == "G$") {
        Prompt(params, false);
        // Prompt sets the Answer wait only when it succeeds; a malformed prompt ends the line at
        // once with its failure status.
        if (m_wait == Wait::Answer) return Outcome::Waiting;
    } else if (mnemonic == "DT") {
        Deviation(params);
    } else if (mnemonic == "FM") {
        Format(params, false);
    } else if (mnemonic == "RP") {
        Format(params, true);
    } else if (mnemonic == "DV") {
        SetValue(params);
    } else if (mnemonic == "SF") {
        Save(params);
    } else if (mnemonic == "ID") {
        // The identification is kept until the next SF takes it for the saved feature and clears
        // it.
        m_state.identification = std::string(Trim(params));
        Succeed("identification");
    } else {
        Fail(status::kUnknownCommand, "unknown command '" + mnemonic + "'");
    }
    return Outcome::Done;
}

// The stop line ends any wait with kStopped, and deleting the newest point quietly accepts an
// empty buffer. Neither touches S0 unless a wait is ended.
void CommandInterpreter::ExecutePriority(std::string_view rawLine) {
    std::string_view line = Trim(rawLine);
    if (line == "%&17=1") {
        if (Waiting()) EndWait(status::kStopped);
        m_message = "stop";
    } else if (line == "8&DV") {
        if (!m_state.buffer.empty()) m_state.buffer.pop_back();
        m_message = "the newest point deleted";
    } else {
        // Anything else posted ahead of the queue runs at once; a priority line has no answer.
        Outcome outcome = Execute(line);
        // A priority line cannot be left waiting: a command that would wait is ended at once with
        // kNotNow.
        if (outcome == Outcome::Waiting) EndWait(status::kNotNow);
    }
}

std::string CommandInterpreter::WaitingFor() const {
    switch (m_wait) {
        case Wait::Probe: return "a touch";
        case Wait::Answer: return "an answer D, P or R";
        case Wait::QueryPosition: return "a move or a touch";
        case Wait::ProbeButton: return "a touch";
        case Wait::None: return "";
    }
    return "";
}

void CommandInterpreter::EndWait(int32_t code) {
    // The wait is cleared before the status is set, so Waiting() is false by the time the program
    // reads the answer.
    m_wait = Wait::None;
    Fail(code, std::string(StatusText(code)));
}

// Probes from start along direction for up to distance, passing on the state's noise source and
// the form and noise scales.
std::optional<Contact> CommandInterpreter::TouchAlong(const Vec3& start, const Vec3& direction, double distance) {
    return m_state.part.Probe(start, direction, m_state.TipRadius(), distance, m_state.noise, m_state.formScale,
                              m_state.noiseScale);
}

// A touch aimed at a named feature's location, or at a free point, where a zero normal counts as
// +Z. Only a named feature limits the approach by its room; a free point keeps the full search
// distance.
std::optional<Contact> CommandInterpreter::OperatorTouch(const OperatorAction& action, bool qualify) {
    double tip = m_state.TipRadius(), search = m_state.settings.search;
    SurfacePoint target;
    const PartFeature* aimed = nullptr;
    double room = 1e9;
    if (auto* t = std::get_if<operatorAction::TouchFeature>(&action)) {
        aimed = m_state.part.Find(t->feature);
        if (!aimed) {
            Fail(status::kMissed, "the part has no feature " + t->feature);
            return std::nullopt;
        }
        try {
            target = aimed->At(t->at);
        } catch (const std::invalid_argument& e) {
            Fail(status::kMissed, e.what());
            return std::nullopt;
        }
        // Room is the free space in front of the target; it limits how far the probe can stand off
        // inside a bore.
        room = aimed->Room(target);
    } else {
        const auto& at = std::get<operatorAction::TouchAt>(action);
        target = {at.point, at.normal.norm() > 0 ? Vec3(at.normal.normalized()) : Vec3::UnitZ()};
    }
    // The probe comes from a little off the surface, no farther than a bore leaves room for.
    double approach = std::min(search, room - 2 * tip - 0.01);
    if (approach <= 0.01) {
        Fail(status::kMissed, "the tip does not fit into " + (aimed ? aimed->Name() : std::string("the opening")));
        return std::nullopt;
    }
    // The tip centre starts approach beyond contact distance and travels approach plus search, so
    // it can also reach a surface lying up to search behind the aimed point.
    Vec3 start = target.point + target.normal * (tip + approach);
    auto contact = TouchAlong(start, -target.normal, approach + search);
    // The probe is left at the start point, whether or not the touch hits.
    m_state.probe = start;
    if (!contact) {
        Fail(status::kMissed, "the probe met no surface");
        return std::nullopt;
    }
    // When qualifying, the contact must be on the aimed feature and within 1.0 of the target
    // point.
    if (qualify && aimed && (contact->feature != aimed || (contact->point - target.point).norm() > 1.0)) {
        Fail(status::kMissed, "the touch landed on " + contact->feature->Name() + ", not on " + aimed->Name());
        return std::nullopt;
    }
    return contact;
}

// Each taken point goes into the buffer with its compensation vector and becomes the last touch.
// Its centre is reported in S7, s8 and s10 in program units.
void CommandInterpreter::TakePoint(const Contact& contact) {
    m_state.buffer.push_back({contact.centre, contact.vector});
    m_state.lastTouch = contact;
    double unit = m_state.Unit();
    Registers& r = m_state.registers;
    r.S7 = contact.centre.x() / unit;
    r.s8 = contact.centre.y() / unit;
    r.s10 = contact.centre.z() / unit;
}

// Gives an operator action to the waiting command. The result is true when the action was used;
// false means the action does not fit the wait, which then goes on unchanged.
bool CommandInterpreter::Offer(const OperatorAction& action) {
    using namespace operatorAction;
    // A probe move is taken in any state, even with no command waiting, and leaves S0 alone.
    if (auto* move = std::get_if<MoveProbe>(&action)) {
        m_state.probe = move->position;
        m_message = "probe moved";
        return true;
    }
    Registers& r = m_state.registers;
    double unit = m_state.Unit();
    bool touch = std::holds_alternative<TouchFeature>(action) || std::holds_alternative<TouchAt>(action);
    auto setPosition = [&](const Vec3& p) {
        r.s8 = p.x() / unit;
        r.s10 = p.y() / unit;
        r.s11 = p.z() / unit;
    };
    switch (m_wait) {
        case Wait::None: return false;
        case Wait::Probe:
            if (touch) {
                // The wait ends before the touch is tried, so a missed touch is still the waiting
                // command's answer, with the status OperatorTouch set.
                m_wait = Wait::None;
                auto contact = OperatorTouch(action, m_qualify);
                if (!contact) return true;  // the failure is the probing command's answer
                TakePoint(*contact);
                if (m_probeMakesFeature)
                    PushFeature(FeatureBuilder::Point(contact->centre, contact->vector, m_state.WorkingPlane()));
                Succeed("point taken on " + contact->feature->Name());
                return true;
            }
            // Finish, a recorded move and a point deletion each end the touch wait with their own
            // host status, not with kOk.
            if (std::holds_alternative<Finish>(action)) return EndWait(CoreData::kOperatorFinished), true;
            if (std::holds_alternative<RecordMove>(action)) return EndWait(CoreData::kMoveRecorded), true;
            if (std::holds_alternative<DeletePoint>(action)) return EndWait(CoreData::kPointDeleted), true;
            return false;
        case Wait::Answer:
            if (auto* answer = std::get_if<Answer>(&action)) {
                std::string text = Upper(Trim(answer->text));
                // Only D, P or R ends the answer wait; any other text is refused and the prompt
                // stays open.
                if (text != "D" && text != "P" && text != "R") return false;
                m_wait = Wait::None;
                r.S0D = text;
                Succeed("answer " + text);
                return true;
            }
            return false;
        case Wait::QueryPosition:
        case Wait::ProbeButton: {
            bool query = m_wait == Wait::QueryPosition;
            if (touch) {
                m_wait = Wait::None;
                auto contact = OperatorTouch(action, false);
                if (!contact) return true;
                m_state.lastTouch = contact;
                // S7 tells what happened. For QP Q a touch gives 1 and a move 0; for PB a touch
                // gives 2, a move 1 and a finish 0. The position goes to s8, s10 and s11.
                r.S7 = query ? 1 : 2;
                setPosition(contact->centre);
                Succeed("touch on " + contact->feature->Name());
                return true;
            }
            if (std::holds_alternative<RecordMove>(action)) {
                m_wait = Wait::None;
                r.S7 = query ? 0 : 1;
                setPosition(m_state.probe);
                Succeed("move recorded");
                return true;
            }
            if (std::holds_alternative<Finish>(action)) {
                // Finish fails QP Q with kOperatorFinished but is a plain success for PB.
                if (query) return EndWait(CoreData::kOperatorFinished), true;
                m_wait = Wait::None;
                r.S7 = 0;
                Succeed("finished");
                return true;
            }
            return false;
        }
    }
    return false;
}

void CommandInterpreter::Plane(std::string_view plane) {
    // The mnemonic itself (XY, YZ or ZX) is stored as the working plane's name.
    m_state.settings.plane = std::string(plane);
    Succeed("working plane " + m_state.settings.plane);
}

void CommandInterpreter::Declare(std::string_view params) {
    auto p = Split(params);
    // Three numbers declare a point; with eight, the fourth is the host feature code, truncated to
    // a whole number. Every part must parse as a number.
    if (p.size() != 3 && p.size() != 8) return Fail(status::kMalformed, "ST: expected 3 or 8 parameters");
    std::vector<double> v;
    for (const auto& s : p) {
        auto n = Number(s);
        if (!n) return Fail(status::kMalformed, "ST: '" + s + "' is not a number");
        v.push_back(*n);
    }
    int32_t code = p.size() == 3 ? hostCode::kPoint : int32_t(v[3]);
    if (code < hostCode::kPoint || code > hostCode::kWidthLast)
        return Fail(status::kMalformed, "ST: no feature code " + p[3]);
    // A declared feature has no geometry yet: its report shows an empty table.
    MeasuredFeature declared;
    declared.code = code;
    m_state.registers.s = ReportTable::Load(declared, m_state.ReportSettings());
    m_state.registers.S4 = code;
    Succeed("declared " + TypeName(code));
}

void CommandInterpreter::Compensation(std::string_view params) {
    auto p = Split(params);
    // Without parameters CM only reports the current best fit in s8.
    if (p.empty()) {
        m_state.registers.s8 = m_state.bestFit;
        return Succeed("best fit");
    }
    if (p.size() > 2 || p[0].empty()) return Fail(status::kMalformed, "CM: expected a mode and a best fit at most");
    int bestFit = 0;
    if (p.size() == 2) {
        // Best fit codes map to their position in this list: LSQ 0, MCC 1, MIC 2, MRS 3. Without
        // one, the best fit goes back to 0; the mode text itself is stored without a check.
        static const char* const kCodes[] = {"LSQ", "MCC", "MIC", "MRS"};
        auto it = std::find(std::begin(kCodes), std::end(kCodes), Upper(p[1]));
        if (it == std::end(kCodes)) return Fail(status::kMalformed, "CM: no best fit " + p[1]);
        bestFit = int(it - std::begin(kCodes));
    }
    m_state.compensation = Upper(p[0]);
    m_state.bestFit = bestFit;
    Succeed("compensation " + m_state.compensation);
}

void CommandInterpreter::Build(std::string_view mnemonic, std::string_view params) {
    auto p = Split(params);
    if (p.empty() || !IsBuffer(p[0]))
        return Fail(status::kMalformed, std::string(mnemonic) + ": the source must be INTERNAL");
    // The buffer is copied here, and each closure below captures these copies, so a later rebuild
    // through compensatedAs uses the same points even after the buffer has changed.
    std::vector<Vec3> points, vectors;
    for (const BufferPoint& b : m_state.buffer) {
        points.push_back(b.centre);
        vectors.push_back(b.vector);
    }
    FeatureBuilder::Context c{m_state.WorkingPlane(), m_state.TipRadius(), m_state.compensation, m_state.bestFit};
    // Pushes the feature built by make from the buffer's points, able to build itself again with
    // another compensation.
    using Make = std::function<MeasuredFeature(const FeatureBuilder::Context&, const std::string& text)>;
    auto push = [&](Make make, const std::string& text) {
        MeasuredFeature feature = make(c, text);
        // The rebuild keeps the original context apart from the new compensation text, and the
        // feature it returns carries no rebuild closure of its own.
        feature.compensatedAs = [make, c](const std::string& direction) {
            FeatureBuilder::Context compensated = c;
            compensated.compensation = direction;
            MeasuredFeature again = make(compensated, direction);
            again.compensatedAs = nullptr;
            return again;
        };
        PushFeature(std::move(feature));
    };
    // An option counts only as the second and last part, matched in any case.
    auto option = [&](std::string_view word) { return p.size() == 2 && Upper(p[1]) == word; };
    auto bad = [&]() {
        Fail(status::kMalformed, std::string(mnemonic) + ": unknown option '" + (p.size() > 1 ? p[1] : "") + "'");
    };
    try {
        if (mnemonic == "B2" || mnemonic == "B3") {
            // B2 builds a line in the working plane and B3 one in space; only B2 takes an axis or
            // OFF option.
            if (p.size() > 2 || (mnemonic == "B3" && p.size() > 1)) return bad();
            std::string text = p.size() == 2 ? p[1] : "";
            if (!text.empty() && !FeatureBuilder::AxisOf(text) && Upper(text) != "OFF") return bad();
            const bool inPlane = mnemonic == "B2";
            push(
                [points, vectors, inPlane](const FeatureBuilder::Context& at, const std::string& compensation) {
                    return FeatureBuilder::Line(points, vectors, at, inPlane, compensation);
                },
                text);
        } else if (mnemonic == "BP") {
            std::optional<Vec3> orientation;
            std::string text;
            // Four parts give an explicit orientation (i, j, k, not zero, normalised), and two
            // give an axis or OFF. Only the buffer name keeps both unset.
            if (p.size() == 4) {
                auto i = Number(p[1]), j = Number(p[2]), k = Number(p[3]);
                if (!i || !j || !k || Vec3(*i, *j, *k).norm() == 0) return bad();
                orientation = Vec3(*i, *j, *k).normalized();
            } else if (p.size() == 2) {
                text = p[1];
                if (!FeatureBuilder::AxisOf(text) && Upper(text) != "OFF") return bad();
            } else if (p.size() != 1) {
                return bad();
            }
            push(
                [points, vectors, orientation](const FeatureBuilder::Context& at, const std::string& compensation) {
                    return FeatureBuilder::Plane(points, vectors, at, compensation, orientation);
                },
                text);
        } else if (mnemonic == "BC" || mnemonic == "BD" || mnemonic == "BW") {
            if (p.size() > 1 && !option("AP")) return bad();
            const bool autoPlane = option("AP");
            // Circle, ellipse and width share one signature, and "AP" is the only option they
            // take.
            const auto build = mnemonic == "BC"   ? FeatureBuilder::Circle
                               : mnemonic == "BD" ? FeatureBuilder::Ellipse
                                                  : FeatureBuilder::Width;
            push(
                [points, vectors, autoPlane, build](const FeatureBuilder::Context& at, const std::string&) {
                    return build(points, vectors, at, autoPlane);
                },
                {});
        } else if (mnemonic == "BI") {
            if (p.size() > 1 && !option("PLNE")) return bad();
            const bool alongPlaneNormal = option("PLNE");
            push(
                [points, vectors, alongPlaneNormal](const FeatureBuilder::Context& at, const std::string&) {
                    return FeatureBuilder::Cylinder(points, vectors, at, alongPlaneNormal);
                },
                {});
        } else if (mnemonic == "BK" || mnemonic == "BS" || mnemonic == "SC") {
            if (p.size() > 1) return bad();
            if (mnemonic == "BK" || mnemonic == "BS") {
                const auto build = mnemonic == "BK" ? FeatureBuilder::Cone : FeatureBuilder::Sphere;
                push([points, vectors, build](const FeatureBuilder::Context& at,
                                              const std::string&) { return build(points, vectors, at); },
                     {});
            } else {
                // The second step is pushed first and the first through PushFeature, so the first
                // is current and XC can switch to the second.
                auto [first, second] = FeatureBuilder::StepCylinder(points, vectors, c);
                m_state.features.push_back(std::move(second));
                PushFeature(std::move(first));
            }
        } else {  // OP INTERNAL,comp,o1,o2,o3,dir
            // OP INTERNAL,comp,o1,…,dir: every part between the compensation and the last one is
            // an offset, converted to internal units. The compensation part only switches
            // compensation off when it is OFF.
            if (p.size() < 3)
                return Fail(status::kMalformed, "OP: expected INTERNAL, a compensation, offsets and a direction");
            auto direction = FeatureBuilder::AxisOf(p.back());
            if (!direction) return Fail(status::kMalformed, "OP: '" + p.back() + "' is not a direction");
            std::vector<double> offsets;
            for (size_t i = 2; i + 1 < p.size(); ++i) {
                auto n = Number(p[i]);
                if (!n) return Fail(status::kMalformed, "OP: '" + p[i] + "' is not a number");
                offsets.push_back(*n * m_state.Unit());
            }
            bool compensate = Upper(p[1]) != "OFF";
            PushFeature(FeatureBuilder::OffsetPlane(points, vectors, c, compensate, offsets, *direction));
        }
    } catch (const FitError& e) {
        // A fit with too few points and a degenerate fit get different statuses; in both cases
        // nothing is pushed.
        return Fail(e.WhyNot() == FitError::Reason::TooFewPoints ? status::kTooFewPoints : status::kDegenerate,
                    std::string(mnemonic) + ": " + e.what());
    }
    // The name comes from the newest feature, which for SC is the first step.
    Succeed(TypeName(m_state.features.back().code) + " built from " + std::to_string(points.size()) + " points");
}

void CommandInterpreter::Recall(std::string_view params) {
    auto p = Split(params);
    // The point number counts from 1 at the oldest point; a negative number counts back from the
    // newest. With 5 points, 2 gives index 1 and −1 gives index 4. 0 and fractions are rejected.
    if (p.size() != 2 || !IsBuffer(p[1])) return Fail(status::kMalformed, "RB: expected a point number and INTERNAL");
    auto n = Number(p[0]);
    if (!n || *n != std::floor(*n) || *n == 0)
        return Fail(status::kMalformed, "RB: '" + p[0] + "' is not a point number");
    long count = long(m_state.buffer.size());
    long index = *n > 0 ? long(*n) - 1 : count + long(*n);
    if (index < 0 || index >= count) return Fail(status::kNoSuchPoint, "RB: no point " + p[0] + " in the buffer");
    const BufferPoint& b = m_state.buffer[size_t(index)];
    PushFeature(FeatureBuilder::Point(b.centre, b.vector, m_state.WorkingPlane()));
    Succeed("point " + p[0] + " recalled");
}

// Each axis of the target must lie within the machine's travel box, limits included.
bool CommandInterpreter::WithinTravel(const Vec3& target) {
    const MachineSettings& s = m_state.settings;
    if ((target.array() < s.travelMin.array()).any() || (target.array() > s.travelMax.array()).any()) {
        Fail(status::kOutsideTravel, "the target lies outside the machine's travel");
        return false;
    }
    return true;
}

// Moves the probe in a straight line. A surface on the way stops the move: the distance up to the
// contact is counted and the probe backs off 0.5 along the contact vector. A zero-length move
// always succeeds.
bool CommandInterpreter::MoveTo(const Vec3& target) {
    if (!WithinTravel(target)) return false;
    Vec3 path = target - m_state.probe;
    double length = path.norm();
    if (length > 0) {
        auto contact = TouchAlong(m_state.probe, path / length, length);
        if (contact) {
            // The machine stops at the unexpected touch and backs off a little.
            m_distance += (contact->centre - m_state.probe).norm();
            m_state.probe = contact->centre + contact->vector * 0.5;
            Fail(status::kCollision, "collision with " + contact->feature->Name());
            return false;
        }
    }
    m_distance += length;
    m_state.probe = target;
    return true;
}

// Reads axis items such as "X10" (absolute) or "XI5" (incremental), with unset axes keeping the
// probe's position. W sets the rotary table angle in its own units, without scaling. onlyWait
// stays true only when every item is a zero increment, as in "XI0,YI0".
bool CommandInterpreter::TargetOf(const std::vector<std::string>& items, Vec3& target, std::optional<double>& table,
                                  bool& onlyWait) {
    double unit = m_state.Unit();
    target = m_state.probe;
    onlyWait = true;
    if (items.empty()) {
        Fail(status::kMalformed, "move: no axis");
        return false;
    }
    for (const std::string& item : items) {
        std::string u = Upper(item);
        if (u.empty() || std::string("XYZW").find(u[0]) == std::string::npos) {
            Fail(status::kMalformed, "move: '" + item + "' is not an axis item");
            return false;
        }
        bool incremental = u.size() > 1 && u[1] == 'I';
        auto value = Number(u.substr(incremental ? 2 : 1));
        if (!value) {
            Fail(status::kMalformed, "move: '" + item + "' has no number");
            return false;
        }
        if (!(incremental && *value == 0)) onlyWait = false;
        if (u[0] == 'W') {
            table = incremental ? m_state.tableAngle + *value : *value;
            continue;
        }
        int axis = u[0] - 'X';
        target[axis] = incremental ? target[axis] + *value * unit : *value * unit;
    }
    return true;
}

// Items are checked before the machine, so a malformed move reports kMalformed even off line. AM
// and WM are handled alike.
void CommandInterpreter::Move(std::string_view params) {
    Vec3 target;
    std::optional<double> table;
    bool onlyWait = true;
    if (!TargetOf(Split(params), target, table, onlyWait)) return;
    if (!RequireMachine(true)) return;
    if (onlyWait) return Succeed("the machine stands");
    if (table && !m_state.settings.rotaryTable) return Fail(status::kNotNow, "move: the machine has no rotary table");
    // The table angle changes only after the linear move succeeds, so a collision leaves it as it
    // was.
    if (!MoveTo(target)) return;
    if (table) m_state.tableAngle = *table;
    Succeed("moved");
}

// VT x,y,z,i,j,k,CV|NV: the probe first moves to tip plus search above the point along the vector,
// which can collide, and then probes back along the vector for up to twice the search.
void CommandInterpreter::VectorTouch(std::string_view params) {
    auto p = Split(params);
    if (p.size() != 7) return Fail(status::kMalformed, "VT: expected x, y, z, i, j, k and CV or NV");
    double v[6];
    for (int i = 0; i < 6; ++i) {
        auto n = Number(p[size_t(i)]);
        if (!n) return Fail(status::kMalformed, "VT: '" + p[size_t(i)] + "' is not a number");
        v[i] = *n;
    }
    std::string mode = Upper(p[6]);
    if (mode != "CV" && mode != "NV") return Fail(status::kMalformed, "VT: expected CV or NV, got '" + p[6] + "'");
    Vec3 normal(v[3], v[4], v[5]);
    if (normal.norm() == 0) return Fail(status::kMalformed, "VT: the vector is zero");
    normal.normalize();
    if (!RequireMachine(true)) return;
    Vec3 point = Vec3(v[0], v[1], v[2]) * m_state.Unit();
    double tip = m_state.TipRadius(), search = m_state.settings.search;
    Vec3 approach = point + normal * (tip + search);
    if (!MoveTo(approach)) return;
    auto contact = TouchAlong(approach, -normal, 2 * search);
    if (!contact) {
        // Worked example with search 2: a miss adds 8, the full 4 out and 4 back. A hit 1.5 from
        // the approach point adds 3.
        m_distance += 4 * search;  // the whole search, there and back
        return Fail(status::kMissed, "VT: the probe met no surface");
    }
    m_distance += 2 * (contact->centre - approach).norm();
    // CV keeps the commanded vector as the point's compensation vector, NV the measured one.
    if (mode == "CV") contact->vector = normal;
    TakePoint(*contact);
    Succeed("point taken on " + contact->feature->Name());
}

// Probes straight from the probe's position towards the target and up to one search distance
// beyond it. No move is made first, so the probe's position is unchanged and only the touch is
// counted, there and back.
void CommandInterpreter::SearchTouch(std::string_view params) {
    auto p = Split(params);
    if (p.size() < 2 || !IsBuffer(p[0])) return Fail(status::kMalformed, "SU: expected INTERNAL and axis items");
    Vec3 target;
    std::optional<double> table;
    bool onlyWait = true;
    if (!TargetOf(std::vector<std::string>(p.begin() + 1, p.end()), target, table, onlyWait)) return;
    if (table) return Fail(status::kMalformed, "SU: the rotary table does not touch");
    if (!RequireMachine(true)) return;
    Vec3 path = target - m_state.probe;
    if (path.norm() == 0) return Fail(status::kMissed, "SU: the target is the probe's position");
    auto contact = TouchAlong(m_state.probe, path.normalized(), path.norm() + m_state.settings.search);
    if (!contact) return Fail(status::kMissed, "SU: the probe met no surface");
    m_distance += 2 * (contact->centre - m_state.probe).norm();
    TakePoint(*contact);
    Succeed("point taken on " + contact->feature->Name());
}

// The component name runs up to the first blank and is matched in any case. Any name starting with
// SCORVEL.PLOT is passed on as a notice.
void CommandInterpreter::Agent(std::string_view params) {
    params = Trim(params);
    size_t blank = params.find(' ');
    std::string name(params.substr(0, blank));
    std::string_view rest = blank == std::string_view::npos ? std::string_view() : params.substr(blank + 1);
    std::string upper = Upper(name);
    if (upper == "SCAN.SCAN") return Scan(rest);
    if (upper == "MIREVAN.SCANSEGMENT") return ScanSegment(rest);
    if (upper.rfind("SCORVEL.PLOT", 0) == 0) {
        if (onNotice) onNotice("plot " + std::string(params));
        return Succeed("plot " + name);
    }
    Fail(status::kUnknownCommand, "AG: unknown component '" + name + "'");
}

void CommandInterpreter::Scan(std::string_view params) {
    auto p = Split(params);
    // A line in the agent's path form is read by ScanPathLine; otherwise LINE or ARC with ten
    // numbers follows, and ARC takes a last INT or EXT.
    if (IsAgentScanLine(p)) return ScanPathLine(p);
    if (p.empty()) return Fail(status::kMalformed, "SCAN.SCAN: expected LINE or ARC");
    std::string kind = Upper(p[0]);
    std::vector<double> v;
    size_t numbers = kind == "LINE" || kind == "ARC" ? 10 : 0;
    if (numbers == 0) return Fail(status::kMalformed, "SCAN.SCAN: expected LINE or ARC, got '" + p[0] + "'");
    if (p.size() != numbers + 1 + (kind == "ARC" ? 1 : 0))
        return Fail(status::kMalformed, "SCAN.SCAN " + kind + ": wrong number of parameters");
    for (size_t i = 1; i <= numbers; ++i) {
        auto n = Number(p[i]);
        if (!n) return Fail(status::kMalformed, "SCAN.SCAN: '" + p[i] + "' is not a number");
        v.push_back(*n);
    }
    if (!RequireMachine(true)) return;
    double unit = m_state.Unit();
    std::vector<SurfacePoint> targets;
    if (kind == "LINE") {
        Vec3 a = Vec3(v[0], v[1], v[2]) * unit, b = Vec3(v[3], v[4], v[5]) * unit, n(v[6], v[7], v[8]);
        double pitch = v[9] * unit;
        if (n.norm() == 0 || pitch <= 0) return Fail(status::kMalformed, "SCAN.SCAN LINE: a zero normal or pitch");
        // Worked example: a length of 10 at pitch 3 gives ceil(3.33) = 4 steps and 5 targets, both
        // ends included. The 1e-9 keeps an exact fit such as 10 at pitch 2.5 at 4 steps instead of
        // 5.
        int steps = std::max(1, int(std::ceil((b - a).norm() / pitch - 1e-9)));
        for (int i = 0; i <= steps; ++i) targets.push_back({a + (b - a) * (double(i) / steps), n.normalized()});
    } else {
        std::string side = Upper(p.back());
        if (side != "INT" && side != "EXT") return Fail(status::kMalformed, "SCAN.SCAN ARC: expected INT or EXT");
        Vec3 centre = Vec3(v[0], v[1], v[2]) * unit, axis(v[3], v[4], v[5]);
        // The sixth number is the diameter, halved here. Start, span and pitch are in degrees.
        double radius = v[6] * unit / 2, start = v[7], span = v[8], pitch = v[9];
        if (axis.norm() == 0 || radius <= 0 || pitch <= 0 || span <= 0)
            return Fail(status::kMalformed, "SCAN.SCAN ARC: a zero axis, diameter, span or pitch");
        Frame f = Frame::AroundAxis(centre, axis);
        int steps = std::max(1, int(std::ceil(span / pitch - 1e-9)));
        // A closed arc leaves out its last target, which would fall on the first: span 360 at
        // pitch 90 gives 4 targets, while span 180 at pitch 90 gives 3.
        bool closed = span >= 360 - 1e-9;
        for (int i = 0; i < (closed ? steps : steps + 1); ++i) {
            double a = (start + span * double(i) / steps) * std::numbers::pi / 180;
            Vec3 radial = f.DirectionToWorld(Vec3(std::cos(a), std::sin(a), 0));
            targets.push_back({centre + radial * radius, side == "INT" ? Vec3(-radial) : radial});
        }
    }
    // Touch-trigger scanning: the machine steps a touch along the targets.
    double tip = m_state.TipRadius(), search = m_state.settings.search;
    int taken = 0;
    for (const SurfacePoint& t : targets) {
        // Each target is probed from at most 1 beyond contact distance. Targets that are missed
        // are skipped, and the count taken ends up in S7.
        Vec3 start = t.point + t.normal * (tip + std::min(search, 1.0));
        auto contact = TouchAlong(start, -t.normal, std::min(search, 1.0) + search);
        if (!contact) continue;
        TakePoint(*contact);
        m_state.probe = start;
        ++taken;
    }
    m_state.registers.S7 = taken;
    if (taken == 0) return Fail(status::kMissed, "SCAN.SCAN: no target touched the part");
    Succeed(std::to_string(taken) + " points scanned");
}

void CommandInterpreter::ScanPathLine(const std::vector<std::string>& params) {
    ScanPath path;
    try {
        // A malformed path line raises invalid_argument and becomes kMalformed, before the machine
        // is checked.
        path = ReadScanLine(params, m_state.Unit(), {m_state.settings.scanSampleRate, m_state.settings.scanSpeed});
    } catch (const std::invalid_argument& e) {
        return Fail(status::kMalformed, e.what());
    }
    if (!RequireMachine(true)) return;
    const std::vector<Contact> contacts = ScanSurface(m_state, path);
    for (const Contact& contact : contacts) TakePoint(contact);
    // The probe lifts off at the path's end to where a touch there would have started: left on the
    // surface, a filtered or noisy last point could put it inside the real surface, and the
    // program's move back out would count as a collision.
    if (!contacts.empty())
        m_state.probe = contacts.back().centre + contacts.back().vector * std::min(m_state.settings.search, 1.0);
    m_state.registers.S7 = static_cast<double>(contacts.size());
    if (contacts.empty()) return Fail(status::kMissed, "Scan.Scan: the path met no surface");
    Succeed(std::to_string(contacts.size()) + (path.analog ? " points tracked" : " points scanned"));
}

void CommandInterpreter::ScanSegment(std::string_view params) {
    // "increment,AM items" or "increment,WM items": the increment is the step length in program
    // units and must be positive.
    size_t comma = params.find(',');
    if (comma == std::string_view::npos)
        return Fail(status::kMalformed, "ScanSegment: expected an increment and a move");
    auto increment = Number(params.substr(0, comma));
    std::string_view move = Trim(params.substr(comma + 1));
    std::string head = Upper(move.substr(0, 3));
    if (!increment || *increment <= 0 || (head != "AM " && head != "WM "))
        return Fail(status::kMalformed, "ScanSegment: expected an increment and an AM or WM move");
    Vec3 from = m_state.probe, to;
    std::optional<double> table;
    bool onlyWait = true;
    if (!TargetOf(Split(move.substr(3)), to, table, onlyWait)) return;
    if (table) return Fail(status::kMalformed, "ScanSegment: the rotary table does not scan");
    if (!RequireMachine(true) || !WithinTravel(to)) return;
    // The analog probe stays in contact with the surface it follows: no collision on its way.
    m_state.probe = to;
    // At each step of the path, the nearest surface in reach.
    double step = *increment * m_state.Unit(), tip = m_state.TipRadius();
    // Worked example: a length of 5 at increment 1 gives 5 steps and 6 sample positions, both ends
    // included.
    int steps = std::max(1, int(std::ceil((to - from).norm() / step - 1e-9)));
    int taken = 0;
    for (int i = 0; i <= steps; ++i) {
        Vec3 q = from + (to - from) * (double(i) / steps);
        const PartFeature* nearest = nullptr;
        double d = m_state.part.Distance(q, &nearest);
        // Only a surface within tip plus twice the search gives a point. The contact is placed
        // along the line from the nearest surface point to the sample, offset by the form
        // deviation and the noise.
        if (!nearest || d > tip + 2 * m_state.settings.search) continue;
        Vec3 surface = nearest->Nearest(q);
        // A sample lying on the surface has no direction to it, so +Z stands in as the vector.
        Vec3 vector = (q - surface).norm() > 0 ? Vec3((q - surface).normalized()) : Vec3::UnitZ();
        double deviation = nearest->FormDeviation(surface) * m_state.formScale +
                           m_state.noise.Normal(nearest->Noise()) * m_state.noiseScale;
        Contact c{nearest, surface + vector * (deviation + tip), surface + vector * deviation, vector};
        TakePoint(c);
        ++taken;
    }
    m_state.registers.S7 = taken;
    if (taken == 0) return Fail(status::kMissed, "ScanSegment: the path passes no surface");
    Succeed(std::to_string(taken) + " points scanned");
}

void CommandInterpreter::Prompt(std::string_view params, bool firstLine) {
    params = Trim(params);
    // The first line is kept until the next G$ line and is used only by that one.
    if (firstLine) {
        // "~1@text@"
        size_t open = params.find('@'), close = params.rfind('@');
        if (open == std::string_view::npos || close <= open)
            return Fail(status::kMalformed, "prompt: expected ~1@text@");
        m_promptFirstLine = std::string(params.substr(open + 1, close - open - 1));
        return Succeed("prompt line");
    }
    // "@DPR@" then optionally ",@text@"
    if (params.size() < 2 || params.front() != '@') return Fail(status::kMalformed, "G$: expected @options@");
    size_t end = params.find('@', 1);
    if (end == std::string_view::npos) return Fail(status::kMalformed, "G$: the options are not closed with @");
    std::string options(params.substr(1, end - 1));
    std::string_view rest = Trim(params.substr(end + 1));
    std::string text;
    if (!rest.empty()) {
        if (rest.size() < 3 || rest.substr(0, 2) != ",@" || rest.back() != '@')
            return Fail(status::kMalformed, "G$: expected ,@text@");
        text = std::string(rest.substr(2, rest.size() - 3));
    }
    if (Upper(options) != "DPR") return Fail(status::kMalformed, "G$: the answers must be DPR");
    // The first line and the G$ text are joined by a newline when both are there; the first line
    // is then cleared, so it belongs to one prompt only.
    m_prompt = m_promptFirstLine.empty() ? text : m_promptFirstLine + (text.empty() ? "" : "\n" + text);
    m_promptFirstLine.clear();
    m_wait = Wait::Answer;
    m_message = "prompt: " + m_prompt;
}

void CommandInterpreter::Deviation(std::string_view params) {
    auto d = Number(params);
    // The row must be a whole number from 0 below the number of report rows. With no measured
    // feature, a default feature stands in for the deviation.
    if (!d || *d != std::floor(*d) || *d < 0 || *d >= reportData::kCount)
        return Fail(status::kMalformed, "DT: no report row '" + std::string(Trim(params)) + "'");
    static const MeasuredFeature kNone;
    const MeasuredFeature& f = m_state.features.empty() ? kNone : m_state.features.back();
    ReportTable::Deviation(m_state.registers.s, int(*d), f, m_state.ReportSettings());
    Succeed("deviation of row " + std::string(Trim(params)));
}

void CommandInterpreter::Format(std::string_view params, bool print) {
    std::string_view layoutText = Trim(params);
    if (!print) {
        // FM needs "0," before the layout; RP takes the layout alone and prints it.
        size_t comma = layoutText.find(',');
        if (comma == std::string_view::npos || Trim(layoutText.substr(0, comma)) != "0")
            return Fail(status::kMalformed, "FM: expected 0 and a layout");
        layoutText = layoutText.substr(comma + 1);
    }
    std::string error;
    auto layout = ReportTable::ParseLayout(layoutText, error);
    if (!layout) return Fail(status::kMalformed, (print ? "RP: " : "FM: ") + error);
    ReportTable::Identity identity;
    const MeasuredFeature* f = m_state.features.empty() ? nullptr : &m_state.features.back();
    int32_t code = m_state.registers.S4;
    identity.typeName = TypeName(code);
    identity.sequence = m_state.sequence + 1;
    // Without a feature name, the type name up to its first blank and the next sequence number are
    // used: "Circle (external)" with 2 saved features gives "Circle 3".
    identity.name = f && !f->name.empty() ? f->name
                                          : identity.typeName.substr(0, identity.typeName.find(' ')) + " " +
                                                std::to_string(identity.sequence);
    FormattedReport report = ReportTable::Compose(m_state.registers.s, *layout, identity, m_state.ReportSettings());
    if (print) {
        m_state.printed.push_back(report.Text());
        // The report belongs to the feature just saved under the current feature's name.
        if (f && !m_state.saved.empty() && m_state.saved.back().name == f->name) m_state.saved.back().report = *layout;
        return Succeed("report printed");
    }
    auto& store = FormattedReportStore::Instance();
    // The formatted report replaces the one at the published address when the store still has it;
    // otherwise it is published anew and its address goes into the register.
    if (m_state.registers.dataAddress == 0 || !store.Replace(m_state.registers.dataAddress, report))
        m_state.registers.dataAddress = store.Publish(report);
    Succeed("report formatted");
}

void CommandInterpreter::SetValue(std::string_view params) {
    auto p = Split(params);
    if (p.size() != 3) return Fail(status::kMalformed, "DV: expected a row, a column and a value");
    auto d = Number(p[0]), c = Number(p[1]), v = Number(p[2]);
    // Row and column must be whole numbers within the host table's size.
    if (!d || !c || !v || *d != std::floor(*d) || *c != std::floor(*c) || *d < 0 || *d >= CoreData::kRows || *c < 0 ||
        *c >= CoreData::kColumns)
        return Fail(status::kMalformed, "DV: no table value " + p[0] + "," + p[1] + " or no number " + p[2]);
    // The value is written first and the row's deviation then recomputed, so the deviation follows
    // the new value at once.
    m_state.registers.s[size_t(*d)][size_t(*c)] = *v;
    static const MeasuredFeature kNone;
    ReportTable::Deviation(m_state.registers.s, int(*d), m_state.features.empty() ? kNone : m_state.features.back(),
                           m_state.ReportSettings());
    Succeed("value set");
}

void CommandInterpreter::Save(std::string_view params) {
    auto p = Split(params);
    // SF name[,class]: the class, when given, must be a whole number of 0 or more.
    if (p.empty() || p.size() > 2 || p[0].empty()) return Fail(status::kMalformed, "SF: expected a name and a class");
    SavedFeature saved;
    saved.name = p[0];
    if (p.size() == 2) {
        auto c = Number(p[1]);
        if (!c || *c != std::floor(*c) || *c < 0) return Fail(status::kMalformed, "SF: '" + p[1] + "' is not a class");
        saved.characteristicClass = int(*c);
    }
    // The current feature takes the saved name, so a later RP can match it. With no feature, only
    // the declared code from S4 is kept.
    if (!m_state.features.empty()) {
        m_state.features.back().name = saved.name;
        saved.feature = m_state.features.back();
    } else {
        saved.feature.code = m_state.registers.S4;
    }
    // The identification is moved out and cleared, so it goes with this save only.
    saved.identification = std::exchange(m_state.identification, {});
    saved.table = m_state.registers.s;
    m_state.saved.push_back(std::move(saved));
    // The sequence counts saves, and Format's default name uses it plus one.
    ++m_state.sequence;
    Succeed("feature " + p[0] + " saved");
}

}  // namespace quillmet::sim
