/*
 * Keeps the clipboard as one process-wide optional string that the reader views in place and an
 * offered buffer replaces by a move.
 */
#include "runtime/clipboard_memory.h"

#include <new>
#include <stdexcept>

#include "runtime/clipboard.h"

namespace memory_clipboard {

std::optional<std::string>& Content() {
    static std::optional<std::string> content;
    return content;
}

bool& HeldOpen() {
    static bool heldOpen = false;
    return heldOpen;
}

}  // namespace memory_clipboard

struct ClipboardTextReader::Hold {};

ClipboardTextReader::ClipboardTextReader() {
    const auto& content = memory_clipboard::Content();
    if (memory_clipboard::HeldOpen() || !content)
        return;
    // Without a NUL, find gives npos and substr takes the whole content.
    text_ = std::string_view(*content).substr(0, content->find('\0'));
}

ClipboardTextReader::~ClipboardTextReader() = default;

struct ClipboardTextBuffer::Memory {
    std::string bytes;
};

ClipboardTextBuffer::ClipboardTextBuffer(size_t size) : memory_(std::make_unique<Memory>()) {
    if (size >= memory_->bytes.max_size())
        throw std::bad_alloc();
    memory_->bytes.resize(size + 1);
    data_ = memory_->bytes.data();
    size_ = size;
}

ClipboardTextBuffer::~ClipboardTextBuffer() = default;

// The memory is taken before the held-open check, so a refused offer uses up the buffer too, and
// offering it again is a logic error.
void OfferClipboardText(ClipboardTextBuffer&& text) {
    std::unique_ptr<ClipboardTextBuffer::Memory> memory = std::move(text.memory_);
    if (!memory)
        throw std::logic_error("a clipboard buffer offered twice");
    if (memory_clipboard::HeldOpen())
        throw std::runtime_error("the clipboard is held open");
    // After Shrink, size_ is less than was allocated; readers stop at this NUL.
    memory->bytes[text.size_] = '\0';
    memory_clipboard::Content() = std::move(memory->bytes);
}
