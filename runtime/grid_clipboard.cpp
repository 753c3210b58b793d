#include "runtime/grid_clipboard.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <vector>

#include "runtime/clipboard.h"
#include "runtime/text.h"

namespace {

// A row or column of no size is hidden: the copy passes over it and the paste skips it.
bool Hidden(int32_t size) {
    return size <= 0;
}

struct Block {
    CellPosition first;
    CellPosition last;
};

std::optional<Block> CopyBlock(const Grid& grid) {
    Block block;
    if (auto bounds = grid.SelectionBounds()) {
        block = {bounds->first, bounds->second};
    } else if (auto focus = grid.Focus(); !grid.Design().blockSelection && focus) {
        block = {*focus, *focus};
    } else {
        return std::nullopt;
    }
    bool inside = block.first.row >= 0 && block.first.column >= 0 &&
                  block.last.row < grid.RowCount() && block.last.column < grid.ColumnCount() &&
                  block.first.row <= block.last.row && block.first.column <= block.last.column;
    if (!inside)
        return std::nullopt;
    return block;
}

// Walks the block as the copy writes it. The same walk first counts and then writes, so
// the text is allocated once at its exact size. The sink and the block are the walk's own
// copies: the text's bytes could otherwise alias them, and every byte written would read
// them again.
template <class Sink>
Sink WalkBlock(const Grid& grid, const Block block, Sink sink) {
    // A block selected whole, as the export's is, needs no look at each cell's state.
    int64_t area = (int64_t{block.last.row} - block.first.row + 1) *
                   (int64_t{block.last.column} - block.first.column + 1);
    bool everyCell = !grid.Design().blockSelection || grid.SelectedCount() == area;
    std::vector<int32_t> shownColumns;
    for (int32_t column = block.first.column; column <= block.last.column; ++column) {
        if (!Hidden(grid.ColumnWidth(column)))
            shownColumns.push_back(column);
    }
    const bool plain = everyCell && static_cast<int64_t>(shownColumns.size()) ==
                                        int64_t{block.last.column} - block.first.column + 1;
    for (int32_t row = block.first.row; row <= block.last.row; ++row) {
        if (Hidden(grid.RowHeight(row)))
            continue;
        const std::span<const CellText> cells = grid.RowCells(row);
        if (plain) {
            // The export's case: every cell of the row, no column passed over.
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

// A selected empty cell is one space.
struct Counter {
    size_t size = 0;
    void PutCell(const CellText& cell) { size += std::max<size_t>(cell.Size(), 1); }
    void PutByte(char) { ++size; }
};

struct Writer {
    char* out;
    const char* limit;
    void PutCell(const CellText& cell) {
        if (cell.Empty())
            *out++ = ' ';
        else
            out = cell.CopyTo(out, limit);
    }
    void PutByte(char byte) { *out++ = byte; }
};

// The first cell in view: leave a column (row) behind while those left behind end before
// the scroll position, and never leave the last one.
int32_t FirstInView(int64_t scroll, int32_t count, int32_t (Grid::*sizeOf)(int32_t) const,
                    const Grid& grid) {
    int32_t index = 0;
    int64_t passed = 0;
    while (passed < scroll && index < count - 1)
        passed += (grid.*sizeOf)(index++);
    return index;
}

std::string_view TrimWhiteSpace(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsWhiteSpaceByte(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && IsWhiteSpaceByte(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// The first TAB from cell on, or lineEnd. Cells are short, so rather than a call for each
// the bytes are read eight at a time, as far as the text's end allows.
const char* FindTab(const char* cell, const char* lineEnd, const char* textEnd) {
    for (; textEnd - cell >= 8 && cell < lineEnd; cell += 8) {
        uint64_t word;
        std::memcpy(&word, cell, sizeof word);
        if (uint64_t tabs = ByteMatches(word, '\t'))
            return std::min(cell + std::countr_zero(tabs) / 8, lineEnd);
    }
    while (cell < lineEnd && *cell != '\t')
        ++cell;
    return std::min(cell, lineEnd);
}

// Splits at every occurrence of separator; the part after the last one is passed on too.
template <class Each>
void SplitAt(std::string_view text, char separator, Each each) {
    size_t begin = 0;
    for (;;) {
        const void* hit = begin < text.size()
                              ? std::memchr(text.data() + begin, separator, text.size() - begin)
                              : nullptr;
        if (!hit)
            break;
        size_t end = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
        if (!each(text.substr(begin, end - begin), false))
            return;
        begin = end + 1;
    }
    each(text.substr(begin), true);
}

// Counts the text first, then writes it into memory of exactly its size that make gives.
template <class Make>
void WriteCopyText(const Grid& grid, const Block& block, Make make) {
    const size_t size = WalkBlock(grid, block, Counter{}).size;
    char* out = make(size);
    WalkBlock(grid, block, Writer{out, out + size});
}

}  // namespace

std::optional<std::string> GridCopyText(const Grid& grid) {
    auto block = CopyBlock(grid);
    if (!block)
        return std::nullopt;
    std::string text;
    WriteCopyText(grid, *block, [&](size_t size) {
        text.resize(size);
        return text.data();
    });
    return text;
}

// The text is written straight into the clipboard's memory.
void CopyToClipboard(const Grid& grid) {
    auto block = CopyBlock(grid);
    if (!block)
        return;
    std::optional<ClipboardTextBuffer> text;
    WriteCopyText(grid, *block, [&](size_t size) { return text.emplace(size).Data(); });
    OfferClipboardText(std::move(*text));
}

namespace {

// PasteText for a text that holds no NUL.
void PasteUpToEnd(Grid& grid, std::string_view text) {
    CellPosition start;
    if (auto focus = grid.Focus(); focus && grid.Contains(focus->row, focus->column)) {
        start = *focus;
    } else {
        start.row = FirstInView(grid.ScrollY(), grid.RowCount(), &Grid::RowHeight, grid);
        start.column = FirstInView(grid.ScrollX(), grid.ColumnCount(), &Grid::ColumnWidth, grid);
    }
    if (!grid.Contains(start.row, start.column))
        return;

    // Cell text t of a line lands in visibleColumns[t]; the rest of the line is dropped.
    std::vector<int32_t> visibleColumns;
    for (int32_t column = start.column; column < grid.ColumnCount(); ++column) {
        if (!Hidden(grid.ColumnWidth(column)))
            visibleColumns.push_back(column);
    }

    Grid::BatchUpdate batch(grid);
    int32_t row = start.row;
    const char* const textEnd = text.data() + text.size();
    // Places a line that is not empty.
    auto place = [&](std::string_view line) {
        // A CR ending the line would be trimmed from its last cell anyway; taken off here, the
        // trimming seldom has anything to do. It still makes a last cell of its own.
        const bool endsInCr = line.back() == '\r';
        const char* cell = line.data();
        const char* const lineEnd = cell + line.size() - endsInCr;
        Grid::RowWriter cells(grid, row);
        for (int32_t column : visibleColumns) {
            const char* cellEnd = FindTab(cell, lineEnd, textEnd);
            const bool last = cellEnd == lineEnd;
            if (last && cellEnd == cell && !endsInCr)
                return;  // nothing follows the line's last TAB
            cells.Set(column, TrimWhiteSpace({cell, static_cast<size_t>(cellEnd - cell)}));
            if (last)
                return;
            cell = cellEnd + 1;
        }
    };
    SplitAt(text, '\n', [&](std::string_view line, bool last) {
        if (line.empty() && last)
            return false;
        while (row < grid.RowCount() && Hidden(grid.RowHeight(row)))
            ++row;
        // Below the last row every further line would be dropped, so the walk ends here.
        if (row >= grid.RowCount())
            return false;
        if (!line.empty()) {
            place(line);
        } else if (!visibleColumns.empty()) {
            // An empty line still writes its first cell, with the empty text.
            Grid::RowWriter(grid, row).Set(visibleColumns.front(), {});
        }
        ++row;
        return true;
    });
}

}  // namespace

void PasteText(Grid& grid, std::string_view text) {
    if (const void* nul = text.empty() ? nullptr : std::memchr(text.data(), '\0', text.size())) {
        text = text.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - text.data()));
    }
    PasteUpToEnd(grid, text);
}

// The clipboard's text already ends before its first NUL.
void PasteFromClipboard(Grid& grid) {
    if (!grid.Design().editable)
        return;
    ClipboardTextReader text;
    PasteUpToEnd(grid, text.Text());
}
