// FakeHost: a host context whose session and machine properties a test sets, and which records
// what the agent tells it. Commands complete at once through the loop; the simulated host is used
// where what a command does matters.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "agent/host/CommandCompletionSink.h"
#include "agent/host/HostContext.h"
#include "platform/automation/VariantArray.h"
#include "platform/loop/MessageLoop.h"

namespace quillmet::testing {

class FakeHost : public HostContext {
public:
    // When a posted command completes: through the loop (as hosts must), inside CommandPost (which
    // the agent must survive too), or never (a stuck host; CompleteOutstanding finishes it).
    enum class Completion { Loop, InsidePost, Never };
    Completion completion = Completion::Loop;
    std::map<std::string, Variant> session;
    std::map<std::string, Variant> machine;
    int32_t language = 1033;
    std::string userKey = "Users\\Demo";
    std::string programInformationFile;
    CommandCompletionSink* sink = nullptr;
    std::vector<std::string> posted;
    std::vector<std::pair<int32_t, Variant>> events;
    std::vector<bool> completions;
    std::vector<VariantArray> recorded;

    Variant SessionProperty(std::string_view name) const override { return Lookup(session, name); }
    int32_t Language() const override { return language; }
    std::string UserKey() const override { return userKey; }
    std::string ProgramInformationFile() const override { return programInformationFile; }
    Variant MachineProperty(std::string_view name) const override { return Lookup(machine, name); }
    Variant HostMlbVersion() const override { return Variant(); }
    std::string MachineKey() const override { return "Machines\\Demo"; }
    Variant CommonDataProcess() const override { return 1; }
    Variant CommonDataHandle() const override { return 1; }
    int32_t CommandPost(const Variant& command, bool, bool) override {
        posted.push_back(command.IsArray() ? "unit" : command.ToString());
        int32_t id = static_cast<int32_t>(posted.size());
        outstanding = id;
        if (sink && completion == Completion::InsidePost) sink->CommandComplete(id);
        if (sink && completion == Completion::Loop)
            MessageLoop::Current().Post([sink = sink, id] { sink->CommandComplete(id); });
        return id;
    }
    void CompleteOutstanding() {
        if (sink && outstanding) sink->CommandComplete(outstanding);
        outstanding = 0;
    }
    int32_t outstanding = 0;
    void CommandPostPriority(const Variant& command) override { posted.push_back("priority " + command.ToString()); }
    void CommandAbort(int32_t id) override { posted.push_back("abort " + std::to_string(id)); }
    void SetInstructionAccumulator(const VariantArray& instructions) override { recorded.push_back(instructions); }
    void MonitorAttach(std::shared_ptr<HostEventSink>, const std::vector<int32_t>&) override {}
    void MonitorDetach(const std::shared_ptr<HostEventSink>&) override {}
    void MonitorEventPost(int32_t event, const Variant& data) override { events.emplace_back(event, data); }
    void AgentComplete(bool cancelled) override { completions.push_back(cancelled); }

private:
    static Variant Lookup(const std::map<std::string, Variant>& table, std::string_view name) {
        auto found = table.find(std::string(name));
        return found == table.end() ? Variant::Null() : found->second;
    }
};

}  // namespace quillmet::testing
