// The runtime's life on Win32: start-up, loading a window from its definitions, the message
// loop with the window's keyboard handling, event delivery, the program end and the fatal
// error report.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "runtime/grid.h"
#include "runtime/win32/window_definition.h"

// OLE on this thread, the executable's folder as current directory, the definitions checked
// and kept (they must outlive the run). Definitions that cannot be used end the program
// through the fatal error report.
void InitializeRuntime(WindowDefinitionSet definitions);

// Called once at the normal end, never after a fatal error report.
void RegisterExitRoutine(void (*routine)());

// Builds the window, raises its event 0 and shows it; a failure ends the program through
// the fatal error report.
void LoadWindow(int windowId);
// The same, but a failure takes down what was built and returns false.
bool TryLoadWindow(int windowId);
// Destroys a loaded window without ending anything; for tests that load it again.
void UnloadWindow(int windowId);

// Runs until the last loaded window has been destroyed; returns at once when none exists.
void RunMessageLoop();
// One message through the window's keyboard handling, then translated and dispatched.
void ProcessMessage(MSG& message);

// Calls the handler bound to the event at once, reporting any error it raises. Nothing runs
// while a window is being built, while another handler runs, or once the end has begun.
void RaiseEvent(int windowId, int controlId, int event);

// The exit routine once, OLE released, the process ended.
[[noreturn]] void EndProgram(int exitCode);

// An owner-less box captioned "错误", then exit code -1 without the exit routine.
[[noreturn]] void ReportFatalError(std::string_view message, int code);
// The text of that box.
std::wstring FatalErrorText(std::string_view message, int code);

// The loaded window and its controls; nullptr while the window is not loaded.
HWND WindowHandle(int windowId);
HWND ControlHandle(int windowId, int controlId);
// The model of a grid control; nullptr for any other control or while not loaded.
Grid* ControlGrid(int windowId, int controlId);
