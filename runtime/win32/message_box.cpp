/*
 * Shows a message box without an owner window, its UTF-8 texts converted to UTF-16 for the call.
 */
#include "runtime/win32/message_box.h"

#include <windows.h>

#include "runtime/win32/text_encoding.h"

int ShowMessageBox(std::string_view content, unsigned flags, std::string_view caption) {
    if (!(flags & MB_SYSTEMMODAL))
        flags |= MB_TASKMODAL;
    return MessageBoxW(nullptr, Utf8ToWide(content).c_str(), Utf8ToWide(caption).c_str(), flags);
}
