// RemoteFixture: the server on a socket in the test's folder, the agent's parts installed.
#include "tests/remote/RemoteFixture.h"

#include "agent/AgentClasses.h"
#include "components/ComponentRegistration.h"
#include "engine/EngineParts.h"
#include "graphics/PartGraphicClass.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PropertyTable.h"
#include "platform/ui/UiDriver.h"
#include "report/ReportCompletion.h"
#include "sim/SimCoreData.h"
#include "wizard/modWizardWindows.h"

namespace quillmet::testing {

// Components, classes, engine and wizard windows are registered before the server exists, so a
// host connecting finds them in place.
RemoteFixture::RemoteFixture() {
    RegisterComponents();
    RegisterAgentClasses();
    RegisterPartGraphicClass();
    InstallMeasureEngine(WithReportCompletion());
    modWizardWindows::InstallWizardWindows();
    m_server = std::make_unique<remote::AgentServer>(m_loop, remote::AgentServerOptions{Folder() / "agent.sock"});
}

// The server goes first, then the forms are unloaded, then DoEvents runs the handlers that this
// teardown posted on the loop.
RemoteFixture::~RemoteFixture() {
    m_server.reset();
    ui::Forms::UnloadAll();
    m_loop.DoEvents();
}

RemoteFixture::SimClient RemoteFixture::ConnectSimHost(bool manualMachine) {
    sim::MachineSettings machine = sim::MachineSettings::Load(SourceDir() / "resources" / "machines" / "demo-cmm.json");
    // A manual machine is the demo machine with dcc switched off.
    if (manualMachine) machine.dcc = false;
    SimClient client;
    client.host = sim::SimHost::Create(std::move(machine),
                                       sim::PartModel::Load(SourceDir() / "resources" / "parts" / "demo-block.json"));
    boost::asio::local::stream_protocol::socket socket(m_loop.Context());
    // Connects with a blocking call to the fixture's own server; the returned client holds the
    // host, the peer and the session, which the caller must keep.
    socket.connect(boost::asio::local::stream_protocol::endpoint(m_server->SocketPath().string()));
    client.peer = remote::RpcPeer::Create(m_loop, std::move(socket));
    client.session =
        remote::HostSession::Create(client.peer, client.host, [] { return std::make_shared<sim::SimCoreData>(); });
    client.session->Start();
    return client;
}

void RemoteFixture::AnswerMessages() {
    // A WhenShown handler serves one box, so each handler registers itself again for the next box,
    // after keeping the label's caption and clicking button 1.
    m_driver.WhenShown("frmMessageBox", [this](ui::UiDriver& driver, ui::Form&) {
        m_messages.push_back(ui::GetProperty(driver.Resolve("frmMessageBox.lblMsg"), "Caption").ToString());
        driver.Click("frmMessageBox.cmdButton(1)");
        AnswerMessages();  // and the next one
    });
}

}  // namespace quillmet::testing
