/*
 * Turns an exception caught at the edge of a handler into a message box captioned with the
 * program's name. The exception is rethrown inside to pick text and style by its type.
 */
#include "runtime/win32/error_box.h"

#include <windows.h>

#include <new>
#include <string>

#include "runtime/win32/text_encoding.h"

std::wstring ApplicationName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        // A full buffer means the path was cut off, so 260 characters become 520 and the call is
        // repeated.
        path.resize(path.size() * 2);
    }
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

void ReportHandlerError(std::exception_ptr error) noexcept {
    try {
        std::wstring text = L"内部应用程序出错。";
        UINT style = MB_OK | MB_ICONSTOP | MB_TASKMODAL;
        try {
            std::rethrow_exception(error);
        } catch (const std::bad_alloc&) {
            text = L"内存不足。";
            style = MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL;
        } catch (const std::exception& e) {
            // An exception thrown while converting the description leaves this inner try and lands
            // in the outer handler.
            std::wstring description = MessageToWide(e.what());
            if (!description.empty())
                text = description;
        } catch (...) {
        }
        MessageBoxW(nullptr, text.c_str(), ApplicationName().c_str(), style);
    } catch (...) {
        // Memory ran out while building the box: show it with what needs no allocation.
        MessageBoxW(nullptr, L"内存不足。", nullptr, MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    }
}
