// The column layout: a raw table laid out for printing, page by page, in side-by-side
// column groups under a repeated title row; and RebuildGrid, which empties and sizes a grid.
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/grid.h"

// Empties the grid and makes it max(rows, 1) x max(cols, 1); every column gets width when
// setWidth is true and width is above 1.
void RebuildGrid(Grid& grid, int32_t rows, int32_t cols, int32_t width, bool setWidth);

// The two window settings the layout reads itself, each at its own moment: the column width
// once, when the result is rebuilt; the fill flag at each break found in a page's first group.
struct LayoutSettings {
    std::function<int32_t()> columnWidth;
    std::function<bool()> fillWithBlankRows;
};

// Rebuilds result from raw, which is only read. Bounds: rowsPerPage below 2 gives 46,
// groupCount below 2 gives 2, breakColumn 0 or less (or beyond the table) turns breaks off.
// A result too large for the grid throws std::bad_alloc; result then stays a valid grid.
void BuildColumnLayout(const Grid& raw, Grid& result, const LayoutSettings& settings,
                       int32_t groupCount = 2, int32_t rowsPerPage = 46, int32_t breakColumn = 0);
