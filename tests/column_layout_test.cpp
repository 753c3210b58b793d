/*
 * Runs the column layout from a raw grid into a result grid and compares the cells, widths, focus
 * and selection that result. The layout repeats the title row over each group, fills a group
 * downwards and then moves to the next, with an empty column between groups. Small tables give
 * each rule its worked case, and a large one is held against a separate page model. Further tests
 * check that a refused build changes neither grid, and that RebuildGrid empties and sizes a grid
 * on its own.
 */
#include "tool/column_layout.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "runtime/parallel.h"
#include "tests/support/grid_tables.h"
#include "tests/support/layout_model.h"

namespace {

using grid_tables::Load;
using grid_tables::Read;
using grid_tables::Table;

// The raw grid's 50, the result grid's 30 and the window's 40 all differ, so a column's width
// tells where it came from.
GridDesign RawDesign() {
    return GridDesign{.columnWidth = 50};
}
GridDesign ResultDesign() {
    return GridDesign{.columnWidth = 30};
}

// A layout run with the window's column width and fill box as they open.
struct Layout {
    Grid raw{RawDesign()};
    Grid result{ResultDesign()};
    int32_t width = 40;
    bool fill = true;

    // The defaults are two groups, 46 rows a page and no break column. Width and fill come from
    // the members, so a test sets those before it builds.
    void Build(int32_t groups = 2, int32_t rowsPerPage = 46, int32_t breakColumn = 0) {
        BuildColumnLayout(raw, result, {groups, rowsPerPage, breakColumn, width, fill});
    }
    // Returns a copy of the cells; the result grid itself stays as built, for checks of its widths
    // or counts afterwards.
    Table Run(const Table& table, int32_t groups, int32_t rowsPerPage, int32_t breakColumn) {
        Load(raw, table);
        Build(groups, rowsPerPage, breakColumn);
        return Read(result);
    }
};

// Row 0 is the title. Break columns count from 1, so break column 1 is the key k.
const Table kWorkedExample = {{"k", "v"}, {"x", "1"}, {"x", "2"}, {"x", "3"},
                              {"x", "4"}, {"y", "5"}, {"y", "6"}, {"z", "7"}};

TEST(ColumnLayout, WorkedExampleFillsAPageCutShortInItsFirstGroup) {
    Layout layout;
    // With three rows a page, x 1 to x 3 fill group 0 and x 4 goes to group 1. The change to y
    // ends that page in group 1, where group 0 is already full, so nothing is added. The change to
    // z comes after two rows of group 0, so one blank row completes the page. The last page is not
    // filled up.
    Table expected = {{"k", "v", "", "k", "v"}, {"x", "1", "", "x", "4"}, {"x", "2", "", "", ""},
                      {"x", "3", "", "", ""},   {"y", "5", "", "", ""},   {"y", "6", "", "", ""},
                      {"", "", "", "", ""},     {"z", "7", "", "", ""}};
    EXPECT_EQ(layout.Run(kWorkedExample, 2, 3, 1), expected);
}

TEST(ColumnLayout, WorkedExampleWithoutFilling) {
    Layout layout;
    layout.fill = false;
    // The same pages, but z 7 follows y 6 directly, as the short page is left short.
    Table expected = {{"k", "v", "", "k", "v"}, {"x", "1", "", "x", "4"}, {"x", "2", "", "", ""},
                      {"x", "3", "", "", ""},   {"y", "5", "", "", ""},   {"y", "6", "", "", ""},
                      {"z", "7", "", "", ""}};
    EXPECT_EQ(layout.Run(kWorkedExample, 2, 3, 1), expected);
}

struct LayoutCase {
    const char* name;
    // The title row comes first and is not counted among the rows of a page.
    Table raw;
    int32_t groups;
    int32_t rowsPerPage;
    int32_t breakColumn;
    bool fill;
    // The whole result, title row and gap columns included: its width is groups x columns + groups
    // - 1, so three groups of one column make five.
    Table expected;
};

class ColumnLayoutCases : public testing::TestWithParam<LayoutCase> {};

TEST_P(ColumnLayoutCases, LaysOut) {
    const LayoutCase& c = GetParam();
    Layout layout;
    layout.fill = c.fill;
    EXPECT_EQ(layout.Run(c.raw, c.groups, c.rowsPerPage, c.breakColumn), c.expected);
}

// Settings out of range fall back instead of failing: fewer than two groups give two, fewer than
// two rows a page give 46, and a break column that is negative or past the table gives no breaks.
// In BreakAtEveryRowWithFilling, a and b are each followed by two blank rows to make up pages of
// three, while c, the last row, gets none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnLayoutCases,
    testing::Values(
        LayoutCase{"DownThenAcross",
                   {{"t"}, {"a"}, {"b"}, {"c"}, {"d"}},
                   2,
                   2,
                   0,
                   true,
                   {{"t", "", "t"}, {"a", "", "c"}, {"b", "", "d"}}},
        LayoutCase{"AFifthRowStartsAPage",
                   {{"t"}, {"a"}, {"b"}, {"c"}, {"d"}, {"e"}},
                   2,
                   2,
                   0,
                   true,
                   {{"t", "", "t"}, {"a", "", "c"}, {"b", "", "d"}, {"e", "", ""}}},
        LayoutCase{"TitleRowAlone", {{"h1", "h2"}}, 2, 46, 0, true, {{"h1", "h2", "", "h1", "h2"}}},
        LayoutCase{"OneColumnThreeGroups",
                   {{"t"}, {"a"}, {"b"}, {"c"}},
                   3,
                   1 /* below 2: 46 */,
                   0,
                   true,
                   {{"t", "", "t", "", "t"},
                    {"a", "", "", "", ""},
                    {"b", "", "", "", ""},
                    {"c", "", "", "", ""}}},
        LayoutCase{"GroupsBelowTwoGiveTwo",
                   {{"t"}, {"a"}, {"b"}, {"c"}},
                   -3,
                   2,
                   0,
                   true,
                   {{"t", "", "t"}, {"a", "", "c"}, {"b", "", ""}}},
        LayoutCase{"OneDataRow",
                   {{"t", "u"}, {"a", "b"}},
                   2,
                   46,
                   0,
                   true,
                   {{"t", "u", "", "t", "u"}, {"a", "b", "", "", ""}}},
        // A break in group 1 keeps the page's full length from group 0 and adds no rows.
        LayoutCase{"BreakInGroupOne",
                   {{"t"}, {"a"}, {"a"}, {"a"}, {"b"}, {"b"}},
                   2,
                   2,
                   1,
                   true,
                   {{"t", "", "t"}, {"a", "", "a"}, {"a", "", ""}, {"b", "", ""}, {"b", "", ""}}},
        // The data running out in group 1 leaves the rest of that group empty, unfilled.
        LayoutCase{"DataEndsInGroupOne",
                   {{"t"}, {"a"}, {"a"}, {"a"}},
                   3,
                   2,
                   0,
                   true,
                   {{"t", "", "t", "", "t"}, {"a", "", "a", "", ""}, {"a", "", "", "", ""}}},
        LayoutCase{"BreakAtEveryRowWithFilling",
                   {{"t"}, {"a"}, {"b"}, {"c"}},
                   2,
                   3,
                   1,
                   true,
                   {{"t", "", "t"},
                    {"a", "", ""},
                    {"", "", ""},
                    {"", "", ""},
                    {"b", "", ""},
                    {"", "", ""},
                    {"", "", ""},
                    {"c", "", ""}}},
        LayoutCase{"BreakInGroupZeroWithoutFilling",
                   {{"t"}, {"a"}, {"b"}, {"b"}},
                   2,
                   3,
                   1,
                   false,
                   {{"t", "", "t"}, {"a", "", ""}, {"b", "", ""}, {"b", "", ""}}},
        // Letter case matters; an empty cell after a full one is a change, two empty are not.
        LayoutCase{"BreakTestIsByteExact",
                   {{"t", "k"}, {"1", "a"}, {"2", "A"}, {"3", ""}, {"4", ""}},
                   2,
                   3,
                   2,
                   false,
                   {{"t", "k", "", "t", "k"},
                    {"1", "a", "", "", ""},
                    {"2", "A", "", "", ""},
                    {"3", "", "", "", ""},
                    {"4", "", "", "", ""}}},
        LayoutCase{"BreakColumnBeyondTheTable",
                   {{"t"}, {"a"}, {"b"}, {"c"}},
                   2,
                   2,
                   5,
                   true,
                   {{"t", "", "t"}, {"a", "", "c"}, {"b", "", ""}}},
        LayoutCase{"NegativeBreakColumn",
                   {{"t"}, {"a"}, {"b"}, {"c"}},
                   2,
                   2,
                   -1,
                   true,
                   {{"t", "", "t"}, {"a", "", "c"}, {"b", "", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A result large enough to be written in parts side by side, each part starting inside a
// page, matches the page model cell for cell, with breaks, fill and a page cut by a part.
TEST(ColumnLayout, ALargeResultWrittenInPartsMatchesThePageModel) {
    // Two and a half blocks of rows, so the table does not end on a block's edge.
    Table table(5 * Grid::kRowsPerBlock / 2, std::vector<std::string>(3));
    table[0] = {"k", "a", "b"};
    for (size_t row = 1; row < table.size(); ++row) {
        // Blocks of 1 to 13 rows share a key, so pages break at every length.
        const size_t key = row * 7 / (row % 13 + 1) / 11;
        // The row number in the second column makes every data row unique, so a row written twice,
        // dropped or misplaced cannot pass unseen.
        table[row] = {std::to_string(key), std::to_string(row), ""};
    }
    for (bool fill : {true, false}) {
        Layout layout;
        layout.fill = fill;
        Load(layout.raw, table);
        layout.Build(2, 5, 1);
        // Asked after the build, since the number of parts depends on the size of the result,
        // which breaks and filling change.
        ASSERT_GT(PartsFor(int64_t{layout.result.RowCount()} * layout.result.ColumnCount()), 1u);
        EXPECT_EQ(Read(layout.result), layout_model::LaidOut(table, 2, 5, 1, fill)) << fill;
    }
}

TEST(ColumnLayout, GivesEveryColumnAWidthAboveOne) {
    // 2 is the smallest width that is applied; 1, 0 and negative widths leave the columns as they
    // were made.
    for (int32_t width : {0, 1, -5, 2, 40}) {
        Layout layout;
        layout.width = width;
        layout.Run({{"a", "b"}, {"c", "d"}}, 2, 46, 0);
        ASSERT_EQ(layout.result.ColumnCount(), 5);
        for (int32_t c = 0; c < 5; ++c) {
            // Without a usable width, column 0 keeps the 30 of the result grid's design and the
            // columns added after it get the width for appended ones.
            int32_t expected = width > 1 ? width : (c == 0 ? 30 : kAppendedColumnWidth);
            EXPECT_EQ(layout.result.ColumnWidth(c), expected)
                << "width " << width << " column " << c;
        }
    }
}

TEST(ColumnLayout, WipesAnEarlierResultAndLeavesTheRawGridAlone) {
    Layout layout;
    // 20 x 12 is larger than the 3 x 5 result to come in both directions, so leftover rows or
    // columns would show.
    Load(layout.result, Table(20, std::vector<std::string>(12, "old")));
    layout.result.MoveFocus(3, 3);
    layout.result.SelectRange(0, 0, 5, 5);
    Table raw = {{"t", "u"}, {"a", "b"}, {"c", "d"}, {"e", "f"}};
    Load(layout.raw, raw);
    // Placed after the load, so that the check at the end sees whether the build moved it.
    layout.raw.MoveFocus(1, 1);
    layout.Build(2, 2, 0);
    // Three data rows at two a page: a and c go down group 0, e starts group 1.
    Table expected = {{"t", "u", "", "t", "u"}, {"a", "b", "", "e", "f"}, {"c", "d", "", "", ""}};
    EXPECT_EQ(Read(layout.result), expected);
    EXPECT_FALSE(layout.result.HasSelection());
    EXPECT_FALSE(layout.result.Focus());
    EXPECT_EQ(Read(layout.raw), raw);
    EXPECT_EQ(layout.raw.Focus(), (CellPosition{1, 1}));
}

TEST(ColumnLayout, DefaultsForOmittedSettings) {
    Layout layout;
    // One row serves as the title, which leaves 59 data rows.
    Table raw(60, std::vector<std::string>{"v"});
    Load(layout.raw, raw);
    layout.Build();
    // Two groups, 46 rows a page, no breaks: 59 data rows give 46 rows, then 13 in group 1.
    EXPECT_EQ(layout.result.ColumnCount(), 3);
    // The title row and the 46 rows of the one page; group 1 runs beside group 0 and adds no
    // height.
    EXPECT_EQ(layout.result.RowCount(), 47);
    // Row 0 is the title, so the 13 rows left for group 1 end at row 13 and row 14 is its first
    // empty cell.
    EXPECT_EQ(layout.result.CellTextView(13, 2), "v");
    EXPECT_EQ(layout.result.CellTextView(14, 2), "");
}

TEST(ColumnLayout, TooLargeAResultThrowsBeforeEitherGridChanges) {
    Layout layout;
    Table raw = {{"t", "u"}, {"a", "b"}, {"c", "d"}};
    Load(layout.raw, raw);
    // A result that succeeds comes first, so the checks below compare with real cells and not with
    // an empty grid.
    layout.Build(2, 46, 0);
    const Table before = Read(layout.result);
    // The 3 x 5 result already there fits in 1000 cells, and each case below goes past it. The
    // title row of 32767 groups alone has 32767 x 2 + 32766 = 98,300 columns. The break between a
    // and c pads the first page to 32767 rows of five columns. INT32_MAX groups would need over
    // six billion columns.
    layout.result.SetCellBudget(1000);
    struct {
        int32_t groups, rowsPerPage, breakColumn;
    } const tooLarge[] = {
        {32767, 46, 0},     // too wide a title row
        {2, 32767, 1},      // too many blank rows
        {INT32_MAX, 46, 0}  // columns beyond 32 bits
    };
    for (const auto& c : tooLarge) {
        EXPECT_THROW(layout.Build(c.groups, c.rowsPerPage, c.breakColumn), std::bad_alloc)
            << c.groups << " groups, " << c.rowsPerPage << " rows a page";
        EXPECT_EQ(Read(layout.result), before);
        EXPECT_EQ(Read(layout.raw), raw);
    }
    // Rows beyond 32 bits, whatever the budget: a page of 32767 rows for each of 65,539 data rows.
    Table changing(65540, std::vector<std::string>{"v"});
    // A different key in every row puts each data row on a page of its own. The title, 65,538
    // filled pages of 32767 rows and the last row make 2,147,483,648 rows, one more than
    // INT32_MAX.
    for (size_t row = 0; row < changing.size(); ++row)
        changing[row][0] = std::to_string(row);
    Load(layout.raw, changing);
    // Takes the budget out of play, so the row count alone must cause the refusal.
    layout.result.SetCellBudget(INT64_MAX);
    EXPECT_THROW(layout.Build(2, 32767, 1), std::bad_alloc);
    EXPECT_EQ(Read(layout.result), before);
}

TEST(RebuildGrid, EmptiesAFullGridAndSizesIt) {
    Grid grid(RawDesign());
    Load(grid, Table(10, std::vector<std::string>(7, "x")));
    // Column 3 falls away in the rebuild, but row 1 remains, so its height of 60 must go back to
    // 24.
    grid.SetColumnWidth(3, 99);
    grid.SetRowHeight(1, 60);
    grid.MoveFocus(9, 6);
    grid.SelectRange(2, 2, 5, 5);
    // Shrinks the grid from 10 x 7 to 2 x 2; the focus at 9, 6 and part of the selection would lie
    // outside the new size.
    RebuildGrid(grid, 2, 2, 40, true);
    EXPECT_EQ(Read(grid), (Table{{"", ""}, {"", ""}}));
    EXPECT_EQ(grid.ColumnWidth(0), 40);
    EXPECT_EQ(grid.ColumnWidth(1), 40);
    EXPECT_EQ(grid.RowHeight(0), 24);
    EXPECT_EQ(grid.RowHeight(1), 24);
    EXPECT_FALSE(grid.HasSelection());
    EXPECT_FALSE(grid.Focus());
}

// Holds the arguments of RebuildGrid and the outcome; widths needs one entry for each expected
// column, since the test indexes it by column.
struct RebuildCase {
    int32_t rows, columns, width;
    bool setWidth;
    int32_t expectedRows, expectedColumns;
    std::vector<int32_t> widths;
};

class RebuildGridCases : public testing::TestWithParam<RebuildCase> {};

TEST_P(RebuildGridCases, Sizes) {
    const RebuildCase& c = GetParam();
    Grid grid(RawDesign());
    RebuildGrid(grid, c.rows, c.columns, c.width, c.setWidth);
    EXPECT_EQ(grid.RowCount(), c.expectedRows);
    // An assertion rather than an expectation, because the loop below reads both the grid and
    // c.widths up to this count.
    ASSERT_EQ(grid.ColumnCount(), c.expectedColumns);
    for (int32_t col = 0; col < c.expectedColumns; ++col) {
        EXPECT_EQ(grid.ColumnWidth(col), c.widths[static_cast<size_t>(col)]) << col;
        // Column 0 stays left-aligned, while those added after it are centred.
        EXPECT_EQ(grid.Alignment(col), col == 0 ? CellAlignment::Left : CellAlignment::Centred);
    }
}

// Counts of zero or below give a single cell that keeps the design's width of 50, even though a
// width of 40 is asked for. In the larger grids 40 is applied only when setWidth is true, and
// widths of 1 or less are not applied at all; column 0 then keeps 50 and the added ones get 18.
INSTANTIATE_TEST_SUITE_P(
    Cases, RebuildGridCases,
    testing::Values(RebuildCase{0, 0, 40, true, 1, 1, {50}},  // an empty clipboard's import
                    RebuildCase{-4, -4, 40, true, 1, 1, {50}},
                    RebuildCase{3, 4, 1, true, 3, 4, {50, 18, 18, 18}},
                    RebuildCase{3, 4, 0, true, 3, 4, {50, 18, 18, 18}},
                    RebuildCase{3, 4, -7, true, 3, 4, {50, 18, 18, 18}},
                    RebuildCase{3, 4, 40, false, 3, 4, {50, 18, 18, 18}},
                    RebuildCase{1, 5, 40, true, 1, 5, {40, 40, 40, 40, 40}}));

}  // namespace
