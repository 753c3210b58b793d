/*
 * Measures tables through the real system clipboard: each test places raw bytes there, calls
 * MeasureClipboardTable and compares the rows and columns it gives. The clipboard is shared by the
 * whole session, so what a test placed must stay there until it is measured.
 */
#include "tool/table_measuring.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "measuring_cases.h"
#include "win32/clipboard_helpers.h"

namespace {

using measuring_cases::Case;

TEST(ClipboardHolder, HoldsClipboardOpen) {
    clipboard_helpers::HoldClipboardOpenIfAsked();
}

class RealClipboardMeasuring : public testing::TestWithParam<Case> {};

TEST_P(RealClipboardMeasuring, CountsRowsAndColumns) {
    const Case& c = GetParam();
    if (c.content) {
        clipboard_helpers::PutRawText(std::string(*c.content) + '\0');
    } else {
        clipboard_helpers::PutRawText(std::nullopt);
    }
    // No count can be -7, so a size the call left untouched would show, even where zero is
    // expected.
    TableSize size = {-7, -7};
    MeasureClipboardTable(size);
    EXPECT_EQ(size, (TableSize{c.rows, c.columns}));
}

INSTANTIATE_TEST_SUITE_P(, RealClipboardMeasuring, testing::ValuesIn(measuring_cases::kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RealClipboardMeasuringHeld, ClipboardHeldOpenByAnotherProcessGivesNoTable) {
    clipboard_helpers::PutRawText(std::string_view("a\tb\r\n\0", 6));
    clipboard_helpers::ClipboardHeldByAnotherProcess holder;
    ASSERT_TRUE(holder.Holding());
    TableSize size = {3, 3};
    MeasureClipboardTable(size);
    EXPECT_EQ(size, (TableSize{0, 0}));
}

}  // namespace
