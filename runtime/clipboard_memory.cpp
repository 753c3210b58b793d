#include "runtime/clipboard_memory.h"

#include "runtime/clipboard.h"

#include <stdexcept>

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

std::string GetClipboardText() {
    const auto& content = memory_clipboard::Content();
    if (memory_clipboard::HeldOpen() || !content)
        return {};
    return content->substr(0, content->find('\0'));
}

bool SetClipboardText(std::string_view text) {
    if (memory_clipboard::HeldOpen())
        return false;
    std::string data;
    data.reserve(text.size() + 1);
    data.append(text).push_back('\0');
    memory_clipboard::Content() = std::move(data);
    return true;
}

void OfferClipboardText(std::string_view text) {
    if (!SetClipboardText(text))
        throw std::runtime_error("the clipboard is held open");
}
