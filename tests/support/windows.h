// Finding the program's top-level windows and reading its message boxes, for the Windows
// tests and the end-to-end helper alike; they work across processes.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <string_view>

#include "runtime/win32/text_encoding.h"

namespace test_support {

inline std::wstring ClassOf(HWND window) {
    wchar_t buffer[256] = {};
    GetClassNameW(window, buffer, 256);
    return buffer;
}

inline constexpr DWORD kAnyProcess = 0;

// A visible owner-less top-level window of the class and the process; nullptr when there is
// none.
inline HWND FindTopLevelWindow(std::wstring_view className, DWORD processId) {
    struct Search {
        std::wstring_view className;
        DWORD processId;
        HWND found;
    } search{className, processId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if ((s.processId == kAnyProcess || owner == s.processId) && IsWindowVisible(window) &&
                !GetWindow(window, GW_OWNER) && ClassOf(window) == s.className) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A message box (#32770) of the process; nullptr when there is none.
inline HWND FindMessageBox(DWORD processId = GetCurrentProcessId()) {
    return FindTopLevelWindow(L"#32770", processId);
}

// Waits up to timeoutMs for a message box of another process, without pumping.
inline HWND WaitForMessageBox(DWORD processId, int timeoutMs = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (HWND box = FindMessageBox(processId))
            return box;
        if (std::chrono::steady_clock::now() >= end)
            return nullptr;
        Sleep(20);
    }
}

// The text of a message box: its Static child that holds the text (not the icon).
inline std::wstring MessageBoxText(HWND box) {
    if (HWND text = GetDlgItem(box, 0xFFFF))
        return WindowTextOf(text);
    std::wstring found;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"Static" && !WindowTextOf(child).empty())
            found = WindowTextOf(child);
    }
    return found;
}

// Presses the box's OK button.
inline void PressOk(HWND box) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

}  // namespace test_support
