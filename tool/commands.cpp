/*
 * Runs the three button commands of the window. An import measures the clipboard's table, sizes
 * the raw-data grid to it and pastes; both processing commands go through RunLayoutCommand and
 * differ only in the closing message. The grids are the state they share: a layout reads what an
 * import put into the raw-data grid.
 */
#include "tool/commands.h"

#include <windows.h>

#include "runtime/grid_clipboard.h"
#include "runtime/text.h"
#include "runtime/win32/message_box.h"
#include "tool/clipboard_export.h"
#include "tool/column_layout.h"
#include "tool/main_window.h"
#include "tool/table_measuring.h"

namespace {

constexpr char kCaption[] = "处理成功，请继续。";
constexpr char kPreprocessMessage[] =
    "信息已经复制到剪贴板，请把数据粘贴到Excel或其它电子表格中，并从‘页面设置’－‘工作表’中设置‘顶端"
    "标题"
    "行’；打印边界可在‘分页预览’中调整；请调整格式后，查看每页打印行数。";
constexpr char kReprocessMessage[] =
    "信息已经复制到剪贴板，请把刚才处理好格式的区域中，删除原有数据，再次粘贴，并检查底端有无空行"
    "。";

// Both processing commands: the layout, the whole result on the clipboard without spaces,
// the focus back at the top-left cell, and the closing message.
void RunLayoutCommand(const char* message) {
    bool breaks = ReadChecked(选择框_根据某列来分页);
    int32_t groupCount = ToInteger(ReadText(编辑框_分栏数));
    int32_t rowsPerPage = ToInteger(ReadText(编辑框_excel每页打印行数));
    // An unticked box gives 0, which turns page breaks off; ticked with 3 typed, a page ends where
    // the third column's value changes.
    int32_t breakColumn = breaks ? ToInteger(ReadText(编辑框_第N页变化则分页)) : 0;

    LayoutSettings settings{[] { return ToInteger(ReadText(编辑框_列宽)); },
                            [] { return ReadChecked(选择框_是否空行填充); }};
    Grid& result = GridOf(高级表格_中间结果);
    BuildColumnLayout(GridOf(高级表格_原始数据), result, settings, groupCount, rowsPerPage,
                      breakColumn);

    int32_t rows = result.RowCount();
    int32_t columns = result.ColumnCount();
    // Both ends are inclusive, hence the minus 1: 47 rows by 5 columns select up to (46, 4).
    result.SelectRange(0, 0, rows - 1, columns - 1);
    CopyToClipboard(result);
    StripClipboardSpaces();
    result.MoveFocus(0, 0);
    ShowMessageBox(message, MB_OK | MB_ICONINFORMATION, kCaption);
}

}  // namespace

void ImportButtonClicked() {
    TableSize size{0, 0};
    MeasureClipboardTable(size);
    int32_t width = ToInteger(ReadText(编辑框_列宽));
    Grid& raw = GridOf(高级表格_原始数据);
    // An empty clipboard measures {0, 0}, which RebuildGrid still turns into a 1 x 1 grid.
    RebuildGrid(raw, size[0], size[1], width, true);
    raw.SelectRange(0, 0, 0, 0);
    PasteFromClipboard(raw);
}

void PreprocessButtonClicked() {
    RunLayoutCommand(kPreprocessMessage);
}

void ReprocessButtonClicked() {
    RunLayoutCommand(kReprocessMessage);
}
