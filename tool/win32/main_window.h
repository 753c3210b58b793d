// The tool's one window, MainWindow, as definition data with its event bindings, and what
// the handlers read of its controls while it is loaded.
#pragma once

#include <windows.h>

#include <string>

#include "runtime/grid.h"
#include "runtime/win32/window_definition.h"

enum WindowId : int { MainWindow = 100 };

enum ControlId : int {
    按钮_数据再处理 = 1,
    按钮_导入数据,
    按钮_数据预处理,
    选择框_是否空行填充,
    编辑框_列宽,
    编辑框_分栏数,
    编辑框_第N页变化则分页,
    选择框_根据某列来分页,
    编辑框_excel每页打印行数,
    标签_每页多少行,
    分组框1,
    高级表格_中间结果,
    高级表格_原始数据,
    标签_使用说明,
};

// Every window of the tool; the runtime reads them at start-up.
WindowDefinitionSet ToolWindowDefinitions();

// Raised once when the window and its controls exist, before it is shown.
void MainWindowEventHandler();

// The Text of an edit box in the ANSI code page; the empty text for an empty box.
std::string ReadText(ControlId control);
// Whether a check box shows its tick.
bool ReadChecked(ControlId control);
// The model of either grid; throws std::logic_error while the window is not loaded.
Grid& GridOf(ControlId control);
HWND MainWindowHandle();
