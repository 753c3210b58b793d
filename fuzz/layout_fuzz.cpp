// The column layout with fuzzed settings over a fuzzed small table, against the page model.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runtime/clipboard_memory.h"
#include "tests/support/grid_tables.h"
#include "tests/support/layout_model.h"
#include "tool/clipboard_export.h"
#include "tool/column_layout.h"

namespace {

using grid_tables::Load;
using grid_tables::Read;
using grid_tables::Table;

struct Settings {
    int32_t groups;
    int32_t rowsPerPage;
    int32_t breakColumn;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // Below 2 must fall back to the defaults, so the settings start below it.
    Settings s{input.ConsumeIntegralInRange<int32_t>(-1, 6),
               input.ConsumeIntegralInRange<int32_t>(-1, 10), 0};
    const auto columns = input.ConsumeIntegralInRange<int32_t>(1, 5);
    const auto rows = input.ConsumeIntegralInRange<int32_t>(1, 60);
    s.breakColumn = input.ConsumeIntegralInRange<int32_t>(-1, columns + 1);
    const auto width = input.ConsumeIntegralInRange<int32_t>(-1, 60);
    const bool fill = input.ConsumeBool();

    // Cells from a small alphabet, so equal neighbours (no break) are common; an empty
    // cell and case are part of it, as the break test is byte-exact.
    static const char* const kTexts[] = {"", "a", "A", "b", "\xB1\xB1\xC7\xF8", "a "};
    Table table(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(columns)));
    for (auto& row : table) {
        for (auto& cell : row)
            cell = kTexts[input.ConsumeIntegralInRange<size_t>(0, 5)];
    }

    Grid raw;
    Load(raw, table);
    // Whatever the result held before must not survive.
    Grid result(GridDesign{.columnWidth = 30});
    Load(result, Table(3, std::vector<std::string>(4, "old")));

    BuildColumnLayout(raw, result, {s.groups, s.rowsPerPage, s.breakColumn, width, fill});

    FUZZ_CHECK(Read(raw) == table);
    const int32_t groups = std::max(s.groups, 2);
    FUZZ_CHECK(result.ColumnCount() == groups * columns + groups - 1);
    for (int32_t c = 0; c < result.ColumnCount(); ++c) {
        int32_t expected = width > 1 ? width : (c == 0 ? 30 : kAppendedColumnWidth);
        FUZZ_CHECK(result.ColumnWidth(c) == expected);
    }
    const Table laidOut = Read(result);
    FUZZ_CHECK(laidOut ==
               layout_model::LaidOut(table, s.groups, s.rowsPerPage, s.breakColumn, fill));

    // The same by counting, so a fault shared by the model cannot hide: every raw data cell
    // once in its own column of some group, the title row in every group, the separators empty.
    std::map<std::pair<int32_t, std::string>, int> cells;
    for (size_t r = 1; r < table.size(); ++r) {
        for (int32_t c = 0; c < columns; ++c)
            ++cells[{c, table[r][c]}];
    }
    for (size_t r = 0; r < laidOut.size(); ++r) {
        for (int32_t c = 0; c < result.ColumnCount(); ++c) {
            const int32_t j = c % (columns + 1);
            const std::string& text = laidOut[r][c];
            if (j == columns) {
                FUZZ_CHECK(text.empty());
            } else if (r == 0) {
                FUZZ_CHECK(text == table[0][j]);
            } else if (!text.empty()) {
                FUZZ_CHECK(--cells[{j, text}] >= 0);
            }
        }
    }
    for (const auto& [cell, left] : cells)
        FUZZ_CHECK(left == 0 || cell.second.empty());

    // The commands export the layout from raw without the grid: the same text as the grid's.
    const LayoutSettings settings{s.groups, s.rowsPerPage, s.breakColumn, width, fill};
    ExportLayoutToClipboard(raw, ColumnLayout(raw, settings, result.CellBudget()));
    const std::optional<std::string> fromLayout = memory_clipboard::Content();
    result.SelectRange(0, 0, result.RowCount() - 1, result.ColumnCount() - 1);
    ExportToClipboard(result);
    FUZZ_CHECK(fromLayout == memory_clipboard::Content());
    return 0;
}
