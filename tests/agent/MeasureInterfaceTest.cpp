// Measure's public interface as hosts see it by name: every member in its order, which properties
// can be written, their types, and the host objects that cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agent/Measure.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/loop/MessageLoop.h"
#include "support/modStringRes.h"
#include "tests/support/RegistryFixture.h"
#include "tests/testing/FakeHost.h"
#include "tests/testing/RecordingWindow.h"

namespace quillmet {
namespace {

using testing::FakeHost;

// The interface: M a method, R a read-only property, RW a property that can also be written.
struct InterfaceRow {
    const char* name;
    // One of "M", "R" or "RW"; the test compares it as text, so any other code is expected as a
    // read-only property with a get accessor only.
    const char* access;
    DispatchType type;  // a property's type, a method's result
};

// One-letter aliases keep each table row on a short line; N stands for a method that returns
// nothing.
constexpr DispatchType B = DispatchType::Boolean, I = DispatchType::Integer, L = DispatchType::Long,
                       S = DispatchType::String, O = DispatchType::Object, V = DispatchType::Variant,
                       N = DispatchType::Void;

// clang-format off
const InterfaceRow kInterface[] = {
    {"ShowSelf", "M", N}, {"Initialize", "M", B}, {"Terminate", "M", N}, {"PostEnable", "M", N},
    {"PostDisable", "M", N}, {"CommandComplete", "M", N}, {"Name", "R", S}, {"InternalPostPriority", "M", N},
    {"InternalInsertCommand", "M", N}, {"Context", "R", O}, {"MLB", "R", O}, {"FMC", "R", O},
    {"InternalSendCommand", "M", N}, {"RotaryTable", "R", B}, {"DCCAvailable", "R", B}, {"SMP400Available", "R", B},
    {"AddHistory", "M", N}, {"MainThread", "M", N}, {"Title", "R", L}, {"Cancel", "RW", B}, {"bAck", "RW", B},
    {"Advance", "RW", B}, {"Advanced", "RW", B}, {"Drive", "RW", B}, {"QualifyPoint", "RW", B},
    {"SkipToReport", "RW", B}, {"StreamlinedMode", "RW", B}, {"ProbeComp", "RW", B}, {"Mode", "RW", I},
    {"DriveButtonEnabled", "RW", B}, {"ScanMode", "RW", I}, {"TouchMode", "R", B}, {"AnalogMode", "R", B},
    {"AutoMode", "R", B}, {"TeachMode", "R", B}, {"AutoPlane", "R", B}, {"AutoPlaneAllowed", "R", B},
    {"SkipMode", "R", B}, {"Feature2D", "R", B}, {"FeatureIntExt", "R", B}, {"FeatureInternal", "R", B},
    {"ExtrasNeeded", "R", B}, {"Prompt", "RW", S}, {"Process", "RW", I}, {"ClearDirection", "R", S},
    {"ActivePlane", "RW", S}, {"SetActivePlane", "M", N}, {"PointsNeeded", "RW", L}, {"PointsTaken", "RW", L},
    {"DefaultPoints", "R", L}, {"AllowMorePoints", "R", B}, {"ProbeCompType", "R", S}, {"SetProbeCompType", "M", N},
    {"OkToBack", "R", B}, {"DeletePoint", "M", N}, {"MELoadCommandList", "M", N}, {"MESetCommand", "M", N},
    {"LinearFormat", "R", S}, {"AngularFormat", "R", S}, {"CallbackSendCommand", "M", B}, {"CallbackCommon", "R", O},
    {"Touch", "R", B}, {"Large", "R", B}, {"VerifyProbeComp", "RW", B}, {"TouchKeyboard", "M", N},
    {"TouchKeyPad", "M", N}, {"CommandsToCADPath", "M", N}, {"CADPathCommandFile", "R", S},
    {"AutoFeatureMode", "R", B}, {"LegalFeature", "R", I}, {"ChosenFeatureType", "R", I},
    {"FormFitAlignment", "RW", B}, {"FormFitFeature", "RW", V},
};
// clang-format on

std::string Describe(const std::string& name, MemberKind kind, DispatchType type) {
    // Renders one member as name, kind and type in one string, so whole tables compare as vectors
    // of strings and a mismatch shows the member's name in the failure output.
    return name + " " + std::string(MemberKindName(kind)) + " " + std::string(DispatchTypeName(type));
}

TEST(MeasureInterface, TheDispatchTableListsTheInterfaceInItsOrder) {
    // A property's read accessor comes before its write accessor; only the writable have one.
    std::vector<std::string> expected;
    int writable = 0;
    // Each row gives one expected entry, or two for a writable property; for example the Mode row
    // gives a get entry of type Integer followed by a let entry of type Void.
    for (const InterfaceRow& row : kInterface) {
        const std::string access = row.access;
        if (access == "M") {
            expected.push_back(Describe(row.name, MemberKind::Method, row.type));
            continue;
        }
        expected.push_back(Describe(row.name, MemberKind::PropertyGet, row.type));
        if (access == "RW") {
            // A write accessor is expected with a Void result whatever the property's own type.
            expected.push_back(Describe(row.name, MemberKind::PropertyLet, DispatchType::Void));
            ++writable;
        }
    }
    // Checks the table itself: the 20 RW rows run from Cancel to FormFitFeature, so an access code
    // typed wrong in a row shows up here as well as in the comparison below.
    EXPECT_EQ(writable, 20);
    std::vector<std::string> actual;
    Measure measure;
    // Members are read in the dispatch table's own order, and comparing the whole vectors checks
    // that order as well as the content.
    for (const MemberInfo& member : measure.Table()->Members())
        actual.push_back(Describe(member.name, member.kind, member.result));
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(measure.Table()->ClassId(), "Quillmet.Measure");
}

TEST(MeasureInterface, WritableMembersWriteTheAgentsState) {
    Measure measure;
    const DispatchTable& table = *measure.Table();
    // Looks up the write accessor by name and calls it with the single value; an ASSERT inside the
    // lambda leaves only the lambda, so a missing member fails the test but the later writes still
    // run.
    const auto let = [&](const char* name, Variant value) {
        const MemberInfo* member = table.Find(name, MemberKind::PropertyLet);
        ASSERT_NE(member, nullptr) << name;
        std::vector<Variant> arguments{std::move(value)};
        member->invoke(measure, arguments);
    };
    // Written in lower case: the lookup is expected to find Cancel whatever the case of the name.
    let("cancel", Variant(true));
    // Mode 1 is the value that makes AutoMode true, as checked below.
    let("Mode", Variant(int32_t(1)));
    let("PointsNeeded", Variant(int32_t(7)));
    let("ActivePlane", Variant("ZX"));
    let("SkipToReport", Variant(true));
    EXPECT_TRUE(measure.Cancel());
    EXPECT_TRUE(measure.AutoMode());
    EXPECT_EQ(measure.PointsNeeded(), 7);
    EXPECT_EQ(measure.ActivePlane(), "ZX");
    EXPECT_TRUE(measure.Advance()) << "SkipToReport's own writer ran";
    // Each of these is an R row in the table, so no write accessor may be found for it.
    for (const char* readOnly : {"OkToBack", "DefaultPoints", "Title", "ChosenFeatureType", "AutoMode", "Name"})
        EXPECT_EQ(table.Find(readOnly, MemberKind::PropertyLet), nullptr) << readOnly;
}

class MeasureObjects : public testing::RegistryFixture {
protected:
    // Terminate runs at the end of every test, also one that stops early on a failed ASSERT.
    ~MeasureObjects() override { m_measure->Terminate(); }

