/*
 * Holds the tool's window as data and reads its controls while it is loaded. Table entries name
 * just the fields they set; ButtonControl and GridControl add what buttons or grids have in
 * common. The control and event tables meet in kWindows, which ToolWindowDefinitions gives to the
 * runtime at start-up. From then on the commands reach the controls through ReadText, ReadChecked
 * and GridOf, which ask the runtime anew on each call.
 */
#include "tool/win32/main_window.h"

#include <array>
#include <stdexcept>

#include "runtime/win32/app.h"
#include "runtime/win32/text_encoding.h"
#include "tool/win32/commands.h"

namespace {

// Written 0xRRGGBB, so kRed fills the high byte and kBlue the low one, the reverse of a Win32
// COLORREF.
constexpr Colour kRed = 0xFF0000;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;
constexpr Colour kBlue = 0x0000FF;
constexpr Colour kMagenta = 0xFF00FF;
constexpr Colour kYellow = 0xFFFF00;

// The buttons' shared look: a 20-pixel row of the settings box, in its face colour.
constexpr ControlDefinition ButtonControl(ControlDefinition d) {
    // These assignments come after the entry's own initialisers and replace them: a height or
    // parent given in a button's table entry would have no effect.
    d.kind = ControlKind::SuperButton;
    // With this parent, left and top count from the group box: the button at top 83 ends at 83 +
    // 20 = 103, within the box's height of 116.
    d.parentId = 分组框1;
    d.height = 20;
    d.tabStop = true;
    return d;
}

// The two grids stand side by side above the settings box, white, with the design defaults.
constexpr ControlDefinition GridControl(ControlDefinition d) {
    // As with the buttons, the shared fields overwrite the entry's; left, width, stacking and the
    // grid design stay as the entry gives them.
    d.kind = ControlKind::Grid;
    d.parentId = MainWindow;
    d.top = 8;
    // 8 + 368 = 376 leaves 12 pixels above the group box at 388. Side by side, the raw-data grid
    // ends at 8 + 240 = 248 and the other starts at 256.
    d.height = 368;
    d.background = kWhite;
    d.tabStop = true;
    return d;
}

// In definition order; the runs of blanks in the texts are where other controls sit.
const std::array<ControlDefinition, 14> kMainWindowControls = {
    ButtonControl({.id = 按钮_数据再处理,
                   .left = 83,
                   .top = 83,
                   .width = 60,
                   .text = "数据再处理",
                   .stacking = 1,
                   .button = {kWhite, kRed, kRed, kWhite, kWhite, kBlack}}),
    ButtonControl({.id = 按钮_导入数据,
                   .left = 144,
                   .top = 48,
                   .width = 56,
                   .text = "导入数据",
                   .stacking = 2,
                   .button = {0x0060C0, kYellow, kWhite, kRed, kWhite, kBlack}}),
    ButtonControl({.id = 按钮_数据预处理,
                   .left = 342,
                   .top = 48,
                   .width = 64,
                   .text = "数据预处理",
                   .stacking = 3,
                   .button = {kMagenta, kYellow, kWhite, kRed, kWhite, kBlack}}),
    {.id = 选择框_是否空行填充,
     .kind = ControlKind::CheckBox,
     .parentId = 分组框1,
     .left = 272,
     .top = 27,
     .width = 136,
     .height = 16,
     .text = "不够1页时用空行填充",
     .textColour = kRed,
     .tabStop = true,
     .checked = true,
     .stacking = 4},
    {.id = 编辑框_列宽,
     .kind = ControlKind::EditBox,
     .parentId = 分组框1,
     .left = 621,
     .top = 6,
     .width = 24,
     .height = 24,
     .text = "40",
     .background = kWhite,
     .tabStop = true,
     .stacking = 5},
    {.id = 编辑框_分栏数,
     .kind = ControlKind::EditBox,
     .parentId = 分组框1,
     .left = 243,
     .top = 8,
     .width = 20,
     .height = 16,
     .text = "2",
     .textColour = kRed,
     .background = kWhite,
     .tabStop = true,
     .stacking = 6},
    {.id = 编辑框_第N页变化则分页,
     .kind = ControlKind::EditBox,
     .parentId = 分组框1,
     .left = 64,
     .top = 26,
     .width = 24,
     .height = 16,
     .text = "3",
     .textColour = kRed,
     .background = kWhite,
     .tabStop = true,
     .stacking = 7},
    {.id = 选择框_根据某列来分页,
     .kind = ControlKind::CheckBox,
     .parentId = 分组框1,
     .left = 8,
     .top = 23,
     .width = 264,
     .height = 21,
     .text = "如果第"
             "      "
             "列变化则要分页(首列为第1列）",
     .textColour = kRed,
     .tabStop = true,
     .checked = true,
     .stacking = 8},
    {.id = 编辑框_excel每页打印行数,
     .kind = ControlKind::EditBox,
     .parentId = 分组框1,
     .left = 99,
     .top = 8,
     .width = 20,
     .height = 16,
     .text = "46",
     .textColour = kRed,
     .background = kWhite,
     .tabStop = true,
     .stacking = 9},
    {.id = 标签_每页多少行,
     .kind = ControlKind::Label,
     .parentId = 分组框1,
     .left = 6,
     .top = 11,
     .width = 674,
     .height = 32,
     .text = "excel中每页打印"
             "    "
             "行（不含标题），分成"
             "    "
             "栏。要设置excel的“页面设置”之工作表的顶端标题行。上表列宽",
     .stacking = 10},
    {.id = 分组框1,
     .kind = ControlKind::GroupBox,
     .parentId = MainWindow,
     .left = 8,
     .top = 388,
     .width = 688,
     .height = 116,
     .text = "设置与处理",
     .textColour = kMagenta,
     .stacking = 1},
    GridControl({.id = 高级表格_中间结果,
                 .left = 256,
                 .width = 448,
                 .stacking = 2,
                 .grid = {.columnWidth = 30}}),
    GridControl({.id = 高级表格_原始数据, .left = 8, .width = 240, .stacking = 3}),
    {.id = 标签_使用说明,
     .kind = ControlKind::Label,
     .parentId = 分组框1,
     .left = 8,
     .top = 58,
     .width = 640,
     .height = 42,
     .text = "复制表格数据到剪贴板→"
             "           "
             "→设置栏数及分页条件→"
             "            "
             "→在某空白表单中"
             "\""
             "粘贴"
             "\""
             "。设置重复标题、设置格式，分页预览调整宽度 → 根据预览计算每页打印行数 → "
             "清除此表单内容，仅保留格式。重新设置本软件中每页打印行数  →"
             "           "
             "→ 重新粘贴到表单中。并打印。",
     .textColour = kBlue,
     .stacking = 11},
};

// Binds handlers by id. The edit boxes and check boxes need no row, since their state is read only
// when a processing or import command runs.
const std::array<EventBinding, 4> kMainWindowEvents = {{
    {MainWindow, 0, MainWindowEventHandler},
    {按钮_导入数据, 0, ImportButtonClicked},
    {按钮_数据预处理, 0, PreprocessButtonClicked},
    {按钮_数据再处理, 0, ReprocessButtonClicked},
}};

// Built from the two tables above, so it must stay below them: within one file, constants are
// initialised in the order they are defined.
const std::array<WindowDefinition, 1> kWindows = {{
    {MainWindow, "Varistel", 50, 50, 715, 535, true, kMainWindowControls, kMainWindowEvents},
}};

}  // namespace

WindowDefinitionSet ToolWindowDefinitions() {
    // kWindows has static storage and so outlives each call that hands it out.
    return kWindows;
}

// Has nothing to do, yet the first row of kMainWindowEvents needs it as its target.
void MainWindowEventHandler() {}

std::string ReadText(ControlId control) {
    // Reads what the box shows now; the text in the control table is only its starting content. A
    // control without a handle gives the empty string.
    HWND edit = ControlHandle(MainWindow, control);
    return edit ? WideToAnsi(WindowTextOf(edit)) : std::string();
}

bool ReadChecked(ControlId control) {
    // A missing box counts as unticked, and the test before the && keeps the message from going to
    // a null handle. Comparing with BST_CHECKED makes an indeterminate box unticked as well.
    HWND box = ControlHandle(MainWindow, control);
    return box && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

Grid& GridOf(ControlId control) {
    // The runtime gives a pointer that may be null; turning null into an exception here lets
    // callers bind the reference without a test.
    Grid* grid = ControlGrid(MainWindow, control);
    if (!grid)
        throw std::logic_error("no grid control is loaded under that name");
    return *grid;
}

// Asked for on each call, so no stored handle can outlast the window.
HWND MainWindowHandle() {
    return WindowHandle(MainWindow);
}
