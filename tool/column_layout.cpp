#include "tool/column_layout.h"

#include <new>

void RebuildGrid(Grid& grid, int32_t rows, int32_t cols, int32_t width, bool setWidth) {
    Grid::BatchUpdate batch(grid);
    // One step for each of the deletions down to a single cell.
    grid.DeleteColumns(0, grid.ColumnCount() - 1);
    grid.DeleteRows(0, grid.RowCount() - 1);
    grid.ResetToDesign();
    // Sized before the rows arrive, so a grid too large fails before it grows.
    grid.InsertColumns(int64_t{cols} - grid.ColumnCount());
    grid.InsertRows(int64_t{rows} - grid.RowCount());
    if (setWidth && width > 1) {
        for (int32_t column = 0; column < cols; ++column)
            grid.SetColumnWidth(column, width);
    }
}

void BuildColumnLayout(const Grid& raw, Grid& result, const LayoutSettings& settings,
                       int32_t groupCount, int32_t rowsPerPage, int32_t breakColumn) {
    if (rowsPerPage < 2)
        rowsPerPage = 46;
    if (groupCount < 2)
        groupCount = 2;

    Grid::BatchUpdate batch(result);
    const int32_t columns = raw.ColumnCount();
    const int64_t resultColumns = int64_t{groupCount} * columns + groupCount - 1;
    // A grid cannot count beyond 32 bits; such a result is as impossible as one past memory.
    if (resultColumns > INT32_MAX)
        throw std::bad_alloc();
    RebuildGrid(result, 1, static_cast<int32_t>(resultColumns), settings.columnWidth(), true);

    // A group's first column: the groups before it and an empty column after each.
    auto groupStart = [columns](int64_t group) {
        return static_cast<int32_t>(group * columns + group);
    };
    for (int32_t group = 0; group < groupCount; ++group)
        result.CopyCellsFrom(0, groupStart(group), raw, 0, 0, columns);

    int64_t sourceRow = 2;
    const int64_t rows = raw.RowCount();
    auto breaksBefore = [&](int64_t rowsOnPage) {
        if (breakColumn <= 0 || rowsOnPage <= 0)
            return false;
        // Outside the table both reads give nothing, and nothing equals nothing.
        return raw.CellView(sourceRow - 1, breakColumn - 1) !=
               raw.CellView(sourceRow - 2, breakColumn - 1);
    };
    while (sourceRow <= rows) {
        const int64_t pageBaseRow = result.RowCount();
        int64_t rowsOnPage = 0;
        bool pageEnded = false;
        for (int32_t group = 0; group < groupCount && !pageEnded; ++group) {
            for (int32_t step = 0; step < rowsPerPage; ++step) {
                if (sourceRow > rows) {
                    pageEnded = true;
                    break;
                }
                if (breaksBefore(rowsOnPage)) {
                    if (group == 0 && settings.fillWithBlankRows()) {
                        result.InsertRows(rowsPerPage - rowsOnPage);
                    }
                    pageEnded = true;
                    break;
                }
                if (group == 0)
                    result.InsertRow();
                const auto target = static_cast<int32_t>(pageBaseRow + rowsOnPage % rowsPerPage);
                result.CopyCellsFrom(target, groupStart(group), raw, sourceRow - 1, 0, columns);
                ++sourceRow;
                ++rowsOnPage;
            }
        }
    }
}
