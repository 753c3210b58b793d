// The system clipboard as plain 8-bit text (CF_TEXT), declared once and implemented per
// platform: the Win32 clipboard in the program, an in-memory one in the portable tests.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

// The clipboard's text up to its first NUL, read where it lies: a table of many megabytes
// is not copied just to be read once. The empty text when the clipboard cannot be opened or
// holds no text. The clipboard stays open while the reader lives, so keep it short-lived.
class ClipboardTextReader {
  public:
    ClipboardTextReader();
    ClipboardTextReader(const ClipboardTextReader&) = delete;
    ClipboardTextReader& operator=(const ClipboardTextReader&) = delete;
    ~ClipboardTextReader();

    std::string_view Text() const { return text_; }

  private:
    struct Hold;
    std::unique_ptr<Hold> hold_;
    std::string_view text_;
};

// Memory for a text on its way to the clipboard, written where the clipboard will keep it,
// so a large text is not copied once more on the way.
class ClipboardTextBuffer {
  public:
    // Room for size bytes and the NUL after them; throws std::bad_alloc when there is none.
    explicit ClipboardTextBuffer(size_t size);
    ClipboardTextBuffer(const ClipboardTextBuffer&) = delete;
    ClipboardTextBuffer& operator=(const ClipboardTextBuffer&) = delete;
    ~ClipboardTextBuffer();

    char* Data() { return data_; }

  private:
    friend void OfferClipboardText(ClipboardTextBuffer&& text);
    struct Memory;
    std::unique_ptr<Memory> memory_;
    char* data_ = nullptr;
    size_t size_ = 0;
};

// The grid's copy: offers the text (without its NUL) as the clipboard's only content. Throws
// when the clipboard refuses it or memory runs out.
void OfferClipboardText(ClipboardTextBuffer&& text);
