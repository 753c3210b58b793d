// The Windows tests' direct hands on the clipboard: raw CF_TEXT blocks put and read past the
// code under test, and a second process that holds the clipboard open.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clipboard_helpers {

// Empties the clipboard and, unless bytes is nullopt, places them as the CF_TEXT block,
// exactly as given (a NUL inside stays inside the block).
inline void PutRawText(std::optional<std::string_view> bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (bytes) {
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes->size() ? bytes->size() : 1);
        ASSERT_NE(memory, nullptr);
        std::memcpy(GlobalLock(memory), bytes->data(), bytes->size());
        GlobalUnlock(memory);
        EXPECT_NE(SetClipboardData(CF_TEXT, memory), nullptr);
    }
    CloseClipboard();
}

// The CF_TEXT block up to and including its first NUL; nullopt when there is none.
inline std::optional<std::string> ReadRawText() {
    if (!OpenClipboard(nullptr))
        return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        const char* bytes = static_cast<const char*>(GlobalLock(data));
        size_t size = GlobalSize(data);
        const void* nul = std::memchr(bytes, '\0', size);
        text.emplace(bytes, nul ? static_cast<const char*>(nul) - bytes + 1 : size);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

inline std::vector<UINT> Formats() {
    std::vector<UINT> formats;
    if (!OpenClipboard(nullptr))
        return formats;
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
        formats.push_back(format);
    }
    CloseClipboard();
    return formats;
}

inline constexpr const char* kHolderVariable = "VARISTEL_CLIPBOARD_HOLDER";
inline constexpr const char* kHolderTest = "ClipboardHolder.HoldsClipboardOpen";

// The helper run in the child: opens the clipboard, says so, and holds it until released.
// Does nothing in an ordinary test run.
inline void HoldClipboardOpenIfAsked() {
    const char* names = std::getenv(kHolderVariable);
    if (!names)
        GTEST_SKIP() << "only the helper process of the held-open tests runs this";
    std::string ready = std::string(names) + "-ready";
    std::string release = std::string(names) + "-release";
    HANDLE readyEvent = OpenEventA(EVENT_MODIFY_STATE, FALSE, ready.c_str());
    HANDLE releaseEvent = OpenEventA(SYNCHRONIZE, FALSE, release.c_str());
    ASSERT_TRUE(readyEvent && releaseEvent);
    // Opened for a window, as other programs do: Wine lets a second opener with no window in
    // when the holder has none either.
    HWND window =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(OpenClipboard(window));
    SetEvent(readyEvent);
    WaitForSingleObject(releaseEvent, 120000);
    CloseClipboard();
    DestroyWindow(window);
    CloseHandle(readyEvent);
    CloseHandle(releaseEvent);
}

// While alive, another process holds the clipboard open. The child fails to start holding
// when this process left the clipboard open, so Holding() also tells that it did not.
class ClipboardHeldByAnotherProcess {
  public:
    ClipboardHeldByAnotherProcess() {
        std::string names = "varistel-holder-" + std::to_string(GetCurrentProcessId());
        ready_ = CreateEventA(nullptr, TRUE, FALSE, (names + "-ready").c_str());
        release_ = CreateEventA(nullptr, TRUE, FALSE, (names + "-release").c_str());
        wchar_t program[MAX_PATH];
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_filter=" +
                               std::wstring(kHolderTest, kHolderTest + std::strlen(kHolderTest));
        SetEnvironmentVariableA(kHolderVariable, names.c_str());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        bool started = CreateProcessW(program, command.data(), nullptr, nullptr, FALSE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
        SetEnvironmentVariableA(kHolderVariable, nullptr);
        if (!started)
            return;
        CloseHandle(process.hThread);
        process_ = process.hProcess;
        holding_ = WaitAnswering(ready_, process_);
    }
    ClipboardHeldByAnotherProcess(const ClipboardHeldByAnotherProcess&) = delete;
    ClipboardHeldByAnotherProcess& operator=(const ClipboardHeldByAnotherProcess&) = delete;
    ~ClipboardHeldByAnotherProcess() {
        SetEvent(release_);
        if (process_) {
            WaitForSingleObject(process_, 60000);
            CloseHandle(process_);
        }
        CloseHandle(ready_);
        CloseHandle(release_);
    }
    bool Holding() const { return holding_; }

  private:
    // Waits for ready (true) or the end of the child (false) while answering messages: the
    // data object's window must render the text when Wine's clipboard bridge asks for it.
    static bool WaitAnswering(HANDLE ready, HANDLE child) {
        HANDLE waits[] = {ready, child};
        ULONGLONG deadline = GetTickCount64() + 60000;
        for (;;) {
            ULONGLONG now = GetTickCount64();
            if (now >= deadline)
                return false;
            DWORD woken =
                MsgWaitForMultipleObjects(2, waits, FALSE, DWORD(deadline - now), QS_ALLINPUT);
            if (woken == WAIT_OBJECT_0)
                return true;
            if (woken != WAIT_OBJECT_0 + 2)
                return false;
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
    }

    HANDLE ready_ = nullptr;
    HANDLE release_ = nullptr;
    HANDLE process_ = nullptr;
    bool holding_ = false;
};

}  // namespace clipboard_helpers
