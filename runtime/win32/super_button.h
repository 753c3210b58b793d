// The owner-drawn flat button: its own colours at rest, under the mouse or pressed, and with
// the focus; no focus rectangle, no sound. A click is reported to the parent as
// WM_COMMAND / BN_CLICKED.
#pragma once

#include <windows.h>

#include <string>

struct SuperButtonColours {
    COLORREF foregroundOut, backgroundOut;
    COLORREF foregroundIn, backgroundIn;
    COLORREF foregroundFocus, backgroundFocus;
};

inline constexpr wchar_t kSuperButtonClass[] = L"VaristelSuperButton";

bool RegisterSuperButtonClass();

HWND CreateSuperButton(HWND parent, int id, int x, int y, int width, int height,
                       const std::wstring& caption, const SuperButtonColours& colours, bool tabStop,
                       HFONT font);
