// HostMemberTables: the members the agent calls on a host's context and core data object, by name,
// kind and arguments, so that a host written in C++ (the reference client) answers the agent's
// invokes with its typed HostContext and CoreData, and an integrator can read the full list.
#pragma once

#include "platform/automation/DispatchTable.h"
#include "platform/automation/Dispatchable.h"

namespace quillmet::remote {

// A host's object as the agent's invokes reach it: the typed object and the table of its members.
class HostObjectDispatch : public Dispatchable {
public:
    HostObjectDispatch(ObjectRef target, const DispatchTable& table) : m_target(std::move(target)), m_table(table) {}
    const DispatchTable* Table() const override { return &m_table; }
    const ObjectRef& Target() const { return m_target; }

private:
    ObjectRef m_target;
    const DispatchTable& m_table;
};

const DispatchTable& HostContextMembers();
const DispatchTable& CoreDataMembers();

}  // namespace quillmet::remote
