/*
 * Wraps class registration and child window creation, supplying the module handle, the arrow
 * cursor and WS_CHILD so that callers state only what differs.
 */
#include "runtime/win32/window_class.h"

bool RegisterWindowClass(const WindowClass& windowClass) {
    WNDCLASSEXW registration{};
    registration.cbSize = sizeof registration;
    registration.style = windowClass.style;
    registration.lpfnWndProc = windowClass.procedure;
    registration.hInstance = GetModuleHandleW(nullptr);
    registration.hIcon = windowClass.icon;
    registration.hIconSm = windowClass.icon;
    registration.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    registration.hbrBackground = windowClass.background;
    registration.lpszClassName = windowClass.name;
    // The error code is read only after registration returned zero, when it belongs to this call.
    return RegisterClassExW(&registration) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateChild(const ControlPlace& place, const ChildWindow& window) {
    // For a child window the menu argument carries the control id, widened to pointer size first.
    return CreateWindowExW(window.exStyle, window.className, window.text, WS_CHILD | window.style,
                           place.x, place.y, place.width, place.height, place.parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), window.instance,
                           window.createParam);
}
