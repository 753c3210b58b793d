// The plain controls of a window: label, group box and check box, and the system fonts.
#pragma once

#include <windows.h>

#include <string>

inline constexpr wchar_t kLabelClass[] = L"VaristelLabel";
inline constexpr wchar_t kGroupBoxClass[] = L"VaristelGroupBox";

bool RegisterControlClasses();

HFONT DefaultGuiFont();

// Labels and group boxes let a mouse press through to the window beneath (HTTRANSPARENT), so
// that a press on them drags the window. A group box passes its children's notices
// (WM_COMMAND, WM_CTLCOLOR*) on to its top-level window.
HWND CreateLabel(HWND parent, int id, int x, int y, int width, int height, const std::wstring& text,
                 COLORREF textColour, HBRUSH background, HFONT font);
HWND CreateGroupBox(HWND parent, int id, int x, int y, int width, int height,
                    const std::wstring& caption, COLORREF textColour, HBRUSH background,
                    HFONT font);
// An automatic check box, its caption right of the box; colours through WM_CTLCOLORSTATIC.
HWND CreateCheckBox(HWND parent, int id, int x, int y, int width, int height,
                    const std::wstring& caption, bool checked, bool tabStop, HFONT font);
