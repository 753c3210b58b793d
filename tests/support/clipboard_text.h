// Whole texts to and from the clipboard for the tests and benchmarks, over what both
// clipboards implement; the program itself reads and writes the clipboard in place.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/clipboard.h"

namespace test_support {

// A copy of the clipboard's text up to its first NUL; the empty text when the clipboard
// cannot be opened or holds no text. The clipboard is not held open after the call.
inline std::string GetClipboardText() {
    const ClipboardTextReader reader;
    return std::string(reader.Text());
}

// The grid copy's way: text offered as the clipboard's only content; throws when the
// clipboard refuses it. Not inlined: the tests offer texts larger than the memory they
// point at, to see the allocation fail before any byte is read.
[[gnu::noinline]] inline void OfferClipboardText(std::string_view text) {
    ClipboardTextBuffer buffer(text.size());
    if (!text.empty())
        std::memcpy(buffer.Data(), text.data(), text.size());
    ::OfferClipboardText(std::move(buffer));
}

}  // namespace test_support
