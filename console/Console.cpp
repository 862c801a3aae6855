// Console: messages from the page in, one turn of changes out.
#include "console/Console.h"

#include <filesystem>
#include <map>

#include "platform/AutoReset.h"
#include "platform/automation/AgentError.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/DirtyTracker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PropertyTable.h"
#include "platform/ui/Screen.h"
#include "sim/SimHost.h"
#include "support/HelpViewer.h"

namespace quillmet::console {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";

// The console shows help topics in the page's help panel.
class ConsoleHelpViewer : public HelpViewer {
public:
    explicit ConsoleHelpViewer(Console& console) : m_console(console) {}
    int32_t ShowTopic(const HelpRequest& request) override {
        m_console.ShowHelp(request.file, request.topic);
        return 1;
    }

private:
    Console& m_console;
};

Variant ArgumentOf(const nlohmann::json& message) {
    const auto found = message.find("arg");
    if (found == message.end() || found->is_null()) return {};
    if (found->is_string()) return Variant(found->get<std::string>());
    if (found->is_boolean()) return Variant(found->get<bool>());
    if (found->is_number_integer()) return Variant(found->get<int32_t>());
    if (found->is_number()) return Variant(found->get<double>());
    throw std::invalid_argument("the argument of '" + message.value("action", "") + "' is neither text nor a number");
}

std::string Text(const nlohmann::json& message, const char* key) {
    const auto found = message.find(key);
    if (found == message.end() || !found->is_string())
        throw std::invalid_argument(std::string("the message has no text '") + key + "'");
    return found->get<std::string>();
}

// A picture given as a data: address is often drawn many times over (the tiles of a grid): each
// goes once per message under "pictures" and is named by "data-ref:N" where it is used.
constexpr size_t kSharedPictureSize = 128;

void SharePictures(nlohmann::json& value, std::map<std::string, int>& ids, nlohmann::json& pictures) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.size() < kSharedPictureSize || text.compare(0, 5, "data:") != 0) return;
        const auto [found, added] = ids.emplace(text, static_cast<int>(ids.size()));
        if (added) pictures[std::to_string(found->second)] = text;
        value = "data-ref:" + std::to_string(found->second);
    } else if (value.is_structured()) {
        for (auto& element : value) SharePictures(element, ids, pictures);
    }
}

std::string MessageText(nlohmann::json message) {
    std::map<std::string, int> ids;
    nlohmann::json pictures = nlohmann::json::object();
    SharePictures(message, ids, pictures);
    if (!pictures.empty()) message["pictures"] = std::move(pictures);
    return message.dump();
}

}  // namespace

