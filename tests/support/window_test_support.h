// Helpers for the Windows tests: pumping messages, real mouse and key input, pixels, and
// closing the message boxes of this process (finding and reading them: tests/support).
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "runtime/win32/app.h"
#include "runtime/win32/text_encoding.h"
#include "tests/support/windows.h"

namespace test_support {

// Dispatches this thread's messages, through the window's keyboard handling, for about
// milliseconds.
inline void PumpMessages(int milliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_QUIT)
                ProcessMessage(message);
        }
        if (std::chrono::steady_clock::now() >= end)
            break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (true);
}

// Pumps until condition holds or timeoutMs has passed; whether it held.
inline bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        PumpMessages(10);
    }
    return true;
}

// The icon a message box shows, to compare with LoadIconW(nullptr, IDI_HAND) and the like.
inline HICON MessageBoxIcon(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"Static" &&
            (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            return reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        }
    }
    return nullptr;
}

struct SeenMessageBox {
    bool shown = false;
    std::wstring caption;
    std::wstring text;
    HICON icon = nullptr;
    bool topmost = false;  // system-modal boxes stay on top
};

// Runs action, which shows message boxes of this process in their own loops; each box is
// read and closed with OK from a timer. The first box seen is returned.
inline SeenMessageBox CloseMessageBoxesDuring(const std::function<void()>& action) {
    static SeenMessageBox* seen = nullptr;
    SeenMessageBox result;
    seen = &result;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND box = FindMessageBox();
        if (!box)
            return;
        if (seen && !seen->shown) {
            seen->shown = true;
            seen->caption = WindowTextOf(box);
            seen->text = MessageBoxText(box);
            seen->icon = MessageBoxIcon(box);
            seen->topmost = (GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        }
        PressOk(box);
    });
    action();
    PumpMessages(100);
    KillTimer(nullptr, timer);
    seen = nullptr;
    return result;
}

// Real input, as the user gives it, to whatever window is under the cursor or has the focus.
inline void MoveMouseTo(POINT screen) {
    SetCursorPos(screen.x, screen.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = (screen.x * 65535 + GetSystemMetrics(SM_CXSCREEN) / 2) /
                  (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = (screen.y * 65535 + GetSystemMetrics(SM_CYSCREEN) / 2) /
                  (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

inline void MouseButton(bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof(input));
}

inline POINT ScreenPoint(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return client;
}

// A left click at a point of window's client area, pumping between the steps.
inline void ClickAt(HWND window, POINT client) {
    MoveMouseTo(ScreenPoint(window, client));
    PumpMessages(30);
    MouseButton(true);
    PumpMessages(30);
    MouseButton(false);
    PumpMessages(50);
}

inline void KeyEvent(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

// Presses and releases key, with the modifiers held around it.
inline void PressKey(WORD key, std::initializer_list<WORD> modifiers = {}) {
    for (WORD modifier : modifiers)
        KeyEvent(modifier, true);
    KeyEvent(key, true);
    KeyEvent(key, false);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        KeyEvent(*it, false);
    PumpMessages(50);
}

// Types text as characters into the focused window.
inline void TypeText(const std::wstring& text) {
    for (wchar_t character : text) {
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wScan = input[1].ki.wScan = character;
        input[0].ki.dwFlags = KEYEVENTF_UNICODE;
        input[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
        PumpMessages(10);
    }
    PumpMessages(30);
}

// The colour of a pixel of window's client area as it is on the screen.
inline COLORREF PixelAt(HWND window, POINT client) {
    HDC dc = GetDC(window);
    COLORREF colour = GetPixel(dc, client.x, client.y);
    ReleaseDC(window, dc);
    return colour;
}

// The window's rectangle in its parent's client coordinates.
inline RECT RectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace test_support
