// The grid's paste into a small grid with fuzzed hidden rows and columns, focus, scroll and
// selection, against the reading rules written out byte by byte: lines and fields as the
// table reading takes them, each trimmed of ASCII white space, dealt out over the visible
// rows and columns.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/table_model.h"
#include "runtime/clipboard_memory.h"
#include "runtime/grid_clipboard.h"
#include "tests/support/grid_fill.h"
#include "tool/column_layout.h"

namespace {

// Where the paste starts without a focus cell: the first row (column) reached by passing
// over those that end before the scroll offset, never past the last one.
int32_t FirstInView(int64_t scroll, const std::vector<int32_t>& sizes) {
    int32_t index = 0;
    for (int64_t passed = 0; passed < scroll && index + 1 < static_cast<int32_t>(sizes.size());) {
        passed += sizes[static_cast<size_t>(index++)];
    }
    return index;
}

// The visible indices from start on.
std::vector<int32_t> VisibleFrom(int32_t start, const std::vector<int32_t>& sizes) {
    std::vector<int32_t> visible;
    for (auto i = static_cast<size_t>(start); i < sizes.size(); ++i) {
        if (sizes[i] > 0)
            visible.push_back(static_cast<int32_t>(i));
    }
    return visible;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const auto rows = input.ConsumeIntegralInRange<int32_t>(1, 6);
    const auto columns = input.ConsumeIntegralInRange<int32_t>(1, 6);
    const bool editable = input.ConsumeIntegralInRange<int>(0, 7) != 0;
    const bool selectAll = input.ConsumeBool();
    const bool withFocus = input.ConsumeBool();
    const auto focusRow = input.ConsumeIntegralInRange<int32_t>(0, rows - 1);
    const auto focusColumn = input.ConsumeIntegralInRange<int32_t>(0, columns - 1);
    const auto scrollX = input.ConsumeIntegralInRange<int64_t>(0, 200);
    const auto scrollY = input.ConsumeIntegralInRange<int64_t>(0, 100);
    std::vector<int32_t> heights(static_cast<size_t>(rows));
    std::vector<int32_t> widths(static_cast<size_t>(columns));
    for (auto& height : heights)
        height = input.ConsumeIntegralInRange<int>(0, 3) == 0 ? 0 : 24;
    for (auto& width : widths)
        width = input.ConsumeIntegralInRange<int>(0, 3) == 0 ? 0 : 50;
    const std::string clipboard = input.ConsumeRemainingBytesAsString();

    Grid grid(GridDesign{.editable = editable});
    RebuildGrid(grid, rows, columns, 0, false);
    std::vector<std::vector<std::string>> expected(static_cast<size_t>(rows));
    test_support::FillGrid(grid, rows, columns, [&](int32_t r, int32_t c) -> std::string_view {
        return expected[r].emplace_back("old" + std::to_string(r * columns + c));
    });
    for (int32_t r = 0; r < rows; ++r)
        grid.SetRowHeight(r, heights[r]);
    for (int32_t c = 0; c < columns; ++c)
        grid.SetColumnWidth(c, widths[c]);
    // Moving the focus clears the selection, so it comes first.
    if (withFocus)
        grid.MoveFocus(focusRow, focusColumn);
    if (selectAll)
        grid.SelectRange(0, 0, rows - 1, columns - 1);
    grid.SetScroll(scrollX, scrollY);
    const auto focus = grid.Focus();
    std::vector<std::vector<bool>> selected(static_cast<size_t>(rows));
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c)
            selected[r].push_back(grid.IsSelected(r, c));
    }

    memory_clipboard::Content() = clipboard + '\0';
    PasteFromClipboard(grid);

    if (editable) {
        const int32_t startRow = focus ? focus->row : FirstInView(scrollY, heights);
        const int32_t startColumn = focus ? focus->column : FirstInView(scrollX, widths);
        const auto visibleRows = VisibleFrom(startRow, heights);
        const auto visibleColumns = VisibleFrom(startColumn, widths);
        const auto lines =
            table_model::Read(std::string_view(clipboard).substr(0, clipboard.find('\0')));
        for (size_t n = 0; n < lines.size() && n < visibleRows.size(); ++n) {
            const auto& cells = lines[n];
            for (size_t t = 0; t < cells.size() && t < visibleColumns.size(); ++t) {
                expected[visibleRows[n]][visibleColumns[t]] = table_model::Trim(cells[t]);
                selected[visibleRows[n]][visibleColumns[t]] = false;
            }
        }
    }

    FUZZ_CHECK(grid.RowCount() == rows && grid.ColumnCount() == columns);
    for (int32_t r = 0; r < rows; ++r) {
        FUZZ_CHECK(grid.RowHeight(r) == heights[r]);
        for (int32_t c = 0; c < columns; ++c) {
            FUZZ_CHECK(*grid.CellTextView(r, c) == expected[r][c]);
            FUZZ_CHECK(grid.IsSelected(r, c) == selected[r][c]);
        }
    }
    for (int32_t c = 0; c < columns; ++c)
        FUZZ_CHECK(grid.ColumnWidth(c) == widths[c]);
    FUZZ_CHECK(grid.Focus() == focus);
    // The paste only reads the clipboard.
    FUZZ_CHECK(memory_clipboard::Content() == clipboard + '\0');
    return 0;
}
