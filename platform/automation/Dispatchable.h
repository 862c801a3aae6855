// Dispatchable: an object that can be reached by member name at the automation boundary.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/automation/DispatchTable.h"
#include "platform/automation/Variant.h"

namespace quillmet {

class Dispatchable : public std::enable_shared_from_this<Dispatchable> {
public:
    virtual ~Dispatchable() = default;
    // The members published by name; objects used only through typed interfaces publish none.
    virtual const DispatchTable* Table() const { return nullptr; }
};

// Calls a member by name (case-insensitive). Arguments may be written back (by reference).
// Missing optional arguments are passed as Variant::Missing(). Raises AgentError 438 for an
// unknown member and 450 for a wrong number of arguments.
Variant Invoke(Dispatchable& object, std::string_view member, MemberKind kind, std::span<Variant> arguments = {});

}  // namespace quillmet
