/*
 * Exercises Grid through its public calls: size changes, texts, selection, focus, scroll position,
 * observer notices, the cell budget and SizeRevision. Many tests fill a grid so that each cell
 * holds its own position as "row,column", change the grid and read it back; a text found elsewhere
 * then tells which cell moved there. Tests driven by a table of cases build new grids for each
 * case, so no case depends on the one before. Sizes around kRowsPerBlock are used where rows pass
 * from one block of storage to the next, because growth and deletion must keep the cells on both
 * sides.
 */
#include "runtime/grid.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "tests/support/grid_fill.h"

namespace {

// Records what a view would hear.
struct RecordingObserver : GridObserver {
    int changes = 0;
    std::vector<CellPosition> scrolls;
    void GridChanged() override { ++changes; }
    void ScrollIntoView(CellPosition cell) override { scrolls.push_back(cell); }
};

using test_support::PositionText;

void Fill(Grid& grid, int rows, int columns) {
    test_support::FillGrid(grid, rows, columns, PositionText);
}

int SelectedCount(const Grid& grid) {
    int count = 0;
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (int c = 0; c < grid.ColumnCount(); ++c)
            count += grid.IsSelected(r, c);
    }
    return count;
}

// A run of cells copied from a 2 x 3 grid into a 2 x 4 one, or nothing when it leaves either.
TEST(Grid, CopiesARunOfCellsOrNothing) {
    // The whole run must fit both grids or nothing is copied: three cells from source column 1
    // would need column 3 of a grid that ends at column 2. A run of 0 cells counts as copied and
    // changes nothing.
    struct Case {
        const char* name;
        int32_t row, column;
        int64_t sourceRow, sourceColumn;
        int32_t count;
        bool copied;
        std::vector<std::string> rowAfter;  // the target's row, when the copy changed it
    } cases[] = {
        {"run of three", 1, 1, 0, 0, 3, true, {"1,0", "0,0", "0,1", "0,2"}},
        {"one cell", 0, 1, 1, 0, 1, true, {"0,0", "1,0", "0,2", "0,3"}},
        {"no cell", 0, 0, 0, 0, 0, true, {}},
        {"past the target's last column", 0, 2, 0, 0, 3, false, {}},
        {"past the source's last column", 0, 0, 1, 1, 3, false, {}},
        {"source row outside", 0, 0, 2, 0, 1, false, {}},
        {"source column outside", 0, 0, 0, 3, 1, false, {}},
        {"target row outside", 2, 0, 0, 0, 1, false, {}},
    };
    for (const Case& c : cases) {
        Grid source;
        Fill(source, 2, 3);
        Grid target;
        Fill(target, 2, 4);
        EXPECT_EQ(
            target.CopyCellsFrom(c.row, c.column, source, c.sourceRow, c.sourceColumn, c.count),
            c.copied)
            << c.name;
        for (int32_t r = 0; r < 2; ++r) {
            for (int32_t col = 0; col < 4; ++col) {
                // An empty rowAfter means the target must stay as it was filled, so a refused copy
                // is also checked for cells written before the refusal.
                std::string expected = r == c.row && !c.rowAfter.empty()
                                           ? c.rowAfter[static_cast<size_t>(col)]
                                           : PositionText(r, col);
                EXPECT_EQ(target.CellTextView(r, col), expected)
                    << c.name << " at " << r << "," << col;
            }
        }
    }
}

TEST(Grid, StartsAsOneEmptyDesignCell) {
    Grid grid(GridDesign{.columnWidth = 30});
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.ColumnCount(), 1);
    EXPECT_EQ(grid.CellTextView(0, 0), "");
    EXPECT_EQ(grid.RowHeight(0), 24);
    EXPECT_EQ(grid.ColumnWidth(0), 30);
    EXPECT_EQ(grid.Alignment(0), CellAlignment::Left);
    EXPECT_FALSE(grid.Focus());
    EXPECT_FALSE(grid.HasSelection());
}

