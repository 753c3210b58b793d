// The main window in this process: its controls as built from the definitions, the edit
// boxes' integer input, the keyboard and mouse handling, the buttons' looks, and handler
// errors.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runtime/win32/app.h"
#include "runtime/win32/text_encoding.h"
#include "tests/support/window_test_support.h"
#include "tool/win32/commands.h"
#include "tool/win32/main_window.h"

using namespace test_support;

namespace {

// What the handlers of the test bindings saw.
struct HandlerLog {
    int imports = 0;
    int preprocesses = 0;
    int reprocesses = 0;
    std::string groupsText;  // 编辑框_分栏数 as the preprocessing handler read it
};
// Global because the event bindings take plain function pointers, which can carry no state of
// their own. SetUp resets both globals, so counts and actions do not leak from one test into the
// next.
HandlerLog gLog;
void (*gImportAction)() = nullptr;

void TestImport() {
    // Counted before the action runs: an action that throws or clicks another button still leaves
    // this call counted once, which the error and nesting tests rely on.
    ++gLog.imports;
    if (gImportAction)
        gImportAction();
}
void TestPreprocess() {
    ++gLog.preprocesses;
    // Read inside the handler, not after the click. A later read would show the normalised text
    // even if the normalisation had come after the handler.
    gLog.groupsText = ReadText(编辑框_分栏数);
}
void TestReprocess() {
    ++gLog.reprocesses;
}

// Only the three buttons are bound. The tool's own set also binds an event of MainWindow, so that
// handler does not run in these tests.
const EventBinding kTestEvents[] = {
    {按钮_导入数据, 0, TestImport},
    {按钮_数据预处理, 0, TestPreprocess},
    {按钮_数据再处理, 0, TestReprocess},
};

// The tool's window with the handlers above in place of the commands.
WindowDefinitionSet TestDefinitions() {
    // Static, because the returned set points at this object rather than holding it. It is copied
    // and patched once, on the first call, and later calls return the same window.
    static WindowDefinition window = [] {
        WindowDefinition copy = ToolWindowDefinitions()[0];
        copy.events = kTestEvents;
        return copy;
    }();
    return {&window, 1};
}

// Throws on an unknown id, so a mistyped control ends the test with a failure instead of being
// compared with some other control's values.
const ControlDefinition& DefinitionOf(ControlId id) {
    for (const ControlDefinition& control : ToolWindowDefinitions()[0].controls) {
        if (control.id == id)
            return control;
    }
    throw std::logic_error("no such control");
}

HWND Handle(ControlId id) {
    return ControlHandle(MainWindow, id);
}

class MainWindowTest : public testing::Test {
  protected:
    // Runs once per test suite, and each parameterised fixture derived from this class forms a
    // suite of its own. The runtime is therefore initialised again, with the same definitions,
    // within one process.
    static void SetUpTestSuite() { InitializeRuntime(TestDefinitions()); }

    void SetUp() override {
        gLog = {};
        gImportAction = nullptr;
        // A new window for each test, so texts, focus and column widths start from the design
        // values. A fatal failure here skips the test body, while TearDown still runs.
        ASSERT_TRUE(TryLoadWindow(MainWindow));
        window = MainWindowHandle();
        ASSERT_NE(window, nullptr);
        // The tests inject real mouse and keyboard input, which goes to whatever window is in
        // front. The pump gives the activation time to settle before the first press.
        SetForegroundWindow(window);
        PumpMessages(150);
        // Parks the mouse in the screen's corner, away from the centred window, so no button
        // starts a test in its hover colours because of where the last test left the pointer.
        MoveMouseTo({0, 0});
        PumpMessages(50);
    }
    void TearDown() override {
        UnloadWindow(MainWindow);
        PumpMessages(50);
    }

    // The control that has the focus, itself or through a child of it.
    ControlId FocusedControl() {
        // GetFocus sees the calling thread's windows only and gives null when the focus is
        // elsewhere. Null matches no control below, so the result is then 0.
        HWND focus = GetFocus();
        for (const ControlDefinition& control : ToolWindowDefinitions()[0].controls) {
            HWND handle = Handle(static_cast<ControlId>(control.id));
            // IsChild accepts descendants at any depth, so a control inside 分组框1 matches the group
            // box as well as itself. The first match in definition order is returned, which needs
            // the inner controls to be defined ahead of the box that holds them.
            if (focus == handle || IsChild(handle, focus))
                return static_cast<ControlId>(control.id);
        }
        return static_cast<ControlId>(0);
    }

    // Moving the focus is also how the tests make an edit box normalise its text: the box that
    // loses it does the work. Pumping afterwards handles what the change has posted.
    void Focus(ControlId id) {
        SetFocus(Handle(id));
        PumpMessages(30);
    }

