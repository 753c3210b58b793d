// The settings at the edit boxes' limit on a full-height table: every command ends soon,
// with a result or the out-of-memory box, the raw table untouched and the window usable.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/win32/app.h"
#include "tests/support/grid_fill.h"
#include "tests/support/window_test_support.h"
#include "tool/column_layout.h"
#include "tool/win32/main_window.h"

using namespace test_support;

namespace {

// The header is row 0, so the data rows run from 1 to 1,048,575.
constexpr int32_t kRows = 1'048'576;
constexpr int32_t kColumns = 8;

// Short texts; column 0 changes value every 30 data rows, the others at every row.
std::string CellText(int32_t row, int32_t column) {
    // Header texts carry no non-ASCII bytes; row 0 must be caught here because (0 - 1) / 30 below
    // would otherwise put it in the first group.
    if (row == 0)
        return "h" + std::to_string(column);
    // Integer division makes the groups: rows 1 to 30 give 0, row 31 gives 1, and the last row
    // gives 34,952. The modulo below therefore leaves column 0 alone, while the other columns
    // start again from 0 at row 100,000. A text is at most seven bytes long.
    int32_t value = column == 0 ? (row - 1) / 30 : row;
    return "\xB1\xB1" + std::to_string(value % 100000);
}

// Reduces the whole table to one number, so that a case can prove it unchanged without keeping a
// second copy of eight million cells.
uint64_t Checksum(const Grid& grid) {
    // The size goes in first, so that an added empty row or column also shows. Multiplying before
    // each addition makes the order of the bytes count, and unsigned overflow simply wraps.
    uint64_t sum = static_cast<uint64_t>(grid.RowCount()) * 1'000'003u + grid.ColumnCount();
    for (int32_t r = 0; r < grid.RowCount(); ++r) {
        for (int32_t c = 0; c < grid.ColumnCount(); ++c) {
            // Dereferenced without a test, since both indices stay below the grid's own counts.
            std::string_view text = *grid.CellTextView(r, c);
            for (char byte : text)
                sum = sum * 1099511628211u + static_cast<uint8_t>(byte);
        }
    }
    return sum;
}

// One setting of the three boxes, kept as text because it is written into edit boxes.
struct Extreme {
    const char* name;
    const wchar_t* groups;
    const wchar_t* rowsPerPage;
    const wchar_t* width;
};

// The cases share one window and one raw table, filled once for the suite; that is sound only as
// long as no command alters the table, which each case checks.
class ExtremeSettingsTest : public testing::TestWithParam<Extreme> {
  protected:
    static void SetUpTestSuite() {
        InitializeRuntime(ToolWindowDefinitions());
        ASSERT_TRUE(TryLoadWindow(MainWindow));
        Grid& raw = GridOf(高级表格_原始数据);
        // Stays open until the function returns, so the rebuild and the fill fall into a single
        // batch.
        Grid::BatchUpdate batch(raw);
        RebuildGrid(raw, kRows, kColumns, 40, true);
        test_support::FillGrid(raw, kRows, kColumns, CellText);
        // Taken after the fill and before any command has run: this is the value each case
        // compares with.
        rawChecksum = Checksum(raw);
        SetWindowTextW(ControlHandle(MainWindow, 编辑框_第N页变化则分页), L"1");
    }
    static void TearDownTestSuite() { UnloadWindow(MainWindow); }

    static inline uint64_t rawChecksum = 0;
};

TEST_P(ExtremeSettingsTest, EndsSoonWithAResultOrTheOutOfMemoryBox) {
    // Each case writes all three boxes, so nothing carries over from the case before it.
    SetWindowTextW(ControlHandle(MainWindow, 编辑框_分栏数), GetParam().groups);
    SetWindowTextW(ControlHandle(MainWindow, 编辑框_excel每页打印行数), GetParam().rowsPerPage);
    SetWindowTextW(ControlHandle(MainWindow, 编辑框_列宽), GetParam().width);
    SetForegroundWindow(MainWindowHandle());
    PumpMessages(100);

    // The measured time includes closing the box, since the helper returns after that.
    auto start = std::chrono::steady_clock::now();
    SeenMessageBox box = CloseMessageBoxesDuring([] {
        ClickAt(ControlHandle(MainWindow, 按钮_数据预处理), {10, 10});
    });
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    ASSERT_TRUE(box.shown);
    // Either ending passes, because whether a large result fits depends on the machine's memory.
    EXPECT_TRUE(box.text == L"内存不足。" || box.caption == L"处理成功，请继续。") << box.caption;
    // A hang guard, not a speed measure: the benchmarks time the commands.
    EXPECT_LT(seconds, 15.0);
    EXPECT_EQ(Checksum(GridOf(高级表格_原始数据)), rawChecksum);
    DWORD_PTR answer = 0;
    // WM_NULL asks for nothing, so a nonzero return just means that the window took the message
    // within a second.
    EXPECT_NE(
        SendMessageTimeoutW(MainWindowHandle(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer), 0);
    // A modal box disables its owner; the window must be enabled again once the box is gone.
    EXPECT_TRUE(IsWindowEnabled(MainWindowHandle()));
    std::printf("%s: %s in %.1f s\n", GetParam().name,
                box.text == L"内存不足。" ? "out of memory" : "result", seconds);
}

// The eight cases are all combinations of three settings, each either moderate (2 groups, 46 rows,
// width 40) or 32767.
INSTANTIATE_TEST_SUITE_P(Limits, ExtremeSettingsTest,
                         testing::Values(Extreme{"AsOpened", L"2", L"46", L"40"},
                                         Extreme{"Groups", L"32767", L"46", L"40"},
                                         Extreme{"RowsPerPage", L"2", L"32767", L"40"},
                                         Extreme{"Width", L"2", L"46", L"32767"},
                                         Extreme{"GroupsAndRows", L"32767", L"32767", L"40"},
                                         Extreme{"GroupsAndWidth", L"32767", L"46", L"32767"},
                                         Extreme{"RowsAndWidth", L"2", L"32767", L"32767"},
                                         Extreme{"All", L"32767", L"32767", L"32767"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