TEST(Grid, AnswersOutsideTheGridWithoutChange) {
    Grid grid;
    Fill(grid, 3, 3);
    EXPECT_EQ(grid.CellTextView(0, 7), std::nullopt);
    EXPECT_EQ(grid.CellTextView(-1, 0), std::nullopt);
    EXPECT_FALSE(grid.SetCellText(3, 0, "x"));
    EXPECT_FALSE(grid.SetCellText(0, -1, "x"));
    EXPECT_FALSE(grid.DeleteRow(5));
    EXPECT_FALSE(grid.DeleteColumn(-1));
    EXPECT_FALSE(grid.SetColumnWidth(3, 10));
    // Only a negative width is refused; 0 is a valid width and hides the column.
    EXPECT_FALSE(grid.SetColumnWidth(0, -1));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.ColumnCount(), 3);
    EXPECT_EQ(grid.CellTextView(0, 0), "0,0");
    EXPECT_EQ(grid.ColumnWidth(0), 50);
}

TEST(Grid, StoresTextsExactly) {
    Grid grid;
    EXPECT_TRUE(grid.SetCellText(0, 0, " a b "));
    EXPECT_EQ(grid.CellTextView(0, 0), " a b ");
    EXPECT_TRUE(grid.SetCellText(0, 0, ""));
    EXPECT_EQ(grid.CellTextView(0, 0), "");
}

TEST(Grid, AppendedRowsAndColumnsTakeTheirSizesAndAlignment) {
    Grid grid;
    // The appended row takes the 40 of the row already there. The appended column does not follow
    // column 0 in the same way: it gets 18, not 77, and is centred, not left-aligned.
    grid.SetRowHeight(0, 40);
    grid.SetColumnWidth(0, 77);
    grid.AppendRows(1);
    grid.AppendColumns(1);
    ASSERT_EQ(grid.RowCount(), 2);
    ASSERT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(grid.RowHeight(1), 40);
    EXPECT_EQ(grid.ColumnWidth(1), 18);
    EXPECT_EQ(grid.Alignment(0), CellAlignment::Left);
    EXPECT_EQ(grid.Alignment(1), CellAlignment::Centred);
    EXPECT_EQ(grid.CellTextView(1, 1), "");
}

TEST(Grid, AppendingAndDeletingClearTheSelectionButKeepTheFocus) {
    // The unary + turns each lambda into a plain function pointer, which gives the list a single
    // element type.
    for (auto change : {+[](Grid& g) { g.AppendRows(1); }, +[](Grid& g) { g.AppendColumns(1); },
                        +[](Grid& g) { g.DeleteRow(0); }, +[](Grid& g) { g.DeleteColumn(0); }}) {
        Grid grid;
        Fill(grid, 3, 3);
        // The focus is set first because MoveFocus clears the selection. After row 0 or column 0
        // is deleted the focus is still (1, 1): it keeps its position and does not follow the cell
        // it was on.
        grid.MoveFocus(1, 1);
        grid.SelectRange(0, 0, 2, 2);
        change(grid);
        EXPECT_FALSE(grid.HasSelection());
        EXPECT_EQ(grid.Focus(), (CellPosition{1, 1}));
    }
}

TEST(Grid, DeletionShiftsCellsAndMovesAFocusInTheLastRowOrColumn) {
    Grid grid;
    Fill(grid, 3, 3);
    // The focus starts in the last row and column. Deleting row 0 leaves rows 0 and 1, so focus
    // row 2 becomes 1, and deleting column 1 then does the same to the focus column. Finding "1,2"
    // at (0, 1) shows that the columns to the right moved left.
    grid.MoveFocus(2, 2);
    EXPECT_TRUE(grid.DeleteRow(0));
    EXPECT_EQ(grid.CellTextView(0, 0), "1,0");
    EXPECT_EQ(grid.Focus(), (CellPosition{1, 2}));
    EXPECT_TRUE(grid.DeleteColumn(1));
    EXPECT_EQ(grid.CellTextView(0, 1), "1,2");
    EXPECT_EQ(grid.Focus(), (CellPosition{1, 1}));
}

