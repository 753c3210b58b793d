// The owner-drawn flat button: its own colours at rest, under the mouse or pressed, and with
// the focus; no focus rectangle, no sound. A click is reported to the parent as
// WM_COMMAND / BN_CLICKED.
#pragma once

#include <windows.h>

#include <string>

#include "runtime/win32/window_class.h"

struct SuperButtonColours {
    COLORREF foregroundOut, backgroundOut;
    COLORREF foregroundIn, backgroundIn;
    COLORREF foregroundFocus, backgroundFocus;
};

inline constexpr wchar_t kSuperButtonClass[] = L"VaristelSuperButton";

bool RegisterSuperButtonClass();

struct SuperButtonSpec {
    ControlPlace place;
    std::wstring caption;
    SuperButtonColours colours;
    bool tabStop = false;
    HFONT font = nullptr;
};

HWND CreateSuperButton(const SuperButtonSpec& spec);
