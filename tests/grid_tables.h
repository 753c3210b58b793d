// Tables of cell texts put into a grid and read back, for the tests and fuzz targets.
#pragma once

#include <string>
#include <vector>

#include "runtime/grid.h"
#include "tool/column_layout.h"

namespace grid_tables {

using Table = std::vector<std::vector<std::string>>;

// The grid rebuilt to the table's size (the width of its first row) and filled with it.
inline void Load(Grid& grid, const Table& table) {
    RebuildGrid(grid, static_cast<int32_t>(table.size()), static_cast<int32_t>(table[0].size()), 0,
                false);
    for (size_t r = 0; r < table.size(); ++r) {
        for (size_t c = 0; c < table[r].size(); ++c) {
            grid.SetCellData(static_cast<int32_t>(r), static_cast<int32_t>(c), Grid::kPlainCell,
                             table[r][c]);
        }
    }
}

inline Table Read(const Grid& grid) {
    Table table(static_cast<size_t>(grid.RowCount()));
    for (int32_t r = 0; r < grid.RowCount(); ++r) {
        for (int32_t c = 0; c < grid.ColumnCount(); ++c)
            table[r].push_back(*grid.GetCellData(r, c));
    }
    return table;
}

}  // namespace grid_tables
