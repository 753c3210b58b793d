// Event delivery: a bound handler runs at once, its errors reported, unless the moment forbids.
#include "runtime/win32/app.h"
#include "runtime/win32/app_state.h"
#include "runtime/win32/error_box.h"

using namespace app_internal;

void RaiseEvent(int windowId, int controlId, int event) {
    RuntimeState& runtime = Runtime();
    if (runtime.building > 0 || runtime.inHandler || runtime.ending || runtime.failed)
        return;
    const WindowDefinition* definition = FindDefinition(windowId);
    if (!definition)
        return;
    for (const EventBinding& binding : definition->events) {
        if (binding.controlId != controlId || binding.event != event || !binding.handler)
            continue;
        runtime.inHandler = true;
        RunReportingErrors(binding.handler);
        runtime.inHandler = false;
        return;
    }
}
