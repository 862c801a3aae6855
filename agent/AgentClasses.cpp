// AgentClasses: the public classes' registration, and the dispatch tables of the small ones.
#include "agent/AgentClasses.h"

#include "agent/Application.h"
#include "agent/Measure.h"
#include "agent/Monitor.h"
#include "platform/automation/ClassRegistry.h"

namespace quillmet {

// Builds the table once, on the first call, as a function-local static and returns the same
// pointer every time; each entry is a name, kind, parameter list, return type and a lambda that
// casts the generic object back to Application and calls the member of that name.
const DispatchTable* Application::Table() const {
    static const DispatchTable table("Application", "Quillmet.Application",
                                     {
                                         {"Initialize",
                                          MemberKind::Method,
                                          {},
                                          DispatchType::Void,
                                          [](Dispatchable& self, std::span<Variant>) {
                                              // Void members still have to hand back a Variant, so
                                              // every lambda returns an empty one.
                                              static_cast<Application&>(self).Initialize();
                                              return Variant();
                                          }},
                                         {"Terminate",
                                          MemberKind::Method,
                                          {},
                                          DispatchType::Void,
                                          [](Dispatchable& self, std::span<Variant>) {
                                              static_cast<Application&>(self).Terminate();
                                              return Variant();
                                          }},
                                     });
    return &table;
}

// Four members: Initialize takes one object argument, ProcessEvent and ProcessMessage take an
// integer and a variant, and Terminate takes none; args arrive in the order of each entry's
// parameter list.
const DispatchTable* Monitor::Table() const {
    static const DispatchTable table(
        "Monitor", "Quillmet.Monitor",
        {
            {"Initialize",
             MemberKind::Method,
             {{"objCtx", DispatchType::Object}},
             DispatchType::Void,
             [](Dispatchable& self, std::span<Variant> args) {
                 // dynamic_pointer_cast yields null when the passed object is not a HostContext,
                 // and that null is handed to Initialize unchanged.
                 static_cast<Monitor&>(self).Initialize(std::dynamic_pointer_cast<HostContext>(args[0].ToObject()));
                 return Variant();
             }},
            {"ProcessEvent",
             MemberKind::Method,
             {{"iEvent", DispatchType::Integer}, {"vData", DispatchType::Variant, false, true}},
             DispatchType::Void,
             [](Dispatchable& self, std::span<Variant> args) {
                 // args[1] is handed on as the Variant itself rather than converted, matching its
                 // Variant parameter type.
                 static_cast<Monitor&>(self).ProcessEvent(args[0].ToInteger(), args[1]);
                 return Variant();
             }},
            {"ProcessMessage",
             MemberKind::Method,
             {{"iEvent", DispatchType::Integer}, {"vData", DispatchType::Variant, false, true}},
             DispatchType::Void,
             [](Dispatchable& self, std::span<Variant> args) {
                 static_cast<Monitor&>(self).ProcessMessage(args[0].ToInteger(), args[1]);
                 return Variant();
             }},
            {"Terminate",
             MemberKind::Method,
             {},
             DispatchType::Void,
             [](Dispatchable& self, std::span<Variant>) {
                 static_cast<Monitor&>(self).Terminate();
                 return Variant();
             }},
        });
    return &table;
}

// Each factory creates a fresh shared instance per call, so every creation request for an
// identifier gets its own object.
void RegisterAgentClasses() {
    auto& registry = ClassRegistry::Instance();
    registry.Register("Quillmet.Measure", [] { return std::make_shared<Measure>(); });
    registry.Register("Quillmet.Application", [] { return std::make_shared<Application>(); });
    registry.Register("Quillmet.Monitor", [] { return std::make_shared<Monitor>(); });
}

}  // namespace quillmet
