// The edit box in its 16-bit integer mode: a typing filter and the text normalised when the
// box loses the focus.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The text a box shows once it has lost the focus: its leading integer clamped to
// -32768..32767 in "%d" form, the empty text for 0.
std::wstring NormalisedIntegerText(std::wstring_view text);

// Whether a typed character reaches the box: control characters, digits and the minus sign.
constexpr bool AcceptsTypedCharacter(wchar_t character) {
    return character < 32 || character == L'-' || (character >= L'0' && character <= L'9');
}

// Called after the box has lost the focus and been normalised.
using FocusLostCallback = void (*)(HWND edit);

// A single-line edit box with a sunken edge, raised to the height of a line of its font when
// lower. The box filters and normalises as above.
HWND CreateIntegerEditBox(HWND parent, int id, int x, int y, int width, int height,
                          const std::wstring& text, bool tabStop, HFONT font,
                          FocusLostCallback focusLost);
