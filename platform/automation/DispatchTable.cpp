// DispatchTable: lookup by name and the readable listing of a class's interface.
#include "platform/automation/DispatchTable.h"

#include <algorithm>

#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/Dispatchable.h"

namespace quillmet {
// These are the type names the listing prints; Array is shown as "Variant()". A value outside the
// enumerators gives "?".
std::string_view DispatchTypeName(DispatchType type) {
    switch (type) {
        case DispatchType::Void: return "void";
        case DispatchType::Variant: return "Variant";
        case DispatchType::Boolean: return "Boolean";
        case DispatchType::Integer: return "Integer";
        case DispatchType::Long: return "Long";
        case DispatchType::Single: return "Single";
        case DispatchType::Double: return "Double";
        case DispatchType::String: return "String";
        case DispatchType::Date: return "Date";
        case DispatchType::Object: return "Object";
        case DispatchType::Array: return "Variant()";
    }
    return "?";
}

std::string_view MemberKindName(MemberKind kind) {
    switch (kind) {
        case MemberKind::PropertyGet: return "Property Get";
        case MemberKind::PropertyLet: return "Property Let";
        case MemberKind::Method: return "Method";
    }
    return "?";
}

DispatchTable::DispatchTable(std::string className, std::string classId, std::vector<MemberInfo> members)
    : m_className(std::move(className)), m_classId(std::move(classId)), m_members(std::move(members)) {}

// A linear search in which the first match wins. A Property Get and a Property Let of the same
// name are separate entries.
const MemberInfo* DispatchTable::Find(std::string_view name, MemberKind kind) const {
    for (const auto& member : m_members)
        if (member.kind == kind && AsciiCase::Equal(member.name, name)) return &member;
    return nullptr;
}

std::string DispatchTable::Listing() const {
    std::string out = "class " + m_className + " (\"" + m_classId + "\")\n";
    // Dispatch ids are numbered from 1 by position, so reordering m_members renumbers the members.
    int dispId = 1;
    for (const auto& member : m_members) {
        // Produces lines such as "  [2] Method Move(ByVal X As Double, [ByRef Y As Variant]) As
        // Boolean".
        out += "  [" + std::to_string(dispId++) + "] " + std::string(MemberKindName(member.kind)) + " " + member.name +
               "(";
        for (size_t i = 0; i < member.arguments.size(); ++i) {
            const auto& argument = member.arguments[i];
            if (i) out += ", ";
            if (argument.optional) out += "[";
            out += argument.byRef ? "ByRef " : "ByVal ";
            out += argument.name + " As " + std::string(DispatchTypeName(argument.type));
            if (argument.optional) out += "]";
        }
        out += ")";
        // A Void result leaves out the " As" part.
        if (member.result != DispatchType::Void) out += " As " + std::string(DispatchTypeName(member.result));
        out += "\n";
    }
    return out;
}

Variant Invoke(Dispatchable& object, std::string_view member, MemberKind kind, std::span<Variant> arguments) {
    const DispatchTable* table = object.Table();
    // An object whose Table() gives null raises 438 with the source "Quillmet.Dispatch".
    const MemberInfo* info = table ? table->Find(member, kind) : nullptr;
    if (!info || !info->invoke)
        throw AgentError(vbError::kMemberNotFound, table ? table->ClassName() : "Quillmet.Dispatch",
                         "object doesn't support this property or method: " + std::string(member));
    // Counts every non-optional argument wherever it appears in the list. For example, three
    // declared arguments with one optional accept two or three.
    size_t required = 0;
    for (const auto& argument : info->arguments)
        if (!argument.optional) ++required;
    if (arguments.size() < required || arguments.size() > info->arguments.size())
        throw AgentError(vbError::kWrongArgumentCount, table->ClassName(),
                         "wrong number of arguments for " + info->name + ": " + std::to_string(arguments.size()));
    // With an exact count the caller's span is passed straight through, so by-reference writes
    // land in place.
    if (arguments.size() == info->arguments.size()) return info->invoke(object, arguments);
    // Fill the left-out optional arguments, then copy back what the member wrote by reference.
    std::vector<Variant> full(arguments.begin(), arguments.end());
    // Pads the trailing arguments with Variant::Missing().
    full.resize(info->arguments.size(), Variant::Missing());
    Variant result = info->invoke(object, full);
    // Only the caller's own positions are copied back; whatever the member writes into padded
    // slots is dropped.
    std::copy_n(full.begin(), arguments.size(), arguments.begin());
    return result;
}

}  // namespace quillmet
