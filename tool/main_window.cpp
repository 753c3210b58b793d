/*
 * Describes the tool's window as constant tables and gives the command handlers access to its live
 * controls. Control, Button and GridControl build the records of the control table; kWindows joins
 * that table with the event bindings, and ToolWindowDefinitions hands the result to the runtime.
 * Once the window is loaded, ReadText, ReadChecked and GridOf look a control up by its id on each
 * call, so no handle or grid pointer is kept here.
 */
#include "tool/main_window.h"

#include <array>
#include <stdexcept>

#include "runtime/win32/app.h"
#include "runtime/win32/text_encoding.h"
#include "tool/commands.h"

namespace {

// Colours are written 0xRRGGBB, red in the high byte; a Win32 COLORREF has red in the low byte, so
// the two can't be mixed without a conversion.
constexpr Colour kRed = 0xFF0000;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;
constexpr Colour kBlue = 0x0000FF;
constexpr Colour kMagenta = 0xFF00FF;
constexpr Colour kYellow = 0xFFFF00;

constexpr ControlDefinition Control(ControlId id, const char* name, ControlKind kind, int parent,
                                    int left, int top, int width, int height, const char* text,
                                    Colour textColour, Colour background, bool tabStop,
                                    int stacking) {
    // The empty braces give the fields that no parameter covers, such as button and grid, a
    // defined value before Button or GridControl fills them.
    ControlDefinition d{};
    d.id = id;
    d.name = name;
    d.kind = kind;
    d.parentId = parent;
    d.left = left;
    d.top = top;
    d.width = width;
    d.height = height;
    d.text = text;
    d.textColour = textColour;
    d.background = background;
    d.tabStop = tabStop;
    // A check box starts ticked, so page breaks and blank-row filling are both on until the user
    // clears them.
    d.checked = kind == ControlKind::CheckBox;
    d.stacking = stacking;
    return d;
}

constexpr ControlDefinition Button(ControlId id, const char* name, int left, int top, int width,
                                   const char* text, int stacking, ButtonColours colours) {
    // Positions count from the group box, not the window: the button at top 83 with the fixed
    // height 20 ends at 103, inside the box's height of 116.
    ControlDefinition d = Control(id, name, ControlKind::SuperButton, 分组框1, left, top, width, 20,
                                  text, kBlack, kButtonFace, true, stacking);
    d.button = colours;
    return d;
}

constexpr ControlDefinition GridControl(ControlId id, const char* name, int left, int width,
                                        int columnWidth, int stacking) {
    // Top 8 and height 368 end both grids at 376, above the group box that starts at 388; a taller
    // grid would run into it.
    ControlDefinition d = Control(id, name, ControlKind::Grid, MainWindow, left, 8, width, 368, "",
                                  kBlack, kWhite, true, stacking);
    d.grid.rowHeight = 24;
    d.grid.columnWidth = columnWidth;
    d.grid.editable = true;
    d.grid.blockSelection = true;
    d.grid.resizeRows = true;
    d.grid.resizeColumns = true;
    d.grid.lineColor = 0xC0C0C0;
    d.grid.backgroundColor = kWhite;
    d.grid.textColor = kBlack;
    d.grid.focusTextColor = kBlack;
    d.grid.selectionBackground = 0x316AC5;
    d.grid.selectionTextColor = kBlack;
    return d;
}

// In definition order; the runs of blanks in the texts are where other controls sit.
const std::array<ControlDefinition, 14> kMainWindowControls = {
    Button(按钮_数据再处理, "按钮_数据再处理", 83, 83, 60, "数据再处理", 1,
           {kWhite, kRed, kRed, kWhite, kWhite, kBlack}),
    Button(按钮_导入数据, "按钮_导入数据", 144, 48, 56, "导入数据", 2,
           {0x0060C0, kYellow, kWhite, kRed, kWhite, kBlack}),
    Button(按钮_数据预处理, "按钮_数据预处理", 342, 48, 64, "数据预处理", 3,
           {kMagenta, kYellow, kWhite, kRed, kWhite, kBlack}),
    Control(选择框_是否空行填充, "选择框_是否空行填充", ControlKind::CheckBox, 分组框1, 272, 27,
            136, 16, "不够1页时用空行填充", kRed, kButtonFace, true, 4),
    Control(编辑框_列宽, "编辑框_列宽", ControlKind::EditBox, 分组框1, 621, 6, 24, 24, "40", kBlack,
            kWhite, true, 5),
    Control(编辑框_分栏数, "编辑框_分栏数", ControlKind::EditBox, 分组框1, 243, 8, 20, 16, "2",
            kRed, kWhite, true, 6),
    Control(编辑框_第N页变化则分页, "编辑框_第N页变化则分页", ControlKind::EditBox, 分组框1, 64, 26,
            24, 16, "3", kRed, kWhite, true, 7),
    Control(选择框_根据某列来分页, "选择框_根据某列来分页", ControlKind::CheckBox, 分组框1, 8, 23,
            264, 21,
            "如果第"
            "      "
            "列变化则要分页(首列为第1列）",
            kRed, kButtonFace, true, 8),
    Control(编辑框_excel每页打印行数, "编辑框_excel每页打印行数", ControlKind::EditBox, 分组框1, 99,
            8, 20, 16, "46", kRed, kWhite, true, 9),
    Control(标签_每页多少行, "标签_每页多少行", ControlKind::Label, 分组框1, 6, 11, 674, 32,
            "excel中每页打印"
            "    "
            "行（不含标题），分成"
            "    "
            "栏。要设置excel的“页面设置”之工作表的顶端标题行。上表列宽",
            kBlack, kButtonFace, false, 10),
    Control(分组框1, "分组框1", ControlKind::GroupBox, MainWindow, 8, 388, 688, 116, "设置与处理",
            kMagenta, kButtonFace, false, 1),
    GridControl(高级表格_中间结果, "高级表格_中间结果", 256, 448, 30, 2),
    GridControl(高级表格_原始数据, "高级表格_原始数据", 8, 240, 50, 3),
    Control(标签_使用说明, "标签_使用说明", ControlKind::Label, 分组框1, 8, 58, 640, 42,
            "复制表格数据到剪贴板→"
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
            kBlue, kButtonFace, false, 11),
};

// Only the window and the buttons have a row: edit boxes and check boxes raise nothing here,
// because the commands read them when a button is clicked.
const std::array<EventBinding, 4> kMainWindowEvents = {{
    {MainWindow, 0, MainWindowEventHandler},
    {按钮_导入数据, 0, ImportButtonClicked},
    {按钮_数据预处理, 0, PreprocessButtonClicked},
    {按钮_数据再处理, 0, ReprocessButtonClicked},
}};

// Defined after the control and event arrays because it is built from them, and constants of one
// file are initialised in the order of their definitions.
const std::array<WindowDefinition, 1> kWindows = {{
    {MainWindow, "MainWindow", "Varistel", 50, 50, 715, 535, true, kMainWindowControls,
     kMainWindowEvents},
}};

}  // namespace

WindowDefinitionSet ToolWindowDefinitions() {
    return kWindows;
}

void MainWindowEventHandler() {}

std::string ReadText(ControlId control) {
    HWND edit = ControlHandle(MainWindow, control);
    // Without a handle the result is the empty string, not an error, and callers pass it to
    // ToInteger like other text.
    return edit ? WideToAnsi(WindowTextOf(edit)) : std::string();
}

bool ReadChecked(ControlId control) {
    HWND box = ControlHandle(MainWindow, control);
    // The handle is tested first, so a missing box reads as unticked and no message is sent.
    return box && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

Grid& GridOf(ControlId control) {
    Grid* grid = ControlGrid(MainWindow, control);
    if (!grid)
        throw std::logic_error("no grid control is loaded under that name");
    return *grid;
}

HWND MainWindowHandle() {
    return WindowHandle(MainWindow);
}
