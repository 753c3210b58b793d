#include "runtime/clipboard.h"

#include <algorithm>
#include <cstring>
#include <utility>

// What follows is the same on every platform: the copies and offers built on the reader
// and the buffer.

void ClipboardTextBuffer::Shrink(size_t size) {
    size_ = std::min(size, size_);
}

std::string GetClipboardText() {
    ClipboardTextReader reader;
    return std::string(reader.Text());
}

void OfferClipboardText(std::string_view text) {
    ClipboardTextBuffer buffer(text.size());
    if (!text.empty())
        std::memcpy(buffer.Data(), text.data(), text.size());
    OfferClipboardText(std::move(buffer));
}
