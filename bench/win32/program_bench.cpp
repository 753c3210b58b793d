// The whole job in the program itself, under Wine: the import click and the preprocess click
// on a full-height table in the real window, timed from the click to the end of the import
// and to the closing message box; beside it, the time of each step on its own. One run a
// process, as a user's first job after a start: scripts/bench runs it in turns with pr(1).
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "runtime/clipboard.h"
#include "runtime/table_text.h"
#include "runtime/win32/app.h"
#include "tests/support/win32_clipboard_text.h"
#include "tests/support/window_test_support.h"
#include "tool/clipboard_export.h"
#include "tool/column_layout.h"
#include "tool/job.h"
#include "tool/win32/main_window.h"

using namespace test_support;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int32_t kColumns = 8;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double PeakMegabytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakWorkingSetSize) / (1 << 20);
}

// Presses the button as the user does; returns the moment the button went up.
Clock::time_point Click(ControlId button) {
    HWND handle = ControlHandle(MainWindow, button);
    MoveMouseTo(ScreenPoint(handle, {10, 10}));
    PumpMessages(30);
    MouseButton(true);
    PumpMessages(30);
    Clock::time_point up = Clock::now();
    MouseButton(false);
    return up;
}

Clock::time_point gBoxSeen;

// The processing click, up to the moment its message box is on the screen; the box is closed.
double TimeToMessageBox(ControlId button) {
    gBoxSeen = {};
    UINT_PTR timer = SetTimer(nullptr, 0, 5, [](HWND, UINT, UINT_PTR, DWORD) {
        if (HWND box = FindMessageBox()) {
            if (gBoxSeen == Clock::time_point{})
                gBoxSeen = Clock::now();
            PressOk(box);
        }
    });
    Clock::time_point up = Click(button);
    PumpUntil([] { return gBoxSeen != Clock::time_point{}; }, 120000);
    PumpMessages(200);
    KillTimer(nullptr, timer);
    return std::chrono::duration<double>(gBoxSeen - up).count();
}

// The table as a spreadsheet leaves it: placed on the clipboard by another process, so that
// the import reads it across the process boundary as it does from a spreadsheet.
bool PlaceTableFromAnotherProcess() {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) + L"\" --place";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--place")
        return SetClipboardText(bench::TableText(bench::kFullRows, kColumns)) ? 0 : 1;
    InitializeRuntime(ToolWindowDefinitions());
    if (!TryLoadWindow(MainWindow))
        return 1;
    SetForegroundWindow(MainWindowHandle());
    PumpMessages(300);

    const double textSize = static_cast<double>(bench::TableTextSize(bench::kFullRows, kColumns));
    std::printf("table: %d x %d, %.1f MB of clipboard text\n", bench::kFullRows, kColumns,
                textSize / 1e6);

    // The program: one click each, as the user gives them. The window's settings stand but
    // for the break column: the table's first column is the one whose value runs in blocks.
    SetWindowTextW(ControlHandle(MainWindow, 编辑框_第N页变化则分页), L"1");
    if (!PlaceTableFromAnotherProcess())
        return 1;
    Grid& raw = GridOf(高级表格_原始数据);
    Clock::time_point up = Click(按钮_导入数据);
    PumpUntil([&] { return raw.RowCount() == bench::kFullRows; }, 120000);
    double importClick = Since(up);
    PumpMessages(200);
    double preprocessClick = TimeToMessageBox(按钮_数据预处理);
    const double peak = PeakMegabytes();

    // The same steps one by one, with the table placed again.
    Grid coreRaw(GridDesign{.columnWidth = 50});
    Grid coreResult(GridDesign{.columnWidth = 30});
    if (!PlaceTableFromAnotherProcess())
        return 1;
    Clock::time_point start = Clock::now();
    double read = 0, measure = 0, import = 0;
    {
        const ClipboardTextReader clipboard;
        read = Since(start);
        start = Clock::now();
        MeasureClipboardTable(clipboard.Text());
        measure = Since(start);
        start = Clock::now();
        ImportTable(coreRaw, clipboard.Text(), 40);
        import = Since(start);
    }
    const LayoutSettings settings{.breakColumn = 1, .columnWidth = 40, .fillWithBlankRows = true};
    start = Clock::now();
    const ColumnLayout layout(coreRaw, settings, coreResult.CellBudget());
    ExportLayoutToClipboard(coreRaw, layout);
    const double exported = Since(start);
    start = Clock::now();
    FillColumnLayout(coreRaw, layout, settings.columnWidth, coreResult);
    const double laidOut = Since(start);
    std::printf(
        "program: import click %.3f s, preprocess click to message box %.3f s, "
        "peak working set %.0f MB (%.2f x the text)\n",
        importClick, preprocessClick, peak, peak * (1 << 20) / textSize);
    std::printf(
        "steps: clipboard read %.3f s, measure %.3f s, import job %.3f s (with its "
        "measure); export %.3f s (with the layout's plan), filling the result %.3f s\n",
        read, measure, import, exported, laidOut);
    std::printf("RESULT %.6f %.6f %.3f\n", importClick, preprocessClick,
                peak * (1 << 20) / textSize);
    UnloadWindow(MainWindow);
    return 0;
}
