// MeasureEngine: the measurement engine behind Measure's engine members. The engine layer installs
// its factory; the agent knows only this interface, since the engine stands above it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quillmet {

class Measure;

class MeasureEngine {
public:
    virtual ~MeasureEngine();
    // Runs the whole feature, from the first page to the completion call.
    virtual void MainThread() = 0;
    // The operator deletes the last point from the window.
    virtual void DeletePoint() = 0;
    // Fills the window's motion list from the calculation object's command records.
    virtual void MELoadCommandList() = 0;
    // A motion-list toolbar action, by the button's key.
    virtual void MESetCommand(const std::string& sKey) = 0;
    // The DCC and tip dialogs insert a command into the motion list.
    virtual void InternalInsertCommand(const std::string& sKey, const std::string& sCmd, int16_t iType) = 0;
};

using MeasureEngineFactory = std::function<std::unique_ptr<MeasureEngine>(Measure& agent)>;
void SetMeasureEngineFactory(MeasureEngineFactory factory);
const MeasureEngineFactory& GetMeasureEngineFactory();

}  // namespace quillmet
