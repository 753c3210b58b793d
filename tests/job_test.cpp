// The two jobs as the buttons run them: each finishes, or leaves both grids and the
// clipboard as they were.
#include "tool/job.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "runtime/clipboard.h"
#include "runtime/clipboard_memory.h"
#include "runtime/grid_clipboard.h"
#include "runtime/parallel.h"
#include "runtime/table_text.h"
#include "tests/support/grid_tables.h"

namespace {

using namespace std::string_literals;
using grid_tables::Load;
using grid_tables::Read;
using grid_tables::Table;

// Counts the change notices a grid sends and ignores its scroll requests, so a test can tell that
// the view was told without having a window.
struct ChangeCounter : GridObserver {
    int changes = 0;
    void GridChanged() override { ++changes; }
    void ScrollIntoView(CellPosition) override {}
};

class Jobs : public testing::Test {
  protected:
    // Gives raw an edited cell, a focus away from the top left and a width of its own. A job that
    // failed halfway and rebuilt the grid would lose these, which is how the tests notice it.
    void SetUp() override {
        // This flag lives outside the fixture, so it is cleared before and after each test; a test
        // that ended early would otherwise leave the clipboard refused for the next one.
        memory_clipboard::HeldOpen() = false;
        Load(raw, {{"t", "u"}, {"a", "b"}, {"c", "d"}});
        raw.SetCellText(1, 1, "edited");
        raw.MoveFocus(2, 1);
        raw.SetColumnWidth(0, 90);
    }
    void TearDown() override { memory_clipboard::HeldOpen() = false; }

    // The widths 50 and 30 here, 90 in SetUp and 40 passed to the jobs all differ, so a width read
    // back tells where it came from.
    Grid raw{GridDesign{.columnWidth = 50}};
    Grid result{GridDesign{.columnWidth = 30}};
};

TEST_F(Jobs, ImportReplacesTheTableWholeAndTellsTheView) {
    ChangeCounter view;
    raw.SetObserver(&view);
    raw.SetCellBudget(100);
    // The line end after the last row starts no third row.
    EXPECT_EQ(ImportTable(raw, "x\ty\tz\r\n1\t2\t3\r\n", 40), (TableSize{2, 3}));
    EXPECT_EQ(Read(raw), (Table{{"x", "y", "z"}, {"1", "2", "3"}}));
    EXPECT_EQ(raw.ColumnWidth(0), 40);
    EXPECT_FALSE(raw.Focus());
    EXPECT_EQ(raw.CellBudget(), 100);
    EXPECT_GE(view.changes, 1);
    // The view is a local of this test while raw belongs to the fixture and outlives it, so it is
    // detached before it goes.
    raw.SetObserver(nullptr);
}

// The import writes a large table in parts side by side; it must end as the paste of the same
// text into the grid selected at its first cell: lines with quoted cells across their ends
// and every kind of line end at the parts' first rows, a short last line, and the first
// cell's selection kept only when no field landed on it.
TEST_F(Jobs, ImportEndsAsThePasteOfTheSameText) {
    std::string large;
    constexpr int32_t kRows = 2 * Grid::kRowsPerBlock + 5, kColumns = 3;
    const char* const kEnds[] = {"\r\n", "\n", "\r"};
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            large += column == 0 ? "" : "\t";
            // The first three rows of each block quote their middle cell, which holds a line end,
            // a tab and a doubled quote. Three rows in a row also meet all three line ends.
            large += row % Grid::kRowsPerBlock < 3 && column == 1
                         ? "\" q\r\n\t\"\"" + std::to_string(row) + "\""
                         : std::to_string(row * kColumns + column);
        }
        if (row != kRows - 1)
            large += kEnds[row % 3];
    }
    // With a single part the comparison below would pass without testing any seam between parts.
    ASSERT_GT(PartsFor(int64_t{kRows} * kColumns), 1u);
    for (const std::string& text : {""s, "a"s, "\tb\r\n"s, large}) {
        Grid imported(raw.Design());
        imported.SetCellBudget(int64_t{kRows} * kColumns);
        ImportTable(imported, text, 40);
        Grid pasted(raw.Design());
        pasted.SetCellBudget(imported.CellBudget());
        const TableSize size = MeasureClipboardTable(text);
        RebuildGrid(pasted, size.rows, size.columns, 40, true);
        pasted.SelectRange(0, 0, 0, 0);
        PasteText(pasted, text);
        ASSERT_EQ(Read(imported), Read(pasted)) << text.substr(0, 20);
        EXPECT_EQ(imported.IsSelected(0, 0), pasted.IsSelected(0, 0)) << text.substr(0, 20);
    }
}

TEST_F(Jobs, ImportOverTheBudgetChangesNothing) {
    const Table before = Read(raw);
    // The table now held takes 3 x 2 = 6 cells and fits; the import needs 3 x 3 = 9, one too many.
    raw.SetCellBudget(8);
    EXPECT_THROW(ImportTable(raw, "a\tb\tc\r\nd\te\tf\r\ng\th\ti\r\n", 40), std::bad_alloc);
    EXPECT_EQ(Read(raw), before);
    EXPECT_EQ(raw.Focus(), (CellPosition{2, 1}));
    EXPECT_EQ(raw.ColumnWidth(0), 90);
}

TEST_F(Jobs, LayoutExportsTheWholeResultAndLeavesItsFocusTopLeft) {
    // Two groups of two columns with an empty one between give 2 * 3 - 1 = 5 columns. Both data
    // rows fit in the first group, so the second shows only its header.
    LayOutAndExport(raw, result, {.groupCount = 2, .rowsPerPage = 2, .columnWidth = 40});
    EXPECT_EQ(
        Read(result),
        (Table{{"t", "u", "", "t", "u"}, {"a", "edited", "", "", ""}, {"c", "d", "", "", ""}}));
    EXPECT_EQ(result.Focus(), (CellPosition{0, 0}));
    EXPECT_FALSE(result.HasSelection());
    EXPECT_EQ(memory_clipboard::Content(), "t\tu\t\tt\tu\na\tedited\t\t\t\nc\td\t\t\t"s + '\0');
}

TEST_F(Jobs, LayoutRefusedByTheClipboardOrTheBudgetChangesNothing) {
    LayOutAndExport(raw, result, {.columnWidth = 40});
    const Table before = Read(result);
    // Set after the first layout, whose export replaced the clipboard's text. The length is given
    // so that the NUL is kept.
    memory_clipboard::Content() = std::string("kept\0", 5);
    memory_clipboard::HeldOpen() = true;
    EXPECT_ANY_THROW(LayOutAndExport(raw, result, {.groupCount = 3, .columnWidth = 40}));
    memory_clipboard::HeldOpen() = false;
    EXPECT_EQ(Read(result), before);
    // Three groups need 3 * 3 - 1 = 8 columns, so the header and one data row alone take 16 cells.
    // The clipboard is free again, leaving the budget as the reason to refuse.
    result.SetCellBudget(10);
    EXPECT_THROW(LayOutAndExport(raw, result, {.groupCount = 3, .columnWidth = 40}),
                 std::bad_alloc);
    EXPECT_EQ(Read(result), before);
    EXPECT_EQ(memory_clipboard::Content(), std::string("kept\0", 5));
}

}  // namespace
