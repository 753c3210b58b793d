// A Windows-side helper for the end-to-end script, which drives the tool from X11:
//   locate controls       prints "id x y" for every control of the tool's window, x and y
//                         the centre of the control on the screen
//   locate messagebox S   waits up to S seconds for a message box, prints its caption and
//                         text (UTF-8, one line each) and presses its OK button
//   locate rect ID        prints "left top right bottom" of the control ID on the screen
//   locate clipboard      prints the clipboard's CF_TEXT converted to UTF-8, byte for byte
//                         (exit code 1 when the clipboard holds no text)
#include <fcntl.h>
#include <io.h>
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

struct ControlSearch {
    int id;
    HWND found;
};

// The controls of a group box are its children, not the window's.
BOOL CALLBACK FindControl(HWND control, LPARAM search) {
    auto* wanted = reinterpret_cast<ControlSearch*>(search);
    if (GetDlgCtrlID(control) != wanted->id)
        return TRUE;
    wanted->found = control;
    return FALSE;
}

int ControlRect(int id) {
    HWND window = FindWindowW(nullptr, L"Varistel");
    if (!window)
        return 1;
    ControlSearch search{id, nullptr};
    EnumChildWindows(window, FindControl, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return 1;
    RECT rect;
    GetWindowRect(search.found, &rect);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    return 0;
}

// Another program of the session reading the clipboard, as a spreadsheet would.
int ClipboardText() {
    bool open = false;
    for (int tries = 0; !open && tries < 50; ++tries) {
        open = OpenClipboard(nullptr);
        if (!open)
            Sleep(100);
    }
    if (!open)
        return 2;
    std::string text;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* bytes = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (bytes) {
        text.assign(bytes, strnlen(bytes, GlobalSize(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    if (!bytes)
        return 1;
    std::string utf8 = WideToUtf8(AnsiToWide(text));
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "controls")
        return Controls();
    if (command == "messagebox")
        return MessageBoxText(argc > 2 ? std::atoi(argv[2]) : 10);
    if (command == "rect" && argc > 2)
        return ControlRect(std::atoi(argv[2]));
    if (command == "clipboard")
        return ClipboardText();
    std::fprintf(stderr, "usage: locate controls | messagebox SECONDS | rect ID | clipboard\n");
    return 2;
}
