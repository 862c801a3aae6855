// DefaultRegistry: resources/defaults.reg parsed and applied to the hive.
#include "tests/testing/DefaultRegistry.h"

#include "platform/hive/Hive.h"
#include "platform/hive/RegFile.h"
#include "tests/testing/TestFiles.h"

namespace quillmet::testing {

void ApplyDefaultRegistry(Hive& hive) {
    const auto file = SourceDir() / "resources" / "defaults.reg";
    ApplyRegFile(hive, ParseRegFile(FileText(file), file.string()), file.string());
}

}  // namespace quillmet::testing
