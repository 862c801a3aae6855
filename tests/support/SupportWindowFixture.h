// SupportWindowFixture: what the support windows need in a test: the loop with its watchdog and a
// driver (UiTest), English texts, a screen of known size, and a measuring-context server that
// answers as the full or the light edition of the host.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/DispatchTable.h"
#include "platform/automation/Dispatchable.h"
#include "support/modStringRes.h"
#include "tests/platform/UiTestFixture.h"

namespace quillmet::testing {

// The host's measuring-context server: GetContext gives an object for the contexts it knows.
class FakeContextServer : public Dispatchable {
public:
    explicit FakeContextServer(std::vector<std::string> known, std::vector<std::string>* asked)
        : m_known(std::move(known)), m_asked(asked) {}

    const DispatchTable* Table() const override {
        static const DispatchTable table(
            "Application", "Quenwick.Application",
            {MemberInfo{"GetContext",
                        MemberKind::Method,
                        {ArgumentInfo{"name", DispatchType::String}},
                        DispatchType::Object,
                        [](Dispatchable& self, std::span<Variant> arguments) {
                            auto& server = static_cast<FakeContextServer&>(self);
                            const std::string name = arguments[0].ToString();
                            server.m_asked->push_back(name);
                            for (const auto& known : server.m_known)
                                if (known == name) return Variant(ObjectRef(std::make_shared<Dispatchable>()));
                            return Variant(ObjectRef());
                        }}});
        return &table;
    }

private:
    std::vector<std::string> m_known;
    std::vector<std::string>* m_asked;
};

class SupportWindowTest : public UiTest {
protected:
    SupportWindowTest() {
        modStringRes::ResetTexts();
        modStringRes::InitTexts();
        int32_t english = 1033;
        modStringRes::SelectLanguage(english);
        UseScreen(1024, 768);
        ServeContexts({});
    }
    ~SupportWindowTest() override { modStringRes::ResetTexts(); }

    void UseScreen(int32_t width, int32_t height, int32_t twipsPerPixel = 15) {
        m_ownScreen.reset();
        m_ownScreen.emplace(width, height, twipsPerPixel);
    }
    // The contexts the measuring-context server knows ("Brisel\Online" for the light edition).
    void ServeContexts(std::vector<std::string> known) {
        m_server.reset();
        m_server.emplace("Quenwick.Application", [this, known] {
            ++m_serversCreated;
            return std::make_shared<FakeContextServer>(known, &m_contextsAsked);
        });
    }

    std::optional<ui::ScopedScreen> m_ownScreen;
    std::optional<ScopedClassRegistration> m_server;
    int m_serversCreated = 0;
    std::vector<std::string> m_contextsAsked;
};

}  // namespace quillmet::testing
