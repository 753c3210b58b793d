// The program's start and end: loading a window, the end by closing it, and the fatal error
// report, the last two in child processes whose boxes and exit codes are read from here.
#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/text.h"
#include "runtime/win32/app.h"
#include "runtime/win32/system_settings.h"
#include "runtime/win32/text_encoding.h"
#include "tests/support/window_test_support.h"
#include "tool/win32/main_window.h"

using namespace test_support;

namespace {

// Marker sets this variable in the parent and Mark reads it in the child, which inherits the
// parent's environment because CreateProcessW is given none of its own.
constexpr wchar_t kMarkerVariable[] = L"VARISTEL_TEST_MARKER";

// Appends a line to the file the parent named, so that it can tell what the child ran.
void Mark(const char* what) {
    wchar_t path[MAX_PATH] = {};
    // Without the variable no parent is waiting for lines, and nothing is written.
    if (!GetEnvironmentVariableW(kMarkerVariable, path, MAX_PATH))
        return;
    // The file is opened and closed for each line, so a line is already written out when the
    // process ends right after it.
    std::ofstream(std::filesystem::path(path), std::ios::app) << what << "\n";
}

void MarkExitRoutine() {
    Mark("exit routine");
}

// Keeps the last backslash: C:\t\a.exe gives C:\t\, so a relative path can be appended directly.
std::wstring ModuleFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// A child process, ended at the end of the test if it is still running.
class Child {
  public:
    explicit Child(std::wstring commandLine) {
        // The child's own test report would mix with this one's: it goes nowhere.
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        nul_ = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                           nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = nul_;
        // CreateProcessW may write into the command line buffer, which is why the constructor
        // takes its own copy. The NUL handle reaches the child only because it was made
        // inheritable and the fifth argument here is TRUE.
        started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &info_);
    }
    ~Child() {
        if (!started_)
            return;
        // A wait of zero only asks whether the process still runs, as it does when a failed test
        // left its box or window open.
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info_.hProcess, 99);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    bool Started() const { return started_; }
    DWORD Id() const { return info_.dwProcessId; }
    // The exit code once the child has ended within timeoutMs; STILL_ACTIVE otherwise.
    DWORD ExitCode(int timeoutMs = 15000) {
        // The wait's result is not needed: while the process runs, GetExitCodeProcess itself gives
        // STILL_ACTIVE. With a timeout of 0 this is a plain look at the state.
        WaitForSingleObject(info_.hProcess, timeoutMs);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }
    // The child's visible main window, waited for up to timeoutMs.
    HWND MainWindow(int timeoutMs = 15000) {
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            if (HWND window = FindTopLevelWindow(L"VaristelWindow", Id()))
                return window;
            Sleep(20);
        }
        return nullptr;
    }

  private:
    PROCESS_INFORMATION info_{};
    HANDLE nul_ = INVALID_HANDLE_VALUE;
    bool started_ = false;
};

// A fresh marker file for a child, named in its environment.
class Marker {
  public:
    Marker() {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        wchar_t path[MAX_PATH] = {};
        // With 0 as its number GetTempFileNameW also creates the file, empty, so a child that
        // marks nothing leaves Lines() empty.
        GetTempFileNameW(folder, L"vst", 0, path);
        path_ = path;
        // A child gets its environment when it starts, so a Marker has to be built before its
        // Child. Declared in that order, the child is also ended before the file is deleted.
        SetEnvironmentVariableW(kMarkerVariable, path_.c_str());
    }
    ~Marker() {
        SetEnvironmentVariableW(kMarkerVariable, nullptr);
        DeleteFileW(path_.c_str());
    }
    std::string Lines() const {
        // The braces matter: with parentheses this line would declare a function.
        std::ifstream file{std::filesystem::path(path_)};
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

  private:
    std::wstring path_;
};

// This test program again, running only the named child scenario.
std::wstring ChildScenario(const wchar_t* name) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    // The scenarios carry DISABLED_ so that an ordinary run passes over them; the child needs the
    // first flag to run one at all, and the filter to run no other.
    return L"\"" + std::wstring(path) +
           L"\" --gtest_also_run_disabled_tests --gtest_filter=Child." + name;
}

