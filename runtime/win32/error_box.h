// The runtime's report of an error that ends a handler or a control's command: the program
// goes on in its message loop.
#pragma once

#include <exception>
#include <string>

// The application's name, the caption of the runtime's boxes: the executable's file name
// without its extension.
std::wstring ApplicationName();

// Shows the error box for error: "内存不足。" for std::bad_alloc, otherwise the error's own
// description (what(), UTF-8) or "内部应用程序出错。" when it has none.
void ReportHandlerError(std::exception_ptr error) noexcept;

// Runs action; an exception escaping it is reported and goes no further.
template <class Action>
void RunReportingErrors(Action&& action) noexcept {
    try {
        action();
    } catch (...) {
        ReportHandlerError(std::current_exception());
    }
}
