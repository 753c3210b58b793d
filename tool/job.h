// The tool's two jobs, as the buttons run them and the benchmarks time them: the import of a
// clipboard table into the raw-data grid, and the layout with its export to the clipboard.
// Each either finishes or, refused, leaves the grids and the clipboard as they were.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/grid.h"
#include "runtime/table_text.h"
#include "tool/column_layout.h"

// Measures the table in text, a clipboard text as ClipboardTextReader gives it (ending before
// any NUL), makes a grid of that size (columns width wide when width is
// above 1, cell (0, 0) selected) and pastes text into it, then puts it in raw's place. Gives
// the measured size. A table over raw's cell budget, or memory running out, throws
// std::bad_alloc with raw unchanged.
TableSize ImportTable(Grid& raw, std::string_view text, int32_t width);

// Lays raw out by settings in a grid of its own, writes the whole of it once in export form
// to the clipboard, then puts it in result's place with its focus on the top-left cell. A
// result over result's cell budget, memory running out or the clipboard refusing the text
// throws, with result and the clipboard unchanged.
void LayOutAndExport(const Grid& raw, Grid& result, const LayoutSettings& settings);