Console::Console(MessageLoop& loop, std::shared_ptr<sim::SimHost> host, ConsoleOptions options, StartFeature start)
    : m_loop(loop),
      m_host(host),
      m_options(std::move(options)),
      m_start(std::move(start)),
      m_server(loop, m_options.server),
      m_panels(host) {
    m_server.OnOpen([this](ConsoleClient& client) {
        // Whatever the other pages have not seen yet goes out first, so that the new page's
        // starting point is the others' too.
        Turn();
        nlohmann::json hello{{"t", "hello"},
                             {"touch", m_options.touch},
                             {"twipsPerPixel", ui::Screen::TwipsPerPixelX()},
                             {"screen",
                              {ui::Screen::Width() / static_cast<float>(ui::Screen::TwipsPerPixelX()),
                               ui::Screen::Height() / static_cast<float>(ui::Screen::TwipsPerPixelY())}},
                             {"colors", FormMirror::SystemColors()},
                             {"ui", m_mirror.Full()},
                             {"host", m_panels.Full()},
                             {"status", m_status = HostStatus()}};
        client.Send(MessageText(std::move(hello)));
    });
    m_server.OnMessage([this](ConsoleClient& client, const std::string& text) { Handle(client, text); });
    m_dirtyListener = ui::DirtyTracker::Instance().AddListener([this](const std::vector<ui::DirtyEntry>&) {
        if (!m_turning) Schedule();
    });
    m_shownObserver = ui::Forms::AddShownObserver([this](ui::Form&) { Schedule(); });
    // A window that goes may leave nothing else changed behind it.
    m_unloadedObserver = ui::Forms::AddUnloadedObserver([this](ui::Form&) { Schedule(); });
    std::weak_ptr<bool> alive = m_alive;
    host->Subscribe([this, alive] {
        if (!alive.expired()) Schedule();
    });
    HelpViewer::SetCurrent(std::make_shared<ConsoleHelpViewer>(*this));
    // The page draws text in the font the agent measured it with.
    for (const char* font :
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"})
        m_server.Files().Add(std::string("fonts/") + font, std::filesystem::path(kFontFolder) / font);
}

Console::~Console() {
    HelpViewer::SetCurrent(nullptr);
    ui::Forms::RemoveShownObserver(m_shownObserver);
    ui::Forms::RemoveUnloadedObserver(m_unloadedObserver);
    ui::DirtyTracker::Instance().RemoveListener(m_dirtyListener);
}

void Console::Schedule() {
    if (m_scheduled) return;
    m_scheduled = true;
    std::weak_ptr<bool> alive = m_alive;
    m_loop.Post([this, alive] {
        if (alive.expired()) return;
        Turn();
    });
}

nlohmann::json Console::HostStatus() const {
    const size_t completed = m_host->AgentCompletions().size();
    return {{"running", static_cast<size_t>(m_started) > completed}, {"started", m_started}};
}

void Console::Turn() {
    m_scheduled = false;
    // Picture boxes waiting to repaint do it now, so that their drawings go out with this turn.
    {
        AutoReset<bool> turning(m_turning, true);
        ui::DirtyTracker::Instance().Flush();
    }
    nlohmann::json message{{"t", "turn"}};
    if (nlohmann::json ui = m_mirror.Changes(); !ui.empty()) message["ui"] = std::move(ui);
    if (nlohmann::json host = m_panels.Changes(); !host.empty()) message["host"] = std::move(host);
    if (nlohmann::json status = HostStatus(); status != m_status) message["status"] = m_status = std::move(status);
    if (!m_done.empty()) message["done"] = std::exchange(m_done, nlohmann::json::array());
    if (!m_refused.empty()) message["refused"] = std::exchange(m_refused, nlohmann::json::object());
    if (message.size() > 1) m_server.Broadcast(MessageText(std::move(message)));
}

void Console::ShowHelp(const std::string& file, int32_t topic) {
    const std::filesystem::path path(file);
    const std::string name = path.filename().string();
    std::error_code error;
    // Only the page asked for and the style sheets beside it become reachable.
    m_server.Files().Add("help/" + name, path);
    for (std::filesystem::directory_iterator it(path.parent_path(), error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == ".css")
            m_server.Files().Add("help/" + it->path().filename().string(), it->path());
    m_server.Broadcast(
        nlohmann::json{{"t", "help"}, {"url", "help/" + name + "#" + std::to_string(topic)}, {"topic", topic}}.dump());
}

void Console::Handle(ConsoleClient&, const std::string& text) {
    int64_t id = 0;
    bool counted = false;
    try {
        const nlohmann::json message = nlohmann::json::parse(text);
        if (!message.is_object()) throw std::invalid_argument("a message is an object");
        id = message.value("id", int64_t{0});
        // Done before the event runs: a modal window it opens sends its turn from inside its wait.
        m_done.push_back(id);
        counted = true;
        Perform(message);
    } catch (const AgentError& error) {
        m_refused[std::to_string(id)] = error.Description();
    } catch (const std::exception& error) {
        m_refused[std::to_string(id)] = std::string("console: ") + error.what();
    }
    // A message that could not even be read is answered too.
    if (!counted) m_done.push_back(id);
    Schedule();
}

void Console::Perform(const nlohmann::json& message) {
    const std::string kind = Text(message, "t");
    if (kind == "ui") {
        const std::string action = Text(message, "action");
        const std::string path = Text(message, "path");
        if (action == "mousedown" || action == "mouseup") {
            const auto button = message.value("button", int16_t{1});
            const auto shift = message.value("shift", int16_t{0});
            const float x = message.value("x", 0.0F), y = message.value("y", 0.0F);
            if (action == "mousedown") return m_driver.MouseDown(path, button, shift, x, y);
            try {
                m_driver.MouseUp(path, button, shift, x, y);
            } catch (const AgentError&) {
                // The press opened a modal window or closed this one: on the desktop the release
                // then goes nowhere, and the person is not warned of it.
            }
            return;
        }
        if (action == "caret") {
            // The person placed the caret or selected with the mouse in a focused text box.
            ui::Control& control = m_driver.Resolve(path);
            if (!control.HasFocus()) m_driver.Focus(path);
            ui::SetProperty(control, "SelStart", Variant(message.value("start", int32_t{0})));
            ui::SetProperty(control, "SelLength", Variant(message.value("length", int32_t{0})));
            return;
        }
        return m_driver.Perform(action, path, ArgumentOf(message));
    }
    if (kind == "machine") {
        if (message.contains("switch"))
            return m_panels.SetSwitch(Text(message, "switch"), message.value("value", false));
        return m_panels.Operate(Text(message, "action"));
    }
    if (kind == "host") {
        const std::string action = Text(message, "action");
        if (action == "start") {
            if (HostStatus()["running"].get<bool>()) throw std::invalid_argument("a feature is being measured already");
            const std::string why = m_start(Text(message, "command"));
            if (!why.empty()) throw std::invalid_argument(why);
            ++m_started;
            return;
        }
        if (action == "cancel") return m_host->RaiseEvent(20);
        throw std::invalid_argument("the host has no action '" + action + "'");
    }
    throw std::invalid_argument("no message kind '" + kind + "'");
}

}  // namespace quillmet::console
