// The host interfaces' destructors, defined once here so that their virtual tables have a home.
#include "agent/host/CommandCompletionSink.h"
#include "agent/host/CoreData.h"
#include "agent/host/HostContext.h"
#include "agent/host/HostEventSink.h"

namespace quillmet {

HostContext::~HostContext() = default;
CoreData::~CoreData() = default;
CommandCompletionSink::~CommandCompletionSink() = default;
HostEventSink::~HostEventSink() = default;

}  // namespace quillmet
