// The edit box in its 16-bit integer mode: a typing filter and the text normalised when the
// box loses the focus.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "runtime/win32/window_class.h"

// The text a box shows once it has lost the focus: its leading integer clamped to
// -32768..32767 in "%d" form, the empty text for 0.
std::wstring NormalisedIntegerText(std::wstring_view text);

// Whether a typed character reaches the box: control characters, digits and the minus sign.
constexpr bool AcceptsTypedCharacter(wchar_t character) {
    return character < 32 || character == L'-' || (character >= L'0' && character <= L'9');
}

struct IntegerEditBoxSpec {
    ControlPlace place;
    std::wstring text;
    bool tabStop = false;
    HFONT font = nullptr;
};

// A single-line edit box with a sunken edge, raised to the height of a line of its font when
// lower. The box filters and normalises as above.
HWND CreateIntegerEditBox(const IntegerEditBoxSpec& spec);
