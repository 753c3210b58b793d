/*
 * Reads 8-bit text from the clipboard, offers text to it through an OLE data object, and finds the
 * characters lost in the conversion from Unicode. ClipboardTextReader keeps the clipboard open and
 * the block locked while its text is in use, and FindReplacedCharacters needs the clipboard open
 * in the same way. For writing, OfferClipboardText seals a ClipboardTextBuffer, wraps it in a data
 * object and keeps a reference, which FlushClipboardAtExit uses to tell whether that text is still
 * current.
 */
#include "runtime/clipboard.h"

#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "runtime/table_text.h"
#include "runtime/text.h"
#include "runtime/win32/clipboard_check.h"
#include "runtime/win32/clipboard_data_object.h"
#include "runtime/win32/clipboard_handles.h"
#include "runtime/win32/text_encoding.h"

namespace {

// The data object the program placed last; the OLE clipboard holds its own reference.
ComRef<IDataObject>& OfferedObject() {
    static ComRef<IDataObject> object;
    return object;
}

// The system's description of code, for the error box; its code in hex when it has none.
std::string SystemText(HRESULT code) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Frees the system's buffer on every way out, also when WideToUtf8 throws.
    struct LocalOwner {
        wchar_t* memory;
        ~LocalOwner() {
            if (memory)
                LocalFree(memory);
        }
    } owner{buffer};
    std::wstring_view text(buffer, buffer ? length : 0);
    // System messages end in a line break, which the error box does not need.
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

// Members are destroyed in reverse order, so the block is unlocked before the clipboard closes.
struct ClipboardTextReader::Hold {
    ClipboardSession clipboard;
    std::optional<GlobalLockView> bytes;
};

ClipboardTextReader::ClipboardTextReader() : hold_(std::make_unique<Hold>()) {
    // The handle stays the clipboard's: it is locked and read here, never freed.
    HANDLE data = hold_->clipboard.Opened() ? GetClipboardData(CF_TEXT) : nullptr;
    const GlobalLockView* bytes = data ? &hold_->bytes.emplace(data) : nullptr;
    if (!bytes || !bytes->Bytes()) {
        hold_.reset();  // nothing to read: the clipboard is let go at once
        return;
    }
    const std::string_view block(bytes->Bytes(), bytes->Size());
    // A global block can be larger than was asked for, so the text ends at the first NUL and not
    // at the block's size.
    text_ = block.substr(0, FindByte(block, '\0'));
}

ClipboardTextReader::~ClipboardTextReader() = default;

// The lock is declared after the block, so a buffer that is never offered is unlocked before it is
// freed.
struct ClipboardTextBuffer::Memory {
    GlobalMemory memory;
    std::optional<GlobalLockView> bytes;

