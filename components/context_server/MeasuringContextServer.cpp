// MeasuringContextServer: "Quenwick.Application" and its contexts, from the edition setting.
#include "components/context_server/MeasuringContextServer.h"

#include <cstdlib>
#include <memory>

#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/ClassRegistry.h"

namespace quillmet {
namespace {

constexpr const char* kSource = "Quenwick.Application";

using AsciiCase::Lower;

}  // namespace

const DispatchTable* MeasuringContext::Table() const {
    // Built once on the first call and shared by every context; its only member reads the name.
    static const DispatchTable table(
        "MeasuringContext", "",
        {{"Name", MemberKind::PropertyGet, {}, DispatchType::String, [](Dispatchable& self, std::span<Variant>) {
              return Variant(static_cast<MeasuringContext&>(self).Name());
          }}});
    return &table;
}

std::optional<std::string> MeasuringContextServer::EditionContext() {
    // The environment is read on every call rather than cached.
    const char* setting = std::getenv(kEditionSetting);
    // Lower-casing lets "LIGHT" or "Light-Offline" match; an unset variable reads as empty.
    std::string edition = Lower(setting ? setting : "");
    // Unset, empty and "full" all mean no context.
    if (edition.empty() || edition == "full") return std::nullopt;
    if (edition == "light" || edition == "light-online") return std::string("Brisel\\Online");
    if (edition == "light-offline") return std::string("Brisel\\Offline");
    // Reaching here means the setting was present and non-empty, so it can go into the message as
    // given.
    throw AgentError(vbError::kInvalidProcedureCall, kSource,
                     std::string("unknown edition \"") + setting + "\" in " + kEditionSetting +
                         " (full, light, light-online or light-offline)");
}

ObjectRef MeasuringContextServer::GetContext(std::string_view name) const {
    // An unknown edition setting makes EditionContext throw, so the call fails rather than
    // returning nothing.
    std::optional<std::string> context = EditionContext();
    // Names are compared lower-cased on both sides; a full edition or a different name gives an
    // empty reference.
    if (!context || Lower(*context) != Lower(name)) return {};
    // A new context object is made on every matching call, named with the edition's own spelling
    // rather than the caller's.
    return std::make_shared<MeasuringContext>(*context);
}

const DispatchTable* MeasuringContextServer::Table() const {
    static const DispatchTable table(
        "Application", kClassId,
        {{"GetContext",
          MemberKind::Method,
          {{"sName", DispatchType::String}},
          DispatchType::Object,
          [](Dispatchable& self, std::span<Variant> arguments) {
              // The only argument, sName, is converted to text before the lookup.
              return Variant(static_cast<MeasuringContextServer&>(self).GetContext(arguments[0].ToString()));
          }}});
    return &table;
}

void RegisterMeasuringContextServer() {
    // The registered factory makes a fresh server each time the class is created.
    ClassRegistry::Instance().Register(MeasuringContextServer::kClassId,
                                       [] { return std::make_shared<MeasuringContextServer>(); });
}

}  // namespace quillmet
