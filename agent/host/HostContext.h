// HostContext: the host's services as the agent reaches them: the object the host hands to
// Measure.Initialize, through which commands are posted and the part program is written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Dispatchable.h"
#include "platform/automation/Variant.h"
#include "platform/automation/VariantArray.h"

namespace quillmet {

class HostEventSink;

class HostContext : public Dispatchable {
public:
    ~HostContext() override;

    // Session and machine, as the host describes them. A property the host does not know is Null,
    // which the agent reads as False.
    virtual Variant SessionProperty(std::string_view name) const = 0;  // "TOUCHSCREEN", "LARGEFORMAT"
    virtual int32_t Language() const = 0;                              // language identifier (1033)
    virtual std::string UserKey() const = 0;                           // the user's registry sub-key
    virtual std::string ProgramInformationFile() const = 0;            // part program ini; empty: none
    // "DCCAvailable", "RotaryTableAvailable", "SMP400Available" (Booleans), "Version" (a number),
    // "PROBESKEY" (the registry path of the probe set).
    virtual Variant MachineProperty(std::string_view name) const = 0;
    virtual Variant HostMlbVersion() const = 0;
    virtual std::string MachineKey() const = 0;
    // Handed on unchanged to CoreData::Initialize so that the core data object finds its host.
    virtual Variant CommonDataProcess() const = 0;
    virtual Variant CommonDataHandle() const = 0;

    // Posts a command: one line (String) or a unit of lines executed as one (zero-based Array of
    // Strings). Returns the command's identifier. The host answers later, through the message loop,
    // with CommandCompletionSink::CommandComplete(id); the outcome is then in CoreData::S0 and the
    // result registers. reportErrors False means the agent tests S0 itself.
    virtual int32_t CommandPost(const Variant& command, bool wait, bool reportErrors) = 0;
    // Posts ahead of the queue ("%&17=1" stops the waiting command, "8&DV" deletes the last point);
    // no answer.
    virtual void CommandPostPriority(const Variant& command) = 0;
    // Aborts the posted command with that identifier; it then completes.
    virtual void CommandAbort(int32_t id) = 0;

    // Records in the part program: element 0 is the kind ("2" one taught move, "3" a feature
    // block), the further elements are command lines.
    virtual void SetInstructionAccumulator(const VariantArray& instructions) = 0;

    // The agent's monitor receives the listed host events (20: cancel) until it is detached.
    virtual void MonitorAttach(std::shared_ptr<HostEventSink> monitor, const std::vector<int32_t>& events) = 0;
    virtual void MonitorDetach(const std::shared_ptr<HostEventSink>& monitor) = 0;
    // Events from the agent: 9 with the error array (number, source, description, empty), 19 when
    // the auto-feature window first shows itself.
    virtual void MonitorEventPost(int32_t event, const Variant& data) = 0;

    // The agent is done: True on cancel or error, False on normal completion.
    virtual void AgentComplete(bool cancelled) = 0;
};

}  // namespace quillmet
