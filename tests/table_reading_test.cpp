/*
 * Checks that measuring a clipboard table and importing it into a grid agree with each other and
 * with the shared cases, using the in-memory clipboard. The limit tests build their own texts and
 * bypass the clipboard, to reach the measuring in parts, quotes that find no partner and the
 * lookup of a field by offset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/clipboard.h"
#include "runtime/clipboard_memory.h"
#include "runtime/parallel.h"
#include "runtime/table_text.h"
#include "tests/support/grid_tables.h"
#include "tests/table_reading_cases.h"
#include "tool/job.h"

namespace {

using grid_tables::Read;
using table_reading_cases::Case;

class TableReading : public testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        // The in-memory clipboard keeps its state from one test to the next, so both values are
        // set afresh here.
        memory_clipboard::HeldOpen() = false;
        const Case& c = GetParam();
        memory_clipboard::Content() =
            c.content ? std::optional<std::string>(std::string(*c.content) + '\0') : std::nullopt;
    }
};

TEST_P(TableReading, MeasuresAndImportsTheSameTable) {
    const Case& c = GetParam();
    const ClipboardTextReader clipboard;
    EXPECT_EQ(MeasureClipboardTable(clipboard.Text()), (TableSize{c.rows, c.columns}));
    Grid raw(GridDesign{.columnWidth = 50});
    EXPECT_EQ(ImportTable(raw, clipboard.Text(), 40), (TableSize{c.rows, c.columns}));
    EXPECT_EQ(Read(raw), c.grid);
}

INSTANTIATE_TEST_SUITE_P(, TableReading, testing::ValuesIn(table_reading_cases::kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A text of many megabytes is measured in parts side by side, and must give the shape and line
// starts that one reader gives: lines of every width and line end, quoted fields whose line
// ends run across the parts' starts (so that those parts are read again), and a quote that
// never closes.
TEST(TableReadingLimits, ALargeTextMeasuredInPartsAgreesWithOneReader) {
    for (bool quotedAcross : {false, true}) {
        std::string text;
        const char* const kEnds[] = {"\r\n", "\n", "\r"};
        for (int32_t line = 0; line < 400'000; ++line) {
            // The widest line comes late, past four fifths of the lines, so the columns must be
            // the maximum over the parts. Elsewhere 1 + line % 5 gives 1 to 5 fields.
            const int32_t fields = line == 333'333 ? 12 : 1 + line % 5;
            for (int32_t field = 0; field < fields; ++field) {
                text += field ? "\t" : "";
                if (quotedAcross && line % 100'000 == 50'000 && field == 0)
                    text += "\"" + std::string(2'500'000, '\n') + "\"\"x\"";
                else if (line == 250'001 && field == 1)
                    text += "\"never";
                else
                    text += std::to_string(line);
            }
            text += kEnds[line % 3];
        }
        ASSERT_GT(PartsFor(static_cast<int64_t>(text.size() / 8)), 2u);

        TableSize expected;
        std::vector<size_t> expectedStarts;
        TableTextReader reader(text);
        while (!reader.AtEnd()) {
            // Taken before SkipLine moves on, so the offset is the start of row 0, 1000, 2000 and
            // so on, matching the step of 1000 passed below.
            if (expected.rows % 1000 == 0)
                expectedStarts.push_back(reader.Offset());
            expected.columns =
                std::max<int32_t>(expected.columns, static_cast<int32_t>(reader.SkipLine()));
            ++expected.rows;
        }
        std::vector<size_t> starts;
        EXPECT_EQ(MeasureClipboardTable(text, 1000, starts), expected) << quotedAcross;
        EXPECT_EQ(starts, expectedStarts) << quotedAcross;
    }
}

// No quote here stands before a tab or a line end, so none closes. Searching from each field to
// the end of these 600,000 bytes would pass about 60 billion. The 200,000 tabs give 200,001
// fields, as the tab before the line end opens an empty one.
TEST(TableReadingLimits, QuotesThatNeverCloseLeaveEveryFieldOrdinary) {
    std::string text;
    for (int i = 0; i < 200'000; ++i)
        text += "\"a\t";
    text += "\r\n";
    EXPECT_EQ(MeasureClipboardTable(text), (TableSize{1, 200'001}));
}

TEST(TableReadingLimits, FieldAtFindsRowAndColumnOfAnOffset) {
    const std::string_view text = "t\tu\r\n\"x\ny\"\tb?\r\nc\td";
    EXPECT_EQ(FieldAt(text, 0), (TablePosition{0, 0}));
    // The line end inside the quotes starts no row, so y is still in row 1, column 0.
    EXPECT_EQ(FieldAt(text, text.find('y')), (TablePosition{1, 0}));
    EXPECT_EQ(FieldAt(text, text.find('?')), (TablePosition{1, 1}));
    EXPECT_EQ(FieldAt(text, text.size() - 1), (TablePosition{2, 1}));
}

}  // namespace
