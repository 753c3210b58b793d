#include "tool/column_layout.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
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

namespace {

// Where a page begins: its first result row, and the raw row (counted from 1) it starts with.
struct PageStart {
    int64_t resultRow = 1;
    int64_t sourceRow = 2;
};

// Walks the pages as the layout fills them, from the page at `from` on, until a page would
// begin at or below the result row `stopRow`: pageBegins(page) for each page, and
// place(resultRow, group, rawRow) for every data row. Returns the number of result rows, the
// title row included, when it walks to the end. The same walk counts, then places: the result
// is sized once, before anything is written.
template <class PageBegins, class Place>
int64_t WalkPages(const Grid& raw, int32_t groupCount, int32_t rowsPerPage,
                  const LayoutSettings& settings, PageStart from, int64_t stopRow,
                  PageBegins pageBegins, Place place) {
    const int32_t breakColumn = settings.breakColumn;
    const int64_t rows = raw.RowCount();
    int64_t sourceRow = from.sourceRow;
    auto breaksBefore = [&](int64_t rowsOnPage) {
        if (breakColumn <= 0 || rowsOnPage <= 0)
            return false;
        // Outside the table both reads give nothing, and nothing equals nothing.
        return raw.CellTextView(sourceRow - 1, breakColumn - 1) !=
               raw.CellTextView(sourceRow - 2, breakColumn - 1);
    };
    int64_t resultRows = from.resultRow;
    while (sourceRow <= rows && resultRows < stopRow) {
        const int64_t pageBaseRow = resultRows;
        pageBegins(PageStart{pageBaseRow, sourceRow});
        int64_t rowsOnPage = 0;
        bool pageEnded = false;
        for (int32_t group = 0; group < groupCount && !pageEnded; ++group) {
            for (int32_t step = 0; step < rowsPerPage; ++step) {
                if (sourceRow > rows) {
                    pageEnded = true;
                    break;
                }
                if (breaksBefore(rowsOnPage)) {
                    if (group == 0 && settings.fillWithBlankRows)
                        resultRows += rowsPerPage - rowsOnPage;
                    pageEnded = true;
                    break;
                }
                if (group == 0)
                    ++resultRows;
                place(pageBaseRow + rowsOnPage % rowsPerPage, group, sourceRow - 1);
                ++sourceRow;
                ++rowsOnPage;
            }
        }
    }
    return resultRows;
}

}  // namespace

void BuildColumnLayout(const Grid& raw, Grid& result, const LayoutSettings& settings) {
    const int32_t rowsPerPage = settings.rowsPerPage < 2 ? 46 : settings.rowsPerPage;
    const int32_t groupCount = settings.groupCount < 2 ? 2 : settings.groupCount;
    const int32_t columns = raw.ColumnCount();
    const int64_t resultColumns = int64_t{groupCount} * columns + groupCount - 1;
    std::vector<PageStart> pages;
    const int64_t resultRows = WalkPages(
        raw, groupCount, rowsPerPage, settings, PageStart{}, INT64_MAX,
        [&](PageStart page) { pages.push_back(page); }, [](int64_t, int32_t, int64_t) {});
    // A grid cannot count beyond 32 bits; such a result is as impossible as one past memory.
    if (resultColumns > INT32_MAX || resultRows > INT32_MAX ||
        resultColumns * resultRows > result.CellBudget())
        throw std::bad_alloc();

    Grid::BatchUpdate batch(result);
    RebuildGrid(result, static_cast<int32_t>(resultRows), static_cast<int32_t>(resultColumns),
                settings.columnWidth, true);
    // A group's first column: the groups before it and an empty column after each.
    auto groupStart = [columns](int64_t group) {
        return static_cast<int32_t>(group * columns + group);
    };
    for (int32_t group = 0; group < groupCount; ++group)
        result.CopyCellsFrom(0, groupStart(group), raw, 0, 0, columns);
    // The data rows in parts side by side, each walking from the page its first row lies in
    // and placing only its own rows.
    auto placePart = [&](Grid::PartWriter& writer, int32_t firstRow, int32_t endRow) {
        if (firstRow >= endRow)
            return;
        const auto page = std::upper_bound(
            pages.begin(), pages.end(), firstRow,
            [](int64_t row, const PageStart& start) { return row < start.resultRow; });
        auto place = [&](int64_t resultRow, int32_t group, int64_t rawRow) {
            if (resultRow >= firstRow && resultRow < endRow)
                writer.CopyCells(static_cast<int32_t>(resultRow), groupStart(group), raw, rawRow, 0,
                                 columns);
        };
        WalkPages(
            raw, groupCount, rowsPerPage, settings, *std::prev(page), endRow, [](PageStart) {},
            place);
    };
    result.WriteInParts(1, static_cast<int32_t>(resultRows), placePart);
}
