// The program's normal end: the exit routine once, the windows destroyed, what the program
// left on the clipboard rendered so that it outlives it, OLE released.
#include <ole2.h>

#include "runtime/win32/app.h"
#include "runtime/win32/app_state.h"
#include "runtime/win32/clipboard_check.h"
#include "runtime/win32/error_box.h"

using namespace app_internal;

void EndProgram(int exitCode) {
    RuntimeState& runtime = Runtime();
    runtime.ending = true;
    if (runtime.exitRoutine && !runtime.exitRoutineCalled) {
        runtime.exitRoutineCalled = true;
        RunReportingErrors(runtime.exitRoutine);
    }
    while (!runtime.windows.empty()) {
        HWND handle = runtime.windows.back()->handle;
        if (!handle || !DestroyWindow(handle))
            runtime.windows.pop_back();
    }
    FlushClipboardAtExit();
    OleUninitialize();
    ExitProcess(static_cast<UINT>(exitCode));
}