    // The block with its NUL after size bytes, unlocked.
    GlobalMemory Seal(size_t size) {
        bytes->Bytes()[size] = '\0';
        bytes.reset();
        return std::move(memory);
    }
};

ClipboardTextBuffer::ClipboardTextBuffer(size_t size) : memory_(std::make_unique<Memory>()) {
    // At the largest size_t, size + 1 would wrap to 0 and leave no room for the NUL.
    if (size >= static_cast<size_t>(-1))
        throw std::bad_alloc();
    memory_->memory = GlobalMemory(GlobalAlloc(GMEM_MOVEABLE, size + 1));
    if (!memory_->memory)
        throw std::bad_alloc();
    data_ = memory_->bytes.emplace(memory_->memory.Get()).Bytes();
    if (!data_)
        throw std::bad_alloc();
    size_ = size;
}

ClipboardTextBuffer::~ClipboardTextBuffer() = default;

void OfferClipboardText(ClipboardTextBuffer&& text) {
    // Taking the memory out empties the buffer, which is how a second offer is noticed.
    std::unique_ptr<ClipboardTextBuffer::Memory> buffer = std::move(text.memory_);
    if (!buffer)
        throw std::logic_error("a clipboard buffer offered twice");
    ComRef<IDataObject> object = MakeTextDataObject(buffer->Seal(text.size_), text.size_ + 1);
    HRESULT result = OleSetClipboard(object.Get());
    if (SUCCEEDED(result)) {
        // Kept only once OLE has accepted it. The assignment swaps, so the object offered before
        // is released when this function returns.
        OfferedObject() = std::move(object);
        return;
    }
    if (result == E_OUTOFMEMORY)
        throw std::bad_alloc();
    throw std::runtime_error(SystemText(result));
}

void FlushClipboardAtExit() {
    // Moving the reference out leaves the static empty: the object is released here, not during
    // static destruction, and a second call does nothing.
    ComRef<IDataObject> object = std::move(OfferedObject());
    if (object.Get() && OleIsCurrentClipboard(object.Get()) == S_OK)
        OleFlushClipboard();
}

namespace {

// How many bytes of the code page a run of UTF-16 units converts to, and whether any of its
// characters had to be replaced.
int ConvertedSize(const wchar_t* units, int count, bool& replaced) {
    BOOL usedDefault = FALSE;
    // With no output buffer the call only measures, but it still reports whether the default
    // character was used.
    const int size =
        WideCharToMultiByte(CP_ACP, 0, units, count, nullptr, 0, nullptr, &usedDefault);
    replaced = usedDefault != FALSE;
    return size;
}

}  // namespace

ReplacedCharacters FindReplacedCharacters(std::string_view ansiText) {
    ReplacedCharacters found;
    CPINFO info{};
    // UTF-8 holds every character, and takes no flag for a replaced one.
    if (GetACP() == CP_UTF8 || !GetCPInfo(CP_ACP, &info))
        return found;
    if (FindByte(ansiText, static_cast<char>(info.DefaultChar[0])) == std::string_view::npos)
        return found;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    GlobalLockView bytes(data);
    if (!data || !bytes.Bytes())
        return found;
    const auto* units = reinterpret_cast<const wchar_t*>(bytes.Bytes());
    const size_t capacity = bytes.Size() / sizeof(wchar_t);
    const size_t length = std::wstring_view(units, capacity).find(L'\0');
    const std::wstring_view text(units, length == std::wstring_view::npos ? capacity : length);

    // Line by line, and character by character only in a line that lost one.
    size_t offset = 0;
    // offset counts bytes of the 8-bit text while the loop walks the Unicode text. In code page
    // 1252, "ab\nxЖ" gives 3 bytes for the first line; x then moves offset to 4, where Ж was
    // replaced, so firstOffset is 4.
    size_t firstOffset = 0;
    for (size_t lineStart = 0; lineStart < text.size();) {
        size_t lineEnd = text.find(L'\n', lineStart);
        lineEnd = lineEnd == std::wstring_view::npos ? text.size() : lineEnd + 1;
        const auto line = text.substr(lineStart, lineEnd - lineStart);
        bool replaced = false;
        const int lineSize = ConvertedSize(line.data(), static_cast<int>(line.size()), replaced);
        if (!replaced) {
            offset += static_cast<size_t>(lineSize);
        } else {
            for (size_t at = 0; at < line.size();) {
                // A surrogate pair is converted as one character; its halves, converted apart,
                // would count as two losses.
                const int units = IS_HIGH_SURROGATE(line[at]) && at + 1 < line.size() &&
                                          IS_LOW_SURROGATE(line[at + 1])
                                      ? 2
                                      : 1;
                const int size = ConvertedSize(line.data() + at, units, replaced);
                if (replaced && found.count++ == 0)
                    firstOffset = offset;
                offset += static_cast<size_t>(size);
                at += static_cast<size_t>(units);
            }
        }
        lineStart = lineEnd;
    }
    if (found.count > 0) {
        // The offset is looked up in the 8-bit text, since that is the text whose rows and columns
        // are reported.
        const TablePosition first = FieldAt(ansiText, firstOffset);
        found.row = first.row;
        found.column = first.column;
    }
    return found;
}
