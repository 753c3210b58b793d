#include <gtest/gtest.h>

#include <string>

#include "runtime/clipboard.h"
#include "runtime/clipboard_memory.h"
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
    EXPECT_EQ(FieldAt(text, text.find('y')), (TablePosition{1, 0}));
    EXPECT_EQ(FieldAt(text, text.find('?')), (TablePosition{1, 1}));
    EXPECT_EQ(FieldAt(text, text.size() - 1), (TablePosition{2, 1}));
}

}  // namespace
