// Deterministic tables of short GBK texts and peak-memory readings for the benchmarks.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/grid.h"

namespace bench {

// Rows of a full spreadsheet: the largest table the tool must take.
inline constexpr int32_t kFullRows = 1'048'576;
// Data rows between two changes of column 0's value, so a break in it ends a page early.
inline constexpr int32_t kBreakEvery = 30;

// The tables: row 0 is the title row; every cell is a GBK place name and digits; column 0
// changes value every kBreakEvery data rows.
// Makes grid rows x columns and fills it with the table.
void FillGrid(Grid& grid, int32_t rows, int32_t columns);

// The same table as clipboard text the way a spreadsheet copies it: TAB between cells,
// CR LF after every row, the last one included.
std::string TableText(int32_t rows, int32_t columns);
// Its length, without building it: 8 bytes a cell, so 1,048,576 x 8 is 64 MB.
int64_t TableTextSize(int32_t rows, int32_t columns);

// Linux only: the high-water mark of resident memory, reset to what is resident now (freed
// heap returned first), and read back in bytes; 0 where it cannot be read.
void ResetPeakMemory();
int64_t PeakMemoryBytes();

}  // namespace bench
