// The grid's copy and paste: the text rules between a grid model and the clipboard.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/clipboard.h"
#include "runtime/grid.h"
#include "runtime/parallel.h"

// The block the copy writes: the smallest rectangle around the selected cells, or with block
// selection off the focus cell; nullopt when there is none inside the grid.
struct CopyBlock {
    CellPosition first;
    CellPosition last;
};
std::optional<CopyBlock> FindCopyBlock(const Grid& grid);

// A format says how a cell is written: Size, the bytes it writes; Write, the writing; and
// DroppedAtEnd, how many of its last bytes go when it ends the whole text.

// The grid's own copy: a cell's text as it is, one space for an empty cell.
struct PlainCells {
    size_t Size(const CellText& cell) const { return std::max<size_t>(cell.Size(), 1); }
    size_t DroppedAtEnd(const CellText&) const { return 0; }
    char* Write(const CellText& cell, char* out, const char* limit) const {
        if (cell.Empty()) {
            *out++ = ' ';
            return out;
        }
        return cell.CopyTo(out, limit);
    }
};

// Walks the block's rows [firstRow, endRow) as the copy writes them: TAB after every column
// but the block's last, LF after every row but its last, hidden rows and columns passed
// over, an unselected cell of a selected block writing nothing. The sink and the block are
// the walk's own copies: the text's bytes could otherwise alias them, and every byte written
// would read them again.
template <class Sink>
Sink WalkCopyBlock(const Grid& grid, const CopyBlock block, int32_t firstRow, int32_t endRow,
                   Sink sink) {
    // A block selected whole, as the export's is, needs no look at each cell's state.
    const int64_t area = (int64_t{block.last.row} - block.first.row + 1) *
                         (int64_t{block.last.column} - block.first.column + 1);
    const bool everyCell = !grid.Design().blockSelection || grid.SelectedCount() == area;
    std::vector<int32_t> shownColumns;
    for (int32_t column = block.first.column; column <= block.last.column; ++column) {
        if (grid.ColumnWidth(column) > 0)
            shownColumns.push_back(column);
    }
    const bool plain = everyCell && static_cast<int64_t>(shownColumns.size()) ==
                                        int64_t{block.last.column} - block.first.column + 1;
    for (int32_t row = firstRow; row < endRow; ++row) {
        if (grid.RowHeight(row) <= 0)
            continue;
        const Grid::RowView cells = grid.RowCells(row);
        if (plain) {
            for (int32_t column = block.first.column; column < block.last.column; ++column) {
                sink.PutCell(cells[static_cast<size_t>(column)]);
                sink.PutByte('\t');
            }
            sink.PutCell(cells[static_cast<size_t>(block.last.column)]);
        } else {
            for (int32_t column : shownColumns) {
                if (everyCell || grid.IsSelected(row, column))
                    sink.PutCell(cells[static_cast<size_t>(column)]);
                if (column != block.last.column)
                    sink.PutByte('\t');
            }
        }
        if (row != block.last.row)
            sink.PutByte('\n');
    }
    return sink;
}

