/*
 * Checks how a block of grid cells becomes clipboard text and how text is laid back into a grid.
 * GridCopyText and PasteText work on a grid alone, largely through tables of cases: a new grid is
 * filled with known texts, prepared, run once and compared. CopyToClipboard and PasteFromClipboard
 * go through memory_clipboard, whose content and held-open flag are shared between tests, so their
 * tests use a fixture that sets both first. Further paste tests pin down the starting cell, which
 * depends on focus, scroll position and hidden rows or columns.
 */
#include "runtime/grid_clipboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/clipboard_memory.h"
#include "tests/export_example.h"
#include "tests/support/grid_fill.h"

namespace {

struct CountingObserver : GridObserver {
    int changes = 0;
    void GridChanged() override { ++changes; }
    void ScrollIntoView(CellPosition) override {}
};

// Cell (r, c) holds the letter 'a' + r * columns + c.
void FillLetters(Grid& grid, int rows, int columns) {
    // Letters run on row by row: in a grid of 4 columns cell (2, 3) gets 'a' + 2 * 4 + 3, which is
    // 'l'. Beyond 26 cells they would no longer be letters.
    test_support::FillGrid(grid, rows, columns, [columns](int32_t r, int32_t c) {
        return std::string(1, char('a' + r * columns + c));
    });
}

// Gives each test a clipboard in a known state. The flag and the content outlive a single test, so
// TearDown releases the clipboard even when a test has left it held open.
class ClipboardTest : public testing::Test {
  protected:
    void SetUp() override {
        memory_clipboard::HeldOpen() = false;
        // The length 7 counts the six letters and the NUL, which is part of the content; without
        // it the string would end before the NUL.
        memory_clipboard::Content() = std::string("before\0", 7);
    }
    void TearDown() override { memory_clipboard::HeldOpen() = false; }
};

// --- The copy ---------------------------------------------------------------------------

TEST(GridCopyText, WorkedExampleByteForByte) {
    Grid grid;
    export_example::Fill(grid);
    EXPECT_EQ(GridCopyText(grid), export_example::kCopy);
}

// One copy to try: prepare changes a grid of letters, which is then copied. An expected nullopt
// means there is no block at all, while an empty string means a block that yields no text, as when
// its rows are all hidden.
struct CopyCase {
    const char* name;
    GridDesign design;
    int rows;
    int columns;
    std::function<void(Grid&)> prepare;
    std::optional<std::string> expected;
};

void PrintTo(const CopyCase& c, std::ostream* out) {
    *out << c.name;
}

void SelectAll(Grid& grid) {
    grid.SelectRange(0, 0, grid.RowCount() - 1, grid.ColumnCount() - 1);
}

// A TAB belongs to the column before it and a LF to the row before it, and a hidden one drops its
// separator along with its text. Hiding the middle of a, b, c therefore gives a, TAB, c, but
// hiding the last gives a, TAB, b, TAB. A selected empty cell gives a space, an unselected one
// nothing.
const CopyCase kCopyCases[] = {
    {"OneEmptyCellGivesOneSpace",
     {},
     1,
     1,
     [](Grid& g) {
         g.SetCellText(0, 0, "");
         g.SelectRange(0, 0);
     },
     " "},
    {"TextsPassUnquoted",
     {},
     1,
     3,
     [](Grid& g) {
         g.SetCellText(0, 0, " a  b ");
         g.SetCellText(0, 1, "x\ty\"");
         g.SetCellText(0, 2, "\xA1\xA1");
         SelectAll(g);
     },
     " a  b \tx\ty\"\t\xA1\xA1"},
    {"UnselectedCellGivesNothingButItsTab",
     {},
     1,
     3,
     [](Grid& g) {
         g.SetCellText(0, 1, "");
         g.SetCellText(0, 2, "");
         SelectAll(g);
         g.Deselect(0, 1);
     },
     "a\t\t "},
    {"BlockIsBoundingBoxOfSelectedCells",
     {},
     3,
     3,
     [](Grid& g) {
         // Leaves e, h and i selected. Their bounding box is rows 1 to 2 and columns 1 to 2, so f
         // lies inside it, unselected, and only its place after the TAB remains.
         SelectAll(g);
         for (int c = 0; c < 3; ++c)
             g.Deselect(0, c);
         g.Deselect(1, 0);
         g.Deselect(2, 0);
         g.Deselect(1, 2);
     },
     "e\t\nh\ti"},
    {"ZeroWidthMiddleColumnPassedOver",
     {},
     2,
     3,
     [](Grid& g) {
         g.SetColumnWidth(1, 0);
         SelectAll(g);
     },
     "a\tc\nd\tf"},
    {"ZeroWidthLastColumnLeavesTrailingTabs",
     {},
     2,
     3,
     [](Grid& g) {
         g.SetColumnWidth(2, 0);
         SelectAll(g);
     },
     "a\tb\t\nd\te\t"},
    {"ZeroHeightMiddleRowPassedOver",
     {},
     3,
     2,
     [](Grid& g) {
         g.SetRowHeight(1, 0);
         SelectAll(g);
     },
     "a\tb\ne\tf"},
    {"ZeroHeightLastRowLeavesTrailingLf",
     {},
     3,
     2,
     [](Grid& g) {
         g.SetRowHeight(2, 0);
         SelectAll(g);
     },
     "a\tb\nc\td\n"},
    {"AllRowsZeroHeightGiveEmptyText",
     {},
     2,
     2,
     [](Grid& g) {
         g.SetRowHeight(0, 0);
         g.SetRowHeight(1, 0);
         SelectAll(g);
     },
     ""},
    {"NothingSelectedWithBlockSelectionGivesNoBlock",
     {},
     3,
     4,
     [](Grid& g) { g.MoveFocus(2, 3); },
     std::nullopt},
    {"BlockSelectionOffTakesFocusCell",
     {.blockSelection = false},
     3,
     4,
     [](Grid& g) { g.MoveFocus(2, 3); },
     "l"},
    {"BlockSelectionOffEmptyFocusCellGivesSpace",
     {.blockSelection = false},
     3,
     4,
     [](Grid& g) {
         g.SetCellText(2, 3, "");
         g.MoveFocus(2, 3);
     },
     " "},
    {"BlockSelectionOffWithoutFocusGivesNoBlock",
     {.blockSelection = false},
     3,
     4,
     [](Grid&) {},
     std::nullopt},
};

class CopyCases : public testing::TestWithParam<CopyCase> {};

TEST_P(CopyCases, GivesExactText) {
    const CopyCase& c = GetParam();
    Grid grid(c.design);
    FillLetters(grid, c.rows, c.columns);
    c.prepare(grid);
    EXPECT_EQ(GridCopyText(grid), c.expected);
}

INSTANTIATE_TEST_SUITE_P(, CopyCases, testing::ValuesIn(kCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipboardTest, CopyOffersTextWithItsNulAndLeavesGridAsItWas) {
    Grid grid;
    export_example::Fill(grid);
    // This cell lies inside the block, so its text drops out while the separators around it stay;
    // expected is built the same way, by cutting only its text.
    grid.Deselect(1, 1);
    CopyToClipboard(grid);
    ASSERT_TRUE(memory_clipboard::Content());
    std::string expected(export_example::kCopy);
    expected.replace(expected.find("A 1"), 3, "");
    EXPECT_EQ(*memory_clipboard::Content(), expected + '\0');
    EXPECT_FALSE(grid.IsSelected(1, 1));
    EXPECT_TRUE(grid.IsSelected(2, 4));
    EXPECT_EQ(grid.CellTextView(1, 1), "A 1");
}

TEST_F(ClipboardTest, CopyWithoutBlockLeavesClipboardUntouched) {
    Grid grid;
    FillLetters(grid, 2, 2);
    // Block selection is on and nothing is selected, so there is no block. The copy must find that
    // out before it empties the clipboard.
    CopyToClipboard(grid);
    EXPECT_EQ(memory_clipboard::Content(), std::string("before\0", 7));
}

TEST_F(ClipboardTest, CopyRefusedByClipboardThrows) {
    Grid grid;
    FillLetters(grid, 1, 1);
    grid.SelectRange(0, 0);
    memory_clipboard::HeldOpen() = true;
    EXPECT_ANY_THROW(CopyToClipboard(grid));
}

// --- The paste --------------------------------------------------------------------------

// Untouched cells keep this text and stay selected; every placed cell is deselected.
constexpr const char* kUntouched = "~";

// One paste into a grid whose cells hold kUntouched. The text is a string_view so that a case can
// carry a NUL inside it with the sv suffix; a plain literal would end there.
struct PasteCase {
    const char* name;
    std::string_view text;
    int rows;
    int columns;
    std::vector<std::vector<std::string>> expected;
};

void PrintTo(const PasteCase& c, std::ostream* out) {
    *out << c.name;
}

using namespace std::string_view_literals;

// A TAB at the very end of the text opens no cell, but with a CR after it there is one more cell,
// trimmed to empty. An empty line still writes an empty first cell. Cells and lines beyond the
// grid are dropped, because a paste does not enlarge it.
const PasteCase kPasteCases[] = {
    {"SpreadsheetTable", "t\tu\r\na\tb\r\nc\td\r\n", 3, 2, {{"t", "u"}, {"a", "b"}, {"c", "d"}}},
    // Lines whose last cell is followed by a word of text with no TAB in it.
    {"OneColumnLines", "abc\r\ndef\r\nghi\r\n", 3, 1, {{"abc"}, {"def"}, {"ghi"}}},
    {"LongCellsWithoutTabs",
     "abcdefghij\r\nklmnopqrstu\r\n",
     2,
     2,
     {{"abcdefghij", kUntouched}, {"klmnopqrstu", kUntouched}}},
    {"CommaAndSpaceStayInCell", "a\tb\r\nc\td, e\r\n", 2, 2, {{"a", "b"}, {"c", "d, e"}}},
    {"CommaInFirstCellIsText", "a,b\tc\r\n", 1, 2, {{"a,b", "c"}}},
    {"TwoTabsGiveEmptyCell", "a\t\tc\r\n", 1, 3, {{"a", "", "c"}}},
    {"LeadingTabGivesEmptyFirstCell", "\tb\r\n", 1, 2, {{"", "b"}}},
    {"CrAfterLastTabIsTrimmedCell", "a\t\t\r\n", 1, 3, {{"a", "", ""}}},
    {"FinalTabOpensNoCell", "a\tb\t", 1, 3, {{"a", "b", kUntouched}}},
    {"LongerRowLosesExtraCells", "a\tb\r\nc\td\te\r\n", 2, 2, {{"a", "b"}, {"c", "d"}}},
    {"LfEndsLineTooAndLinesBelowAreDropped", "a\tb\nc\td\n", 1, 3, {{"a", "b", kUntouched}}},
    {"LfInsideCellStartsRow", "a\tb\r\nc\nd\te\r\n", 2, 2, {{"a", "b"}, {"c", kUntouched}}},
    {"EmptyLineWritesFirstCell", "a\tb\r\n\nc\td\r\n", 2, 2, {{"a", "b"}, {"", kUntouched}}},
    {"LastLineBeyondSizeDropped", "a\tb\r\nc\td\r\ne\tf", 2, 2, {{"a", "b"}, {"c", "d"}}},
    {"LoneCrEndsLine", "a\tb\rc\td\r", 2, 2, {{"a", "b"}, {"c", "d"}}},
    {"QuotedFieldKeepsLineEndAndTab",
     "\"x\r\ny\"\t\"p\tq\"\r\nc\r\n",
     2,
     2,
     {{"x\r\ny", "p\tq"}, {"c", kUntouched}}},
    {"WhiteSpaceTrimmed", "  a \t\f b\v\r\n", 1, 2, {{"a", "b"}}},
    {"FullWidthSpacesStay",
     "\xA1\xA1"
     "a\xA1\xA1\tb\r\n",
     1,
     2,
     {{"\xA1\xA1"
       "a\xA1\xA1",
       "b"}}},
    {"TrailByteNeverTrimmed", " \x81\x20 \t\x85\x40 \r\n", 1, 2, {{"\x81\x20", "\x85\x40"}}},
    {"QuotedFieldLosesItsQuotes", "\"x,y\"\tz\r\n", 1, 2, {{"x,y", "z"}}},
    {"StrayQuotesStay", "\"Best\" of\t\"z\r\n", 1, 2, {{"\"Best\" of", "\"z"}}},
    {"NulEndsText", "a\0b\tc\r\n"sv, 1, 2, {{"a", kUntouched}}},
    {"EmptyTextWritesNothing", "", 1, 1, {{kUntouched}}},
};

class PasteCases : public testing::TestWithParam<PasteCase> {};

TEST_P(PasteCases, FillsGridFromTopLeft) {
    const PasteCase& c = GetParam();
    Grid grid;
    test_support::FillGrid(grid, c.rows, c.columns, [](int32_t, int32_t) { return kUntouched; });
    // A paste deselects the cells it writes, so with everything selected beforehand the selection
    // shows which cells were touched.
    SelectAll(grid);
    PasteText(grid, c.text);
    ASSERT_EQ(grid.RowCount(), c.rows);
    ASSERT_EQ(grid.ColumnCount(), c.columns);
    for (int r = 0; r < c.rows; ++r) {
        for (int col = 0; col < c.columns; ++col) {
            const std::string& want = c.expected[r][col];
            EXPECT_EQ(grid.CellTextView(r, col), want) << "cell " << r << "," << col;
            EXPECT_EQ(grid.IsSelected(r, col), want == kUntouched) << "cell " << r << "," << col;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, PasteCases, testing::ValuesIn(kPasteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a single pasted "s" lands.
CellPosition LandingCell(const Grid& grid) {
    // Takes the first match in row order, so the grid must hold no "s" before the paste; the
    // letters of a 3 x 4 grid end at 'l'.
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (int c = 0; c < grid.ColumnCount(); ++c) {
            if (grid.CellTextView(r, c) == "s")
                return {r, c};
        }
    }
    return {};
}

// Columns begin at 0, 50, 100 and 150. x = 49 and x = 50 both give column 1, while x = 51 is
// already past its beginning and gives column 2.
struct ScrollCase {
    int64_t x;
    int64_t y;
    CellPosition start;
};

// Columns are 50 wide, rows 24 high: a cell that begins before the scroll position is
// passed by; the last one never is.
const ScrollCase kScrollCases[] = {
    {0, 0, {0, 0}},   {1, 1, {1, 1}},   {50, 24, {1, 1}},
    {49, 23, {1, 1}}, {51, 25, {2, 2}}, {100, 48, {2, 2}},
    {101, 0, {0, 3}}, {0, 49, {3, 0}},  {1 << 30, 1 << 30, {3, 3}},
};

class ScrolledStart : public testing::TestWithParam<ScrollCase> {};

TEST_P(ScrolledStart, WithoutFocusStartsAtTopLeftCellInView) {
    Grid grid(GridDesign{.rowHeight = 24, .columnWidth = 50});
    grid.AppendRows(3);
    grid.AppendColumns(3);
    // An appended column need not have the design's width, so the widths are set here to the 50
    // that the cases count on.
    for (int c = 0; c < 4; ++c)
        grid.SetColumnWidth(c, 50);
    grid.SetScroll(GetParam().x, GetParam().y);
    PasteText(grid, "s");
    EXPECT_EQ(LandingCell(grid), GetParam().start);
}

INSTANTIATE_TEST_SUITE_P(, ScrolledStart, testing::ValuesIn(kScrollCases));

TEST(Paste, FocusCellWinsOverScrollPosition) {
    Grid grid;
    FillLetters(grid, 4, 4);
    grid.SetScroll(1000, 1000);
    grid.MoveFocus(1, 1);
    // x, y and z fill row 1 from the focus column. The next line starts at that column again, not
    // at column 0, so u lands at (2, 1) and the i at (2, 0) stays.
    PasteText(grid, "x\ty\tz\nu");
    EXPECT_EQ(grid.CellTextView(1, 1), "x");
    EXPECT_EQ(grid.CellTextView(1, 2), "y");
    EXPECT_EQ(grid.CellTextView(1, 3), "z");
    EXPECT_EQ(grid.CellTextView(2, 1), "u");
    EXPECT_EQ(grid.CellTextView(2, 0), "i");
    EXPECT_EQ(grid.CellTextView(0, 1), "b");
}

TEST(Paste, HiddenRowsAndColumnsAreSkipped) {
    Grid grid;
    FillLetters(grid, 4, 4);
    grid.SetColumnWidth(1, 0);
    grid.SetRowHeight(2, 0);
    grid.MoveFocus(0, 0);
    // A hidden row or column uses up none of the pasted cells: 2 lands in column 2 because column
    // 1 is hidden, and the third line lands in row 3. The hidden cells keep their letters.
    PasteText(grid, "1\t2\t3\n4\t5\t6\n7\t8\t9");
    std::vector<std::string> expected = {"1", "b", "2", "3", "4", "f", "5", "6",
                                         "i", "j", "k", "l", "7", "n", "8", "9"};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(grid.CellTextView(r, c), expected[r * 4 + c]);
    }
}

TEST(Paste, HiddenTopLeftCellInViewPassesToNextVisible) {
    Grid grid;
    FillLetters(grid, 3, 4);
    grid.SetColumnWidth(0, 50);
    grid.SetColumnWidth(1, 0);
    // Row 0 begins at the scroll position and is hidden too, so the start moves down as well as
    // right.
    grid.SetRowHeight(0, 0);
    // The scroll ends exactly where column 1 begins: it is the start, but hidden.
    grid.SetScroll(50, 0);
    PasteText(grid, "s");
    EXPECT_EQ(LandingCell(grid), (CellPosition{1, 2}));
}

TEST(Paste, OneRedrawForTheWholePaste) {
    Grid grid;
    FillLetters(grid, 3, 3);
    CountingObserver observer;
    grid.SetObserver(&observer);
    PasteText(grid, "1\t2\t3\n4\t5\t6\n7\t8\t9\n");
    EXPECT_EQ(observer.changes, 1);
    EXPECT_EQ(grid.CellTextView(2, 2), "9");
}

TEST_F(ClipboardTest, PasteReadsClipboardAndLeavesIt) {
    Grid grid;
    FillLetters(grid, 2, 2);
    memory_clipboard::Content() = std::string("1\t2\r\n3\t4\r\n\0", 11);
    PasteFromClipboard(grid);
    EXPECT_EQ(grid.CellTextView(0, 0), "1");
    EXPECT_EQ(grid.CellTextView(1, 1), "4");
    EXPECT_EQ(memory_clipboard::Content(), std::string("1\t2\r\n3\t4\r\n\0", 11));
}

TEST_F(ClipboardTest, PasteIntoGridThatIsNotEditableWritesNothing) {
    // The design holds back the paste but not writes by the program: the fill still puts a and b
    // in place.
    Grid grid(GridDesign{.editable = false});
    FillLetters(grid, 1, 2);
    memory_clipboard::Content() = std::string("1\t2\0", 4);
    PasteFromClipboard(grid);
    EXPECT_EQ(grid.CellTextView(0, 0), "a");
    EXPECT_EQ(grid.CellTextView(0, 1), "b");
}

TEST_F(ClipboardTest, PasteFromClipboardWithoutTextWritesNothing) {
    Grid grid;
    FillLetters(grid, 1, 1);
    // The first pass has no text on the clipboard, the second has text but a clipboard that is
    // held open. Neither may throw, unlike a copy that the clipboard refuses.
    for (bool heldOpen : {false, true}) {
        memory_clipboard::Content() = heldOpen ? std::optional<std::string>("1\0") : std::nullopt;
        memory_clipboard::HeldOpen() = heldOpen;
        PasteFromClipboard(grid);
        EXPECT_EQ(grid.CellTextView(0, 0), "a");
    }
}

}  // namespace
