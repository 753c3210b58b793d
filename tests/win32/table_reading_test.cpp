// The clipboard table reading through the real clipboard: the raw bytes a program placed,
// measured and imported.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "runtime/clipboard.h"
#include "tests/support/grid_tables.h"
#include "tests/table_reading_cases.h"
#include "tests/win32/clipboard_helpers.h"
#include "tool/job.h"

namespace {

using grid_tables::Read;
using table_reading_cases::Case;

TEST(ClipboardHolder, HoldsClipboardOpen) {
    clipboard_helpers::HoldClipboardOpenIfAsked();
}

class RealClipboardReading : public testing::TestWithParam<Case> {};

TEST_P(RealClipboardReading, MeasuresAndImportsTheSameTable) {
    const Case& c = GetParam();
    if (c.content) {
        // The null byte that ends clipboard text is added here; a case without content passes
        // nullopt, which is distinct from an empty text.
        clipboard_helpers::PutRawText(std::string(*c.content) + '\0');
    } else {
        clipboard_helpers::PutRawText(std::nullopt);
    }
    Grid raw(GridDesign{.columnWidth = 50});
    const ClipboardTextReader clipboard;
    EXPECT_EQ(ImportTable(raw, clipboard.Text(), 40), (TableSize{c.rows, c.columns}));
    // The returned size alone would not show misplaced text, so the cells are read back and
    // compared as well.
    EXPECT_EQ(Read(raw), c.grid);
}

INSTANTIATE_TEST_SUITE_P(, RealClipboardReading, testing::ValuesIn(table_reading_cases::kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RealClipboardReadingHeld, ClipboardHeldOpenByAnotherProcessGivesNoTable) {
    // The length is given because the literal holds a null byte: a, TAB, b, CR, LF and the null
    // make 6.
    clipboard_helpers::PutRawText(std::string_view("a\tb\r\n\0", 6));
    clipboard_helpers::ClipboardHeldByAnotherProcess holder;
    // Without this check, a holder that failed to open the clipboard would leave the test
    // examining the ordinary case.
    ASSERT_TRUE(holder.Holding());
    // Built after the holder, so the reader meets a clipboard that is already held open.
    const ClipboardTextReader clipboard;
    EXPECT_EQ(MeasureClipboardTable(clipboard.Text()), (TableSize{0, 0}));
}

}  // namespace
