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

// Works out raw's layout by settings, writes its whole text once in export form to the
// clipboard, then fills a grid of its own with it and puts that in result's place with its
// focus on the top-left cell. A result over result's cell budget, memory running out before
// the text is placed, or the clipboard refusing it throws with result and the clipboard
// unchanged; memory running out while the grid is filled throws with the new text placed
// and result as it was.
void LayOutAndExport(const Grid& raw, Grid& result, const LayoutSettings& settings);
