// Filling a grid for the tests, the fuzz targets' oracles and the worked examples.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/grid.h"

namespace test_support {

// Grows the grid to at least rows x columns and sets each cell of that block to
// textOf(row, column).
template <class TextOf>
void FillGrid(Grid& grid, int32_t rows, int32_t columns, TextOf textOf) {
    grid.AppendRows(int64_t{rows} - grid.RowCount());
    grid.AppendColumns(int64_t{columns} - grid.ColumnCount());
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column)
            grid.SetCellText(row, column, textOf(row, column));
    }
}

// "row,column": a cell's text that tells where it came from.
inline std::string PositionText(int32_t row, int32_t column) {
    return std::to_string(row) + "," + std::to_string(column);
}

}  // namespace test_support
