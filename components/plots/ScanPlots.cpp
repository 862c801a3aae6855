// ScanPlots: the class identifiers of the scan plots.
#include <memory>

#include "components/plots/FormPlot.h"
#include "components/plots/PlotCircle.h"
#include "components/plots/PlotCone.h"
#include "components/plots/PlotCylinder.h"
#include "components/plots/PlotEllipse.h"
#include "components/plots/PlotLine.h"
#include "components/plots/PlotPlane.h"
#include "components/plots/PlotSphere.h"
#include "platform/automation/ClassRegistry.h"

namespace quillmet {

// Each identifier must be the one its class's ClassId returns, as the strings in PlotEllipse,
// PlotLine, PlotPlane and PlotSphere are, or the registry would hand out a plot under a name it
// does not report. Each factory call makes a new instance, so no plot state is shared between
// uses.
void RegisterScanPlots() {
    ClassRegistry& registry = ClassRegistry::Instance();
    registry.Register("Grivane.PlotCircle", [] { return std::make_shared<PlotCircle>(); });
    registry.Register("Grivane.PlotEllipse", [] { return std::make_shared<PlotEllipse>(); });
    registry.Register("Grivane.PlotLine", [] { return std::make_shared<PlotLine>(); });
    registry.Register("Grivane.PlotPlane", [] { return std::make_shared<PlotPlane>(); });
    registry.Register("Grivane.PlotCone", [] { return std::make_shared<PlotCone>(); });
    registry.Register("Grivane.PlotCylinder", [] { return std::make_shared<PlotCylinder>(); });
    registry.Register("Grivane.PlotSphere", [] { return std::make_shared<PlotSphere>(); });
}

}  // namespace quillmet
