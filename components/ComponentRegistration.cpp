// ComponentRegistration: every component's class identifier.
#include "components/ComponentRegistration.h"

#include "components/calc/Calvex.h"

namespace quillmet {

void RegisterComponents() { RegisterCalvex(); }

}  // namespace quillmet
