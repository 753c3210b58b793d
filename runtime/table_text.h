// The table a spreadsheet puts on the clipboard as text: fields separated by TAB, lines ended
// by CR LF, LF or a lone CR, and a field in double quotes that may hold TABs, line ends and
// doubled quotes. The measuring and the paste read a text through this one reader, so that
// they always agree on its rows and columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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
    // The next field; only while !AtEnd() or the line read so far has not ended.
    TableField Next();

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
