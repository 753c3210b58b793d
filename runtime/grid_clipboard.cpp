#include "runtime/grid_clipboard.h"

#include <cstring>
#include <vector>

#include "runtime/clipboard.h"
#include "runtime/table_text.h"
#include "runtime/text.h"

namespace {

// A row or column of no size is hidden: the copy passes over it and the paste skips it.
bool Hidden(int32_t size) {
    return size <= 0;
}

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

// White space is never a character's second byte: that stays.
std::string_view TrimWhiteSpace(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsWhiteSpaceByte(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && IsWhiteSpaceByte(static_cast<unsigned char>(text[end - 1])) &&
           !IsTrailByteAt(text, end - 1))
        --end;
    return text.substr(begin, end - begin);
}

// Reads a line: put(field, text) with each of its first `fields` fields' cell text, unquoted
// and trimmed; the rest of the line is read past.
template <class Put>
void PasteLine(TableTextReader& reader, size_t fields, std::string& scratch, Put put) {
    for (size_t field = 0;; ++field) {
        const TableField read = reader.Next();
        if (field < fields)
            put(field, TrimWhiteSpace(ResolveQuotes(read, scratch)));
        if (read.lastInLine)
            return;
    }
}

}  // namespace

std::optional<CopyBlock> FindCopyBlock(const Grid& grid) {
    CopyBlock block;
    if (auto bounds = grid.SelectionBounds()) {
        block = {bounds->first, bounds->second};
    } else if (auto focus = grid.Focus(); !grid.Design().blockSelection && focus) {
        block = {*focus, *focus};
    } else {
        return std::nullopt;
    }
    const bool inside =
        block.first.row >= 0 && block.first.column >= 0 && block.last.row < grid.RowCount() &&
        block.last.column < grid.ColumnCount() && block.first.row <= block.last.row &&
        block.first.column <= block.last.column;
    if (!inside)
        return std::nullopt;
    return block;
}

std::optional<std::string> GridCopyText(const Grid& grid) {
    const std::optional<CopyBlock> block = FindCopyBlock(grid);
    if (!block)
        return std::nullopt;
    std::string text;
    const size_t size = WriteCopyText(grid, *block, PlainCells{}, [&](size_t size) {
        text.resize(size + 1);
        return text.data();
    });
    text.resize(size);
    return text;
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
    TableTextReader reader(text);
    std::string scratch;
    while (!reader.AtEnd()) {
        while (row < grid.RowCount() && Hidden(grid.RowHeight(row)))
            ++row;
        // Below the last row every further line would be dropped, so the reading ends here.
        if (row >= grid.RowCount())
            return;
        Grid::RowWriter cells(grid, row);
        PasteLine(reader, visibleColumns.size(), scratch, [&](size_t field, std::string_view cell) {
            cells.Set(visibleColumns[field], cell);
        });
        ++row;
    }
}

}  // namespace

void PasteText(Grid& grid, std::string_view text) {
    text = text.substr(0, FindByte(text, '\0'));
    PasteUpToEnd(grid, text);
}

void PasteTableInParts(Grid& grid, std::string_view text, std::span<const size_t> lineStarts) {
    const auto columns = static_cast<size_t>(grid.ColumnCount());
    grid.WriteInParts(
        0, grid.RowCount(), [&](Grid::PartWriter& cells, int32_t firstRow, int32_t endRow) {
            const auto noted = static_cast<size_t>(firstRow / Grid::kRowsPerBlock);
            if (firstRow >= endRow || noted >= lineStarts.size())
                return;
            TableTextReader reader(text.substr(lineStarts[noted]));
            std::string scratch;
            for (int32_t row = firstRow; row < endRow && !reader.AtEnd(); ++row) {
                PasteLine(reader, columns, scratch, [&](size_t field, std::string_view cell) {
                    cells.Set(row, static_cast<int32_t>(field), cell);
                });
            }
        });
}

// The clipboard's text already ends before its first NUL.
void PasteFromClipboard(Grid& grid) {
    if (!grid.Design().editable)
        return;
    ClipboardTextReader text;
    PasteUpToEnd(grid, text.Text());
}
