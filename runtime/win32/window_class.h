// Window classes and child windows as the window layer makes them: one way to register a class
// and one to create a control in its place.
#pragma once

#include <windows.h>

struct WindowClass {
    const wchar_t* name = nullptr;
    WNDPROC procedure = nullptr;
    UINT style = 0;
    HBRUSH background = nullptr;
    HICON icon = nullptr;  // also the small icon
};

// Registers the class in this module with the arrow cursor; true also when it already was.
bool RegisterWindowClass(const WindowClass& windowClass);

// Where a control goes: its parent, its control id and its rectangle in the parent.
struct ControlPlace {
    HWND parent = nullptr;
    int id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ChildWindow {
    const wchar_t* className = nullptr;
    DWORD style = 0;  // WS_CHILD is always added
    DWORD exStyle = 0;
    const wchar_t* text = L"";
    HINSTANCE instance = GetModuleHandleW(nullptr);
    void* createParam = nullptr;  // lpCreateParams of WM_NCCREATE
};

// The control, or nullptr when it could not be created.
HWND CreateChild(const ControlPlace& place, const ChildWindow& window);
