// The fatal error report: one box, then the process ends without the exit routine.
#include <string>

#include "runtime/win32/app.h"
#include "runtime/win32/app_state.h"
#include "runtime/win32/text_encoding.h"
#include "runtime/win32/window_state.h"

using namespace app_internal;

// FatalErrorText leaves out the code line when code is 0 and the message line when message is
// empty, so with neither only the heading remains.
std::wstring FatalErrorText(std::string_view message, int code) {
    std::wstring text = L"运行时出错!\r\n\r\n";
    if (code != 0)
        text += L"错误代码：" + std::to_wstring(code) + L"\r\n\r\n";
    if (!message.empty())
        text += L"错误信息：" + Utf8ToWide(message) + L"\r\n";
    return text;
}

void ReportFatalError(std::string_view message, int code) {
    RuntimeState& runtime = Runtime();
    // Set before the box opens, because MessageBoxW dispatches messages while it waits and
    // RaiseEvent runs no handler once this flag is set.
    runtime.failed = true;
    MessageBoxW(nullptr, FatalErrorText(message, code).c_str(), L"错误",
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    for (auto& window : runtime.windows) {
        // Detached first, so that WM_NCDESTROY finds no LoadedWindow to erase and the list stays
        // unchanged while this loop walks it.
        AttachState<LoadedWindow>(window->handle, nullptr);
        DestroyWindow(window->handle);
    }
    ExitProcess(static_cast<UINT>(-1));
}
