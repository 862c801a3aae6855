// The simulated host on a message loop with the demo part and machine, a recording completion sink
// and the core data object bound as the agent binds it; Run posts and waits with a watchdog.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "agent/host/CommandCompletionSink.h"
#include "agent/host/CoreData.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/VariantArray.h"
#include "platform/loop/MessageLoop.h"
#include "sim/HostStatus.h"
#include "sim/SimHost.h"
#include "tests/testing/TestFiles.h"

namespace quillmet::sim::testing {

using quillmet::testing::DemoMachine;
using quillmet::testing::DemoPart;
using quillmet::testing::SourceDir;

class RecordingSink : public CommandCompletionSink {
public:
    void CommandComplete(int32_t id) override { completed.push_back(id); }
    bool Has(int32_t id) const { return std::find(completed.begin(), completed.end(), id) != completed.end(); }
    std::vector<int32_t> completed;
};

class SimHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = SimHost::Create(MachineSettings::Load(DemoMachine()), PartModel::Load(DemoPart()));
        // A fresh host counts its commands from 1 again: the sink starts afresh with it.
        sink = std::make_shared<RecordingSink>();
        host->SetCompletionSink(sink);
        auto object = CreateObject("Dorrant.Dorrant");
        mlb = std::dynamic_pointer_cast<CoreData>(object);
        ASSERT_TRUE(mlb);
        ASSERT_TRUE(mlb->Initialize(host->CommonDataProcess(), host->CommonDataHandle()));
    }

    // Exact geometry: no noise, no form error.
    void Exact() {
        host->SetNoiseScale(0);
        host->SetFormScale(0);
    }

    // Posts a line or a unit and waits for its completion (a hang fails after two seconds).
    int32_t RunUnit(const std::vector<std::string>& lines) {
        Variant command;
        if (lines.size() == 1) {
            command = Variant(lines.front());
        } else {
            std::vector<Variant> elements(lines.begin(), lines.end());
            command = Variant(VariantArray::FromVector(elements));
        }
        int32_t id = host->CommandPost(command, true, false);
        bool done = loop.WaitUntil([&] { return sink->Has(id); }, std::chrono::milliseconds(2000));
        EXPECT_TRUE(done) << "no completion for " << lines.front();
        return mlb->S0();
    }
    int32_t Run(const std::string& line) { return RunUnit({line}); }

    // Queues touches of a feature at the given first parameters, all at the same second one.
    void Touch(const std::string& feature, std::initializer_list<double> us, std::optional<double> v = std::nullopt,
               std::optional<double> w = std::nullopt) {
        for (double u : us) host->Operate(operatorAction::TouchFeature{feature, {u, v, w}});
    }
    // Takes the queued touches into the buffer, one "QQ $CRI" each.
    void TakePoints(size_t count) {
        for (size_t i = 0; i < count; ++i) ASSERT_EQ(Run("QQ $CRI"), 0) << host->Trace().back().message;
    }

    MessageLoop loop;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<SimHost> host;
    std::shared_ptr<CoreData> mlb;
};

}  // namespace quillmet::sim::testing
