// DefaultRegistry: the registry of a new installation (resources/defaults.reg, as `./run` imports
// it), for tests that run the agent as the examples do.
#pragma once

namespace quillmet {
class Hive;
}

namespace quillmet::testing {

void ApplyDefaultRegistry(Hive& hive);

}  // namespace quillmet::testing
