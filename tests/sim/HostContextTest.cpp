// The host context as the agent sees it: completion through the loop (or at once, on request),
// delays, the stuck host, properties, the core data object's binding, the part program, monitors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "agent/host/HostEventSink.h"
#include "platform/automation/AgentError.h"
#include "platform/locale/Locale.h"
#include "sim/SimCoreData.h"
#include "tests/sim/SimHostFixture.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet::sim {
namespace {

using namespace std::chrono_literals;
using quillmet::testing::ErrorNumberOf;

class HostContextTest : public testing::SimHostTest {};

// CommandPost runs the command at once, so its registers are set, but the sink hears of its
// completion only when the loop runs. In Immediate mode the completion arrives inside CommandPost.
// Each post gets a new id.
TEST_F(HostContextTest, CompletionArrivesThroughTheLoopNeverInsidePost) {
    int32_t id = host->CommandPost(Variant("PR"), true, true);
    EXPECT_TRUE(sink->completed.empty()) << "completed inside CommandPost";
    EXPECT_EQ(mlb->S7(), 4) << "the command has run; its registers are there";
    loop.DoEvents();
    EXPECT_EQ(sink->completed, std::vector<int32_t>{id});

    host->SetCompletion(SimHost::Completion::Immediate);
    int32_t second = host->CommandPost(Variant("PR"), true, true);
    EXPECT_EQ(sink->completed.back(), second) << "the immediate order completes inside CommandPost";
    EXPECT_NE(second, id);
}

// A delay named for QP holds back only QP's completion: PR, posted first, completes first, and QP
// completes at least 55 ticks after the start, a margin under its 60 ms. SetCommandDelay without a
// name delays every command, so one DoEvents is not enough.
TEST_F(HostContextTest, DelaysHoldTheCompletionBack) {
    host->SetCommandDelay("QP", 60ms);
    int32_t quick = host->CommandPost(Variant("PR"), true, true);
    int32_t slow = host->CommandPost(Variant("QP"), true, true);
    int64_t start = loop.GetTickCount();
    ASSERT_TRUE(loop.WaitUntil([&] { return sink->Has(quick); }, 1000ms));
    EXPECT_FALSE(sink->Has(slow));
    ASSERT_TRUE(loop.WaitUntil([&] { return sink->Has(slow); }, 1000ms));
    EXPECT_GE(loop.GetTickCount() - start, 55);

    host->SetCommandDelay(30ms);
    int32_t any = host->CommandPost(Variant("PR"), true, true);
    loop.DoEvents();
    EXPECT_FALSE(sink->Has(any));
    EXPECT_TRUE(loop.WaitUntil([&] { return sink->Has(any); }, 1000ms));
}

// While stuck, the post stays counted in Outstanding and never completes; releasing the host
// delivers the completion and empties the count.
TEST_F(HostContextTest, AStuckHostNeverCompletesUntilReleased) {
    host->SetStuck(true);
    int32_t id = host->CommandPost(Variant("PR"), true, true);
    EXPECT_FALSE(loop.WaitUntil([&] { return sink->Has(id); }, 150ms));
    EXPECT_EQ(host->Outstanding(), 1u);
    host->SetStuck(false);
    EXPECT_TRUE(loop.WaitUntil([&] { return sink->Has(id); }, 1000ms));
    EXPECT_EQ(host->Outstanding(), 0u);
}

// "QQ $CRI" posted with the last flag false waits for the operator's Finish; the PR behind it
// completes only afterwards, and the completions arrive in posting order.
TEST_F(HostContextTest, CommandsQueueBehindAWaitingOne) {
    int32_t waiting = host->CommandPost(Variant("QQ $CRI"), true, false);
    int32_t behind = host->CommandPost(Variant("PR"), true, true);
    loop.DoEvents();
    EXPECT_TRUE(sink->completed.empty());
    host->Operate(operatorAction::Finish{});
    ASSERT_TRUE(loop.WaitUntil([&] { return sink->Has(behind); }, 1000ms));
    EXPECT_EQ(sink->completed, (std::vector<int32_t>{waiting, behind}));
}

// Session property names match without regard to case ("TOUCHSCREEN", "largeformat",
// "TouchScreen"); unknown session or machine properties return Null.
TEST_F(HostContextTest, PropertiesOfTheSessionAndMachine) {
    struct Property {
        const char* description;
        Variant value;
        Variant expected;
    };
    // clang-format off
    const Property properties[] = {
        {"touch screen", host->SessionProperty("TOUCHSCREEN"), Variant(false)},
        {"large format", host->SessionProperty("largeformat"), Variant(false)},
        {"unknown session property", host->SessionProperty("COLOUR"), Variant::Null()},
        {"DCC", host->MachineProperty("DCCAvailable"), Variant(true)},
        {"rotary table", host->MachineProperty("RotaryTableAvailable"), Variant(false)},
        {"best fit", host->MachineProperty("SMP400Available"), Variant(true)},
        {"version, in hundredths", host->MachineProperty("Version"), Variant(210.0)},
        {"probe set", host->MachineProperty("PROBESKEY"), Variant("Probes\\DemoSet")},
        {"unknown machine property", host->MachineProperty("Colour"), Variant::Null()},
        {"host version", host->HostMlbVersion(), Variant(int32_t(1))},
    };
    // clang-format on
    for (const Property& p : properties) {
        SCOPED_TRACE(p.description);
        // Compared with Variant's ==; ToString shows the actual value on failure.
        EXPECT_TRUE(p.value == p.expected) << p.value.ToString();
    }
    EXPECT_EQ(host->UserKey(), "Kelvory\\Users\\Demo");
    EXPECT_EQ(host->MachineKey(), "Kelvory\\Machines\\Demo");
    EXPECT_EQ(host->ProgramInformationFile(), "");
    host->SetProgramInformationFile("/tmp/part.ini");
    EXPECT_EQ(host->ProgramInformationFile(), "/tmp/part.ini");
    host->SetSessionProperty("TouchScreen", Variant(true));
    EXPECT_TRUE(host->SessionProperty("TOUCHSCREEN") == Variant(true));
}

// Language follows the current locale (1033 for en-US, 1031 under a German ScopedLocale) unless
// the machine settings name a language, which then wins over the locale.
TEST_F(HostContextTest, TheSessionLanguageFollowsTheLocaleUnlessTheMachineSetsOne) {
    EXPECT_EQ(host->Language(), 1033) << "the demo machine names none; the locale is en-US";
    {
        ScopedLocale german("de-DE");
        EXPECT_EQ(host->Language(), 1031);
    }
    MachineSettings french = MachineSettings::Load(testing::DemoMachine());
    french.language = 1036;
    auto fixed = SimHost::Create(std::move(french), PartModel::Load(testing::DemoPart()));
    ScopedLocale german("de-DE");
    EXPECT_EQ(fixed->Language(), 1036);
    // FromJson reads the language from the "language" key.
    EXPECT_EQ(MachineSettings::FromJson(nlohmann::json{{"language", 1041}}, "test").language, 1041);
}

// A core data object from CreateObject raises "object variable not set" until Initialize succeeds,
// and Initialize succeeds only with this host's process and handle; a bad handle, another process
// or a string fails.
TEST_F(HostContextTest, CoreDataBindsOnlyToItsHost) {
    auto other = std::dynamic_pointer_cast<CoreData>(CreateObject("Dorrant.Dorrant"));
    ASSERT_TRUE(other);
    EXPECT_EQ(ErrorNumberOf([&] { other->S0(); }), vbError::kObjectVariableNotSet)
        << "an unbound core data object answered";
    EXPECT_FALSE(other->Initialize(host->CommonDataProcess(), Variant(int32_t(-5))));
    EXPECT_FALSE(other->Initialize(Variant(int32_t(1)), host->CommonDataHandle())) << "another process";
    EXPECT_FALSE(other->Initialize(Variant("x"), Variant()));
    EXPECT_TRUE(other->Initialize(host->CommonDataProcess(), host->CommonDataHandle()));

    // Row 5, column 1 is the diameter's nominal, and the second object reads it, so both share one
    // table.
    mlb->SetS(5, 1, 25.4);
    EXPECT_EQ(other->s(reportData::kDiameter, reportColumn::kNominal), 25.4) << "both see the host's one table";
    mlb->SetS0D("INT");
    EXPECT_EQ(other->S0D(), "INT");
    // Rows 20 and -1 and columns 6 and -1 are out of range, and both reading and writing them
    // throw AgentError.
    for (auto [i, j] : {std::pair{20, 0}, {-1, 0}, {0, 6}, {3, -1}}) {
        SCOPED_TRACE(std::to_string(i) + ", " + std::to_string(j));
        EXPECT_THROW(mlb->s(i, j), AgentError);
        EXPECT_THROW(mlb->SetS(i, j, 1), AgentError);
    }
    EXPECT_EQ(mlb->S6A(CoreData::kLengthDecimals), 4);
    EXPECT_EQ(mlb->S6A(CoreData::kAngleDecimals), 4);
    EXPECT_EQ(mlb->S6A(CoreData::kFeatureSequence), 0);
    // Only the three named S6A indexes are valid; 3 throws.
    EXPECT_THROW(mlb->S6A(3), AgentError);
    EXPECT_EQ(mlb->Altitude(), 10);
    EXPECT_FALSE(mlb->LimitTolerancing());
    EXPECT_FALSE(mlb->Snapshot());

    // The host gone, its handle finds nothing.
    int32_t handle = host->Handle();
    host.reset();
    mlb.reset();
    other.reset();
    EXPECT_EQ(SimHost::FromHandle(handle), nullptr);
}

// Records only event numbers and ignores messages.
class RecordingMonitor : public HostEventSink {
public:
    void ProcessEvent(int16_t event, Variant&) override { events.push_back(event); }
    void ProcessMessage(int16_t, Variant&) override {}
    std::vector<int16_t> events;
};

// Attaching with {20} subscribes to event 20 only, so event 7 is never delivered; delivery happens
// only when the loop runs, and after detaching nothing more arrives.
TEST_F(HostContextTest, MonitorsHearTheirEventsThroughTheLoop) {
    auto monitor = std::make_shared<RecordingMonitor>();
    host->MonitorAttach(monitor, {20});
    host->RaiseEvent(20);
    host->RaiseEvent(7);
    EXPECT_TRUE(monitor->events.empty()) << "delivered inside RaiseEvent";
    loop.DoEvents();
    EXPECT_EQ(monitor->events, std::vector<int16_t>{20});
    host->MonitorDetach(monitor);
    host->RaiseEvent(20);
    loop.DoEvents();
    EXPECT_EQ(monitor->events.size(), 1u);

    // Events and completions the agent posts to the host are recorded in order for the test to
    // inspect.
    host->MonitorEventPost(
        9,
        Variant(VariantArray::Of({Variant(int32_t(5000)), Variant("Quillmet.Measure"), Variant("failed"), Variant()})));
    host->MonitorEventPost(19, Variant());
    ASSERT_EQ(host->MonitorEvents().size(), 2u);
    EXPECT_EQ(host->MonitorEvents()[0].first, 9);
    host->AgentComplete(false);
    host->AgentComplete(true);
    EXPECT_EQ(host->AgentCompletions(), (std::vector<bool>{false, true}));
}

// The first element of each array is the block kind and the rest are its lines. Text writes a
// block's first line as is and indents each later line of the block by two spaces.
TEST_F(HostContextTest, ThePartProgramKeepsBlocksInOrderAndWritesThem) {
    host->SetInstructionAccumulator(VariantArray::Of({Variant("2"), Variant("AM X10,Y20,Z30")}));
    host->SetInstructionAccumulator(VariantArray::Of({Variant("3"), Variant("Measure_CIRC1"), Variant("CB INTERNAL"),
                                                      Variant("BC INTERNAL"), Variant("SF _CIRC1,2")}));
    const auto& blocks = host->Program().Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].kind, "2");
    EXPECT_EQ(blocks[1].lines.front(), "Measure_CIRC1");
    EXPECT_EQ(host->Program().Text(), "AM X10,Y20,Z30\nMeasure_CIRC1\n  CB INTERNAL\n  BC INTERNAL\n  SF _CIRC1,2\n");

    // The process id in the name keeps concurrent test runs from sharing the file.
    auto file = std::filesystem::temp_directory_path() / ("quillmet-program-" + std::to_string(getpid()) + ".txt");
    std::string error;
    ASSERT_TRUE(host->Program().Write(file, error)) << error;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, host->Program().Text());
    std::filesystem::remove(file);
    // A failed write returns false and names the path in the error.
    EXPECT_FALSE(host->Program().Write("/nonexistent-folder/program.txt", error));
    EXPECT_NE(error.find("/nonexistent-folder/program.txt"), std::string::npos) << error;
}

// The Finish before any command is traced as Operator; "QQ $CRI" adds Posted, Note and Completed.
// "ZZ" is posted and completes with kUnknownCommand, and its message says it was reported to the
// operator.
TEST_F(HostContextTest, TheTraceRecordsPostsCompletionsAndTheOperator) {
    host->Operate(operatorAction::Finish{});
    Run("QQ $CRI");
    int32_t id = host->CommandPost(Variant("ZZ"), true, true);  // the agent leaves this one's errors to the host
    ASSERT_TRUE(loop.WaitUntil([&] { return sink->Has(id); }, 1000ms));
    std::vector<TraceEntry::Kind> kinds;
    for (const TraceEntry& e : host->Trace()) kinds.push_back(e.kind);
    using K = TraceEntry::Kind;
    EXPECT_EQ(kinds, (std::vector<K>{K::Operator, K::Posted, K::Note, K::Completed, K::Posted, K::Completed}));
    EXPECT_EQ(host->Trace().back().status, status::kUnknownCommand);
    EXPECT_EQ(host->Trace().back().message, "unknown command 'ZZ' (reported to the operator)");
}

}  // namespace
}  // namespace quillmet::sim
