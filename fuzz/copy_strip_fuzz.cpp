// The grid's copy and the export. The copy of a small grid with fuzzed cells, selection,
// hidden rows and columns is checked against the copy rules written out here; the export of
// a whole grid, under a fuzzed code page, against the export rules written out byte by byte,
// and the table reading of the export gives the cells back.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_literals;

#include "fuzz/fuzz_check.h"
#include "fuzz/table_model.h"
#include "runtime/clipboard_memory.h"
#include "runtime/grid_clipboard.h"
#include "runtime/text.h"
#include "tests/support/grid_fill.h"
#include "tool/clipboard_export.h"
#include "tool/column_layout.h"

namespace {

// Under 936's lead bytes, or 932's, or none, as the first byte says.
void PickCodePage(unsigned char choice) {
    static constexpr LeadByteRange kCodePage932[] = {{0x81, 0x9F}, {0xE0, 0xFC}};
    switch (choice % 3) {
        case 0:
            SetLeadByteRanges(kCodePage936LeadBytes);
            break;
        case 1:
            SetLeadByteRanges(kCodePage932);
            break;
        default:
            SetLeadByteRanges({});
            break;
    }
}

// A grid of fuzzed cells, exported whole.
void CheckExport(FuzzedDataProvider& input) {
    PickCodePage(input.ConsumeIntegral<unsigned char>());
    const auto rows = input.ConsumeIntegralInRange<int32_t>(1, 4);
    const auto columns = input.ConsumeIntegralInRange<int32_t>(1, 4);
    std::vector<std::vector<std::string>> cells(static_cast<size_t>(rows));
    Grid grid;
    RebuildGrid(grid, rows, columns, 0, false);
    test_support::FillGrid(grid, rows, columns, [&](int32_t r, int32_t) -> std::string_view {
        return cells[r].emplace_back(input.ConsumeRandomLengthString(12));
    });
    grid.SelectRange(0, 0, rows - 1, columns - 1);
    const bool heldOpen = input.ConsumeIntegralInRange<int>(0, 7) == 0;
    memory_clipboard::Content() = "earlier text\0"s;
    memory_clipboard::HeldOpen() = heldOpen;
    bool refused = false;
    try {
        ExportToClipboard(grid);
    } catch (const std::exception&) {
        refused = true;
    }
    memory_clipboard::HeldOpen() = false;
    FUZZ_CHECK(refused == heldOpen);
    if (heldOpen) {
        FUZZ_CHECK(memory_clipboard::Content() == "earlier text\0"s);
        SetLeadByteRanges(kCodePage936LeadBytes);
        return;
    }
    const std::string exported = table_model::Export(cells);
    FUZZ_CHECK(memory_clipboard::Content() == exported + '\0');
    // Read back, each cell is the one exported without its spaces, as long as nothing at the
    // very end was dropped or left for the reading to pass over (an empty last cell).
    const std::string last = table_model::WithoutSpaces(cells.back().back());
    if (!last.empty() && !table_model::EndsInLoneLead(last) &&
        exported.find('\0') == std::string::npos) {
        const table_model::Lines back = table_model::Read(exported);
        FUZZ_CHECK(back.size() == cells.size());
        for (size_t r = 0; r < back.size(); ++r) {
            FUZZ_CHECK(back[r].size() == cells[r].size());
            for (size_t c = 0; c < back[r].size(); ++c)
                FUZZ_CHECK(back[r][c] == table_model::WithoutSpaces(cells[r][c]));
        }
    }
    SetLeadByteRanges(kCodePage936LeadBytes);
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
                std::string cell(*grid.CellTextView(r, c));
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
    test_support::FillGrid(grid, rows, columns, [&](int32_t, int32_t) {
        std::string_view text =
            kTexts[input.ConsumeIntegralInRange<size_t>(0, std::size(kTexts) - 1)];
        separatorInside |= text.find_first_of("\t\n") != std::string_view::npos;
        return text;
    });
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        CheckExport(input);
    } else {
        CheckCopy(input);
    }
    return 0;
}
