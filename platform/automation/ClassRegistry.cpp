// ClassRegistry: one map from upper-cased class identifiers to factories.
#include "platform/automation/ClassRegistry.h"

#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"

namespace quillmet {

ClassRegistry& ClassRegistry::Instance() {
    // A function-local static, built on the first call.
    static ClassRegistry registry;
    return registry;
}

// Upper-casing the identifier makes "calvex.calvex" and "Calvex.Calvex" the same entry.
std::string ClassRegistry::Key(std::string_view classId) { return AsciiCase::Upper(classId); }

void ClassRegistry::Register(std::string_view classId, Factory factory) {
    // Replacing an entry also replaces the stored spelling with this call's spelling.
    m_classes[Key(classId)] = {std::string(classId), std::move(factory)};
}

void ClassRegistry::Unregister(std::string_view classId) { m_classes.erase(Key(classId)); }

bool ClassRegistry::IsRegistered(std::string_view classId) const { return m_classes.count(Key(classId)) != 0; }

ClassRegistry::Factory ClassRegistry::FactoryOf(std::string_view classId) const {
    auto found = m_classes.find(Key(classId));
    return found == m_classes.end() ? Factory{} : found->second.second;
}

std::vector<std::string> ClassRegistry::ClassIds() const {
    std::vector<std::string> ids;
    // The identifiers come out in the order of their upper-cased keys, each in its registered
    // spelling.
    for (const auto& [key, entry] : m_classes) ids.push_back(entry.first);
    return ids;
}

ObjectRef ClassRegistry::Create(std::string_view classId) const {
    auto found = m_classes.find(Key(classId));
    // An entry with an empty factory and a factory that returns null both end in error 429.
    ObjectRef object = found != m_classes.end() && found->second.second ? found->second.second() : nullptr;
    if (!object)
        throw AgentError(vbError::kCannotCreateObject, "Quillmet.ClassRegistry",
                         "ActiveX component can't create object: " + std::string(classId));
    return object;
}

ObjectRef CreateObject(std::string_view classId) { return ClassRegistry::Instance().Create(classId); }

ScopedClassRegistration::ScopedClassRegistration(std::string_view classId, ClassRegistry::Factory factory)
    : m_classId(classId), m_previous(ClassRegistry::Instance().FactoryOf(classId)) {
    ClassRegistry::Instance().Register(classId, std::move(factory));
}

ScopedClassRegistration::~ScopedClassRegistration() {
    // Nested registrations of one identifier unwind correctly when they are destroyed in reverse
    // order, as scope exit does.
    if (m_previous)
        ClassRegistry::Instance().Register(m_classId, std::move(m_previous));
    else
        ClassRegistry::Instance().Unregister(m_classId);
}

}  // namespace quillmet
