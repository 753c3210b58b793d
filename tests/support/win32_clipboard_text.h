// A whole text placed on the Win32 clipboard, for the Windows tests and the program's
// benchmark: the clipboard is opened and emptied first, as another program would do it.
#pragma once

#include <windows.h>

#include <cstring>
#include <string_view>

#include "runtime/win32/clipboard_handles.h"
#include "tests/support/clipboard_text.h"

namespace test_support {

// Opened with a window of its own, as programs that write do: with no owner, emptying the
// clipboard leaves it ownerless, and Windows may then refuse the data placed.
inline HWND ClipboardOwner() {
    static HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    return owner;
}

// Empties the clipboard and places text with its NUL as its only content; false when the
// clipboard could not be opened or the memory could not be had.
inline bool SetClipboardText(std::string_view text) {
    ClipboardSession clipboard(ClipboardOwner());
    if (!clipboard.Opened() || !EmptyClipboard())
        return false;
    if (text.size() >= static_cast<size_t>(-1))
        return false;
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
    if (!memory)
        return false;
    {
        GlobalLockView bytes(memory.Get());
        if (!bytes.Bytes())
            return false;
        std::memcpy(bytes.Bytes(), text.data(), text.size());
        bytes.Bytes()[text.size()] = '\0';
    }
    if (!SetClipboardData(CF_TEXT, memory.Get()))
        return false;
    memory.Release();  // the clipboard's from now on
    return true;
}

}  // namespace test_support