// The batch deletions stand for as many single ones, the focus rule included.
TEST(Grid, BatchDeletionMatchesSingleDeletions) {
    for (int first : {0, 1, 3}) {
        for (int count : {1, 2, 4, 9}) {
            for (CellPosition focus :
                 {CellPosition{0, 0}, CellPosition{2, 3}, CellPosition{4, 4}}) {
                Grid single;
                Grid batch;
                Fill(single, 5, 5);
                Fill(batch, 5, 5);
                single.MoveFocus(focus.row, focus.column);
                batch.MoveFocus(focus.row, focus.column);
                // Each pass deletes the line that has moved into place first. Once first is past
                // the end, or a single row or column is left, further calls are refused, so a
                // batch of 9 on 5 rows must stop at the same point. With the focus in row 4, first
                // 0 and count 2, the focus row goes to 3 and then to 2.
                for (int i = 0; i < count; ++i) {
                    single.DeleteRow(first);
                    single.DeleteColumn(first);
                }
                batch.DeleteRows(first, count);
                batch.DeleteColumns(first, count);
                ASSERT_EQ(batch.RowCount(), single.RowCount());
                ASSERT_EQ(batch.ColumnCount(), single.ColumnCount());
                EXPECT_EQ(batch.Focus(), single.Focus());
                for (int r = 0; r < single.RowCount(); ++r) {
                    for (int c = 0; c < single.ColumnCount(); ++c) {
                        EXPECT_EQ(batch.CellTextView(r, c), single.CellTextView(r, c));
                    }
                }
            }
        }
    }
}

TEST(Grid, NeverDropsBelowOneRowOrColumn) {
    Grid grid;
    EXPECT_FALSE(grid.DeleteRow(0));
    EXPECT_FALSE(grid.DeleteColumn(0));
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.ColumnCount(), 1);
}

TEST(Grid, ResetToDesignEmptiesAtTheSameSize) {
    Grid grid(GridDesign{.columnWidth = 30});
    Fill(grid, 4, 3);
    grid.SetColumnWidth(2, 90);
    grid.SetRowHeight(3, 5);
    grid.MoveFocus(2, 2);
    grid.SelectRange(0, 0, 1, 1);
    grid.SetScroll(100, 200);
    // Keeps the 4 x 3 size but drops texts, sizes, selection, focus and scroll position. Widths go
    // back to the design's 30, also in column 2, which was set to 90.
    grid.ResetToDesign();
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.ColumnCount(), 3);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(grid.RowHeight(r), 24);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid.CellTextView(r, c), "");
    }
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid.ColumnWidth(c), 30);
        EXPECT_EQ(grid.Alignment(c), CellAlignment::Left);
    }
    EXPECT_FALSE(grid.Focus());
    EXPECT_FALSE(grid.HasSelection());
    EXPECT_EQ(grid.ScrollX(), 0);
    EXPECT_EQ(grid.ScrollY(), 0);
}

TEST(Grid, SelectRangeSelectsTheBlockCutToTheGrid) {
    Grid grid;
    Fill(grid, 3, 2);
    grid.SelectRange(0, 0, 1000, 1000);
    EXPECT_EQ(SelectedCount(grid), 6);
    // Without an end the range is one cell, and it replaces the earlier block of 6. Selecting does
    // not set the focus.
    grid.SelectRange(1, 1);
    EXPECT_EQ(SelectedCount(grid), 1);
    EXPECT_TRUE(grid.IsSelected(1, 1));
    EXPECT_FALSE(grid.Focus());
    auto bounds = grid.SelectionBounds();
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->first, (CellPosition{1, 1}));
    EXPECT_EQ(bounds->second, (CellPosition{1, 1}));
}

TEST(Grid, SelectRangeWithoutAValidBlockOnlyDeselectsOutsideIt) {
    Grid grid;
    Fill(grid, 3, 3);
    grid.SelectRange(0, 0, 2, 2);
    grid.SelectRange(2, 2, 1, 1);  // start after end: an empty block
    EXPECT_FALSE(grid.HasSelection());
    grid.SelectRange(0, 0, 2, 2);
    // Rows -1 to 0 are cut to row 0, so columns 0 to 2 of that row stay selected, which makes 3
    // cells.
    grid.SelectRange(-1, 0, 0, 2);  // a negative start keeps what lies inside
    EXPECT_EQ(SelectedCount(grid), 3);
    EXPECT_TRUE(grid.IsSelected(0, 2));
}

TEST(Grid, SelectRangeDoesNothingWithoutBlockSelection) {
    Grid grid(GridDesign{.blockSelection = false});
    Fill(grid, 2, 2);
    grid.SelectRange(0, 0, 1, 1);
    EXPECT_FALSE(grid.HasSelection());
}