    // The host's error reports, each as "number|source|description".
    std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        for (const auto& [event, data] : m_host->events) {
            // Only event 9 is collected; every other event the agent posts to the host is passed
            // over.
            if (event != 9) continue;
            // The rendered report ends with its help context, which is empty.
            reports.push_back(data.substr(0, data.rfind('|')));
        }
        return reports;
    }

    // Declared first, so it is destroyed last, after the host and the agent that post to it.
    MessageLoop m_loop;
    std::shared_ptr<FakeHost> m_host = std::make_shared<FakeHost>();
    std::shared_ptr<Measure> m_measure = std::make_shared<Measure>();
};

TEST_F(MeasureObjects, AHostObjectThatCannotBeMadeIsReported) {
    // Neither class can be made: no object at all, and one whose start-up fails.
    ScopedClassRegistration noCoreData("Dorrant.Dorrant", [] { return ObjectRef(); });
    ScopedClassRegistration noCalculation("Calvex.Calvex", [] { return ObjectRef(); });
    // The window factory takes a bool that this test ignores; startup needs a window to succeed.
    SetWizardWindowFactory([](bool) { return std::make_shared<testing::RecordingWindow>(); });
    // Initialize still succeeds when neither host object can be made; each failure is only
    // reported.
    ASSERT_TRUE(m_measure->Initialize(m_host, "CIRCLE"));
    // Cleared so later tests do not get this factory's window.
    SetWizardWindowFactory(nullptr);
    EXPECT_FALSE(m_measure->MLB());
    EXPECT_FALSE(m_measure->FMC());
    // One report per object, in the order the objects are made, each with number 5000 and the
    // agent's class name as source.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"5000|Quillmet.Measure|" + modStringRes::GetText(113021),
                                                   "5000|Quillmet.Measure|" + modStringRes::GetText(113022)}));
    // CallbackCommon also has no object to give.
    EXPECT_FALSE(m_measure->CallbackCommon());
}

}  // namespace
}  // namespace quillmet