std::wstring ToolProgram() {
    return L"\"" + ModuleFolder() + L"..\\varistel.exe\"";
}

// --- The child scenarios: each ends its process. ---

ControlDefinition Plain(int id, ControlKind kind, int parent = 7) {
    // The default parent, 7, is the id of the window these tests define, so such a control sits
    // directly on the window.
    ControlDefinition d{};
    d.id = id;
    d.kind = kind;
    d.parentId = parent;
    d.left = 10;
    d.top = 20;
    d.width = 50;
    d.height = 20;
    d.tabStop = kind == ControlKind::EditBox;
    return d;
}

const ControlDefinition kOneLabel[] = {Plain(1, ControlKind::Label)};
// The second control has kind 99, so loading has to fail after an ordinary label has come first in
// the list.
const ControlDefinition kUncreatable[] = {Plain(1, ControlKind::Label),
                                          Plain(2, static_cast<ControlKind>(99))};
// Both labels have id 1. The parent expects a different message for this than for a window that
// fails to load.
const ControlDefinition kDuplicateIds[] = {Plain(1, ControlKind::Label),
                                           Plain(1, ControlKind::Label)};

// Goes through a whole program run with one window of id 7. The marks show how far it came: a
// fatal error while starting or loading leaves neither "loaded" nor "loop ended" in the file.
void RunChild(std::span<const ControlDefinition> controls, int windowToLoad) {
    // InitializeRuntime is handed the address of this object, so it is static and outlives the
    // call.
    static WindowDefinition window;
    window = {.id = 7, .caption = "Other", .width = 200, .height = 100, .controls = controls};
    InitializeRuntime({&window, 1});
    // Registered before the load, so that an exit routine run by the fatal path would show in the
    // marker file.
    RegisterExitRoutine(MarkExitRoutine);
    LoadWindow(windowToLoad);
    Mark("loaded");
    RunMessageLoop();
    Mark("loop ended");
    EndProgram(0);
}

TEST(Child, DISABLED_MissingMainWindow) {
    // Only window 7 is defined here, so the main window's id finds no definition.
    RunChild(kOneLabel, MainWindow);
}
TEST(Child, DISABLED_UncreatableControl) {
    RunChild(kUncreatable, 7);
}
TEST(Child, DISABLED_UnusableDefinitions) {
    RunChild(kDuplicateIds, 7);
}
// The thread already set up for another threading model: OLE cannot start on it.
TEST(Child, DISABLED_OleUnavailable) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    RunChild(kOneLabel, 7);
}

// The same run with the tool's own window definitions. It writes no "loaded" line, so a normal end
// leaves just the loop's mark and the exit routine's.
TEST(Child, DISABLED_ToolWindow) {
    InitializeRuntime(ToolWindowDefinitions());
    RegisterExitRoutine(MarkExitRoutine);
    LoadWindow(MainWindow);
    RunMessageLoop();
    Mark("loop ended");
    EndProgram(0);
}

// --- The parent's tests. ---

struct FatalCase {
    const wchar_t* scenario;
    const wchar_t* text;
};

class FatalReport : public testing::TestWithParam<FatalCase> {};

// The box is read while it is still open, since the child ends only after OK is pressed; the exit
// code and the marker file are read after that.
TEST_P(FatalReport, ShowsTheBoxThenEndsWithMinusOneWithoutTheExitRoutine) {
    Marker marker;
    Child child(ChildScenario(GetParam().scenario));
    ASSERT_TRUE(child.Started());
    HWND box = WaitForMessageBox(child.Id());
    ASSERT_NE(box, nullptr) << "no box from the child";
    EXPECT_EQ(WindowTextOf(box), L"错误");
    EXPECT_EQ(MessageBoxText(box), GetParam().text);
    EXPECT_EQ(child.MainWindow(0), nullptr) << "what was built is taken down first";
    PressOk(box);
    // Exit codes are unsigned, so -1 arrives as 4294967295.
    EXPECT_EQ(child.ExitCode(), static_cast<DWORD>(-1));
    // An empty file shows both that loading never returned and that the exit routine did not run.
    EXPECT_EQ(marker.Lines(), "");
}

