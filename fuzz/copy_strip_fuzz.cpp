// The grid's copy and the export's stripping. The copy of a small grid with fuzzed cells,
// selection, hidden rows and columns is checked against the copy rules written out here;
// the stripping against a byte loop that drops the spaces outside two-byte characters.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_literals;

#include "fuzz/fuzz_check.h"
#include "runtime/clipboard_memory.h"
#include "runtime/grid_clipboard.h"
#include "runtime/text.h"
#include "tool/clipboard_export.h"
#include "tool/column_layout.h"

namespace {

std::string Stripped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            // The byte after a lead byte belongs to its character, a space included.
            if (i + 1 < text.size()) {
                out.push_back(text[i]);
                out.push_back(text[++i]);
            }
        } else if (byte != ' ') {
            out.push_back(text[i]);
        }
    }
    return out;
}

void CheckStripping(std::string_view clipboard, bool heldOpen) {
    memory_clipboard::Content() = std::string(clipboard) + '\0';
    memory_clipboard::HeldOpen() = heldOpen;
    StripClipboardSpaces();
    memory_clipboard::HeldOpen() = false;
    const std::string text(clipboard.substr(0, clipboard.find('\0')));
    // Held open, the clipboard can be neither read nor written: it keeps what it held.
    FUZZ_CHECK(memory_clipboard::Content() ==
               (heldOpen ? std::string(clipboard) : Stripped(text)) + '\0');
    FUZZ_CHECK(ReplaceText(text, " ", "", std::nullopt, std::nullopt, true) == Stripped(text));
}

// The copy rules for a grid whose row heights and column widths are given.
std::optional<std::string> ExpectedCopy(const Grid& grid) {
    int32_t firstRow = grid.RowCount(), lastRow = -1, firstColumn = grid.ColumnCount(),
            lastColumn = -1;
    for (int32_t r = 0; r < grid.RowCount(); ++r) {
        for (int32_t c = 0; c < grid.ColumnCount(); ++c) {
            if (!grid.IsSelected(r, c))
                continue;
            firstRow = std::min(firstRow, r), lastRow = std::max(lastRow, r);
            firstColumn = std::min(firstColumn, c), lastColumn = std::max(lastColumn, c);
        }
    }
    const bool blocks = grid.Design().blockSelection;
    if (lastRow < 0) {
        if (blocks || !grid.Focus())
            return std::nullopt;
        firstRow = lastRow = grid.Focus()->row;
        firstColumn = lastColumn = grid.Focus()->column;
    }
    std::string text;
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        if (grid.RowHeight(r) <= 0)
            continue;
        for (int32_t c = firstColumn; c <= lastColumn; ++c) {
            if (grid.ColumnWidth(c) <= 0)
                continue;
            if (!blocks || grid.IsSelected(r, c)) {
                std::string cell = *grid.GetCellData(r, c);
                text += cell.empty() ? " " : cell;
            }
            if (c != lastColumn)
                text += '\t';
        }
        if (r != lastRow)
            text += '\n';
    }
    return text;
}

void CheckCopy(FuzzedDataProvider& input) {
    // Texts that matter to the copy or the stripping: empty, spaces, separators inside a
    // cell, whole and broken two-byte characters, a space hiding behind a lead byte.
    static const char* const kTexts[] = {
        "", " ", "a b", "x", "\t", "\n", "\xB1\xB1\xC7\xF8", "\xA1\xA1", "\x80 ", "\xB1", " z "};
    const auto rows = input.ConsumeIntegralInRange<int32_t>(1, 5);
    const auto columns = input.ConsumeIntegralInRange<int32_t>(1, 5);
    // Often the export's case: the whole grid selected, nothing hidden.
    const bool exportCase = input.ConsumeIntegralInRange<int>(0, 2) == 0;
    // Without block selection a grid selects nothing and copies its focus cell.
    const bool blocks = exportCase || input.ConsumeIntegralInRange<int>(0, 3) != 0;
    Grid grid(GridDesign{.blockSelection = blocks});
    RebuildGrid(grid, rows, columns, 0, false);
    bool separatorInside = false;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            std::string_view text =
                kTexts[input.ConsumeIntegralInRange<size_t>(0, std::size(kTexts) - 1)];
            separatorInside |= text.find_first_of("\t\n") != std::string_view::npos;
            grid.SetCellData(r, c, Grid::kPlainCell, text);
        }
    }
    if (!exportCase) {
        for (int32_t r = 0; r < rows; ++r) {
            if (input.ConsumeIntegralInRange<int>(0, 4) == 0)
                grid.SetRowHeight(r, 0);
        }
        for (int32_t c = 0; c < columns; ++c) {
            if (input.ConsumeIntegralInRange<int>(0, 4) == 0)
                grid.SetColumnWidth(c, 0);
        }
        grid.MoveFocus(input.ConsumeIntegralInRange<int32_t>(0, rows - 1),
                       input.ConsumeIntegralInRange<int32_t>(0, columns - 1));
    }
    const auto pick = [&](int32_t count) {
        return input.ConsumeIntegralInRange<int32_t>(0, count - 1);
    };
    switch (exportCase ? 0 : input.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            grid.SelectRange(0, 0, rows - 1, columns - 1);
            break;
        case 1: {
            int32_t r1 = pick(rows), c1 = pick(columns), r2 = pick(rows), c2 = pick(columns);
            grid.SelectRange(std::min(r1, r2), std::min(c1, c2), std::max(r1, r2),
                             std::max(c1, c2));
            grid.Deselect(pick(rows), pick(columns));
            break;
        }
        case 2:
            grid.SelectRange(pick(rows), pick(columns));
            break;
        default:
            break;  // nothing selected
    }

    const std::string before = "earlier text\0"s;
    memory_clipboard::Content() = before;
    const auto copied = GridCopyText(grid);
    FUZZ_CHECK(copied == ExpectedCopy(grid));
    if (exportCase && !separatorInside) {
        FUZZ_CHECK(copied.has_value());
        FUZZ_CHECK(std::count(copied->begin(), copied->end(), '\n') == rows - 1);
        FUZZ_CHECK(std::count(copied->begin(), copied->end(), '\t') ==
                   int64_t{rows} * (columns - 1));
    }
    CopyToClipboard(grid);
    FUZZ_CHECK(memory_clipboard::Content() == (copied ? *copied + '\0' : before));
    StripClipboardSpaces();
    const std::string offered = copied ? *copied : "earlier text";
    FUZZ_CHECK(memory_clipboard::Content() == Stripped(offered) + '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        const bool heldOpen = input.ConsumeIntegralInRange<int>(0, 7) == 0;
        CheckStripping(input.ConsumeRemainingBytesAsString(), heldOpen);
    } else {
        CheckCopy(input);
    }
    return 0;
}
