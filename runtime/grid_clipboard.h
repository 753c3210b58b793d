// The grid's copy and paste: the text rules between a grid model and the clipboard.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/grid.h"

// The text of the grid's selected block (TAB between columns, LF between rows, one space
// for a selected empty cell), without the NUL; nullopt when there is no usable block.
std::optional<std::string> GridCopyText(const Grid& grid);

// Offers GridCopyText on the clipboard; does nothing when there is no usable block.
void CopyToClipboard(const Grid& grid);

// Places clipboard text into the grid from its start cell (the focus cell, or the
// top-left cell in view): a line per visible row, split at LF, a cell per visible column,
// split at TAB (a comma is text), each trimmed of ASCII white space. Placed cells lose
// their selection; what falls outside is dropped, and the grid never grows.
void PasteText(Grid& grid, std::string_view text);

// PasteText with the clipboard's text, when the grid is editable.
void PasteFromClipboard(Grid& grid);
