/*
 * Checks the measuring of a table against the in-memory clipboard, where a test sets the content
 * and whether the clipboard counts as held open. The shared cases run through one parameterized
 * test; the held-open clipboard and the field count have tests of their own.
 */
#include "tool/table_measuring.h"

#include <gtest/gtest.h>

#include <string>

#include "measuring_cases.h"
#include "runtime/clipboard_memory.h"

namespace {

using measuring_cases::Case;

class MeasuringCases : public testing::TestWithParam<Case> {};

TEST_P(MeasuringCases, CountsRowsAndColumns) {
    const Case& c = GetParam();
    memory_clipboard::HeldOpen() = false;
    if (c.content) {
        memory_clipboard::Content() = std::string(*c.content) + '\0';
    } else {
        memory_clipboard::Content() = std::nullopt;
    }
    // Neither number is a possible result, so a measuring that leaves size alone fails even where
    // 0 by 0 is expected.
    TableSize size = {-7, -7};
    MeasureClipboardTable(size);
    EXPECT_EQ(size, (TableSize{c.rows, c.columns}));
}

INSTANTIATE_TEST_SUITE_P(, MeasuringCases, testing::ValuesIn(measuring_cases::kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeasureClipboardTable, ClipboardHeldOpenGivesNoTable) {
    // The length 6 counts the NUL; without it the string would stop before the NUL.
    memory_clipboard::Content() = std::string("a\tb\r\n\0", 6);
    memory_clipboard::HeldOpen() = true;
    TableSize size = {3, 3};
    MeasureClipboardTable(size);
    memory_clipboard::HeldOpen() = false;
    EXPECT_EQ(size, (TableSize{0, 0}));
}

TEST(CountFields, FieldsBetweenOneByteSeparators) {
    struct {
        std::string_view data;
        std::string_view separator;
        // A final separator opens no field: "a,b," split at commas has 2 fields, while "\ta" split
        // at tabs has 2 because its first field is empty.
        int32_t fields;
    } const cases[] = {
        {"", "\t", 1},    {"\t", "\t", 1},   {"\t\t", "\t", 2}, {"a\t\tb", "\t", 3},
        {"a,b,", ",", 2}, {"a\tb,", ",", 1}, {"\ta", "\t", 2},  {"abc", "\t", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountFields(c.data, c.separator), c.fields) << '"' << c.data << '"';
    }
}

}  // namespace
