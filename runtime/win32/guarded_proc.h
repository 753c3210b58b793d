// Window procedures through which no exception passes: one escaping the procedure is
// reported like a handler's error, and the message goes on to the default procedure.
#pragma once

#include <windows.h>

#include <exception>

#include "runtime/win32/error_box.h"

template <WNDPROC Procedure>
LRESULT CALLBACK GuardedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    try {
        return Procedure(window, message, wParam, lParam);
    } catch (...) {
        // An unfinished paint would be asked for again at once.
        if (message == WM_PAINT)
            ValidateRect(window, nullptr);
        ReportHandlerError(std::current_exception());
        return message == WM_PAINT ? 0 : DefWindowProcW(window, message, wParam, lParam);
    }
}
