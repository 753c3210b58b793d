// The table a spreadsheet puts on the clipboard as text: fields separated by TAB, lines ended
// by CR LF, LF or a lone CR, and a field in double quotes that may hold TABs, line ends and
// doubled quotes. The measuring and the paste read a text through this one reader, so that
// they always agree on its rows and columns.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

struct TableField {
    // As it stands in the text; for a quoted field what lies between its quotes, with each
    // quote of the cell still doubled.
    std::string_view text;
    bool quoted = false;
    // A line end or the end of the text follows: the next field, if any, begins a line.
    bool lastInLine = false;
};

// Reads a text field by field, in one pass however many quotes it holds.
//
// A field that starts with `"` is quoted when the first quote after it that is not doubled
// stands right before a TAB, a line end or the end of the text; otherwise it is ordinary
// text with its quotes kept, so that a stray quote never swallows the rows after it. A TAB
// that is the text's last byte opens no further field; a last line without a line end is
// still a line.
class TableTextReader {
  public:
    explicit TableTextReader(std::string_view text) : text_(text) {}

    // No line is left to read.
    bool AtEnd() const { return pos_ >= text_.size(); }
    // Where the next field begins.
    size_t Offset() const { return pos_; }
    // The next field; only while !AtEnd() or the line read so far has not ended.
    TableField Next();
    // Reads the rest of the line from a field's start, as many Next() calls would, and gives
    // the number of fields read: the measuring's way through a text, a word at a time.
    int64_t SkipLine();

  private:
    size_t OrdinaryEnd(size_t from) const;
    // Where the quoted field opening at `open` closes, or npos when it is not quoted.
    size_t QuotedEnd(size_t open);
    // The last quote of the first run of quotes of odd length that starts after from, or npos.
    size_t FirstOddRunEnd(size_t from);

    std::string_view text_;
    size_t pos_ = 0;
    // The last search for an odd run: from where, and the run it found (npos: none).
    size_t searchedFrom_ = std::string_view::npos;
    size_t foundRunStart_ = 0;
    size_t foundRunEnd_ = 0;
};

inline bool EndsTableField(char byte) {
    return byte == '\t' || byte == '\r' || byte == '\n';
}

// Cells are short, so the bytes are read eight at a time rather than with a call per field:
// TAB, LF and CR are the only bytes below 0x0E that text often holds, so the first such byte
// of a word is where to look. Inline, as the paste and the measuring call it for every field.
inline size_t TableTextReader::OrdinaryEnd(size_t from) const {
    constexpr uint64_t kOnes = 0x0101010101010101;
    const char* const begin = text_.data();
    const char* p = begin + from;
    const char* const end = begin + text_.size();
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const uint64_t low = (word - kOnes * 0x0E) & ~word & (kOnes << 7);
        if (low == 0) {
            p += 8;
            continue;
        }
        const int at = std::countr_zero(low) & ~7;
        p += at / 8;
        if (EndsTableField(static_cast<char>(word >> at)))
            return static_cast<size_t>(p - begin);
        ++p;
    }
    while (p < end && !EndsTableField(*p))
        ++p;
    return static_cast<size_t>(p - begin);
}

inline TableField TableTextReader::Next() {
    TableField field;
    size_t end;
    const size_t close =
        pos_ < text_.size() && text_[pos_] == '"' ? QuotedEnd(pos_) : std::string_view::npos;
    if (close != std::string_view::npos) {
        field.text = text_.substr(pos_ + 1, close - pos_ - 1);
        field.quoted = true;
        end = close + 1;
    } else {
        end = OrdinaryEnd(pos_);
        field.text = text_.substr(pos_, end - pos_);
    }
    if (end >= text_.size()) {
        field.lastInLine = true;
        pos_ = text_.size();
    } else if (text_[end] == '\t') {
        pos_ = end + 1;
        // A TAB that ends the text opens no further field.
        field.lastInLine = pos_ == text_.size();
    } else {
        field.lastInLine = true;
        pos_ = end + 1;
        if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
    }
    return field;
}

// A quoted field's text with each doubled quote made one; other fields as they are. Uses
// scratch only where quotes must be undoubled.
std::string_view ResolveQuotes(const TableField& field, std::string& scratch);

// Rows and columns of a table text: a row per line, as many columns as its longest line has
// fields. Both saturate at INT32_MAX; {0, 0} for the empty text.
struct TableSize {
    int32_t rows = 0;
    int32_t columns = 0;
    friend bool operator==(TableSize, TableSize) = default;
};
TableSize MeasureClipboardTable(std::string_view text);
// The same, noting in lineStarts where lines 0, every, 2 x every, ... begin.
TableSize MeasureClipboardTable(std::string_view text, int32_t every,
                                std::vector<size_t>& lineStarts);

// The row and column (from 0) of the field that holds the byte at offset; the last field's
// when offset lies beyond the text.
struct TablePosition {
    int64_t row = 0;
    int64_t column = 0;
    friend bool operator==(TablePosition, TablePosition) = default;
};
TablePosition FieldAt(std::string_view text, size_t offset);

// Writes a cell's text as a field that reads back as that text: in quotes, each quote doubled,
// when it holds a TAB, a CR, an LF or a quote; as it is otherwise.
bool NeedsQuotes(std::string_view cell);
size_t QuotedSize(std::string_view cell);
char* WriteQuoted(std::string_view cell, char* out);
