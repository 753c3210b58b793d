/*
 * Keeps a standard EDIT control to a 16-bit integer by subclassing it. Typed characters pass a
 * filter first, while pasted or preset text does not, so the whole text is rewritten when the
 * focus leaves. The subclass goes on right after the control is made and comes off at
 * WM_NCDESTROY.
 */
#include "runtime/win32/edit_box.h"

#include <commctrl.h>

#include <cstdint>
#include <cwchar>

#include "runtime/win32/error_box.h"
#include "runtime/win32/gdi.h"
#include "runtime/win32/text_encoding.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;

bool IsWhiteSpace(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

void Normalise(HWND edit) {
    std::wstring text = WindowTextOf(edit);
    std::wstring normalised = NormalisedIntegerText(text);
    // An unchanged text is left alone, which keeps the caret and selection as they are.
    if (normalised == text)
        return;
    DWORD selectionStart = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart), 0);
    SetWindowTextW(edit, normalised.c_str());
    SendMessageW(edit, EM_SETSEL, selectionStart, selectionStart);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

LRESULT CALLBACK IntegerEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
    switch (message) {
        case WM_CHAR:
            if (!AcceptsTypedCharacter(static_cast<wchar_t>(wParam)))
                return 0;
            break;
        case WM_KILLFOCUS: {
            // The control finishes its own focus handling before its text is replaced, and a
            // failure is reported here so that the result still goes back.
            LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
            RunReportingErrors([edit] { Normalise(edit); });
            return result;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(edit, IntegerEditProc, kSubclassId);
            break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

std::wstring NormalisedIntegerText(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    // Saturates past the 16-bit range, so a long digit run cannot wrap back into it.
    int64_t value = 0;
    // For "40000" the value reaches 4000, then 40000, and is cut to 32768; further digits keep it
    // there. The cap lies one above the maximum so that -32768 survives the sign, while a positive
    // value drops to 32767.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > 32768)
            value = 32768;
    }
    if (negative)
        value = -value;
    if (value > 32767)
        value = 32767;
    // Also reached without any digits, as with "abc" or "-".
    if (value == 0)
        return {};
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"%d", static_cast<int>(value));
    return buffer;
}

HWND CreateIntegerEditBox(const IntegerEditBoxSpec& spec) {
    HWND edit = CreateChild(spec.place, {.className = L"EDIT",
                                         .style = WS_VISIBLE | WS_CLIPSIBLINGS | ES_LEFT |
                                                  ES_AUTOHSCROLL | (spec.tabStop ? WS_TABSTOP : 0u),
                                         .exStyle = WS_EX_CLIENTEDGE,
                                         .text = spec.text.c_str(),
                                         .instance = nullptr});
    if (!edit)
        return nullptr;
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(spec.font), FALSE);
    if (!SetWindowSubclass(edit, IntegerEditProc, kSubclassId, 0)) {
        DestroyWindow(edit);
        return nullptr;
    }
    // The sunken edge takes SM_CYEDGE at top and bottom: a 16-pixel line with 2-pixel edges needs
    // 20, so a box of 18 grows to 20.
    int minimum = LineHeight(edit, spec.font) + 2 * GetSystemMetrics(SM_CYEDGE);
    if (spec.place.height < minimum) {
        SetWindowPos(edit, nullptr, 0, 0, spec.place.width, minimum,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageW(edit, EM_SETSEL, 0, 0);
    return edit;
}
