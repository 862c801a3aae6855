// modFeatureTypes: the localised names of the host's feature types, as the report shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillmet::modFeatureTypes {

constexpr int32_t kFeatureTypeNameCount = 32;

// Fills the list with the 32 feature type names at index 1 to 32 (index 0 stays empty); the name
// of host feature code c is at index c + 2. Returns 32.
int32_t FeatureTypeNames(std::vector<std::string>& list);

// The name of a host feature code: codes -1 to 30 from the list, 5001 to 5003 their relation
// names; empty for any other code.
std::string FeatureTypeName(int32_t code);

}  // namespace quillmet::modFeatureTypes
