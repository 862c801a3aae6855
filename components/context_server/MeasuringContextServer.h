// MeasuringContextServer: the host's measuring-context server "Quenwick.Application". The light
// edition of the host (Brisel) keeps its measuring contexts there; the full edition has none, so
// GetContext tells the agent which edition it runs under.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Dispatchable.h"

namespace quillmet {

// A measuring context of the light edition: its name is all the agent can ask of it.
class MeasuringContext : public Dispatchable {
public:
    explicit MeasuringContext(std::string name) : m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }
    const DispatchTable* Table() const override;

private:
    std::string m_name;
};

class MeasuringContextServer : public Dispatchable {
public:
    static constexpr const char* kClassId = "Quenwick.Application";
    // The setting that names the host's edition: "light" (its machine on line), "light-offline",
    // or "full" (the default).
    static constexpr const char* kEditionSetting = "QUILLMET_EDITION";

    // The context of that name ("Brisel\Online", "Brisel\Offline"; case does not matter) when the
    // host runs as its light edition in that state; Nothing otherwise. An edition setting we do
    // not know raises an error naming it.
    ObjectRef GetContext(std::string_view name) const;

    const DispatchTable* Table() const override;

private:
    // The one context name the edition setting gives, or none for the full edition.
    static std::optional<std::string> EditionContext();
};

// Registers "Quenwick.Application" in the class registry.
void RegisterMeasuringContextServer();

}  // namespace quillmet