TEST(Grid, SelectionBoundsFollowTheSelectedCells) {
    Grid grid;
    Fill(grid, 70, 70);  // rows wider than one bit word
    grid.SelectRange(3, 5, 60, 66);
    // Only the corner cell goes; row 3 and column 5 still hold other selected cells, so the bounds
    // stay. They shrink when a whole edge is clear: after the loops below, row 60 and column 5 are
    // empty and the bounds run from (3, 6) to (59, 66).
    grid.Deselect(3, 5);
    auto bounds = grid.SelectionBounds();
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->first, (CellPosition{3, 5}));
    EXPECT_EQ(bounds->second, (CellPosition{60, 66}));
    for (int c = 5; c <= 66; ++c)
        grid.Deselect(60, c);
    for (int r = 3; r <= 59; ++r)
        grid.Deselect(r, 5);
    bounds = grid.SelectionBounds();
    EXPECT_EQ(bounds->first, (CellPosition{3, 6}));
    EXPECT_EQ(bounds->second, (CellPosition{59, 66}));
}

TEST(Grid, MoveFocusClearsTheSelectionAndScrolls) {
    Grid grid;
    RecordingObserver observer;
    grid.SetObserver(&observer);
    Fill(grid, 3, 3);
    grid.SelectRange(0, 0, 2, 2);
    grid.MoveFocus(0, 0);
    EXPECT_FALSE(grid.HasSelection());
    EXPECT_EQ(grid.Focus(), (CellPosition{0, 0}));
    // The observer was attached before the fill, so a single request here also shows that neither
    // the fill nor the selection asked for a scroll.
    ASSERT_EQ(observer.scrolls.size(), 1u);
    grid.MoveFocus(1, 2);
    EXPECT_EQ(grid.Focus(), (CellPosition{1, 2}));
    ASSERT_EQ(observer.scrolls.size(), 2u);
    EXPECT_EQ(observer.scrolls.back(), (CellPosition{1, 2}));
    grid.MoveFocus(5, 5);  // not a cell: no focus, no scroll
    EXPECT_FALSE(grid.Focus());
    EXPECT_EQ(observer.scrolls.size(), 2u);
}

TEST(Grid, BatchUpdateGivesOneChangeNotice) {
    Grid grid;
    RecordingObserver observer;
    grid.SetObserver(&observer);
    {
        // While batch lives, notices are held back; one goes out when it is destroyed at the
        // closing brace. It stands for the 100 appended rows and the text together.
        Grid::BatchUpdate batch(grid);
        for (int i = 0; i < 100; ++i)
            grid.AppendRows(1);
        grid.SetCellText(5, 0, "x");
        EXPECT_EQ(observer.changes, 0);
    }
    EXPECT_EQ(observer.changes, 1);
}

TEST(Grid, GrowingPastTheBudgetThrowsBeforeAnyChange) {
    Grid grid;
    grid.SetCellBudget(100);
    // 10 x 10 reaches the budget of 100 exactly, which is allowed. One more row or column would
    // make 110 cells.
    Fill(grid, 10, 10);
    EXPECT_THROW(grid.AppendRows(1), std::bad_alloc);
    EXPECT_THROW(grid.AppendColumns(1), std::bad_alloc);
    // This count does not fit 32 bits. It must be checked before it is narrowed, or its low 32
    // bits would turn it into 0 rows.
    EXPECT_THROW(grid.AppendRows(int64_t{1} << 40), std::bad_alloc);
    EXPECT_EQ(grid.RowCount(), 10);
    EXPECT_EQ(grid.ColumnCount(), 10);
    EXPECT_EQ(grid.CellTextView(9, 9), "9,9");
}

TEST(Grid, RowsSpanManyBlocks) {
    Grid grid;
    grid.AppendColumns(3);
    constexpr int32_t kBlock = Grid::kRowsPerBlock;
    // One row is there already, so the grid ends up with 3 * kBlock + 1 rows, and its last row
    // stands alone in a fourth block.
    grid.AppendRows(3 * kBlock);
    grid.SetCellText(kBlock, 0, "block");
    grid.SetCellText(3 * kBlock - 1, 3, "late");
    grid.SetCellText(3 * kBlock, 3, "last");
    EXPECT_EQ(grid.CellTextView(kBlock, 0), "block");
    EXPECT_EQ(grid.CellTextView(kBlock - 1, 0), "");
    EXPECT_EQ(grid.CellTextView(3 * kBlock - 1, 2), "");
    // Leaves 3 * kBlock + 1 - (3 * kBlock - 10) = 11 rows, so the last two of the old rows become
    // rows 9 and 10 with their texts.
    grid.DeleteRows(0, 3 * kBlock - 10);
    ASSERT_EQ(grid.RowCount(), 11);
    EXPECT_EQ(grid.CellTextView(9, 3), "late");
    EXPECT_EQ(grid.CellTextView(10, 3), "last");
    grid.DeleteRows(5, 6);
    grid.AppendRows(6);
    EXPECT_EQ(grid.CellTextView(9, 3), "");  // cells freed by a deletion come back empty
    EXPECT_EQ(grid.CellTextView(10, 3), "");
}

