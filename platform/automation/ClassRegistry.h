// ClassRegistry: creation by class identifier ("Calvex.Calvex"), as automation clients do it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Variant.h"

namespace quillmet {

class ClassRegistry {
public:
    using Factory = std::function<ObjectRef()>;

    // The process-wide registry.
    static ClassRegistry& Instance();

    // Registers (or replaces) the factory of a class identifier; identifiers compare without case.
    void Register(std::string_view classId, Factory factory);
    void Unregister(std::string_view classId);
    bool IsRegistered(std::string_view classId) const;
    // The factory registered for the class; empty when there is none.
    Factory FactoryOf(std::string_view classId) const;
    std::vector<std::string> ClassIds() const;

    // A new object of the class; raises AgentError 429 when the class is unknown or its factory
    // gives nothing.
    ObjectRef Create(std::string_view classId) const;

private:
    static std::string Key(std::string_view classId);
    std::map<std::string, std::pair<std::string, Factory>> m_classes;
};

// Shorthand for ClassRegistry::Instance().Create(classId).
ObjectRef CreateObject(std::string_view classId);

// Registers a factory for the lifetime of the object, putting back what was there before
// (tests that stand in their own component for a real one).
class ScopedClassRegistration {
public:
    ScopedClassRegistration(std::string_view classId, ClassRegistry::Factory factory);
    ~ScopedClassRegistration();
    ScopedClassRegistration(const ScopedClassRegistration&) = delete;
    ScopedClassRegistration& operator=(const ScopedClassRegistration&) = delete;

private:
    std::string m_classId;
    ClassRegistry::Factory m_previous;
};

}  // namespace quillmet
