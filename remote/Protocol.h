// Protocol: the names and numbers both ends of the agent's socket agree on (docs/protocol.md).
#pragma once

#include <cstdint>

namespace quillmet::remote {

constexpr int kProtocolVersion = 1;

// Methods, in both directions unless said otherwise.
namespace method {
constexpr const char* kHello = "hello";      // agent → host notification on connecting
constexpr const char* kCreate = "create";    // {classId} → object reference
constexpr const char* kInvoke = "invoke";    // {object, member, kind, args} → {value, args}
constexpr const char* kRelease = "release";  // {object}
}  // namespace method

// The kinds of member an invoke names.
namespace memberKind {
constexpr const char* kGet = "get";
constexpr const char* kLet = "let";
constexpr const char* kCall = "call";
}  // namespace memberKind

// The automation error a failed remote call raises in the agent (the toolkit's "Automation error").
constexpr int32_t kRemoteError = 440;
constexpr const char* kRemoteSource = "Quillmet.Remote";

}  // namespace quillmet::remote
