#include "runtime/clipboard.h"

#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "runtime/win32/clipboard_data_object.h"
#include "runtime/win32/clipboard_handles.h"
#include "runtime/win32/text_encoding.h"

namespace {

// The system's description of code, for the error box; its code in hex when it has none.
std::string SystemText(HRESULT code) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    struct LocalOwner {
        wchar_t* memory;
        ~LocalOwner() {
            if (memory)
                LocalFree(memory);
        }
    } owner{buffer};
    std::wstring_view text(buffer, buffer ? length : 0);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.remove_suffix(1);
    }
    if (!text.empty())
        return WideToUtf8(text);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
    return hex;
}

}  // namespace

// Memory running out for the copy throws rather than giving the empty text: the stripping
// would otherwise write that empty text over the user's table.
std::string GetClipboardText() {
    ClipboardSession clipboard;
    if (!clipboard.Opened())
        return {};
    HANDLE data = GetClipboardData(CF_TEXT);
    if (!data)
        return {};
    GlobalLockView bytes(data);
    if (!bytes.Bytes())
        return {};
    const void* nul = std::memchr(bytes.Bytes(), '\0', bytes.Size());
    size_t length =
        nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes.Bytes()) : bytes.Size();
    return std::string(bytes.Bytes(), length);
}

bool SetClipboardText(std::string_view text) {
    ClipboardSession clipboard;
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
    memory.Release();  // the clipboard owns it now
    return true;
}

void OfferClipboardText(std::string_view text) {
    ComRef<IDataObject> object = MakeTextDataObject(text);
    HRESULT result = OleSetClipboard(object.Get());
    if (SUCCEEDED(result))
        return;
    if (result == E_OUTOFMEMORY)
        throw std::bad_alloc();
    throw std::runtime_error(SystemText(result));
}
