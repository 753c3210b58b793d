// The one guard of the window procedures: no exception passes out of one. An exception that
// escapes a message's handling is reported like a handler's error, and the message is then
// answered as if it had not been handled.
#pragma once

#include <windows.h>

#include <exception>

#include "runtime/win32/error_box.h"

// What a window answers for a message whose handling failed: the default procedure's answer,
// or 0 for a window that must not pass half-handled input on to its parent.
enum class AfterError { DefaultAnswer, Zero };

// Runs handle(). When it throws, abandon() first drops what the window had under way (a
// capture, a timer), then the error is reported; the box runs a message loop of its own.
template <class Handle, class Abandon>
LRESULT RunGuarded(HWND window, UINT message, WPARAM wParam, LPARAM lParam, AfterError after,
                   Handle&& handle, Abandon&& abandon) noexcept {
    try {
        return handle();
    } catch (...) {
        // An unfinished paint would be asked for again at once.
        if (message == WM_PAINT)
            ValidateRect(window, nullptr);
        abandon();
        ReportHandlerError(std::current_exception());
        if (message == WM_PAINT || after == AfterError::Zero)
            return 0;
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// A window procedure under the guard, for windows with nothing to abandon.
template <WNDPROC Procedure>
LRESULT CALLBACK GuardedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return RunGuarded(
        window, message, wParam, lParam, AfterError::DefaultAnswer,
        [&] { return Procedure(window, message, wParam, lParam); }, [] {});
}
