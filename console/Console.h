// Console: the screen a person uses: the server, the mirror of the open windows and the simulated
// host's panels on one loop. It sends the whole picture to a page that connects and then, once per
// loop turn, only what changed; it raises the page's events through the same driver the tests use,
// carries out the pendant's actions and the host toolbar's requests, and shows help topics.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/ConsoleServer.h"
#include "console/FormMirror.h"
#include "console/HostPanels.h"
#include "platform/ui/UiDriver.h"

namespace quillmet::sim {
class SimHost;
}

namespace quillmet::console {

struct ConsoleOptions {
    ConsoleServerOptions server;
    bool touch = false;  // a touch screen session: the page says so and the agent shows its keypads
};

class Console {
public:
    // Starts a feature on the host with a command string ("CIRCLE /NOREPORT"); returns why it
    // could not, or an empty text.
    using StartFeature = std::function<std::string(const std::string& command)>;

    // Serves the page from options.server.root; raises std::runtime_error when it cannot listen.
    Console(MessageLoop& loop, std::shared_ptr<sim::SimHost> host, ConsoleOptions options, StartFeature start);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    ConsoleServer& Server() { return m_server; }
    // Shows a help page in the page's help panel (the console's help viewer calls it).
    void ShowHelp(const std::string& file, int32_t topic);
    // Sends what changed now rather than at the end of the turn.
    void Turn();
    // Features started from the host toolbar so far.
    int Started() const { return m_started; }

    // One message from a page, as JSON text; what it did goes out with the next turn.
    void Handle(ConsoleClient& client, const std::string& text);

private:
    void Schedule();
    void Perform(const nlohmann::json& message);
    nlohmann::json HostStatus() const;

    MessageLoop& m_loop;
    std::shared_ptr<sim::SimHost> m_host;
    ConsoleOptions m_options;
    StartFeature m_start;
    ConsoleServer m_server;
    FormMirror m_mirror;
    HostPanels m_panels;
    ui::UiDriver m_driver;
    int m_dirtyListener = 0;
    int m_shownObserver = 0;
    int m_unloadedObserver = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_scheduled = false;
    bool m_turning = false;
    int m_started = 0;
    nlohmann::json m_done = nlohmann::json::array();
    nlohmann::json m_refused = nlohmann::json::object();
    nlohmann::json m_status;
};

}  // namespace quillmet::console
