// A Windows-side helper for the end-to-end script, which drives the tool from X11:
//   locate controls       prints "id x y" for every control of the tool's window, x and y
//                         the centre of the control on the screen
//   locate messagebox S   waits up to S seconds for a message box, prints its caption and
//                         text (UTF-8, one line each) and presses its OK button
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/win32/text_encoding.h"
#include "tests/support/windows.h"

namespace {

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    RECT rect;
    GetWindowRect(control, &rect);
    std::printf("%d %ld %ld\n", GetDlgCtrlID(control), (rect.left + rect.right) / 2,
                (rect.top + rect.bottom) / 2);
    return TRUE;
}

int Controls() {
    HWND window = FindWindowW(nullptr, L"Varistel");
    if (!window)
        return 1;
    EnumChildWindows(window, PrintControl, 0);
    return 0;
}

int MessageBoxText(int seconds) {
    HWND box = test_support::WaitForMessageBox(test_support::kAnyProcess, seconds * 1000);
    if (!box)
        return 1;
    std::printf("%s\n%s\n", WideToUtf8(WindowTextOf(box)).c_str(),
                WideToUtf8(test_support::MessageBoxText(box)).c_str());
    std::fflush(stdout);
    test_support::PressOk(box);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "controls")
        return Controls();
    if (command == "messagebox")
        return MessageBoxText(argc > 2 ? std::atoi(argv[2]) : 10);
    std::fprintf(stderr, "usage: locate controls | locate messagebox SECONDS\n");
    return 2;
}
