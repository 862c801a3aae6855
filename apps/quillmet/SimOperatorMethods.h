// SimOperatorMethods: the methods the reference client (quillmet sim-host) adds to the protocol, so
// that one operator script plays the person at the agent's windows (in the agent's process) and at
// the simulated machine (in the host's). No other host needs them.
#pragma once

namespace quillmet::app::simMethod {

// host → agent
constexpr const char* kPlay = "sim.play";    // {script, source, timeoutMs, agent} → null: the script starts
constexpr const char* kStop = "sim.stop";    // {} → {error}: the run's outcome; the run is dropped
constexpr const char* kState = "sim.state";  // notification {received, pending, waiting}: the machine now
// agent → host
constexpr const char* kEnded = "sim.ended";  // notification {error}: the run failed and the agent was stopped
constexpr const char* kTouch = "sim.touch";  // {feature, at: [u, v, w]} → null, or invalid params saying why not
constexpr const char* kFinish = "sim.finish";
constexpr const char* kDelete = "sim.delete";
constexpr const char* kRecord = "sim.record";
constexpr const char* kAnswer = "sim.answer";  // {text}
constexpr const char* kMove = "sim.move";      // {x, y, z}
constexpr const char* kCancel = "sim.cancel";  // the host raises its cancel event

}  // namespace quillmet::app::simMethod