// A table built aside takes the place of another whole: each grid keeps its observer and
// budget, gets the other's cells, sizes, selection and focus, and grows on from there.
TEST(Grid, SwapContentsTradesWholeTables) {
    RecordingObserver seen;
    Grid small;
    small.SetObserver(&seen);
    small.SetCellBudget(1'000'000);
    small.SetCellText(0, 0, "small");
    Grid large;
    large.AppendColumns(1);
    large.AppendRows(9999);
    large.SetCellText(9999, 1, "large");
    large.SetColumnWidth(1, 77);
    large.SelectRange(1, 1, 2, 1);
    large.MoveFocus(3, 0);
    // After the swap the revision must be above both of these. If the numbers were merely traded,
    // small could show one that it had already used for its old sizes, and a reader that compares
    // revisions would miss the change.
    const uint64_t revisions[] = {small.SizeRevision(), large.SizeRevision()};

    small.SwapContents(large);
    EXPECT_EQ(small.RowCount(), 10000);
    EXPECT_EQ(small.CellTextView(9999, 1), "large");
    EXPECT_EQ(small.ColumnWidth(1), 77);
    EXPECT_EQ(small.Focus(), (CellPosition{3, 0}));
    EXPECT_EQ(small.CellBudget(), 1'000'000);
    EXPECT_GT(small.SizeRevision(), std::max(revisions[0], revisions[1]));
    EXPECT_GE(seen.changes, 1);
    EXPECT_EQ(large.RowCount(), 1);
    EXPECT_EQ(large.CellTextView(0, 0), "small");
    // Each grows with the room it was handed, not its own.
    large.AppendRows(20000);
    large.SetCellText(20000, 0, "grown");
    EXPECT_EQ(large.CellTextView(0, 0), "small");
    // small now has 10000 rows, so five more make 10004 the last index. Its earlier cells must
    // survive the growth.
    small.AppendRows(5);
    small.SetCellText(10004, 1, "grown");
    EXPECT_EQ(small.CellTextView(9999, 1), "large");
    small.SetObserver(nullptr);
}

// In the last block of rows the cells live in runs that are replaced as they grow: every
// growth, by one row or many, past a block or after a deletion, keeps the texts and adds empty
// cells.
TEST(Grid, KeepsItsCellsAsItGrowsAndShrinks) {
    constexpr int32_t kBlockRows = Grid::kRowsPerBlock;
    struct Case {
        const char* name;
        int32_t columns;
        std::vector<int32_t> rowCounts;  // the grid's rows after each step
    } cases[] = {
        {"one row at a time", 3, {2, 3, 4, 5, 6, 7, 8, 9, 17, 33}},
        {"to exactly one block", 3, {2, kBlockRows}},
        {"past one block from small runs", 3, {5, kBlockRows + 1, 3 * kBlockRows}},
        {"shrunk within the block, then grown", 3, {40, 7, 100}},
        {"shrunk to one block, then grown", 3, {2 * kBlockRows + 5, 9, kBlockRows + 2}},
        {"one column", 1, {3, kBlockRows + 70000}},
        {"the last block grown within itself",
         2,
         {kBlockRows + 5, kBlockRows + 1000, 2 * kBlockRows}},
        {"wide rows", 300, {2, 300}},
    };
    for (const Case& c : cases) {
        Grid grid;
        Fill(grid, 1, c.columns);
        // Counts the leading rows that hold texts; rows from here on were added by the current
        // step and must read empty. In the steps 40, 7, 100 the rows 7 to 39 held text before the
        // deletion and must come back empty when the grid grows to 100.
        int32_t filled = 1;
        for (int32_t rows : c.rowCounts) {
            if (rows < grid.RowCount())
                grid.DeleteRows(rows, grid.RowCount() - rows);
            else
                grid.AppendRows(rows - grid.RowCount());
            ASSERT_EQ(grid.RowCount(), rows) << c.name;
            for (int32_t r = 0; r < rows; ++r) {
                for (int32_t col = 0; col < c.columns; ++col) {
                    std::string expected = r < filled ? PositionText(r, col) : "";
                    ASSERT_EQ(grid.CellTextView(r, col), expected)
                        << c.name << " at " << rows << " rows, cell " << r << "," << col;
                }
            }
            // Gives the new rows their texts too, so that the next step has something to keep in
            // each row.
            Fill(grid, rows, c.columns);
            filled = rows;
        }
    }
}

