// The measuring-context server: a context only under the light edition, asked by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "components/ComponentRegistration.h"
#include "components/context_server/MeasuringContextServer.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/ClassRegistry.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet {
namespace {

using testing::RaisedBy;

// Sets the edition for the test's lifetime and puts the previous value back.
class ScopedEdition {
public:
    // Reads the old value before changing anything, so the destructor can put it back. A null
    // value removes the setting, which is how the first case tests an edition that is not set.
    explicit ScopedEdition(const char* value) {
        if (const char* old = std::getenv(MeasuringContextServer::kEditionSetting)) m_previous = old;
        if (value) {
            setenv(MeasuringContextServer::kEditionSetting, value, 1);
        } else {
            unsetenv(MeasuringContextServer::kEditionSetting);
        }
    }
    // With no previous value the setting is removed, not set to "": the table treats an empty
    // edition as a case of its own, so one case must not leak into the next.
    ~ScopedEdition() {
        if (m_previous) {
            setenv(MeasuringContextServer::kEditionSetting, m_previous->c_str(), 1);
        } else {
            unsetenv(MeasuringContextServer::kEditionSetting);
        }
    }

private:
    // Empty when the setting was absent at construction.
    std::optional<std::string> m_previous;
};

// What GetContext answers by name, as the screen scaling asks it: the context's name, or "".
std::string Ask(const char* name) {
    // The server is created through the class registry by its id, so GetContext is reached by
    // name, as the screen scaling reaches it.
    ObjectRef server = CreateObject("Quenwick.Application");
    Variant arguments[] = {Variant(name)};
    Variant context = Invoke(*server, "GetContext", MemberKind::Method, arguments);
    // A Nothing answer is still an object variant holding a null reference; ToObject then gives
    // null, and Ask returns "".
    EXPECT_TRUE(context.IsObject()) << "an object or Nothing";
    ObjectRef object = context.ToObject();
    return object ? Invoke(*object, "Name", MemberKind::PropertyGet).ToString() : "";
}

// The cases show the edition read without regard to case ("LIGHT-ONLINE"), a bare "light" giving
// the online context, and the asked name matched without regard to case ("brisel\\offline" answers
// "Brisel\\Offline"). Unset, "full" and "" give no context at all.
TEST(MeasuringContextServer, GivesAContextOnlyToTheLightEditionInItsState) {
    RegisterComponents();
    struct Case {
        const char* edition;
        const char* online;
        const char* offline;
    };
    // clang-format off
    const Case cases[] = {
        {nullptr, "", ""},
        {"full", "", ""},
        {"", "", ""},
        {"light", "Brisel\\Online", ""},
        {"LIGHT-ONLINE", "Brisel\\Online", ""},
        {"light-offline", "", "Brisel\\Offline"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Scoped to one iteration, so each case's setting is undone before the next case sets its
        // own.
        ScopedEdition edition(c.edition);
        EXPECT_EQ(Ask("Brisel\\Online"), c.online) << (c.edition ? c.edition : "unset");
        EXPECT_EQ(Ask("brisel\\offline"), c.offline) << (c.edition ? c.edition : "unset");
        EXPECT_EQ(Ask("Kelvory\\Online"), "") << "the full edition's names are never light contexts";
    }
}

// "lite" is near "light" but must be refused, not read as the full edition. The message has to
// name the setting and quote the value given.
TEST(MeasuringContextServer, AnUnknownEditionIsAnErrorThatNamesTheSetting) {
    ScopedEdition edition("lite");
    MeasuringContextServer server;
    // RaisedBy runs the call and yields the AgentError it raised; an empty optional means the call
    // returned normally.
    const std::optional<AgentError> error = RaisedBy([&] { server.GetContext("Brisel\\Online"); });
    ASSERT_TRUE(error) << "a typo in the edition passed silently";
    EXPECT_NE(error->Description().find("QUILLMET_EDITION"), std::string::npos) << error->Description();
    EXPECT_NE(error->Description().find("\"lite\""), std::string::npos) << error->Description();
}

}  // namespace
}  // namespace quillmet
