// The column layout: a raw table laid out for printing, page by page, in side-by-side
// column groups under a repeated title row; and RebuildGrid, which empties and sizes a grid.
#pragma once

#include <cstdint>

#include "runtime/grid.h"

// Empties the grid and makes it max(rows, 1) x max(columns, 1); every column gets width when
// setWidth is true and width is above 1.
void RebuildGrid(Grid& grid, int32_t rows, int32_t columns, int32_t width, bool setWidth);

// The window's settings as a command read them when it started.
struct LayoutSettings {
    int32_t groupCount = 2;
    int32_t rowsPerPage = 46;
    // 1-based; 0 or less (or beyond the table) turns breaks off.
    int32_t breakColumn = 0;
    // Applied only when above 1.
    int32_t columnWidth = 0;
    bool fillWithBlankRows = false;
};

// Rebuilds result from raw, which is only read. Bounds: rowsPerPage below 2 gives 46,
// groupCount below 2 gives 2. The result's size is known before it is built: one too large
// for result's cell budget throws std::bad_alloc before result changes.
void BuildColumnLayout(const Grid& raw, Grid& result, const LayoutSettings& settings);
