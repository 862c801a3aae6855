// DialogFixture: the simulated host, the agent, the motion list and the dialog's opening.
#include "tests/dialogs/DialogFixture.h"

#include <filesystem>

#include "engine/EngineParts.h"
#include "sim/part/PartModel.h"
#include "tests/testing/TestFiles.h"

namespace quillmet::testing {

// The machine settings are loaded here so each test can change `machine` before Start builds the
// host from it.
DialogFixture::DialogFixture() {
    InstallMeasureEngine();
    machine = sim::MachineSettings::Load(DemoMachine());
}

void DialogFixture::SetUp() { ExpectStringTables(113091); }

// Start must come after any change to `machine`. It appends a home move and a second move whose
// record key becomes insertKey, the position the dialog's lines are inserted at.
void DialogFixture::Start() {
    host = sim::SimHost::Create(machine, sim::PartModel::Load(DemoPart()));
    host->SetCompletionSink(agent);
    ASSERT_TRUE(agent->Initialize(host, "CIRCLE"));
    calculation = agent->FMC();
    ASSERT_TRUE(calculation);
    FeatureCalculation& fmc = *calculation;
    fmc.AppendRecord(recordFlag::kExecutable | recordFlag::kListed, "AM X100,Y60,Z150");
    insertKey = std::to_string(fmc.AppendRecord(recordFlag::kExecutable | recordFlag::kListed, "AM X40,Y40,Z60"));
    agent->MELoadCommandList();
    windows.front()->SetMEInsertKey(insertKey);
}

// The action runs inside the modal's shown callback. If the dialog is still up afterwards, Close
// is clicked so ShowModal returns, and Guarded reports a dialog left open.
void DialogFixture::OpenDcc(const std::function<void(FormDCC&)>& action, const DccOptions& options) {
    auto dialog = std::make_shared<FormDCC>();
    ASSERT_TRUE(dialog->Initialize(*agent, options.touch, false));
    dialog->SetInsertKey(insertKey);
    if (!options.probeComp.empty()) dialog->SetProbeComp(options.probeComp);
    agent->SetDCCDialog(dialog);
    bool shown = false;
    driver.WhenShown("FormDCC", [&](ui::UiDriver& d, ui::Form&) {
        shown = true;
        action(*dialog);
        if (dialog->Loaded() && dialog->Visible()) d.Click(Dcc("cmdClose"));
    });
    Guarded([&] { dialog->ShowModal(); }, [] { return std::string("the dialog was left open"); });
    EXPECT_TRUE(shown || agent->Terminated()) << "the dialog was not shown";
    // After termination the agent has already torn the dialog down, so it is only terminated here
    // otherwise.
    if (!agent->Terminated()) dialog->Terminate();
    agent->SetDCCDialog(nullptr);
}

void DialogFixture::PlantTip(const std::string& probeSet, const std::string& tip, const std::string& description,
                             const std::string& dateTime) {
    // The registry key takes the form "Probes\DemoSet\T2A0B0". DateTime is planted only when one
    // is given.
    const std::string key = "Probes\\" + probeSet + "\\" + tip;
    Plant(key, "Description", description);
    if (!dateTime.empty()) Plant(key, "DateTime", dateTime);
}

std::vector<CommandRecord> DialogFixture::Inserted() {
    std::vector<CommandRecord> records;
    FeatureCalculation& fmc = *calculation;
    // Rewinds the record cursor and walks the whole list, keeping only records flagged as
    // inserted. The two moves appended in Start carry no inserted flag and are left out.
    fmc.ResetCommandList();
    CommandRecord record;
    while (fmc.GetNextRecord(record))
        if (record.flags & recordFlag::kInserted) records.push_back(record);
    return records;
}

std::vector<std::string> DialogFixture::Commands() const {
    std::vector<std::string> lines;
    if (!host) return lines;
    // Before Start there is no host, so the result is empty. Each completed command gets "  =>
    // status" appended.
    for (const sim::TraceEntry& entry : host->Trace())
        if (entry.kind == sim::TraceEntry::Kind::Completed)
            lines.push_back(entry.text + "  => " + std::to_string(entry.status));
    return lines;
}

std::vector<std::string> DialogFixture::PriorityLines() const {
    std::vector<std::string> lines;
    if (!host) return lines;
    for (const sim::TraceEntry& entry : host->Trace())
        if (entry.kind == sim::TraceEntry::Kind::Priority) lines.push_back(entry.text);
    return lines;
}

}  // namespace quillmet::testing
