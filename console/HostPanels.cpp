// HostPanels: the simulated host's state read into JSON and compared with what the page has.
#include "console/HostPanels.h"

#include <sstream>
#include <stdexcept>

#include "platform/automation/VariantArray.h"
#include "sim/FeatureResults.h"
#include "sim/SimHost.h"

namespace quillmet::console {
namespace {

// Turns a vector into a three-element JSON array in x, y, z order, which is how every position in
// the panels is sent.
nlohmann::json Vector(const sim::Vec3& v) { return nlohmann::json::array({v.x(), v.y(), v.z()}); }

// Maps each trace kind to the lowercase name the page expects. A value outside the enum falls
// through the switch to "note".
const char* KindName(sim::TraceEntry::Kind kind) {
    using Kind = sim::TraceEntry::Kind;
    switch (kind) {
        case Kind::Posted: return "posted";
        case Kind::Completed: return "completed";
        case Kind::Priority: return "priority";
        case Kind::Aborted: return "aborted";
        case Kind::Operator: return "operator";
        case Kind::Refused: return "refused";
        case Kind::Event: return "event";
        case Kind::Note: return "note";
    }
    return "note";
}

// Builds one trace row. Kind, tick and text are always present; id appears only when it is
// non-zero, status only for completed entries, and message only when it has text, so the page
// cannot count on those keys.
nlohmann::json TraceJson(const sim::TraceEntry& entry) {
    nlohmann::json json{{"kind", KindName(entry.kind)}, {"tick", entry.tick}, {"text", entry.text}};
    if (entry.id) json["id"] = entry.id;
    if (entry.kind == sim::TraceEntry::Kind::Completed) json["status"] = entry.status;
    if (!entry.message.empty()) json["message"] = entry.message;
    return json;
}

}  // namespace

nlohmann::json HostPanels::Machine() const {
    const sim::HostState& state = m_host->State();
    const sim::MachineSettings& settings = state.settings;
    // The tip diameter comes from the state's radius: a radius of 1.5 is sent as 3. Every key here
    // is part of the comparison in Changes, so a change in any one of them resends the whole
    // machine object.
    return {{"name", settings.name},
            {"onLine", settings.onLine},
            {"dcc", settings.dcc},
            {"inches", settings.inches},
            {"plane", settings.plane},
            {"tip", settings.activeTip},
            {"tipDiameter", state.TipRadius() * 2},
            {"probe", Vector(state.probe)},
            {"waiting", m_host->WaitingForOperator()},
            {"waitingFor", m_host->WaitingFor()},
            {"prompt", m_host->Prompt()},
            {"queued", m_host->PendingActions()},
            {"outstanding", m_host->Outstanding()}};
}

nlohmann::json HostPanels::Points() const {
    nlohmann::json points = nlohmann::json::array();
    // Only each buffer point's centre is sent, in buffer order.
    for (const sim::BufferPoint& point : m_host->State().buffer) points.push_back(Vector(point.centre));
    return points;
}

std::vector<std::string> HostPanels::ProgramLines() const {
    std::vector<std::string> lines;
    // Splits the program text on newlines with getline. "a\nb\n" gives two lines, not three, and
    // an empty program gives an empty list.
    std::istringstream in(m_host->Program().Text());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The same rows as the headless run prints: each row as [label, actual, nominal, deviation, out of
// tolerance].
nlohmann::json HostPanels::Results() const {
    nlohmann::json results = nlohmann::json::array();
    // One entry per feature result, with each row flattened into a five-element array in the order
    // given in the comment above.
    for (const sim::FeatureResult& feature : sim::FeatureResults(m_host->State())) {
        nlohmann::json rows = nlohmann::json::array();
        for (const sim::ResultRow& row : feature.rows)
            rows.push_back(
                nlohmann::json::array({row.label, row.actual, row.nominal, row.deviation, row.outOfTolerance}));
        results.push_back({{"name", feature.name},
                           {"kind", feature.kind},
                           {"reported", feature.reported},
                           {"rows", std::move(rows)}});
    }
    return results;
}

// Sends everything and records each baseline that Changes later compares against: the machine, the
// results with the saved and printed counts, the points, the program, and the numbers of trace
// entries, completions and events already sent.
nlohmann::json HostPanels::Full() {
    m_machine = Machine();
    m_results = Results();
    m_resultsSeen = {m_host->State().saved.size(), m_host->State().printed.size()};
    m_points = Points();
    m_program = ProgramLines();
    const sim::PartModel& part = m_host->State().part;
    nlohmann::json features = nlohmann::json::array();
    for (const auto& feature : part.Features())
        features.push_back({{"name", feature->Name()},
                            {"kind", feature->Kind()},
                            {"internal", feature->Internal()},
                            {"d", feature->Description()}});
    nlohmann::json trace = nlohmann::json::array();
    for (const sim::TraceEntry& entry : m_host->Trace()) trace.push_back(TraceJson(entry));
    // From here on Changes sends only the trace entries past this count.
    m_traceSent = m_host->Trace().size();
    m_completions = m_host->AgentCompletions().size();
    m_events = m_host->MonitorEvents().size();
    return {{"machine", m_machine}, {"part", {{"name", part.Name()}, {"features", std::move(features)}}},
            {"points", m_points},   {"trace", std::move(trace)},
            {"program", m_program}, {"completions", m_host->AgentCompletions()},
            {"events", Events()},   {"results", m_results}};
}

nlohmann::json HostPanels::Events() const {
    nlohmann::json events = nlohmann::json::array();
    // Each monitor event becomes an event name and one line of text.
    for (const auto& [event, data] : m_host->MonitorEvents()) {
        std::string text;
        if (data.IsArray()) {
            // An error report: number, source, description.
            const VariantArray& report = data.ToArray();
            // Elements that are empty variants are skipped and the rest are joined with " · ". A
            // report of 5, empty, "Bad value" reads "5 · Bad value".
            for (const Variant& element : report.Elements()) {
                if (element.IsEmpty()) continue;
                if (!text.empty()) text += " · ";
                text += element.ToString();
            }
        } else if (!data.IsEmpty()) {
            text = data.ToString();
        }
        // A data value that is an empty variant leaves the text as "".
        events.push_back({{"event", event}, {"text", text}});
    }
    return events;
}

// Returns an object holding only the keys whose content differs from what was last sent; an empty
// object means nothing changed. Each value it sends becomes the new baseline.
nlohmann::json HostPanels::Changes() {
    nlohmann::json changes = nlohmann::json::object();
    nlohmann::json machine = Machine();
    // The machine and the points are rebuilt in full and compared as JSON values, so a change in
    // any single field sends the whole object.
    if (machine != m_machine) changes["machine"] = m_machine = std::move(machine);
    nlohmann::json points = Points();
    if (points != m_points) changes["points"] = m_points = std::move(points);
    const auto& trace = m_host->Trace();
    // The trace is sent as an append, with traceFrom as the index of the first new entry. A page
    // that had 10 entries and receives traceFrom 10 with three entries extends its list to 13.
    if (trace.size() > m_traceSent) {
        nlohmann::json added = nlohmann::json::array();
        for (size_t i = m_traceSent; i < trace.size(); ++i) added.push_back(TraceJson(trace[i]));
        changes["traceFrom"] = m_traceSent;
        changes["trace"] = std::move(added);
        m_traceSent = trace.size();
    }
    std::vector<std::string> program = ProgramLines();
    if (program != m_program) changes["program"] = m_program = std::move(program);
    // Completions and events are detected by count only, and are then sent in full rather than as
    // an append.
    if (m_host->AgentCompletions().size() != m_completions) {
        m_completions = m_host->AgentCompletions().size();
        changes["completions"] = m_host->AgentCompletions();
    }
    if (m_host->MonitorEvents().size() != m_events) {
        m_events = m_host->MonitorEvents().size();
        changes["events"] = Events();
    }
    // Results are rebuilt and sent only when the pair of saved and printed counts differs from the
    // last pair seen.
    const std::pair<size_t, size_t> seen{m_host->State().saved.size(), m_host->State().printed.size()};
    if (seen != m_resultsSeen) {
        m_resultsSeen = seen;
        changes["results"] = m_results = Results();
    }
    return changes;
}

// The text is parsed into an operator action, which is then handed to the host.
void HostPanels::Operate(const std::string& action) { m_host->Operate(sim::ParseOperatorAction(action)); }

void HostPanels::SetSwitch(const std::string& name, bool value) {
    // Writes straight into the host's settings. The next Changes sees the new value through the
    // machine comparison and sends it.
    sim::MachineSettings& settings = m_host->State().settings;
    if (name == "onLine")
        settings.onLine = value;
    else if (name == "dcc")
        settings.dcc = value;
    else if (name == "inches")
        settings.inches = value;
    else
        throw std::invalid_argument("the machine has no switch named '" + name + "'");
}

}  // namespace quillmet::console