    HWND window = nullptr;
};

TEST_F(MainWindowTest, StartsWithTheDesignValues) {
    EXPECT_EQ(ReadText(编辑框_列宽), "40");
    EXPECT_EQ(ReadText(编辑框_分栏数), "2");
    EXPECT_EQ(ReadText(编辑框_第N页变化则分页), "3");
    EXPECT_EQ(ReadText(编辑框_excel每页打印行数), "46");
    EXPECT_TRUE(ReadChecked(选择框_是否空行填充));
    EXPECT_TRUE(ReadChecked(选择框_根据某列来分页));
    for (ControlId grid : {高级表格_原始数据, 高级表格_中间结果}) {
        EXPECT_EQ(GridOf(grid).RowCount(), 1);
        EXPECT_EQ(GridOf(grid).ColumnCount(), 1);
        // Compared with an optional that holds an empty string: the cell has to exist and be
        // empty. A result without a value would fail.
        EXPECT_EQ(GridOf(grid).CellTextView(0, 0), std::optional<std::string>(""));
    }
    EXPECT_EQ(GridOf(高级表格_原始数据).ColumnWidth(0), 50);
    EXPECT_EQ(GridOf(高级表格_中间结果).ColumnWidth(0), 30);
    EXPECT_EQ(GridOf(高级表格_原始数据).RowHeight(0), 24);

    RECT rect;
    GetWindowRect(window, &rect);
    // Centred on the whole primary screen, taskbar included, with integer division. On a 1920 by
    // 1080 screen left is (1920 - 715) / 2 = 602 and top is (1080 - 535) / 2 = 272.
    EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - 715) / 2);
    EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - 535) / 2);
    EXPECT_EQ(rect.right - rect.left, 715);
    EXPECT_EQ(rect.bottom - rect.top, 535);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(FocusedControl(), 高级表格_原始数据);
}

TEST_F(MainWindowTest, WindowHasAFixedDialogFrameWithMinimiseButNoMaximiseBox) {
    LONG style = GetWindowLongW(window, GWL_STYLE);
    LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
    // WS_CAPTION consists of two bits, one of which is WS_BORDER, so the masked value is compared
    // as a whole. A test for non-zero would also pass for a window with a mere border.
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
    EXPECT_EQ(WindowTextOf(window), L"Varistel");
}

TEST_F(MainWindowTest, ControlsHaveTheirPlacesParentsTextsAndFlags) {
    for (const ControlDefinition& d : ToolWindowDefinitions()[0].controls) {
        SCOPED_TRACE("control " + std::to_string(d.id));
        HWND handle = Handle(static_cast<ControlId>(d.id));
        ASSERT_NE(handle, nullptr);
        // Positions in the definitions are relative to the direct parent, which is either the
        // window or another control, so the parent is checked before the rectangle measured in it.
        HWND parent =
            d.parentId == MainWindow ? window : Handle(static_cast<ControlId>(d.parentId));
        EXPECT_EQ(GetParent(handle), parent);
        RECT rect = RectInParent(handle);
        EXPECT_EQ(rect.left, d.left);
        EXPECT_EQ(rect.top, d.top);
        EXPECT_EQ(rect.right - rect.left, d.width);
        // An edit box may come out taller than defined, because it is raised to the height of one
        // text line. The exact height is checked in EditBoxesAreAtLeastOneLineOfTheirFontHigh.
        if (d.kind == ControlKind::EditBox) {
            EXPECT_GE(rect.bottom - rect.top, d.height);
        } else {
            EXPECT_EQ(rect.bottom - rect.top, d.height);
        }
        if (d.kind != ControlKind::Grid) {
            EXPECT_EQ(WindowTextOf(handle), Utf8ToWide(d.text));
        }
        EXPECT_EQ((GetWindowLongW(handle, GWL_STYLE) & WS_TABSTOP) != 0, d.tabStop);
        EXPECT_TRUE(IsWindowVisible(handle));
        EXPECT_TRUE(IsWindowEnabled(handle));
    }
}

TEST_F(MainWindowTest, TextsKeepTheirBlankRunsAndFullWidthCharacters) {
    EXPECT_EQ(WindowTextOf(Handle(选择框_根据某列来分页)),
              L"如果第      列变化则要分页(首列为第1列\xFF09");
    EXPECT_EQ(WindowTextOf(Handle(标签_每页多少行)),
              L"excel中每页打印    行（不含标题），分成    栏。要设置excel的\x201C页面设置\x201D"
              L"之工作表的顶端标题行。上表列宽");
    EXPECT_EQ(WindowTextOf(Handle(标签_使用说明)),
              L"复制表格数据到剪贴板→           →设置栏数及分页条件→            →在某空白表单中"
              L"\"粘贴\"。设置重复标题、设置格式，分页预览调整宽度 → 根据预览计算每页打印行数 → "
              L"清除此表单内容，仅保留格式。重新设置本软件中每页打印行数  →           → "
              L"重新粘贴到表单中。并打印。");
}

