#include "runtime/grid_clipboard.h"

#include "runtime/clipboard.h"

std::optional<std::string> GridCopyText(const Grid&) { return std::nullopt; }

void CopyToClipboard(const Grid& grid) {
    if (auto text = GridCopyText(grid)) OfferClipboardText(*text);
}

void PasteText(Grid&, std::string_view) {}

void PasteFromClipboard(Grid& grid) {
    if (grid.Design().editable) PasteText(grid, GetClipboardText());
}
