// RemoteFixture: the agent serving a socket of its own (with its engine and real windows) and the
// hosts that connect to it: the simulated host through the C++ host side, or a RawHost.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"
#include "platform/ui/UiDriver.h"
#include "remote/AgentServer.h"
#include "remote/HostSession.h"
#include "sim/SimHost.h"
#include "tests/remote/RawHost.h"
#include "tests/support/RegistryFixture.h"
#include "tests/testing/TestFiles.h"
#include "tests/testing/Watchdog.h"

namespace quillmet::testing {

class RemoteFixture : public RegistryFixture {
protected:
    RemoteFixture();
    ~RemoteFixture() override;

    // The simulated host with the demo machine and part, connected through the C++ host side.
    struct SimClient {
        std::shared_ptr<sim::SimHost> host;
        std::shared_ptr<remote::RpcPeer> peer;
        std::shared_ptr<remote::HostSession> session;
    };
    SimClient ConnectSimHost(bool manualMachine = false);
    std::unique_ptr<RawHost> ConnectRaw() { return std::make_unique<RawHost>(m_loop, m_server->SocketPath()); }
    // Answers every message box the agent shows with its first button, keeping its text.
    void AnswerMessages();

    MessageLoop m_loop;
    std::unique_ptr<remote::AgentServer> m_server;
    std::vector<std::string> m_messages;  // the texts of the message boxes answered

private:
    Watchdog m_watchdog{m_loop, std::chrono::seconds(60), "the agent and its host hung"};
    ui::UiDriver m_driver;
};

}  // namespace quillmet::testing
