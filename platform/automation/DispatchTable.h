// DispatchTable: a public class's members in interface order, for calls by name and the type library.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Variant.h"

namespace quillmet {

class Dispatchable;

enum class MemberKind { PropertyGet, PropertyLet, Method };

// The declared type of an argument or result; Void for a method that returns nothing.
enum class DispatchType { Void, Variant, Boolean, Integer, Long, Single, Double, String, Date, Object, Array };

std::string_view DispatchTypeName(DispatchType type);
std::string_view MemberKindName(MemberKind kind);

struct ArgumentInfo {
    std::string name;
    DispatchType type = DispatchType::Variant;
    bool optional = false;
    bool byRef = false;
};

struct MemberInfo {
    using Handler = std::function<Variant(Dispatchable& self, std::span<Variant> arguments)>;

    std::string name;
    MemberKind kind = MemberKind::Method;
    std::vector<ArgumentInfo> arguments;
    DispatchType result = DispatchType::Void;
    Handler invoke;
};

class DispatchTable {
public:
    DispatchTable(std::string className, std::string classId, std::vector<MemberInfo> members);

    const std::string& ClassName() const { return m_className; }
    const std::string& ClassId() const { return m_classId; }
    const std::vector<MemberInfo>& Members() const { return m_members; }

    // The member of that name (case-insensitive) and kind; nullptr when there is none.
    const MemberInfo* Find(std::string_view name, MemberKind kind) const;

    // The table as a type library listing a host integrator can read.
    std::string Listing() const;

private:
    std::string m_className;
    std::string m_classId;
    std::vector<MemberInfo> m_members;
};

}  // namespace quillmet