TEST_F(MainWindowTest, SiblingsAreStackedInDefinitionOrder) {
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one beneath it, so the ids come out
    // from front to back. Where siblings overlap, this order decides which of them is in front.
    auto stack = [](HWND parent) {
        std::vector<int> ids;
        for (HWND child = GetWindow(parent, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            ids.push_back(GetDlgCtrlID(child));
        }
        return ids;
    };
    EXPECT_EQ(
        stack(Handle(分组框1)),
        (std::vector<int>{按钮_数据再处理, 按钮_导入数据, 按钮_数据预处理, 选择框_是否空行填充,
                          编辑框_列宽, 编辑框_分栏数, 编辑框_第N页变化则分页, 选择框_根据某列来分页,
                          编辑框_excel每页打印行数, 标签_每页多少行, 标签_使用说明}));
    EXPECT_EQ(stack(window), (std::vector<int>{分组框1, 高级表格_中间结果, 高级表格_原始数据}));
}

TEST_F(MainWindowTest, EditBoxesAreAtLeastOneLineOfTheirFontHigh) {
    HDC dc = GetDC(window);
    // Text metrics describe the font selected in the device context, so the GUI font has to be
    // selected before the query. The previous one is put back before the context is released.
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    // One line of text plus the sunken edge above and below it. With a 16 pixel font and 2 pixel
    // edges the minimum is 20: a box defined 16 high becomes 20, one defined 24 high stays 24.
    int minimum = metrics.tmHeight + 2 * GetSystemMetrics(SM_CYEDGE);
    for (ControlId id :
         {编辑框_列宽, 编辑框_分栏数, 编辑框_第N页变化则分页, 编辑框_excel每页打印行数}) {
        RECT rect = RectInParent(Handle(id));
        EXPECT_EQ(rect.bottom - rect.top, std::max(DefinitionOf(id).height, minimum))
            << "control " << id;
        EXPECT_TRUE(GetWindowLongW(Handle(id), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
        // Without ES_NOHIDESEL a box hides its selection while another control has the focus. The
        // selection still exists, and SelectionTest checks that it is there on return.
        EXPECT_FALSE(GetWindowLongW(Handle(id), GWL_STYLE) & ES_NOHIDESEL);
    }
}

TEST_F(MainWindowTest, TypingDropsEverythingButDigitsAndMinusSigns) {
    Focus(编辑框_列宽);
    // Selects the whole text, so the first character typed replaces the initial 40 instead of
    // being added to it.
    SendMessageW(Handle(编辑框_列宽), EM_SETSEL, 0, -1);
    // The filter looks at single characters, not at the number as a whole: letters, the dot, the
    // space, the Chinese character and the plus are dropped, while a minus passes even in the
    // middle or at the end. What remains is 12-3-, which would be tidied when the focus leaves.
    TypeText(L"1a. 2-3-\x4E2D+");
    EXPECT_EQ(WindowTextOf(Handle(编辑框_列宽)), L"12-3-");
    TypeText(L"\b");  // control characters pass
    EXPECT_EQ(WindowTextOf(Handle(编辑框_列宽)), L"12-3");
}

struct NormalisationCase {
    const wchar_t* text;
    const wchar_t* expected;
};

// Uses WithParamInterface rather than TestWithParam, since MainWindowTest already derives from
// testing::Test and a second copy of that base would make the fixture ambiguous.
class NormalisationTest : public MainWindowTest,
                          public testing::WithParamInterface<NormalisationCase> {};

TEST_P(NormalisationTest, LosingTheFocusNormalisesTheText) {
    HWND edit = Handle(编辑框_分栏数);
    Focus(编辑框_分栏数);
    // Setting the text directly bypasses the filter on typed characters. The box has to have the
    // focus already, because the normalisation is triggered by losing it.
    SetWindowTextW(edit, GetParam().text);  // as pasted: anything may arrive
    Focus(编辑框_列宽);
    EXPECT_EQ(WindowTextOf(edit), GetParam().expected);
}

// The cases spell out the rule: skip leading blanks, take one optional sign and the digits after
// it, stop at the first other character, clamp to -32768..32767, and show zero as empty text. So
// 12a5 gives 12, and --5 gives nothing because no digit follows the first sign. 4294967297 is 2^32
// + 1, which would wrap round to 1 in 32 bits; the expected 32767 shows that it has to be clamped
// instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalisationTest,
    testing::Values(NormalisationCase{L"0", L""}, NormalisationCase{L"-", L""},
                    NormalisationCase{L"-0", L""}, NormalisationCase{L"000", L""},
                    NormalisationCase{L"abc", L""}, NormalisationCase{L"", L""},
                    NormalisationCase{L"007", L"7"}, NormalisationCase{L"12a5", L"12"},
                    NormalisationCase{L" 12", L"12"}, NormalisationCase{L"+5", L"5"},
                    NormalisationCase{L"32767", L"32767"}, NormalisationCase{L"32768", L"32767"},
                    NormalisationCase{L"99999", L"32767"}, NormalisationCase{L"-32768", L"-32768"},
                    NormalisationCase{L"-32769", L"-32768"},
                    NormalisationCase{L"4294967297", L"32767"}, NormalisationCase{L"--5", L""},
                    NormalisationCase{L"5-", L"5"}));

struct SelectionCase {
    const char* name;
    const wchar_t* text;
    DWORD start, end;  // selected before the focus leaves
    const wchar_t* shown;
    DWORD startAfter, endAfter;  // when the focus comes back
};

class SelectionTest : public MainWindowTest, public testing::WithParamInterface<SelectionCase> {};

// The box takes the focus back without touching its selection; a normalisation leaves the
// caret where the selection began.
TEST_P(SelectionTest, NormalisationLeavesTheSelectionOrACaret) {
    const SelectionCase& c = GetParam();
    HWND edit = Handle(编辑框_分栏数);
    Focus(编辑框_分栏数);
    SetWindowTextW(edit, c.text);
    // Set after the text, because replacing the text resets the selection.
    SendMessageW(edit, EM_SETSEL, c.start, c.end);
    Focus(编辑框_列宽);
    Focus(编辑框_分栏数);
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(WindowTextOf(edit), c.shown);
    EXPECT_EQ(start, c.startAfter);
    EXPECT_EQ(end, c.endAfter);
}

// In 0075 the selection 1 to 3 covers the characters 0 and 7. The text becomes 75 and the caret
// stands at offset 1, between 7 and 5: the old start offset is kept as a number and not shifted
// for the zeros removed in front of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionTest,
    testing::Values(SelectionCase{"unchanged_text_keeps_its_selection", L"123", 1, 2, L"123", 1, 2},
                    SelectionCase{"changed_text_puts_the_caret_where_the_selection_began", L"0075",
                                  1, 3, L"75", 1, 1}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ClickingAButtonNormalisesTheBoxBeforeTheHandlerReadsIt) {
    HWND edit = Handle(编辑框_分栏数);
    Focus(编辑框_分栏数);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    TypeText(L"0070");
    // The leading zeros must still be there while the box has the focus. This shows that the
    // change to 70 comes from the click, whose press moves the focus to the button before the
    // release calls the handler.
    ASSERT_EQ(WindowTextOf(edit), L"0070");
    ClickAt(Handle(按钮_数据预处理), {30, 10});
    EXPECT_EQ(gLog.preprocesses, 1);
    EXPECT_EQ(gLog.groupsText, "70");
    EXPECT_EQ(WindowTextOf(edit), L"70");
}

TEST_F(MainWindowTest, EachButtonClickReachesItsOwnHandler) {
    ClickAt(Handle(按钮_导入数据), {20, 10});
    // Clicked twice so that the three expected counts are not all alike, which would hide swapped
    // bindings. Two presses at one spot may also arrive as a double-click, and both have to count.
    ClickAt(Handle(按钮_数据预处理), {20, 10});
    ClickAt(Handle(按钮_数据预处理), {20, 10});
    ClickAt(Handle(按钮_数据再处理), {20, 10});
    EXPECT_EQ(gLog.imports, 1);
    EXPECT_EQ(gLog.preprocesses, 2);
    EXPECT_EQ(gLog.reprocesses, 1);
}

TEST_F(MainWindowTest, ReleasingOutsideTheButtonIsNoClick) {
    HWND button = Handle(按钮_导入数据);
    MoveMouseTo(ScreenPoint(button, {20, 10}));
    PumpMessages(30);
    MouseButton(true);
    PumpMessages(30);
    // Released in the same column but further down. The point has to stay beyond the button's
    // lower edge for the test to mean anything.
    MoveMouseTo(ScreenPoint(button, {20, 60}));
    PumpMessages(30);
    MouseButton(false);
    PumpMessages(50);
    EXPECT_EQ(gLog.imports, 0);
}

// Reads the tool's own definitions, not the fixture's window, whose events are replaced by the
// test handlers. Order counts too, since the bindings are compared index by index.
TEST_F(MainWindowTest, ToolBindsTheFourEventsToItsHandlers) {
    const EventBinding expected[] = {
        {MainWindow, 0, MainWindowEventHandler},
        {按钮_导入数据, 0, ImportButtonClicked},
        {按钮_数据预处理, 0, PreprocessButtonClicked},
        {按钮_数据再处理, 0, ReprocessButtonClicked},
    };
    std::span<const EventBinding> events = ToolWindowDefinitions()[0].events;
    // Fatal on a mismatch, because the loop indexes the expected array by the actual size and
    // would otherwise run past its end.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].controlId, expected[i].controlId) << "binding " << i;
        EXPECT_EQ(events[i].event, expected[i].event) << "binding " << i;
        EXPECT_EQ(events[i].handler, expected[i].handler) << "binding " << i;
    }
}

// This is the stacking order checked in SiblingsAreStackedInDefinitionOrder read backwards, from
// the rearmost sibling to the front: first the two grids, then the contents of 分组框1 without its
// labels. A change to the order of the definitions has to be followed in both places.
const std::vector<ControlId> kTabOrder = {
    高级表格_原始数据,     高级表格_中间结果,      编辑框_excel每页打印行数,
    选择框_根据某列来分页, 编辑框_第N页变化则分页, 编辑框_分栏数,
    编辑框_列宽,           选择框_是否空行填充,    按钮_数据预处理,
    按钮_导入数据,         按钮_数据再处理,
};

struct TabCase {
    const char* name;
    size_t start;  // in kTabOrder
    bool backwards;
    size_t presses;
};

class TabOrderTest : public MainWindowTest, public testing::WithParamInterface<TabCase> {};

TEST_P(TabOrderTest, FocusFollowsTheTabOrderAndWrapsAround) {
    const TabCase& c = GetParam();
    const size_t n = kTabOrder.size();
    Focus(kTabOrder[c.start]);
    for (size_t step = 1; step <= c.presses; ++step) {
        if (c.backwards)
            PressKey(VK_TAB, {VK_SHIFT});
        else
            PressKey(VK_TAB);
        // n is added before subtracting so that the unsigned value cannot drop below zero. With 11
        // controls, going back from 0, step 1 gives (0 + 11 - 1) % 11 = 10, the last control, and
        // step 11 gives 0 again. Forwards from 2, the ninth and last press gives 11 % 11 = 0, the
        // first grid, which would keep any further Tab.
        size_t expected = c.backwards ? (c.start + n - step % n) % n : (c.start + step) % n;
        EXPECT_EQ(FocusedControl(), kTabOrder[expected]) << "press number " << step;
    }
}

// The grids keep Tab for themselves: forwards starts from the first control after them;
// Shift+Tab goes backwards from a grid too.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabOrderTest,
    testing::Values(TabCase{"tab", 2, false, kTabOrder.size() - 2},
                    TabCase{"shift_tab_from_a_grid", 0, true, kTabOrder.size()}),
    [](const testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TabInAGridStaysInTheGrid) {
    for (ControlId grid : {高级表格_原始数据, 高级表格_中间结果}) {
        Focus(grid);
        PressKey(VK_TAB);
        EXPECT_EQ(FocusedControl(), grid);
    }
}

TEST_F(MainWindowTest, EnterEscapeAndF1DoNothingAtTheWindowsLevel) {
    for (ControlId button : {按钮_导入数据, 按钮_数据预处理, 按钮_数据再处理}) {
        Focus(button);
        // Enter does not press the focused button here, unlike in a standard dialog. The sum of
        // the three counters below would show any handler that ran.
        PressKey(VK_RETURN);
        EXPECT_EQ(FocusedControl(), button);
    }
    // The loop has left the focus on its last button, 按钮_数据再处理. Escape and F1 must neither move it
    // nor close the window.
    PressKey(VK_ESCAPE);
    PressKey(VK_F1);
    EXPECT_EQ(gLog.imports + gLog.preprocesses + gLog.reprocesses, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(FocusedControl(), 按钮_数据再处理);
}

TEST_F(MainWindowTest, ActivationGivesTheFocusBackToTheControlThatHadIt) {
    Focus(编辑框_第N页变化则分页);
    // An unowned popup of the same thread: SetActiveWindow works on windows of the calling thread,
    // so the activation can be moved away and back without another process.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    PumpMessages(50);
    // If the window had stayed active, the focus would not have moved at all and the final check
    // would pass without proving anything.
    ASSERT_NE(GetActiveWindow(), window);
    SetActiveWindow(window);
    PumpMessages(50);
    EXPECT_EQ(FocusedControl(), 编辑框_第N页变化则分页);
    DestroyWindow(other);
}

TEST_F(MainWindowTest, GridGetsTypingAndEnterThroughTheWindowsKeyboardHandling) {
    Grid& raw = GridOf(高级表格_原始数据);
    // The grid starts with one row. The added ones give Enter a row to move down to, from (0, 0)
    // to (1, 0).
    raw.AppendRows(2);
    PumpMessages(50);
    ClickAt(Handle(高级表格_原始数据), {10, 10});
    ASSERT_EQ(raw.Focus(), (CellPosition{0, 0}));
    TypeText(L"a1");
    PressKey(VK_RETURN);
    EXPECT_EQ(raw.CellTextView(0, 0), std::optional<std::string>("a1"));
    EXPECT_EQ(raw.Focus(), (CellPosition{1, 0}));
    // Starts editing the second cell, so that the Tab after it arrives while an edit is open.
    TypeText(L"b");
    PressKey(VK_TAB);  // kept by the grid, also while a cell is being edited
    EXPECT_EQ(FocusedControl(), 高级表格_原始数据);
    EXPECT_EQ(gLog.imports + gLog.preprocesses + gLog.reprocesses, 0);
}

TEST_F(MainWindowTest, DraggingAColumnBorderOfAGridSetsItsWidth) {
    Grid& result = GridOf(高级表格_中间结果);
    HWND view = Handle(高级表格_中间结果);
    // The last pixel of column 0, 30 pixels wide, beside its grid line.
    MoveMouseTo(ScreenPoint(view, {28, 10}));
    PumpMessages(30);
    MouseButton(true);
    PumpMessages(30);
    MoveMouseTo(ScreenPoint(view, {48, 12}));
    PumpMessages(30);
    MouseButton(false);
    PumpMessages(50);
    // The mouse went from x = 28 to x = 48, so the width grows by 20, from 30 to 50. It also moved
    // 2 pixels down, which must not change the row height.
    EXPECT_EQ(result.ColumnWidth(0), 50);
    EXPECT_EQ(result.RowHeight(0), 24);
}

// While a handler runs its own message loop, a click on another button starts nothing.
void NestedLoopAndClick() {
    ClickAt(ControlHandle(MainWindow, 按钮_数据再处理), {20, 10});
}

TEST_F(MainWindowTest, NoHandlerStartsWhileAnotherRuns) {
    gImportAction = NestedLoopAndClick;
    ClickAt(Handle(按钮_导入数据), {20, 10});
    EXPECT_EQ(gLog.imports, 1);
    EXPECT_EQ(gLog.reprocesses, 0);
    // The block ends when the first handler returns. A count of exactly 1 also shows that the
    // click made during it was dropped and not kept for later.
    ClickAt(Handle(按钮_数据再处理), {20, 10});
    EXPECT_EQ(gLog.reprocesses, 1);
}

TEST_F(MainWindowTest, DraggingALabelMovesTheWindow) {
    RECT before;
    GetWindowRect(window, &before);
    POINT start = ScreenPoint(Handle(标签_使用说明), {20, 36});
    MoveMouseTo(start);
    PumpMessages(30);
    // The move runs a loop of its own inside the press: another thread moves the mouse.
    std::thread user([start] {
        // Started before the press, because this thread is held inside the move loop once the
        // press is handled. The delay gives that loop time to begin before the mouse moves.
        Sleep(200);
        for (int step = 1; step <= 10; ++step) {
            // Measured from the start point, so the last step ends at (30, 20), the offset
            // expected of the window below.
            MoveMouseTo({start.x + 3 * step, start.y + 2 * step});
            Sleep(20);
        }
        Sleep(100);
        MouseButton(false);
    });
    MouseButton(true);
    // The mouse thread needs about 200 + 10 * 20 + 100 = 500 ms, so the release falls within this
    // pumping time. The join then makes sure that it has been sent before the window is measured.
    PumpMessages(800);
    user.join();
    PumpMessages(100);
    RECT after;
    GetWindowRect(window, &after);
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 20);
    // An unchanged width shows that the window was moved and not resized.
    EXPECT_EQ(after.right - after.left, 715);
}

struct HitCase {
    const char* where;
    ControlId control;  // 0: the window's background
    POINT point;        // in the control's (or the window's) client area
    bool drags;
};

class DragHitTest : public MainWindowTest, public testing::WithParamInterface<HitCase> {};

TEST_P(DragHitTest, PressesOnBackgroundGroupBoxAndLabelsHitTheCaption) {
    const HitCase& c = GetParam();
    HWND target = c.control ? Handle(c.control) : window;
    POINT screen = ScreenPoint(target, c.point);
    // For a label or the group box the window itself must be found, which means that these
    // controls let the mouse through. Its answer HTCAPTION makes Windows treat the press as one on
    // the title bar and move the window.
    HWND hit = WindowFromPoint(screen);
    LRESULT code = SendMessageW(hit, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (c.drags) {
        EXPECT_EQ(hit, window);
        EXPECT_EQ(code, HTCAPTION);
    } else {
        // A control may have a child window that covers the point, so a hit on a descendant is
        // accepted as well.
        EXPECT_TRUE(hit == target || IsChild(target, hit));
        EXPECT_EQ(code, HTCLIENT);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DragHitTest,
    testing::Values(HitCase{"background", static_cast<ControlId>(0), {252, 200}, true},
                    HitCase{"group box", 分组框1, {684, 100}, true},
                    HitCase{"settings label", 标签_每页多少行, {40, 5}, true},
                    HitCase{"usage label", 标签_使用说明, {20, 36}, true},
                    HitCase{"edit box", 编辑框_分栏数, {5, 5}, false},
                    HitCase{"check box", 选择框_是否空行填充, {5, 5}, false},
                    HitCase{"button", 按钮_导入数据, {5, 5}, false},
                    HitCase{"grid", 高级表格_原始数据, {100, 100}, false}),
    [](const testing::TestParamInfo<HitCase>& info) {
        std::string name = info.param.where;
        // Test names may contain only letters, digits and underscores, so "group box" becomes
        // "group_box".
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// The button's pixels: its background at an inner point, its four edges, and where the
// caption's colour lies.
struct ButtonPixels {
    COLORREF inner, topLeft, bottomRight;
    RECT caption;  // bounding box of the pixels in the caption's colour
};

ButtonPixels ReadButton(HWND button, COLORREF captionColour) {
    // Repaints at once rather than waiting for a paint message, so the pixels read below show the
    // button's current state.
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT client;
    GetClientRect(button, &client);
    HDC dc = GetDC(button);
    // The caption box starts inside out, with left and top at the far edge and right and bottom at
    // -1, so the first matching pixel sets all four sides. If none matches, left stays greater
    // than right, which is what the callers' checks of left against right detect.
    ButtonPixels pixels{GetPixel(dc, 2, 2),
                        GetPixel(dc, 0, 0),
                        GetPixel(dc, client.right - 1, client.bottom - 1),
                        {client.right, client.bottom, -1, -1}};
    // The outermost pixels are left out: a border line may have the caption's colour, for instance
    // a white highlight, and would stretch the box to the whole button.
    for (int y = 1; y < client.bottom - 1; ++y) {
        for (int x = 1; x < client.right - 1; ++x) {
            if (GetPixel(dc, x, y) != captionColour)
                continue;
            pixels.caption.left = std::min<LONG>(pixels.caption.left, x);
            pixels.caption.top = std::min<LONG>(pixels.caption.top, y);
            pixels.caption.right = std::max<LONG>(pixels.caption.right, x);
            pixels.caption.bottom = std::max<LONG>(pixels.caption.bottom, y);
        }
    }
    ReleaseDC(button, dc);
    return pixels;
}

TEST_F(MainWindowTest, ImportButtonShowsItsThreeColourStates) {
    const COLORREF yellow = RGB(255, 255, 0), red = RGB(255, 0, 0), white = RGB(255, 255, 255),
                   black = RGB(0, 0, 0), blue = RGB(0, 96, 192);
    const COLORREF highlight = GetSysColor(COLOR_3DHILIGHT), shadow = GetSysColor(COLOR_3DSHADOW);
    HWND button = Handle(按钮_导入数据);

    ButtonPixels rest = ReadButton(button, blue);
    EXPECT_EQ(rest.inner, yellow);
    EXPECT_EQ(rest.topLeft, yellow);  // no border at rest
    EXPECT_EQ(rest.bottomRight, yellow);
    EXPECT_LE(rest.caption.left, rest.caption.right) << "caption drawn in (0, 96, 192)";

    MoveMouseTo(ScreenPoint(button, {28, 10}));
    PumpMessages(80);
    ButtonPixels hover = ReadButton(button, white);
    EXPECT_EQ(hover.inner, red);
    // Raised look: light at the top left, dark at the bottom right. The pressed state below swaps
    // the two colours and so appears sunken.
    EXPECT_EQ(hover.topLeft, highlight);
    EXPECT_EQ(hover.bottomRight, shadow);
    ASSERT_LE(hover.caption.left, hover.caption.right);

    MouseButton(true);
    PumpMessages(80);
    ButtonPixels pressed = ReadButton(button, white);
    EXPECT_EQ(pressed.inner, red);
    EXPECT_EQ(pressed.topLeft, shadow);
    EXPECT_EQ(pressed.bottomRight, highlight);
    // The pressed caption moves one pixel right and down. Both boxes are measured in white, so
    // their corners can be compared directly.
    EXPECT_EQ(pressed.caption.left, hover.caption.left + 1);
    EXPECT_EQ(pressed.caption.top, hover.caption.top + 1);

    // Released over the button, so this is a full click: it accounts for the one import counted at
    // the end and leaves the focus on the button, which the black state needs.
    MouseButton(false);
    PumpMessages(50);
    MoveMouseTo({0, 0});
    ASSERT_EQ(GetFocus(), button);
    // The mouse's leaving is noticed by polling, a moment later.
    PumpUntil([&] { return ReadButton(button, white).inner != red; });
    ButtonPixels focused = ReadButton(button, white);
    EXPECT_EQ(focused.inner, black);
    EXPECT_EQ(focused.topLeft, black);
    EXPECT_LE(focused.caption.left, focused.caption.right);
    EXPECT_EQ(gLog.imports, 1);
}

TEST_F(MainWindowTest, HoverNeedsNoMouseButtonHeld) {
    HWND button = Handle(按钮_数据预处理);
    // Pressed outside the tool's windows and dragged onto the button: no hover.
    MoveMouseTo({0, 0});
    PumpMessages(30);
    MouseButton(true);
    PumpMessages(30);
    MoveMouseTo(ScreenPoint(button, {30, 10}));
    PumpMessages(100);
    // The caption colour passed here does not matter, since only the inner pixel is used. Yellow
    // is the colour at rest.
    EXPECT_EQ(ReadButton(button, 0).inner, RGB(255, 255, 0));
    MouseButton(false);
    SetForegroundWindow(window);  // the press outside may have taken the activation away
    PumpMessages(50);
    // Moving on it afterwards, with no button held, is.
    MoveMouseTo(ScreenPoint(button, {31, 11}));
    // The second point is one pixel away from the first, so the pointer really moves over the
    // button again.
    PumpMessages(100);
    EXPECT_EQ(ReadButton(button, 0).inner, RGB(255, 0, 0));
    MoveMouseTo({0, 0});
    PumpMessages(50);
}

TEST_F(MainWindowTest, HoverNeedsTheWindowActive) {
    HWND button = Handle(按钮_数据预处理);
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    PumpMessages(50);
    // Checked first, because with the window still active the button would be expected to turn
    // red.
    ASSERT_NE(GetActiveWindow(), window);
    MoveMouseTo(ScreenPoint(button, {30, 10}));
    PumpMessages(100);
    EXPECT_EQ(ReadButton(button, 0).inner, RGB(255, 255, 0));
    MoveMouseTo({0, 0});
    DestroyWindow(other);
    PumpMessages(50);
}

struct ErrorCase {
    const char* name;
    void (*thrower)();
    const wchar_t* text;
    // Selects the exclamation icon and a topmost box, used for lack of memory. The other errors
    // get the stop icon in an ordinary box.
    bool memory;
};

class HandlerErrorTest : public MainWindowTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(HandlerErrorTest, ErrorEndsTheHandlerWithABoxAndTheWindowGoesOn) {
    gImportAction = GetParam().thrower;
    // The box is modal, so the click does not come back until the box is closed. The helper
    // therefore has to wrap the click and close the box while it is running.
    SeenMessageBox box = CloseMessageBoxesDuring([&] { ClickAt(Handle(按钮_导入数据), {20, 10}); });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.caption, L"win32_main_window_test");
    EXPECT_EQ(box.text, GetParam().text);
    EXPECT_EQ(box.topmost, GetParam().memory);
    // Stock icons loaded without a module are shared, so the same icon gives the same handle and
    // comparing handles is enough.
    EXPECT_EQ(box.icon, LoadIconW(nullptr, GetParam().memory ? IDI_EXCLAMATION : IDI_HAND));
    EXPECT_EQ(gLog.imports, 1);

    // A click on another button shows that the error has also ended the state in which no second
    // handler may start. If that state survived the exception, this count would stay 0.
    gImportAction = nullptr;
    ClickAt(Handle(按钮_数据再处理), {20, 10});
    EXPECT_EQ(gLog.reprocesses, 1);
    EXPECT_TRUE(IsWindowVisible(window));
}

// std::bad_alloc gets a text of its own, and other standard exceptions show their description. An
// empty description and a thrown value that is no std::exception, such as 42, both fall back to
// the same general text, so the box is not left blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandlerErrorTest,
    testing::Values(ErrorCase{"bad_alloc", [] { throw std::bad_alloc(); }, L"内存不足。", true},
                    ErrorCase{"described", [] { throw std::runtime_error("剪贴板打不开"); },
                              L"剪贴板打不开", false},
                    ErrorCase{"undescribed", [] { throw std::runtime_error(""); },
                              L"内部应用程序出错。", false},
                    ErrorCase{"not_std", [] { throw 42; }, L"内部应用程序出错。", false}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
