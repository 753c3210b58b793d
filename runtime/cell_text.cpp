/*
 * Moves a cell by copying its eight bytes and clearing the source, so a block keeps one owner, and
 * assigns the texts that the inline fast path leaves over.
 */
#include "runtime/cell_text.h"

#include <limits>
#include <new>

static_assert(sizeof(void*) == 8, "cells hold a 64-bit pointer");

CellText::CellText(CellText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.Clear();
}

CellText& CellText::operator=(CellText&& other) noexcept {
    if (this != &other) {
        Release();
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.Clear();
    }
    return *this;
}

// The new word is complete before the old block is released, so a throw leaves the cell as it was,
// and text may even lie in the block being replaced.
void CellText::AssignSlow(std::string_view text) {
    uint64_t fresh = 0;
    if (text.size() <= kInline) {
        fresh = PackShort(text);
    } else {
        if (text.size() > std::numeric_limits<uint32_t>::max())
            throw std::bad_alloc();
        auto length = static_cast<uint32_t>(text.size());
        char* block = new char[sizeof length + text.size()];
        // The last byte tells a pointer from inline bytes, so it must be 0 in the pointer.
        if (reinterpret_cast<uintptr_t>(block) >> 56 != 0) {
            delete[] block;
            throw std::bad_alloc();
        }
        std::memcpy(block, &length, sizeof length);
        std::memcpy(block + sizeof length, text.data(), text.size());
        fresh = reinterpret_cast<uintptr_t>(block);
    }
    Release();
    std::memcpy(bytes_, &fresh, sizeof bytes_);
}
