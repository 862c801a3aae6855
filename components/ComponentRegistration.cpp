// ComponentRegistration: every component's class identifier.
#include "components/ComponentRegistration.h"

#include "components/calc/Calvex.h"
#include "components/context_server/MeasuringContextServer.h"
#include "components/plots/FormPlot.h"

namespace quillmet {

// Registers the calculation object, then the measuring context server, then the scan plots; each
// helper comes from its own header.
void RegisterComponents() {
    RegisterCalvex();
    RegisterMeasuringContextServer();
    RegisterScanPlots();
}

}  // namespace quillmet
