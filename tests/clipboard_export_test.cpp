/*
 * Fills grids, exports their selected block to an in-memory clipboard and compares the bytes left
 * there, or pastes them into a second grid and compares the cells. The clipboard's content, its
 * held-open flag and the lead byte ranges are state shared by the tests. The fixture resets the
 * flag and the ranges but not the content, so a test that depends on earlier content sets it
 * first. Large tables check the writing in parts, and the layout's direct export is held against
 * the export of the grid it fills.
 */
#include "tool/clipboard_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "runtime/clipboard.h"
#include "runtime/clipboard_memory.h"
#include "runtime/grid_clipboard.h"
#include "runtime/parallel.h"
#include "runtime/table_text.h"
#include "runtime/text.h"
#include "tests/export_example.h"
#include "tests/support/grid_fill.h"
#include "tests/support/grid_tables.h"
#include "tool/column_layout.h"

namespace {

using namespace std::string_view_literals;
using grid_tables::Load;
using grid_tables::Read;
using grid_tables::Table;

// The clipboard's content includes its terminating zero, so an expected text must carry one too:
// even an empty export is one byte long.
std::string WithNul(std::string_view text) {
    return std::string(text) + '\0';
}

class Export : public testing::Test {
  protected:
    void SetUp() override { memory_clipboard::HeldOpen() = false; }
    // ExportCases switches the lead byte ranges. Without the reset here, later tests would split
    // their GBK bytes by the ranges of another code page.
    void TearDown() override {
        memory_clipboard::HeldOpen() = false;
        SetLeadByteRanges(kCodePage936LeadBytes);
    }
};

TEST_F(Export, WorkedExampleByteForByte) {
    Grid grid;
    export_example::Fill(grid);
    ExportToClipboard(grid);
    EXPECT_EQ(memory_clipboard::Content(), WithNul(export_example::kStripped));
    // The 45 bytes of kStripped and the terminating zero.
    EXPECT_EQ(memory_clipboard::Content()->size(), 46u);
}

// 0xA1 lies between the two ranges, so it is a whole character here, though a lead byte in code
// page 936. In LeadBytesOf932 the space after it therefore goes, while the space after 0x81 stays
// as a second byte.
constexpr LeadByteRange kCodePage932LeadBytes[] = {{0x81, 0x9F}, {0xE0, 0xFC}};

struct ExportCase {
    const char* name;
    Table cells;
    std::string_view text;
    // A span owns nothing, so it must refer to an array that outlives the case. An empty span
    // makes every byte a character of its own.
    std::span<const LeadByteRange> leadBytes = kCodePage936LeadBytes;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of a dump of its
// bytes.
void PrintTo(const ExportCase& c, std::ostream* out) {
    *out << c.name;
}

// A macro, so that it joins neighbouring literals; the empty literal after it in the table gives
// the whole text its sv suffix.
#define DIQU "\xB5\xD8\xC7\xF8" /* 地区 */

// Spaces are removed by character, not by byte: in "\x81  x" the first space is the second half of
// a character and stays, the second goes. A lead byte without its second byte is dropped only at
// the very end of the text. A cell with a tab, a line break or a quote is quoted and its quotes
// doubled, so a "b becomes "a""b".
const ExportCase kExportCases[] = {
    {"OneSpaceBecomesEmpty", {{" "}}, ""sv},
    {"SpacesInsideGo", {{"A  B"}}, "AB"sv},
    {"SpacesAtBothEndsGo", {{" a", "b "}, {" c ", "   "}}, "a\tb\nc\t"sv},
    {"DoubleByteTextsStay", {{DIQU " " DIQU}}, DIQU DIQU ""sv},
    {"IdeographicSpacesStay", {{"\xA1\xA1\xA1\xA1"}}, "\xA1\xA1\xA1\xA1"sv},
    {"SpaceAfterLeadByteIsItsSecondByte", {{"\x81  x"}}, "\x81 x"sv},
    {"LoneFinalLeadByteDropped", {{"a", "b \xB5"}}, "a\tb"sv},
    {"LoneLeadByteBeforeSeparatorStays", {{"a \xB5", "b"}}, "a\xB5\tb"sv},
    {"FinalTwoByteCharacterKept", {{"a b" DIQU}}, "ab" DIQU ""sv},
    {"EuroOf936IsOneByte",
     {{"\x80 5", "5\x80"}},
     "\x80"
     "5\t5\x80"sv},
    {"WithoutLeadBytesEveryHighByteIsOne", {{"\xB5 x\xB5"}}, "\xB5x\xB5"sv, {}},
    {"LeadBytesOf932", {{"\x81 x\xA1 \xE0"}}, "\x81 x\xA1"sv, kCodePage932LeadBytes},
    {"TabInCellIsQuoted", {{"\xBC\xD7\t\xD2\xD2", "b"}}, "\"\xBC\xD7\t\xD2\xD2\"\tb"sv},
    {"LineBreaksInCellAreQuoted", {{"x\ny", "p\r\nq"}}, "\"x\ny\"\t\"p\r\nq\""sv},
    {"QuotesInCellAreDoubled", {{"\"x\"", "a \"b"}}, "\"\"\"x\"\"\"\t\"a\"\"b\""sv},
    {"QuotedCellLosesItsSpacesToo", {{" a b\tc "}}, "\"ab\tc\""sv},
};

#undef DIQU

// Takes WithParamInterface because Export already derives from testing::Test; TestWithParam would
// bring in that base a second time.
class ExportCases : public Export, public testing::WithParamInterface<ExportCase> {};

TEST_P(ExportCases, WritesTheCellsStrippedAndQuoted) {
    const ExportCase& c = GetParam();
    SetLeadByteRanges(c.leadBytes);
    Grid grid;
    Load(grid, c.cells);
    // The export takes the selected block, and the bounds are inclusive, hence the last row and
    // column rather than the counts.
    grid.SelectRange(0, 0, grid.RowCount() - 1, grid.ColumnCount() - 1);
    ExportToClipboard(grid);
    EXPECT_EQ(memory_clipboard::Content(), WithNul(c.text));
}

INSTANTIATE_TEST_SUITE_P(, ExportCases, testing::ValuesIn(kExportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Export, ReadsBackAsTheSameCells) {
    const Table cells = {{"t", "\"Best\" of"}, {"x\ny", "p\tq"}, {"\"", ""}, {"a\r\nb", "c"}};
    Grid grid;
    Load(grid, cells);
    grid.SelectRange(0, 0, 3, 1);
    ExportToClipboard(grid);
    const ClipboardTextReader clipboard;
    EXPECT_EQ(MeasureClipboardTable(clipboard.Text()), (TableSize{4, 2}));
    Grid back;
    Load(back, Table(4, std::vector<std::string>(2)));
    PasteText(back, clipboard.Text());
    // Only one cell holds a space, so it alone comes back changed; tabs, line ends and quotes must
    // survive the round trip.
    Table expected = cells;
    expected[0][1] = "\"Best\"of";
    EXPECT_EQ(Read(back), expected);
}

// A block large enough to be written in parts side by side gives the text a single writer
// gives: the cells around each part's first row, hidden rows there, and the lone lead byte
// that only the very last cell loses.
TEST_F(Export, ALargeBlockWrittenInPartsReadsBackWhole) {
    constexpr int32_t kRows = 4100, kColumns = 256;
    // 4100 x 256 is 1,049,600 cells. If that no longer gave more than one part, the test would
    // pass without trying what it is for.
    ASSERT_GT(PartsFor(int64_t{kRows} * kColumns), 1u);
    Grid grid;
    grid.SetCellBudget(int64_t{kRows} * kColumns);
    // Apart from the quoted cells, each text is the cell's own running number, such as 258 for row
    // 1, column 2, so a cell lost or moved at a seam shows up.
    auto textOf = [](int32_t row, int32_t column) {
        if (column == 3 && row % 97 == 0)
            return "\"q " + std::to_string(row) + "\"\r\n.";  // quoted, with a line end
        return std::to_string(int64_t{row} * kColumns + column);
    };
    test_support::FillGrid(grid, kRows, kColumns, textOf);
    grid.SetCellText(kRows - 1, kColumns - 1, "\xB1\xB1\xC7");
    // Rows 1025, 2049, 2050 and 4098. They must differ from one another, since shownRows subtracts
    // the size of this list: 4100 - 4 = 4096.
    const std::vector<int32_t> hidden = {kRows / 4, kRows / 2 - 1, kRows / 2, kRows - 2};
    for (int32_t row : hidden)
        grid.SetRowHeight(row, 0);
    grid.SelectRange(0, 0, kRows - 1, kColumns - 1);
    ExportToClipboard(grid);

    const ClipboardTextReader clipboard;
    const int32_t shownRows = kRows - static_cast<int32_t>(hidden.size());
    ASSERT_EQ(MeasureClipboardTable(clipboard.Text()), (TableSize{shownRows, kColumns}));
    Grid back;
    back.SetCellBudget(grid.CellBudget());
    test_support::FillGrid(back, shownRows, kColumns, [](int32_t, int32_t) { return ""; });
    PasteText(back, clipboard.Text());
    int32_t backRow = 0;
    for (int32_t row = 0; row < kRows; ++row) {
        if (std::find(hidden.begin(), hidden.end(), row) != hidden.end())
            continue;
        for (int32_t column = 0; column < kColumns; ++column) {
            std::string expected = textOf(row, column);
            if (row == kRows - 1 && column == kColumns - 1)
                expected = "\xB1\xB1";
            else if (column == 3 && row % 97 == 0)
                expected = "\"q" + std::to_string(row) + "\"\r\n.";
            ASSERT_EQ(back.CellTextView(backRow, column), expected) << row << "," << column;
        }
        // Advances for shown rows only, so from row 1026 on it trails row by one, and by more
        // after each further hidden row.
        ++backRow;
    }
}

// The processing commands export the layout straight from the raw table; the text must be
// the export of the whole grid the layout fills: with breaks, fill, one group's rows running
// short, a table of only its title, cells that need stripping or quotes, a lone lead byte in
// the text's last cell, and a table large enough to be written in parts.
TEST_F(Export, TheLayoutsTextIsTheTextOfTheGridItFills) {
    // With nine rows to a key and pages filled to 46 rows, the result has about 1.5 million rows
    // of five columns, some 7.7 million cells, which fits the budget of 2^24.
    Table large(300'000, std::vector<std::string>(2));
    large[0] = {"k", "v"};
    for (size_t row = 1; row < large.size(); ++row)
        large[row] = {std::to_string(row / 9), row % 101 == 0 ? "a \"b\"\r\nc" : "x y"};
    const struct Case {
        Table raw;
        LayoutSettings settings;
    } cases[] = {
        {{{"k", "v"}, {"x", "1"}, {"x", "2"}, {"x", "3"}, {"x", "4"}, {"y", "5"}, {"z", "7"}},
         {.groupCount = 2, .rowsPerPage = 3, .breakColumn = 1, .fillWithBlankRows = true}},
        {{{"k", "v"}, {"x", "1"}, {"x", "2"}, {"y", "3"}},
         {.groupCount = 3, .rowsPerPage = 2, .breakColumn = 0}},
        {{{"title only", "t"}}, {.groupCount = 2, .rowsPerPage = 5}},
        {{{"t a", "u\tv"}, {"1 2", "\""}, {"", "\xB1\xB1\xC7"}},
         {.groupCount = 2, .rowsPerPage = 1, .breakColumn = 2}},
        {{{"t"}, {"a"}, {"b"}, {"\xB1\xB1\xC7"}}, {.groupCount = 2, .rowsPerPage = 2}},
        {large, {.groupCount = 2, .rowsPerPage = 46, .breakColumn = 1, .fillWithBlankRows = true}},
    };
    for (const Case& c : cases) {
        Grid raw;
        raw.SetCellBudget(int64_t{1} << 24);
        Load(raw, c.raw);
        const ColumnLayout layout(raw, c.settings, int64_t{1} << 24);
        ExportLayoutToClipboard(raw, layout);
        // A copy, because the second export below overwrites the clipboard.
        const std::optional<std::string> fromLayout = memory_clipboard::Content();
        Grid result;
        result.SetCellBudget(int64_t{1} << 24);
        FillColumnLayout(raw, layout, 40, result);
        result.SelectRange(0, 0, result.RowCount() - 1, result.ColumnCount() - 1);
        ExportToClipboard(result);
        // Compared by the first byte that differs: a diff of megabytes would take too long.
        const std::string& expected = memory_clipboard::Content().value();
        const std::string& text = fromLayout.value();
        // With both ends given, mismatch stops at the shorter text, so a text cut short reports
        // its own length.
        const size_t differs =
            std::mismatch(text.begin(), text.end(), expected.begin(), expected.end()).first -
            text.begin();
        ASSERT_TRUE(text == expected) << c.raw.size() << " rows, first difference at byte "
                                      << differs << " of " << expected.size();
    }
    // Two groups of two columns and the gap make five columns over at least half the rows: 750,000
    // cells at the least, as breaks and filling only add rows.
    ASSERT_GT(PartsFor(int64_t{300'000} * 5 / 2), 1u);
}

TEST_F(Export, WithoutBlockLeavesTheClipboard) {
    // The spaces and the final line end would not outlast an export, so a rewrite of the old text
    // would be noticed too.
    memory_clipboard::Content() = WithNul("x 1\ty 2\r\n");
    Grid grid;
    ExportToClipboard(grid);
    EXPECT_EQ(memory_clipboard::Content(), WithNul("x 1\ty 2\r\n"));
}

TEST_F(Export, RefusedByTheClipboardThrowsAndLeavesIt) {
    memory_clipboard::Content() = WithNul("a b");
    memory_clipboard::HeldOpen() = true;
    Grid grid;
    export_example::Fill(grid);
    EXPECT_ANY_THROW(ExportToClipboard(grid));
    memory_clipboard::HeldOpen() = false;
    EXPECT_EQ(memory_clipboard::Content(), WithNul("a b"));
}

}  // namespace