// A missing window and a control that cannot be created end in the same message; unusable
// definitions and a failed OLE start each have their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, FatalReport,
    testing::Values(FatalCase{L"DISABLED_MissingMainWindow",
                              L"运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"},
                    FatalCase{L"DISABLED_UncreatableControl",
                              L"运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"},
                    FatalCase{L"DISABLED_UnusableDefinitions",
                              L"运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n"},
                    FatalCase{L"DISABLED_OleUnavailable",
                              L"运行时出错!\r\n\r\n错误信息：OLE初始化失败\r\n"}));

// What the runtime takes from the machine: the code page's lead bytes for every byte rule,
// and a new grid's cell budget from the memory.
TEST(SystemSettings, LeadBytesAndCellBudgetComeFromTheMachine) {
    InitializeRuntime(ToolWindowDefinitions());
    // Every byte value is compared, so this holds on any system code page, including one without
    // lead bytes, where both sides are false throughout.
    for (unsigned byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(byte)),
                  IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(byte)) != FALSE)
            << byte;
    }
    MEMORYSTATUSEX memory{};
    // GlobalMemoryStatusEx fails unless the size is filled in first.
    memory.dwLength = sizeof memory;
    ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
    EXPECT_EQ(Grid().CellBudget(), CellBudgetFor(memory.ullTotalPhys));
    // A full-height copy of 65 columns and its layout in two groups fit on a 24 GB machine;
    // a small machine keeps the floor.
    EXPECT_GT(CellBudgetFor(uint64_t{24} << 30), int64_t{2} * 65 * 1'048'576 + 1'048'576);
    EXPECT_EQ(CellBudgetFor(uint64_t{1} << 30), Grid::kDefaultCellBudget);
}

TEST(FatalErrorText, CodeLineOnlyForANonZeroCodeMessageLineOnlyForAMessage) {
    // Code 0 with this message gives exactly the text that two of the FatalReport cases find in
    // the box.
    EXPECT_EQ(FatalErrorText("载入启动窗口失败", 0),
              L"运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n");
    EXPECT_EQ(FatalErrorText("数组成员引用下标超出定义范围", 1),
              L"运行时出错!\r\n\r\n错误代码：1\r\n\r\n错误信息：数组成员引用下标超出定义范围\r\n");
    EXPECT_EQ(FatalErrorText("", 2), L"运行时出错!\r\n\r\n错误代码：2\r\n\r\n");
    EXPECT_EQ(FatalErrorText("", 0), L"运行时出错!\r\n\r\n");
}

// The close message is posted, not sent, so the parent does not wait on the child's window. The
// child then leaves its loop, marks that, and calls EndProgram, which runs the exit routine; the
// exact text checks order and count together.
TEST(ProgramEnd, ClosingTheWindowEndsTheLoopThenTheExitRoutineOnceWithCodeZero) {
    Marker marker;
    Child child(ChildScenario(L"DISABLED_ToolWindow"));
    ASSERT_TRUE(child.Started());
    HWND window = child.MainWindow();
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(child.ExitCode(), 0u);
    EXPECT_EQ(marker.Lines(), "loop ended\nexit routine\n");
}

// Runs the built tool itself, not a scenario of this program, so the exit code is the only sign of
// how it ended.
TEST(ProgramEnd, ToolEndsWithCodeZeroOnWmClose) {
    Child child(ToolProgram());
    ASSERT_TRUE(child.Started());
    HWND window = child.MainWindow();
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(child.ExitCode(), 0u);
}

