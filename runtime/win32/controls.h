// The plain controls of a window: label, group box and check box, and the system fonts.
#pragma once

#include <windows.h>

#include <string>

#include "runtime/win32/window_class.h"

inline constexpr wchar_t kLabelClass[] = L"VaristelLabel";
inline constexpr wchar_t kGroupBoxClass[] = L"VaristelGroupBox";

bool RegisterControlClasses();

HFONT DefaultGuiFont();

// A label's or a group box's text and looks; the brush belongs to the caller.
struct PaintedControlSpec {
    ControlPlace place;
    std::wstring text;
    COLORREF textColour = 0;
    HBRUSH background = nullptr;
    HFONT font = nullptr;
};

// Labels and group boxes let a mouse press through to the window beneath (HTTRANSPARENT), so
// that a press on them drags the window. A group box passes its children's notices
// (WM_COMMAND, WM_CTLCOLOR*) on to its top-level window.
HWND CreateLabel(const PaintedControlSpec& spec);
HWND CreateGroupBox(const PaintedControlSpec& spec);

struct CheckBoxSpec {
    ControlPlace place;
    std::wstring caption;
    bool checked = false;
    bool tabStop = false;
    HFONT font = nullptr;
};

// An automatic check box, its caption right of the box; colours through WM_CTLCOLORSTATIC.
HWND CreateCheckBox(const CheckBoxSpec& spec);
