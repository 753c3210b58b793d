// varistel.exe: the runtime starts the tool here.
#include <windows.h>

#include "runtime/win32/app.h"
#include "tool/main_window.h"

namespace {

void InitGlobals() {}

void ExitRoutine() {}

int StartUp() {
    // LoadWindow names the window by its id alone, so the runtime must hold the definitions first;
    // the message loop then serves the loaded window.
    InitializeRuntime(ToolWindowDefinitions());
    InitGlobals();
    RegisterExitRoutine(ExitRoutine);
    LoadWindow(MainWindow);
    RunMessageLoop();
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    EndProgram(StartUp());
}