// A text of rows [firstRow, firstRow + rows) in a format, as walk(from, to, sink) writes
// rows [from, to) into sink and gives it back: counted first, then written into memory of
// exactly its size that make(size) gives; returns that size. A large text is counted and
// written in parts of its rows side by side, each part into its own stretch of the text.
template <class Format, class Walk, class Make>
size_t WriteTextInParts(int32_t firstRow, int32_t rows, int64_t cellsPerRow, const Format& format,
                        Walk walk, Make make) {
    struct Counter {
        Format format;
        size_t size = 0;
        bool wrote = false;
        const CellText* last = nullptr;  // the cell the part ends with, if it ends with one
        void PutCell(const CellText& cell) {
            size += format.Size(cell);
            wrote = true;
            last = &cell;
        }
        void PutByte(char) {
            ++size;
            wrote = true;
            last = nullptr;
        }
    };
    struct Writer {
        Format format;
        char* out;
        const char* limit;
        void PutCell(const CellText& cell) { out = format.Write(cell, out, limit); }
        void PutByte(char byte) { *out++ = byte; }
    };
    const size_t parts =
        std::min<size_t>(PartsFor(rows * cellsPerRow), static_cast<size_t>(std::max(rows, 1)));
    auto partRow = [&](size_t part) {
        return firstRow + static_cast<int32_t>(int64_t{rows} * static_cast<int64_t>(part) /
                                               static_cast<int64_t>(parts));
    };
    // Each part has a format of its own, as a format may keep scratch memory.
    std::vector<Counter> counted(parts, Counter{format});
    RunParts(parts, [&](size_t part) {
        counted[part] = walk(partRow(part), partRow(part + 1), Counter{format});
    });
    size_t total = 0;
    const CellText* last = nullptr;
    for (const Counter& part : counted) {
        total += part.size;
        if (part.wrote)
            last = part.last;
    }
    const size_t size = total - (last ? format.DroppedAtEnd(*last) : 0);
    // The bytes dropped at the end are written all the same, into the room of the NUL that
    // the clipboard memory keeps after the text.
    char* const out = make(size);
    std::vector<char*> starts(parts, out);
    for (size_t part = 1; part < parts; ++part)
        starts[part] = starts[part - 1] + counted[part - 1].size;
    RunParts(parts, [&](size_t part) {
        char* start = starts[part];
        walk(partRow(part), partRow(part + 1), Writer{format, start, start + counted[part].size});
    });
    return size;
}

// The block's text in a format, written by WriteTextInParts.
template <class Format, class Make>
size_t WriteCopyText(const Grid& grid, const CopyBlock& block, const Format& format, Make make) {
    return WriteTextInParts(
        block.first.row, block.last.row - block.first.row + 1,
        int64_t{block.last.column} - block.first.column + 1, format,
        [&](int32_t from, int32_t to, auto sink) {
            return WalkCopyBlock(grid, block, from, to, sink);
        },
        make);
}

// Writes a text by write(make) as WriteTextInParts does and offers it as the clipboard's only
// content; throws when the clipboard refuses it or memory runs out.
template <class Write>
void OfferWrittenText(Write write) {
    std::optional<ClipboardTextBuffer> text;
    write([&](size_t size) { return text.emplace(size).Data(); });
    OfferClipboardText(std::move(*text));
}

// The selected block in a format, offered as the clipboard's only content. Does nothing
// when there is no usable block; throws when the clipboard refuses it or memory runs out.
template <class Format>
void CopyToClipboard(const Grid& grid, const Format& format) {
    const std::optional<CopyBlock> block = FindCopyBlock(grid);
    if (!block)
        return;
    OfferWrittenText([&](auto make) { WriteCopyText(grid, *block, format, make); });
}

inline void CopyToClipboard(const Grid& grid) {
    CopyToClipboard(grid, PlainCells{});
}

// The text of the grid's own copy, without the NUL; nullopt when there is no usable block.
std::optional<std::string> GridCopyText(const Grid& grid);

// Places a clipboard table text into the grid from its start cell (the focus cell, or the
// top-left cell in view): a line per visible row, a field per visible column, read as
// TableTextReader reads them, each trimmed of ASCII white space. Placed cells lose their
// selection; what falls outside is dropped, and the grid never grows. Stops at a NUL.
void PasteText(Grid& grid, std::string_view text);

// PasteText into a grid with every row and column shown and no selection, from its top-left
// cell, written in parts of its rows side by side; lineStarts[k] is where line
// k x Grid::kRowsPerBlock of the text begins, as MeasureClipboardTable notes it. The text
// holds no NUL.
void PasteTableInParts(Grid& grid, std::string_view text, std::span<const size_t> lineStarts);

// PasteText with the clipboard's text, when the grid is editable.
void PasteFromClipboard(Grid& grid);