TEST(ProgramEnd, ToolEndsWithCodeZeroOnAltF4ButNotOnEscape) {
    Child child(ToolProgram());
    ASSERT_TRUE(child.Started());
    HWND window = child.MainWindow();
    ASSERT_NE(window, nullptr);
    // The window is brought to the front before any key is pressed, and the pause gives that time
    // to take effect.
    SetForegroundWindow(window);
    Sleep(300);
    PressKey(VK_ESCAPE);
    Sleep(300);
    // The pause before this look gives Escape time to act; without it the child would count as
    // running before it had handled the key.
    EXPECT_EQ(child.ExitCode(0), static_cast<DWORD>(STILL_ACTIVE));
    // VK_MENU is the Alt key.
    PressKey(VK_F4, {VK_MENU});
    EXPECT_EQ(child.ExitCode(), 0u);
}

// --- In this process. ---

int gLoadEvents = 0;
// Both flags start as the opposite of what the test expects, so a handler that never ran cannot
// pass for one that saw the right state.
bool gVisibleAtLoadEvent = true;
bool gControlsAtLoadEvent = false;

void CountLoadEvent() {
    ++gLoadEvents;
    gVisibleAtLoadEvent = IsWindowVisible(WindowHandle(7)) != FALSE;
    gControlsAtLoadEvent = ControlHandle(7, 1) && ControlHandle(7, 2);
}

// The edit box names the group box, id 1, as its parent. At 10, 20 with size 50 by 20 it lies
// inside the box's 150 by 60.
const ControlDefinition kTwoControls[] = {
    [] {
        ControlDefinition box = Plain(1, ControlKind::GroupBox);
        box.left = box.top = 0;
        box.width = 150;
        box.height = 60;
        return box;
    }(),
    Plain(2, ControlKind::EditBox, 1),
};
// The first entry ties event 0 of window 7 to the counter. The second has no function, and loading
// has to cope with that too.
const EventBinding kLoadEvent[] = {{7, 0, CountLoadEvent}, {2, 1, nullptr}};

TEST(LoadWindow, RaisesEventZeroOnceWithAllControlsBeforeTheWindowIsShown) {
    static const WindowDefinition window{.id = 7,
                                         .caption = "Other",
                                         .width = 200,
                                         .height = 120,
                                         .controls = kTwoControls,
                                         .events = kLoadEvent};
    InitializeRuntime({&window, 1});
    ASSERT_TRUE(TryLoadWindow(7));
    // Messages still queued are handled before the checks, so a load event raised late or twice
    // would be counted.
    PumpMessages(100);
    EXPECT_EQ(gLoadEvents, 1);
    EXPECT_FALSE(gVisibleAtLoadEvent);
    EXPECT_TRUE(gControlsAtLoadEvent);
    EXPECT_TRUE(IsWindowVisible(WindowHandle(7)));
    EXPECT_EQ(GetParent(ControlHandle(7, 2)), ControlHandle(7, 1));
    // The edit box is the only control here with tabStop set, and the focus has to land on it.
    EXPECT_EQ(GetFocus(), ControlHandle(7, 2));

    wchar_t directory[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, directory);
    std::wstring current = directory;
    // Windows gives the current directory without a final backslash except at a drive's root,
    // while ModuleFolder() ends in one.
    if (current.back() != L'\\')
        current += L'\\';
    EXPECT_EQ(current, ModuleFolder());

    UnloadWindow(7);
    PumpMessages(50);
    EXPECT_EQ(WindowHandle(7), nullptr);
    EXPECT_EQ(gLoadEvents, 1);
}

TEST(LoadWindow, MissingDefinitionLoadsNothing) {
    static const WindowDefinition window{.id = 7, .width = 200, .height = 120};
    InitializeRuntime({&window, 1});
    // Only window 7 is defined. TryLoadWindow answers false here, where LoadWindow in the child
    // scenario ends the program with a box.
    EXPECT_FALSE(TryLoadWindow(8));
    EXPECT_EQ(WindowHandle(8), nullptr);
}

}  // namespace
