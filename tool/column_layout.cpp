#include "tool/column_layout.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

void RebuildGrid(Grid& grid, int32_t rows, int32_t columns, int32_t width, bool setWidth) {
    Grid::BatchUpdate batch(grid);
    // One step for each of the deletions down to a single cell.
    grid.DeleteColumns(0, grid.ColumnCount() - 1);
    grid.DeleteRows(0, grid.RowCount() - 1);
    grid.ResetToDesign();
    // Sized before the rows arrive, so a grid too large fails before it grows.
    grid.AppendColumns(int64_t{columns} - grid.ColumnCount());
    grid.AppendRows(int64_t{rows} - grid.RowCount());
    if (setWidth && width > 1) {
        for (int32_t column = 0; column < columns; ++column)
            grid.SetColumnWidth(column, width);
    }
}

ColumnLayout::ColumnLayout(const Grid& raw, const LayoutSettings& settings, int64_t cellBudget)
    : rowsPerPage_(settings.rowsPerPage < 2 ? 46 : settings.rowsPerPage),
      groupCount_(settings.groupCount < 2 ? 2 : settings.groupCount),
      rawColumns_(raw.ColumnCount()) {
    const int32_t breakColumn = settings.breakColumn;
    // Outside the table both reads give nothing, and nothing equals nothing.
    auto breaksBefore = [&](int64_t rawRow) {
        return breakColumn > 0 && raw.CellTextView(rawRow, breakColumn - 1) !=
                                      raw.CellTextView(rawRow - 1, breakColumn - 1);
    };
    const int64_t rawRows = raw.RowCount();
    const int64_t pageCapacity = int64_t{groupCount_} * rowsPerPage_;
    int64_t rows = 1;
    for (int64_t next = 1; next < rawRows;) {
        Page page{rows, next, 0};
        do {
            ++page.rawRows;
            ++next;
        } while (next < rawRows && page.rawRows < pageCapacity && !breaksBefore(next));
        // Short of a full first group with rows left: a break ended the page.
        const bool brokeInFirstGroup = next < rawRows && page.rawRows < rowsPerPage_;
        rows += brokeInFirstGroup && settings.fillWithBlankRows
                    ? rowsPerPage_
                    : std::min<int64_t>(page.rawRows, rowsPerPage_);
        pages_.push_back(page);
    }
    const int64_t columns = int64_t{groupCount_} * rawColumns_ + groupCount_ - 1;
    // A grid cannot count beyond 32 bits; such a result is as impossible as one past memory.
    if (columns > INT32_MAX || rows > INT32_MAX || columns * rows > cellBudget)
        throw std::bad_alloc();
    rows_ = static_cast<int32_t>(rows);
    columns_ = static_cast<int32_t>(columns);
}

int64_t ColumnLayout::RowCursor::RawRow(int32_t group) const {
    if (row_ == 0)
        return 0;
    const Page& page = layout_->pages_[page_];
    const int64_t onPage = int64_t{group} * layout_->rowsPerPage_ + (row_ - page.firstRow);
    return row_ - page.firstRow < layout_->rowsPerPage_ && onPage < page.rawRows
               ? page.firstRawRow + onPage
               : -1;
}

void ColumnLayout::RowCursor::Next() {
    ++row_;
    if (page_ + 1 < layout_->pages_.size() && layout_->pages_[page_ + 1].firstRow <= row_)
        ++page_;
}

ColumnLayout::RowCursor ColumnLayout::RowsFrom(int32_t row) const {
    // The page that holds row: the last that starts at or before it (the first for row 0).
    const auto after =
        std::upper_bound(pages_.begin(), pages_.end(), row,
                         [](int64_t at, const Page& page) { return at < page.firstRow; });
    return {*this, row,
            after == pages_.begin() ? 0 : static_cast<size_t>(after - pages_.begin()) - 1};
}

void FillColumnLayout(const Grid& raw, const ColumnLayout& layout, int32_t width, Grid& result) {
    Grid::BatchUpdate batch(result);
    RebuildGrid(result, layout.Rows(), layout.Columns(), width, true);
    const int32_t columns = layout.RawColumns();
    // The rows in parts side by side, each from its own first row.
    result.WriteInParts(
        0, layout.Rows(), [&](Grid::PartWriter& writer, int32_t firstRow, int32_t endRow) {
            ColumnLayout::RowCursor cursor = layout.RowsFrom(firstRow);
            for (int32_t row = firstRow; row < endRow; ++row, cursor.Next()) {
                for (int32_t group = 0; group < layout.GroupCount(); ++group) {
                    const int64_t rawRow = cursor.RawRow(group);
                    if (rawRow >= 0)
                        writer.CopyCells(row, layout.GroupStart(group), raw, rawRow, 0, columns);
                }
            }
        });
}

void BuildColumnLayout(const Grid& raw, Grid& result, const LayoutSettings& settings) {
    const ColumnLayout layout(raw, settings, result.CellBudget());
    FillColumnLayout(raw, layout, settings.columnWidth, result);
}
