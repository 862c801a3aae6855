// modFeatureTypes: the text numbers of the feature type names.
#include "report/modFeatureTypes.h"

#include "support/modStringRes.h"

namespace quillmet::modFeatureTypes {
namespace {

// Index 1 to 32 of the list (entry i is kTypeTexts[i - 1]); host code c has entry c + 2.
// clang-format off
constexpr int32_t kTypeTexts[kFeatureTypeNameCount] = {
    110042, 110043, 110044, 110045, 110046, 110048, 110047, 110049, 110051, 110050, 110052,
    110054, 110053, 110055, 110057, 110056, 110058, 110060, 110059, 110061, 110062, 110063,
    110065, 110064, 110099, 110100, 110101, 110102, 110103, 110104, 110088, 110096,
};
// clang-format on

struct Relation {
    int32_t code;
    int32_t text;
};

constexpr Relation kRelations[] = {{5001, 110066}, {5002, 110067}, {5003, 110068}};

}  // namespace

int32_t FeatureTypeNames(std::vector<std::string>& list) {
    list.assign(kFeatureTypeNameCount + 1, std::string());
    for (int32_t i = 0; i < kFeatureTypeNameCount; ++i)
        list[static_cast<size_t>(i + 1)] = modStringRes::GetText(kTypeTexts[i]);
    return kFeatureTypeNameCount;
}

std::string FeatureTypeName(int32_t code) {
    for (const Relation& relation : kRelations)
        if (relation.code == code) return modStringRes::GetText(relation.text);
    const int32_t index = code + 2;
    if (index < 1 || index > kFeatureTypeNameCount) return {};
    return modStringRes::GetText(kTypeTexts[index - 1]);
}

}  // namespace quillmet::modFeatureTypes
