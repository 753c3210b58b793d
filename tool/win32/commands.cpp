#include "tool/win32/commands.h"

#include <windows.h>

#include <string>

#include "runtime/clipboard.h"
#include "runtime/table_text.h"
#include "runtime/text.h"
#include "runtime/win32/clipboard_check.h"
#include "runtime/win32/error_box.h"
#include "runtime/win32/message_box.h"
#include "runtime/win32/text_encoding.h"
#include "tool/job.h"
#include "tool/win32/main_window.h"

namespace {

constexpr char kCaption[] = "处理成功，请继续。";
constexpr char kPreprocessMessage[] =
    "信息已经复制到剪贴板，请把数据粘贴到Excel或其它电子表格中，并从‘页面设置’－‘工作表’中设置‘顶端"
    "标题"
    "行’；打印边界可在‘分页预览’中调整；请调整格式后，查看每页打印行数。";
constexpr char kReprocessMessage[] =
    "信息已经复制到剪贴板，请把刚才处理好格式的区域中，删除原有数据，再次粘贴，并检查底端有无空行"
    "。";

// Rows and columns counted from 1, as the window's texts count them.
void ShowReplacementWarning(const ReplacedCharacters& replaced) {
    const std::string text = "剪贴板中有" + std::to_string(replaced.count) +
                             "个字符不能用本机的编码表示，已替换为“?”，第一个在第" +
                             std::to_string(replaced.row + 1) + "行第" +
                             std::to_string(replaced.column + 1) + "列。请核对导入的数据。";
    ShowMessageBox(text, MB_OK | MB_ICONWARNING, WideToUtf8(ApplicationName()));
}

// Both processing commands: the settings read once, the layout, the whole result on the
// clipboard without spaces, the focus back at the top-left cell, and the closing message.
void RunLayoutCommand(const char* message) {
    LayoutSettings settings;
    const bool breaks = ReadChecked(选择框_根据某列来分页);
    settings.groupCount = ToInteger(ReadText(编辑框_分栏数));
    settings.rowsPerPage = ToInteger(ReadText(编辑框_excel每页打印行数));
    settings.breakColumn = breaks ? ToInteger(ReadText(编辑框_第N页变化则分页)) : 0;
    settings.columnWidth = ToInteger(ReadText(编辑框_列宽));
    settings.fillWithBlankRows = ReadChecked(选择框_是否空行填充);
    LayOutAndExport(GridOf(高级表格_原始数据), GridOf(高级表格_中间结果), settings);
    ShowMessageBox(message, MB_OK | MB_ICONINFORMATION, kCaption);
}

}  // namespace

void ImportButtonClicked() {
    const int32_t width = ToInteger(ReadText(编辑框_列宽));
    ReplacedCharacters replaced;
    {
        // One read of the clipboard for the measuring and the paste; it is let go before any
        // box is shown.
        const ClipboardTextReader clipboard;
        ImportTable(GridOf(高级表格_原始数据), clipboard.Text(), width);
        replaced = FindReplacedCharacters(clipboard.Text());
    }
    if (replaced.count > 0)
        ShowReplacementWarning(replaced);
}

void PreprocessButtonClicked() {
    RunLayoutCommand(kPreprocessMessage);
}

void ReprocessButtonClicked() {
    RunLayoutCommand(kReprocessMessage);
}
