// The three commands in the real window, with the real clipboard and message boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/clipboard.h"
#include "runtime/win32/app.h"
#include "tests/support/grid_tables.h"
#include "tests/support/win32_clipboard_text.h"
#include "tests/support/window_test_support.h"
#include "tests/win32/clipboard_helpers.h"
#include "tool/column_layout.h"
#include "tool/win32/main_window.h"

using namespace test_support;

namespace {

using grid_tables::Read;
using grid_tables::Table;

constexpr wchar_t kCaption[] = L"处理成功，请继续。";
constexpr wchar_t kPreprocessStart[] = L"信息已经复制到剪贴板，请把数据粘贴到Excel或其它电子表格中";
constexpr wchar_t kReprocessText[] =
    L"信息已经复制到剪贴板，请把刚才处理好格式的区域中，删除原有数据，再次粘贴，并检查底端有无空行"
    L"。";

const Table kWorkedExample = {{"k", "v"}, {"x", "1"}, {"x", "2"}, {"x", "3"},
                              {"x", "4"}, {"y", "5"}, {"y", "6"}, {"z", "7"}};

HWND Handle(ControlId id) {
    return ControlHandle(MainWindow, id);
}

void SetRaw(const Table& table) {
    grid_tables::Load(GridOf(高级表格_原始数据), table);
}

void SetBox(ControlId id, const wchar_t* text) {
    SetWindowTextW(Handle(id), text);
}
void SetTick(ControlId id, bool ticked) {
    SendMessageW(Handle(id), BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

class CommandsTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { InitializeRuntime(ToolWindowDefinitions()); }

    void SetUp() override {
        ASSERT_TRUE(TryLoadWindow(MainWindow));
        SetForegroundWindow(MainWindowHandle());
        PumpMessages(150);
    }
    void TearDown() override {
        UnloadWindow(MainWindow);
        PumpMessages(50);
    }

    // Clicks a button as the user does and closes the box the command ends with.
    SeenMessageBox Click(ControlId button) {
        return CloseMessageBoxesDuring([&] { ClickAt(Handle(button), {10, 10}); });
    }

    // The worked example's settings: 2 groups, 3 rows a page, breaks on column 1, filled.
    void WorkedExampleSettings() {
        SetRaw(kWorkedExample);
        SetBox(编辑框_分栏数, L"2");
        SetBox(编辑框_excel每页打印行数, L"3");
        SetBox(编辑框_第N页变化则分页, L"1");
        SetTick(选择框_根据某列来分页, true);
        SetTick(选择框_是否空行填充, true);
    }
};

TEST_F(CommandsTest, BothButtonsLayOutCopyAndSayHowToPaste) {
    WorkedExampleSettings();
    const std::string expectedText =
        "k\tv\t\tk\tv\nx\t1\t\tx\t4\nx\t2\t\t\t\nx\t3\t\t\t\ny\t5\t\t\t\ny\t6\t\t\t\n"
        "\t\t\t\t\nz\t7\t\t\t";
    const Table expectedGrid = {{"k", "v", "", "k", "v"}, {"x", "1", "", "x", "4"},
                                {"x", "2", "", "", ""},   {"x", "3", "", "", ""},
                                {"y", "5", "", "", ""},   {"y", "6", "", "", ""},
                                {"", "", "", "", ""},     {"z", "7", "", "", ""}};
    for (ControlId button : {按钮_数据预处理, 按钮_数据再处理}) {
        SetClipboardText("old");
        SeenMessageBox box = Click(button);
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(box.caption, kCaption);
        if (button == 按钮_数据预处理) {
            EXPECT_EQ(box.text.rfind(kPreprocessStart, 0), 0u);
        } else {
            EXPECT_EQ(box.text, kReprocessText);
        }
        EXPECT_EQ(box.icon, LoadIconW(nullptr, IDI_ASTERISK));
        EXPECT_EQ(GetClipboardText(), expectedText);
        const Grid& result = GridOf(高级表格_中间结果);
        EXPECT_EQ(Read(result), expectedGrid);
        EXPECT_FALSE(result.HasSelection());
        EXPECT_EQ(result.Focus(), (CellPosition{0, 0}));
        EXPECT_EQ(Read(GridOf(高级表格_原始数据)), kWorkedExample);
    }
}

struct SettingsCase {
    const char* name;
    const wchar_t* groups;
    const wchar_t* rowsPerPage;
    bool breaks;
    const wchar_t* breakColumn;
    int32_t resultRows;
    int32_t resultColumns;
};

class CommandSettingsTest : public CommandsTest,
                            public testing::WithParamInterface<SettingsCase> {};

// The boxes as the commands read them: an unticked switch or an empty box means no breaks,
// and empty boxes leave the layout's defaults.
TEST_P(CommandSettingsTest, ReadsTheBoxesAsTheyStand) {
    const SettingsCase& c = GetParam();
    // 100 data rows, one change of value in column 1: x up to row 49, y from row 50.
    Table raw(101, {"x", "v"});
    for (size_t r = 50; r < raw.size(); ++r)
        raw[r][0] = "y";
    SetRaw(raw);
    SetBox(编辑框_分栏数, c.groups);
    SetBox(编辑框_excel每页打印行数, c.rowsPerPage);
    SetBox(编辑框_第N页变化则分页, c.breakColumn);
    SetTick(选择框_根据某列来分页, c.breaks);
    SetTick(选择框_是否空行填充, false);
    ASSERT_TRUE(Click(按钮_数据预处理).shown);
    EXPECT_EQ(GridOf(高级表格_中间结果).RowCount(), c.resultRows);
    EXPECT_EQ(GridOf(高级表格_中间结果).ColumnCount(), c.resultColumns);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandSettingsTest,
    testing::Values(
        // The switch off: the 1 in the box plays no part; pages of 10 rows in 2 groups.
        SettingsCase{"SwitchOffIgnoresTheBox", L"2", L"10", false, L"1", 51, 5},
        // The switch on: the change at row 50 cuts the third page short after 9 rows.
        SettingsCase{"SwitchOnBreaks", L"2", L"10", true, L"1", 1 + 10 + 10 + 9 + 10 + 10 + 10, 5},
        SettingsCase{"SwitchOnWithAnEmptyBox", L"2", L"10", true, L"", 51, 5},
        // Empty boxes: 2 groups of 46 rows.
        SettingsCase{"EmptyBoxesGiveDefaults", L"", L"", false, L"", 1 + 46 + 8, 5},
        SettingsCase{"ThreeGroups", L"3", L"10", false, L"", 1 + 40, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandsTest, PreprocessAndReprocessGiveTheSameText) {
    WorkedExampleSettings();
    ASSERT_TRUE(Click(按钮_数据预处理).shown);
    std::string first = GetClipboardText();
    ASSERT_TRUE(Click(按钮_数据再处理).shown);
    EXPECT_EQ(GetClipboardText(), first);
}

// While the closing box is up, the main window takes no click: the import does not run.
TEST_F(CommandsTest, NoCommandStartsWhileTheBoxIsUp) {
    WorkedExampleSettings();
    static POINT importButton;
    importButton = ScreenPoint(Handle(按钮_导入数据), {10, 10});
    static int step;
    static bool enabledDuringBox;
    step = 0;
    enabledDuringBox = true;
    UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND box = FindMessageBox();
        if (!box)
            return;
        if (step == 0) {
            enabledDuringBox = IsWindowEnabled(MainWindowHandle());
            MoveMouseTo(importButton);
            MouseButton(true);
            MouseButton(false);
        } else if (step == 4) {
            PressOk(box);
        }
        ++step;
    });
    ClickAt(Handle(按钮_数据预处理), {10, 10});
    PumpMessages(200);
    KillTimer(nullptr, timer);
    EXPECT_GE(step, 4);
    EXPECT_FALSE(enabledDuringBox);
    EXPECT_TRUE(IsWindowEnabled(MainWindowHandle()));
    // An import would have replaced the raw table with the clipboard's result text.
    EXPECT_EQ(Read(GridOf(高级表格_原始数据)), kWorkedExample);
}

// 32767 groups of 32767 rows over a wide, long table cannot be held: the out-of-memory box,
// and the window goes on with both grids and the clipboard as they were.
TEST_F(CommandsTest, TooLargeAResultEndsInTheOutOfMemoryBoxAndChangesNothing) {
    WorkedExampleSettings();
    Click(按钮_数据预处理);
    const Table result = Read(GridOf(高级表格_中间结果));
    Table raw(60, std::vector<std::string>(1000, "w"));
    SetRaw(raw);
    SetBox(编辑框_分栏数, L"32767");
    SetBox(编辑框_excel每页打印行数, L"32767");
    SetTick(选择框_根据某列来分页, false);
    SetClipboardText("before");
    SeenMessageBox box = Click(按钮_数据预处理);
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, L"内存不足。");
    EXPECT_EQ(box.icon, LoadIconW(nullptr, IDI_EXCLAMATION));
    EXPECT_EQ(GetClipboardText(), "before");
    EXPECT_EQ(Read(GridOf(高级表格_原始数据)), raw);
    EXPECT_EQ(Read(GridOf(高级表格_中间结果)), result);

    WorkedExampleSettings();
    box = Click(按钮_数据预处理);
    EXPECT_EQ(box.caption, kCaption);
    EXPECT_EQ(GridOf(高级表格_中间结果).RowCount(), 8);
}

TEST_F(CommandsTest, ImportMeasuresRebuildsAndPastes) {
    SetBox(编辑框_列宽, L"40");
    SetClipboardText("t\tu\r\na,b\t\r\nc\td\te\r\n");
    const SeenMessageBox box = Click(按钮_导入数据);
    EXPECT_FALSE(box.shown);  // nothing was replaced
    const Grid& raw = GridOf(高级表格_原始数据);
    EXPECT_EQ(Read(raw), (Table{{"t", "u", ""}, {"a,b", "", ""}, {"c", "d", "e"}}));
    EXPECT_EQ(raw.ColumnWidth(0), 40);
    EXPECT_EQ(raw.ColumnWidth(2), 40);
    EXPECT_FALSE(raw.Focus());

    // An empty clipboard: one empty cell, shown selected.
    SetClipboardText("");
    ClickAt(Handle(按钮_导入数据), {10, 10});
    PumpMessages(100);
    EXPECT_EQ(Read(raw), (Table{{""}}));
    EXPECT_TRUE(raw.IsSelected(0, 0));
    EXPECT_EQ(raw.ColumnWidth(0), 50);
}

TEST_F(CommandsTest, ImportingTwiceGivesTheSameGridAndDropsTheEditsBetween) {
    SetBox(编辑框_列宽, L"40");
    SetClipboardText("t\tu\r\na\tb\r\n");
    ClickAt(Handle(按钮_导入数据), {10, 10});
    PumpMessages(100);
    Grid& raw = GridOf(高级表格_原始数据);
    const Table first = Read(raw);
    raw.SetCellText(1, 1, "edited");
    raw.SetColumnWidth(0, 90);
    ClickAt(Handle(按钮_导入数据), {10, 10});
    PumpMessages(100);
    EXPECT_EQ(Read(raw), first);
    EXPECT_EQ(raw.ColumnWidth(0), 40);
}

// A width of 1 or less, or none, leaves the widths the rebuild gives: the design width for
// the first column and 18 pixels for every appended one.
TEST_F(CommandsTest, ImportSetsOnlyAWidthAboveOne) {
    SetClipboardText("a\tb\tc\r\n");
    for (const wchar_t* width : {L"0", L"1", L"-5", L""}) {
        SetBox(编辑框_列宽, width);
        ClickAt(Handle(按钮_导入数据), {10, 10});
        PumpMessages(100);
        const Grid& raw = GridOf(高级表格_原始数据);
        ASSERT_EQ(raw.ColumnCount(), 3);
        EXPECT_EQ(raw.ColumnWidth(0), 50) << "width \"" << width << '"';
        EXPECT_EQ(raw.ColumnWidth(1), kAppendedColumnWidth);
        EXPECT_EQ(raw.ColumnWidth(2), kAppendedColumnWidth);
    }
}

// The import's refusal, a table over the grid's budget: the out-of-memory box, and the
// grid keeps the table it had, the user's edits included.
TEST_F(CommandsTest, RefusedImportChangesNothing) {
    SetClipboardText("t\tu\r\na\tb\r\n");
    Click(按钮_导入数据);
    Grid& raw = GridOf(高级表格_原始数据);
    raw.SetCellText(1, 1, "edited");
    const Table before = Read(raw);
    raw.SetCellBudget(8);
    SetClipboardText("a\tb\tc\r\nd\te\tf\r\ng\th\ti\r\n");
    SeenMessageBox box = Click(按钮_导入数据);
    raw.SetCellBudget(Grid::kDefaultCellBudget);
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, L"内存不足。");
    EXPECT_EQ(Read(raw), before);
    EXPECT_EQ(GetClipboardText(), "a\tb\tc\r\nd\te\tf\r\ng\th\ti\r\n");
}

