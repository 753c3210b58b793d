// One cell's text of the grid model, packed in eight bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// A cell's text in 8 bytes, as most cells of a table are short: up to 7 bytes inline,
// longer texts on the heap.
class CellText {
  public:
    CellText() noexcept { Clear(); }
    explicit CellText(std::string_view text) : CellText() { Assign(text); }
    CellText(const CellText& other) : CellText() { Assign(other.View()); }
    CellText(CellText&& other) noexcept;
    CellText& operator=(const CellText& other) {
        // Short texts and the empty one are their eight bytes.
        if (!OwnsBlock() && !other.OwnsBlock())
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        else if (this != &other)
            AssignSlow(other.View());
        return *this;
    }
    CellText& operator=(CellText&& other) noexcept;
    ~CellText() { Release(); }

    void Assign(std::string_view text) {
        // A short text over a short or empty one is one word: the common case of a paste.
        if (text.size() <= kInline && !OwnsBlock()) {
            const uint64_t word = PackShort(text);
            std::memcpy(bytes_, &word, sizeof word);
        } else {
            AssignSlow(text);
        }
    }
    std::string_view View() const noexcept {
        if (IsInline()) {
            return {reinterpret_cast<const char*>(bytes_),
                    static_cast<size_t>(bytes_[kInline] & ~kInlineTag)};
        }
        return HeapView();
    }
    bool Empty() const noexcept { return Word() == 0; }
    size_t Size() const noexcept {
        return IsInline() ? bytes_[kInline] & ~kInlineTag : HeapView().size();
    }
    // Whether a byte of the text lies below limit (at most 0x80). Read in one word for a short
    // text, as the export asks it of every cell.
    bool HasByteBelow(unsigned char limit) const noexcept {
        if (IsInline()) {
            const unsigned length = bytes_[kInline] & ~kInlineTag;
            // The bytes past the text, the tag's among them, are made 0xFF: never below.
            const uint64_t word = Word() | ~((uint64_t{1} << (8 * length)) - 1);
            constexpr uint64_t kOnes = 0x0101010101010101;
            return ((word - kOnes * limit) & ~word & (kOnes << 7)) != 0;
        }
        for (char byte : HeapView()) {
            if (static_cast<unsigned char>(byte) < limit)
                return true;
        }
        return false;
    }
    // Writes the text at out and gives the end of it. Where out has 8 bytes before limit, a
    // short text is stored as one word: the bytes past the text are left for what follows
    // to overwrite.
    char* CopyTo(char* out, const char* limit) const noexcept {
        if (IsInline() && limit - out >= 8) {
            std::memcpy(out, bytes_, sizeof bytes_);
            return out + (bytes_[kInline] & ~kInlineTag);
        }
        const std::string_view text = View();
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }

  private:
    static constexpr size_t kInline = 7;
    static constexpr unsigned char kInlineTag = 0x80;
    void Clear() noexcept { std::memset(bytes_, 0, sizeof bytes_); }
    void Release() noexcept {
        if (OwnsBlock())
            delete[] HeapBlock();
    }
    bool IsInline() const noexcept { return bytes_[kInline] & kInlineTag; }
    // A heap pointer is neither 0 nor tagged.
    bool OwnsBlock() const noexcept { return Word() - 1 < (uint64_t{1} << (8 * kInline)) - 1; }
    uint64_t Word() const noexcept {
        uint64_t word;
        std::memcpy(&word, bytes_, sizeof word);
        return word;
    }
    // Up to 7 bytes and the tag in a word, read as two overlapping loads rather than byte
    // by byte.
    static uint64_t PackShort(std::string_view text) noexcept {
        const char* p = text.data();
        const size_t n = text.size();
        uint64_t word;
        if (n >= 4) {
            uint32_t low, high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + n - 4, 4);
            word = low | uint64_t{high} << (8 * (n - 4));
        } else if (n >= 2) {
            uint16_t low, high;
            std::memcpy(&low, p, 2);
            std::memcpy(&high, p + n - 2, 2);
            word = low | uint64_t{high} << (8 * (n - 2));
        } else if (n == 1) {
            word = static_cast<unsigned char>(p[0]);
        } else {
            return 0;
        }
        return word | uint64_t{kInlineTag | n} << (8 * kInline);
    }
    void AssignSlow(std::string_view text);
    const char* HeapBlock() const noexcept {
        const char* block;
        std::memcpy(&block, bytes_, sizeof block);
        return block;
    }
    std::string_view HeapView() const noexcept {
        const char* block = HeapBlock();
        if (!block)
            return {};
        uint32_t length;
        std::memcpy(&length, block, sizeof length);
        return {block + sizeof length, length};
    }

    // Inline: the bytes, and in the last byte the tag with the length. Otherwise a pointer to
    // a block of a 32-bit length and the bytes; a user-space pointer leaves the last byte 0.
    // All zero is the empty text.
    alignas(8) unsigned char bytes_[8];
};
static_assert(sizeof(CellText) == 8);
static_assert(std::endian::native == std::endian::little, "a cell's tag is its last byte");