// Columns added or removed in a grid of many blocks keep every cell beside them, and an added
// column reads empty until written, in every block.
TEST(Grid, ColumnsComeAndGoAcrossBlocks) {
    // One full block and 10 rows of a second. The rows checked below lie at the start and the end
    // of the first block and in the second, where a slip between blocks would show.
    constexpr int32_t kBlock = Grid::kRowsPerBlock, kRows = kBlock + 10;
    Grid grid;
    Fill(grid, kRows, 3);
    grid.AppendColumns(2);
    grid.SetCellText(kRows - 1, 4, "new");
    for (int32_t row : {0, kBlock - 1, kBlock, kRows - 1}) {
        EXPECT_EQ(grid.CellTextView(row, 2), PositionText(row, 2));
        EXPECT_EQ(grid.CellTextView(row, 3), "");
    }
    // Takes out the filled columns 1 and 2. Column 0 stays, and the added columns 3 and 4 become 1
    // and 2, so "new" moves from column 4 to column 2.
    grid.DeleteColumns(1, 2);
    ASSERT_EQ(grid.ColumnCount(), 3);
    // The last row checked here is kRows - 2, because row kRows - 1 holds "new" in column 2 and
    // would not read empty.
    for (int32_t row : {0, kBlock - 1, kBlock, kRows - 2}) {
        EXPECT_EQ(grid.CellTextView(row, 0), PositionText(row, 0));
        EXPECT_EQ(grid.CellTextView(row, 1), "");
        EXPECT_EQ(grid.CellTextView(row, 2), "");
    }
    EXPECT_EQ(grid.CellTextView(kRows - 1, 2), "new");
}

TEST(Grid, SizeRevisionMovesExactlyWhenASizeOrCountChanges) {
    // The sizes flag tells whether the change must move the revision. Texts, selection, focus and
    // scroll position must leave it alone, and so must a refused call, so that an unchanged number
    // means unchanged sizes and counts.
    struct Case {
        const char* name;
        void (*change)(Grid&);
        bool sizes;
    } cases[] = {
        {"AppendRows", [](Grid& g) { g.AppendRows(1); }, true},
        {"AppendColumns", [](Grid& g) { g.AppendColumns(2); }, true},
        {"DeleteRow", [](Grid& g) { g.DeleteRow(1); }, true},
        {"DeleteColumn", [](Grid& g) { g.DeleteColumn(0); }, true},
        {"ResetToDesign", [](Grid& g) { g.ResetToDesign(); }, true},
        {"SetColumnWidth", [](Grid& g) { g.SetColumnWidth(2, 0); }, true},
        {"SetRowHeight", [](Grid& g) { g.SetRowHeight(0, 40); }, true},
        {"SetCellText", [](Grid& g) { g.SetCellText(0, 0, "x"); }, false},
        {"SelectRange", [](Grid& g) { g.SelectRange(0, 0, 1, 1); }, false},
        {"MoveFocus", [](Grid& g) { g.MoveFocus(1, 1); }, false},
        {"SetScroll", [](Grid& g) { g.SetScroll(5, 5); }, false},
        {"refused DeleteRow", [](Grid& g) { g.DeleteRow(9); }, false},
        {"refused SetColumnWidth", [](Grid& g) { g.SetColumnWidth(0, -1); }, false},
        {"refused SetRowHeight", [](Grid& g) { g.SetRowHeight(7, 10); }, false},
    };
    for (const Case& c : cases) {
        Grid grid;
        Fill(grid, 3, 3);
        // Read only after the fill, which changes the row and column counts itself.
        uint64_t before = grid.SizeRevision();
        c.change(grid);
        EXPECT_EQ(grid.SizeRevision() != before, c.sizes) << c.name;
    }
}

}  // namespace