// The clipboard held open by another program when the result goes there: the error box, no
// success box, and the clipboard and the result grid as they were.
TEST_F(CommandsTest, ExportRefusedByTheClipboardShowsTheErrorAndChangesNothing) {
    WorkedExampleSettings();
    Click(按钮_数据预处理);
    const Table result = Read(GridOf(高级表格_中间结果));
    SetRaw({{"t", "u"}, {"a", "b"}});
    SetClipboardText("before");
    SeenMessageBox box;
    {
        clipboard_helpers::ClipboardHeldByAnotherProcess holder;
        ASSERT_TRUE(holder.Holding());
        box = Click(按钮_数据预处理);
    }
    ASSERT_TRUE(box.shown);
    EXPECT_NE(box.caption, kCaption);
    EXPECT_EQ(box.icon, LoadIconW(nullptr, IDI_HAND));
    EXPECT_EQ(GetClipboardText(), "before");
    EXPECT_EQ(Read(GridOf(高级表格_中间结果)), result);
}

// A name such as 刘䶮 arrives from a Unicode program as 刘? in the code page: the table is
// imported as it came, and a warning says how many characters were replaced and where.
TEST_F(CommandsTest, ImportTellsOfCharactersTheCodePageCannotHold) {
    const std::wstring table = L"姓名\t备注\r\n刘\u4DAE\t好?\r\n王\tx\U00020000\r\n";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (table.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), table.c_str(), (table.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    const SeenMessageBox box = Click(按钮_导入数据);
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.icon, LoadIconW(nullptr, IDI_WARNING));
    EXPECT_NE(box.text.find(L"2个字符"), std::wstring::npos) << box.text;
    EXPECT_NE(box.text.find(L"第2行第1列"), std::wstring::npos) << box.text;
    const Grid& raw = GridOf(高级表格_原始数据);
    EXPECT_EQ(raw.RowCount(), 3);
    EXPECT_EQ(raw.CellTextView(1, 0), "\xC1\xF5?");
    EXPECT_EQ(raw.CellTextView(1, 1), "\xBA\xC3?");
}

TEST(ClipboardHolder, HoldsClipboardOpen) {
    clipboard_helpers::HoldClipboardOpenIfAsked();
}

}  // namespace
