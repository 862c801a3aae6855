// WireVariant: a Variant as JSON on the wire and back. Plain JSON where it is unambiguous (null,
// true/false, strings, whole numbers as Long, numbers with a point as Double, zero-based lists);
// a tagged object {"$type": …} for the rest, and {"$agent": n} or {"$host": n} for objects.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/automation/Variant.h"

namespace quillmet::remote {

// How object references cross: each side gives its own objects a number and keeps the peer's as proxies.
class ObjectMapper {
public:
    virtual ~ObjectMapper() = default;
    // The reference that names the object to the peer ({"$agent": n} or {"$host": n}).
    virtual nlohmann::json EncodeObject(const ObjectRef& object) = 0;
    // The object a reference names; raises RpcError (invalid params) for one that names nothing.
    virtual ObjectRef DecodeObject(const nlohmann::json& reference) = 0;
};

// Deepest nesting of arrays a message may carry.
constexpr int kMaxVariantDepth = 16;

nlohmann::json EncodeVariant(const Variant& value, ObjectMapper& objects);
// Raises RpcError (invalid params) for JSON that is no Variant, saying what is wrong with it.
Variant DecodeVariant(const nlohmann::json& value, ObjectMapper& objects);

// True when the JSON is an object reference ({"$agent": n} or {"$host": n}).
bool IsObjectReference(const nlohmann::json& value);

}  // namespace quillmet::remote
