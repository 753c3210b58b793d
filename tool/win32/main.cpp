// varistel.exe: the runtime starts the tool here.
#include <windows.h>

#include "runtime/win32/app.h"
#include "tool/win32/main_window.h"

namespace {

int StartUp() {
    InitializeRuntime(ToolWindowDefinitions());
    LoadWindow(MainWindow);
    RunMessageLoop();
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    EndProgram(StartUp());
}
