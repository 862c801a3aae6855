// EngineFixture: the agent, host, windows and scripts of the engine's tests.
#include "tests/engine/EngineFixture.h"

#include "engine/MotionList.h"

namespace quillmet::testing {

// Logs the call and runs the test's hook with the engine, then pops the next scripted outcome. An
// empty queue returns kDone, so a test that scripts nothing gets a finished completion on every
// call. The hook runs before the outcome is taken, so it can still push outcomes for this same
// call.
CompletionOutcome ScriptedCompletion::Complete() {
    m_script.calls.push_back("Complete");
    if (m_script.onComplete) m_script.onComplete(m_engine);
    if (m_script.outcomes.empty()) return CompletionOutcome::kDone;
    CompletionOutcome outcome = m_script.outcomes.front();
    m_script.outcomes.pop_front();
    return outcome;
}

// Only logs the call and runs the optional hook; recognition itself is left entirely to the test's
// hook.
void ScriptedCompletion::RecogniseFeature() {
    m_script.calls.push_back("RecogniseFeature");
    if (m_script.onRecognise) m_script.onRecognise(m_engine);
}

// Every code is recorded. A test hook replaces the default behaviour entirely. Without a hook,
// only kPlay acts, moving the window's motion list current to "END"; any other code is only
// recorded.
void ScriptedListActions::HandleEdit(int32_t code) {
    m_script.codes.push_back(code);
    if (m_script.onEdit) {
        m_script.onEdit(m_engine, code);
    } else if (code == editCode::kPlay) {
        m_engine.Core().Window()->MESetCurrent("END");
    }
    // Runs after either branch, so the agent's pending edit is 0 whenever HandleEdit returns,
    // whatever the hook did.
    m_engine.Core().Agent().SetPendingEdit(0);
}

// The core data registration captures a copy of the mlb pointer, so every creation returns the
// same FakeCoreData that the host was built with. mlb is declared before m_coreData, so it already
// exists here.
EngineFixture::EngineFixture() : m_coreData("Dorrant.Dorrant", [data = mlb] { return data; }) {
    // Registers each of the seven plot kinds under "Grivane." plus its kind. Creating one logs the
    // class id in plotsCreated and returns a FakePlot that holds it. The registrations live in
    // m_plots and end with the fixture.
    for (const char* kind :
         {"PlotCircle", "PlotEllipse", "PlotLine", "PlotPlane", "PlotCone", "PlotCylinder", "PlotSphere"}) {
        std::string classId = std::string("Grivane.") + kind;
        m_plots.push_back(std::make_unique<ScopedClassRegistration>(classId, [this, classId] {
            plotsCreated.push_back(classId);
            return std::make_shared<FakePlot>(classId);
        }));
    }
    host->Attach(agent);
    // Message boxes go to ScriptedMessages. Completion and list actions are built over the
    // fixture's Script fields by reference, so a test fills those scripts before the engine asks
    // for them and reads what was recorded afterwards.
    EngineParts parts;
    parts.messageBox = [this](const std::string& text, int16_t style, const std::string& title) {
        return messages.Show(text, style, title);
    };
    parts.completion = [this](WizardEngine& engine) {
        return std::make_unique<ScriptedCompletion>(engine, completion);
    };
    parts.motionListActions = [this](WizardEngine& engine) {
        return std::make_unique<ScriptedListActions>(engine, listActions);
    };
    InstallMeasureEngine(parts);
}

void EngineFixture::SetUp() { ExpectStringTables(113024); }

void EngineFixture::TearDown() {
    // The test's own engine holds a reference to *agent, so it is destroyed before the agent
    // fixture tears down.
    m_engine.reset();
    AgentFixture::TearDown();
}

bool EngineFixture::Start(const std::string& command) { return agent->Initialize(host, command); }

void EngineFixture::Run() {
    Guarded([this] { agent->MainThread(); });
}

void EngineFixture::Guarded(const std::function<void()>& body) {
    AgentFixture::Guarded(body, [this] {
        // The hang report names the wizard step, the number of posts and the last post, or "none"
        // when nothing was posted; for example "the run hung at step 8 after 3 posts, the last
        // CP".
        const std::string last = host->posts.empty() ? std::string("none") : host->posts.back();
        return "the run hung at step " + std::to_string(agent->WizardStep()) + " after " +
               std::to_string(host->posts.size()) + " posts, the last " + last;
    });
}

// Built on first use with only a message box in its parts, so completion and list actions keep the
// EngineParts defaults. The same engine is reused until TearDown.
WizardEngine& EngineFixture::Engine() {
    if (!m_engine) {
        EngineParts parts;
        parts.messageBox = [this](const std::string& text, int16_t style, const std::string& title) {
            return messages.Show(text, style, title);
        };
        m_engine = std::make_unique<WizardEngine>(*agent, parts);
    }
    return *m_engine;
}

void EngineFixture::NextOnPages(std::initializer_list<int16_t> steps) {
    // Registers Next as the action of each listed page, in the order given.
    for (int16_t step : steps) Window().OnPage(step, Next());
}

std::vector<std::string> EngineFixture::PostsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& post : host->posts) {
        // A leading "~" is dropped only for the comparison; the post is returned as recorded. For
        // example, "~BC INTERNAL,AP" matches the prefix "BC" and comes back with its mark.
        std::string text = post.starts_with("~") ? post.substr(1) : post;
        if (text.starts_with(prefix)) found.push_back(post);
    }
    return found;
}

}  // namespace quillmet::testing
