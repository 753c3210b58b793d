// Tables of cell texts put into a grid and read back, for the tests and fuzz targets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/grid.h"
#include "tests/support/grid_fill.h"
#include "tool/column_layout.h"

namespace grid_tables {

using Table = std::vector<std::vector<std::string>>;

// The grid rebuilt to the table's size (the width of its first row) and filled with it; the
// missing cells of a shorter row stay empty.
inline void Load(Grid& grid, const Table& table) {
    const auto rows = static_cast<int32_t>(table.size());
    const auto columns = static_cast<int32_t>(table[0].size());
    RebuildGrid(grid, rows, columns, 0, false);
    test_support::FillGrid(
        grid, rows, columns, [&](int32_t row, int32_t column) -> std::string_view {
            const std::vector<std::string>& line = table[static_cast<size_t>(row)];
            if (static_cast<size_t>(column) >= line.size())
                return {};
            return line[static_cast<size_t>(column)];
        });
}

inline Table Read(const Grid& grid) {
    Table table(static_cast<size_t>(grid.RowCount()));
    for (int32_t r = 0; r < grid.RowCount(); ++r) {
        for (int32_t c = 0; c < grid.ColumnCount(); ++c)
            table[r].emplace_back(*grid.CellTextView(r, c));
    }
    return table;
}

}  // namespace grid_tables
