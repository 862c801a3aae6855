// WireVariant: encoding and decoding of Variants, with the limits a message from outside needs.
#include "remote/WireVariant.h"

#include <cmath>
#include <limits>

#include "platform/automation/VariantArray.h"
#include "remote/RpcError.h"

namespace quillmet::remote {
namespace {

using json = nlohmann::json;

// Every decoding failure becomes an invalid-params RpcError. Being noreturn lets callers such as
// NumberOf end on it without returning a value.
[[noreturn]] void Bad(const std::string& why) { throw RpcError(rpcError::kInvalidParams, "invalid value: " + why); }

// Shape of every tagged value: {"$type": type, "value": value}.
json Tagged(const char* type, json value) { return json{{"$type", type}, {"value", std::move(value)}}; }

// JSON has no NaN or infinities, so those go as strings inside a Double tag, e.g. -inf becomes
// {"$type": "Double", "value": "-Infinity"}. NumberOf reads the three strings back.
json EncodeDouble(double value) {
    if (std::isfinite(value)) return value;
    return Tagged("Double", std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity");
}

// A plain JSON list is used only for one dimension with lower bound 0. DecodeVariant reads a plain
// list back through FromVector without a lower bound. Anything else carries its bounds.
json EncodeArray(const VariantArray& array, ObjectMapper& objects) {
    json elements = json::array();
    for (const Variant& element : array.Elements()) elements.push_back(EncodeVariant(element, objects));
    if (array.Dimensions() == 1 && array.LBound() == 0) return elements;
    json bounds = json::array();
    // One [lower, upper] pair per dimension, from dimension 1, e.g. a 1-based three-element list
    // gives bounds [[1,3]].
    for (int d = 1; d <= array.Dimensions(); ++d) bounds.push_back(json::array({array.LBound(d), array.UBound(d)}));
    return json{{"$type", "Array"}, {"bounds", std::move(bounds)}, {"elements", std::move(elements)}};
}

// Accepts any JSON number or one of the three strings EncodeDouble writes. The type argument only
// names the caller in the error text.
double NumberOf(const json& value, const char* type) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<double>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    Bad(std::string(type) + " needs a number as its value");
}

// Only JSON integers are accepted, so 1.5 and "1" are refused. The value must also fit int32.
int32_t BoundOf(const json& value) {
    if (!value.is_number_integer()) Bad("an array bound must be a whole number");
    const auto bound = value.get<int64_t>();
    if (bound < std::numeric_limits<int32_t>::min() || bound > std::numeric_limits<int32_t>::max())
        Bad("an array bound is out of range");
    return static_cast<int32_t>(bound);
}

Variant Decode(const json& value, ObjectMapper& objects, int depth);

void DecodeElements(const json& elements, ObjectMapper& objects, int depth, std::vector<Variant>& out) {
    for (const json& element : elements) out.push_back(Decode(element, objects, depth + 1));
}

Variant DecodeTaggedArray(const json& value, ObjectMapper& objects, int depth) {
    const auto bounds = value.find("bounds");
    const auto elements = value.find("elements");
    // Only one or two dimensions are accepted.
    if (bounds == value.end() || !bounds->is_array() || bounds->empty() || bounds->size() > 2)
        Bad("an Array needs \"bounds\": one or two [lower, upper] pairs");
    if (elements == value.end() || !elements->is_array()) Bad("an Array needs \"elements\"");
    std::vector<std::pair<int32_t, int32_t>> pairs;
    // The product of the dimension sizes is the number of elements the bounds require. An upper
    // bound one below the lower bound is allowed and makes that dimension empty. Example:
    // [[1,3],[0,1]] gives 3 × 2 = 6.
    int64_t count = 1;
    for (const json& pair : *bounds) {
        if (!pair.is_array() || pair.size() != 2) Bad("an array bound is a [lower, upper] pair");
        const int32_t lower = BoundOf(pair[0]), upper = BoundOf(pair[1]);
        if (int64_t{upper} < int64_t{lower} - 1) Bad("an array's upper bound is below its lower bound");
        count *= int64_t{upper} - lower + 1;
        pairs.emplace_back(lower, upper);
    }
    // The element count must match exactly before any element is decoded.
    if (count != static_cast<int64_t>(elements->size()))
        Bad("the Array's bounds hold " + std::to_string(count) + " elements, " + std::to_string(elements->size()) +
            " given");
    std::vector<Variant> decoded;
    DecodeElements(*elements, objects, depth, decoded);
    // With one dimension, the decoded elements keep their given lower bound.
    if (pairs.size() == 1) return Variant(VariantArray::FromVector(std::move(decoded), pairs[0].first));
    VariantArray array(pairs[0].first, pairs[0].second, pairs[1].first, pairs[1].second);
    size_t next = 0;
    // The first index varies fastest. With bounds [[1,2],[0,1]] the elements fill (1,0), (2,0),
    // (1,1), (2,1) in that order.
    for (int32_t j = pairs[1].first; j <= pairs[1].second; ++j)
        for (int32_t i = pairs[0].first; i <= pairs[0].second; ++i) array.At(i, j) = std::move(decoded[next++]);
    return Variant(std::move(array));
}

// Tags without a payload are handled before the "value" lookup, so they need no "value" member.
Variant DecodeTagged(const json& value, ObjectMapper& objects, int depth) {
    const auto tag = value.find("$type");
    if (tag == value.end() || !tag->is_string()) Bad("an object must be a reference or carry \"$type\"");
    const std::string& type = tag->get_ref<const std::string&>();
    if (type == "Empty") return Variant();
    if (type == "Null") return Variant::Null();
    if (type == "Missing") return Variant::Missing();
    if (type == "Nothing") return Variant(ObjectRef());
    if (type == "Array") return DecodeTaggedArray(value, objects, depth);
    const auto inner = value.find("value");
    if (inner == value.end()) Bad("\"" + type + "\" needs a value");
    // The Integer tag is the only way to get a 16-bit Variant, because plain whole numbers decode
    // as Long.
    if (type == "Integer") {
        if (!inner->is_number_integer()) Bad("an Integer is a whole number");
        const auto number = inner->get<int64_t>();
        if (number < std::numeric_limits<int16_t>::min() || number > std::numeric_limits<int16_t>::max())
            Bad("an Integer is out of range (-32768 to 32767)");
        return Variant(static_cast<int16_t>(number));
    }
    if (type == "Long") {
        if (!inner->is_number_integer()) Bad("a Long is a whole number");
        const auto number = inner->get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            Bad("a Long is out of range");
        return Variant(static_cast<int32_t>(number));
    }
    // The number is read as a double and then narrowed to float.
    if (type == "Single") return Variant(static_cast<float>(NumberOf(*inner, "a Single")));
    if (type == "Double") return Variant(NumberOf(*inner, "a Double"));
    if (type == "Date") return Variant(Date{NumberOf(*inner, "a Date")});
    // A Boolean or String whose value has the wrong JSON type falls through to the unknown-"$type"
    // error.
    if (type == "Boolean" && inner->is_boolean()) return Variant(inner->get<bool>());
    if (type == "String" && inner->is_string()) return Variant(inner->get<std::string>());
    Bad("unknown \"$type\" \"" + type + "\"");
}

Variant Decode(const json& value, ObjectMapper& objects, int depth) {
    // The depth grows by one per array level through DecodeElements, starting at 0. Levels 0 to
    // kMaxVariantDepth are accepted, for plain and tagged arrays alike.
    if (depth > kMaxVariantDepth) Bad("arrays nested deeper than " + std::to_string(kMaxVariantDepth));
    switch (value.type()) {
        case json::value_t::null: return Variant::Null();
        case json::value_t::boolean: return Variant(value.get<bool>());
        case json::value_t::string: return Variant(value.get<std::string>());
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: {
            // Unsigned values above the int32 maximum become Doubles, which lose exactness beyond
            // 2^53.
            if (value.is_number_unsigned() &&
                value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return Variant(value.get<double>());
            const auto number = value.get<int64_t>();
            // Whole numbers outside int32 become Doubles rather than failing, e.g. 3000000000
            // gives a Double and 5 gives a Long.
            if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
                return Variant(static_cast<double>(number));
            return Variant(static_cast<int32_t>(number));
        }
        case json::value_t::number_float: return Variant(value.get<double>());
        case json::value_t::array: {
            std::vector<Variant> elements;
            DecodeElements(value, objects, depth, elements);
            return Variant(VariantArray::FromVector(std::move(elements)));
        }
        case json::value_t::object:
            // The reference test comes first, so {"$agent": n} is never read as a tagged value.
            if (IsObjectReference(value)) return Variant(objects.DecodeObject(value));
            return DecodeTagged(value, objects, depth);
        default: Bad("binary values are not Variants");
    }
}

}  // namespace

// Exactly one member is required. {"$agent": 1, "x": 2} is not a reference and fails in
// DecodeTagged for lacking "$type".
bool IsObjectReference(const json& value) {
    return value.is_object() && value.size() == 1 && (value.contains("$agent") || value.contains("$host"));
}

// Encodes each type so that DecodeVariant gives the same type back. Null, Boolean, Long and String
// go plain. Integer, Single, Date, Empty and Missing are tagged, because a plain form would decode
// as another type.
json EncodeVariant(const Variant& value, ObjectMapper& objects) {
    switch (value.Type()) {
        case VariantType::Empty: return json{{"$type", "Empty"}};
        case VariantType::Null: return nullptr;
        case VariantType::Missing: return json{{"$type", "Missing"}};
        case VariantType::Boolean: return value.ToBoolean();
        case VariantType::Integer: return Tagged("Integer", value.ToInteger());
        case VariantType::Long: return value.ToLong();
        case VariantType::Single: {
            const double single = value.ToSingle();
            // The float is widened to double. A non-finite value reuses EncodeDouble's string
            // under the Single tag.
            return Tagged("Single", std::isfinite(single) ? json(single) : EncodeDouble(single)["value"]);
        }
        case VariantType::Double: return EncodeDouble(value.ToDouble());
        case VariantType::String: return value.ToString();
        // A Date travels as its serial number inside a Date tag.
        case VariantType::Date: return Tagged("Date", value.ToDate().serial);
        case VariantType::Object: {
            ObjectRef object = value.ToObject();
            // An empty object reference travels as the Nothing tag, which decodes back to
            // Variant(ObjectRef()).
            if (!object) return json{{"$type", "Nothing"}};
            return objects.EncodeObject(object);
        }
        case VariantType::Array: return EncodeArray(value.ToArray(), objects);
    }
    // Reached only for a VariantType value outside the listed cases.
    return nullptr;
}

// Decoding starts at depth 0 for the outermost value.
Variant DecodeVariant(const json& value, ObjectMapper& objects) { return Decode(value, objects, 0); }

}  // namespace quillmet::remote
