// Session: the process's one session, the accessors that reach into it, and its reset.
#include "agent/Session.h"

#include "platform/ui/Control.h"
#include "support/modMessageBox.h"

namespace quillmet {

// A function-local static: built on the first call, and every accessor below reaches this same
// object.
Session& Session::Current() {
    static Session session;
    return session;
}

void Session::Reset() {
    // The program-wide values go back to a default ProgramState, and the four factories are
    // emptied, so each Get…Factory returns an empty function until the layers install theirs
    // again.
    program = ProgramState{};
    windowFactory = nullptr;
    engineFactory = nullptr;
    reportDialogFactory = nullptr;
    dccDialogFactory = nullptr;
    // These counters and the touch flag are kept outside Session, so Reset has to reach them
    // explicitly.
    ui::ResetControlCounters();
    modMessageBox::SetTouchFlag(false);
}

// The getters return references into the one session. A reference stays valid across Reset, but
// what it refers to is reset.
ProgramState& Program() { return Session::Current().program; }

void SetWizardWindowFactory(WizardWindowFactory factory) { Session::Current().windowFactory = std::move(factory); }
const WizardWindowFactory& GetWizardWindowFactory() { return Session::Current().windowFactory; }
void SetMeasureEngineFactory(MeasureEngineFactory factory) { Session::Current().engineFactory = std::move(factory); }
const MeasureEngineFactory& GetMeasureEngineFactory() { return Session::Current().engineFactory; }
void SetReportDialogFactory(ReportDialogFactory factory) {
    Session::Current().reportDialogFactory = std::move(factory);
}
const ReportDialogFactory& GetReportDialogFactory() { return Session::Current().reportDialogFactory; }
void SetDccDialogFactory(DccDialogFactory factory) { Session::Current().dccDialogFactory = std::move(factory); }
const DccDialogFactory& GetDccDialogFactory() { return Session::Current().dccDialogFactory; }

}  // namespace quillmet
