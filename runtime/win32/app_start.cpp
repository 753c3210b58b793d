// Start-up: OLE on this thread, the executable's folder as current directory, and the window
// definitions checked and kept.
#include <ole2.h>

#include <set>
#include <string>

#include "runtime/win32/app.h"
#include "runtime/win32/app_state.h"
#include "runtime/win32/system_settings.h"

using namespace app_internal;

namespace {

// Checks what the other functions take for granted: unique window ids, positive sizes, control ids
// unique within their window, and parents and event sources that exist.
bool DefinitionsUsable(WindowDefinitionSet definitions) {
    std::set<int> windowIds;
    for (const WindowDefinition& window : definitions) {
        if (!windowIds.insert(window.id).second || window.width <= 0 || window.height <= 0) {
            return false;
        }
        // The window's id starts both sets, so a control cannot reuse it, while controls may name
        // it as parent and events as their source.
        std::set<int> ids{window.id};
        std::set<int> containers{window.id};
        for (const ControlDefinition& control : window.controls) {
            if (!ids.insert(control.id).second)
                return false;
            if (control.kind == ControlKind::GroupBox)
                containers.insert(control.id);
        }
        // A second pass, because a control may come before the group box that contains it.
        for (const ControlDefinition& control : window.controls) {
            if (!containers.contains(control.parentId) || control.parentId == control.id) {
                return false;
            }
        }
        for (const EventBinding& binding : window.events) {
            if (!ids.contains(binding.controlId))
                return false;
        }
    }
    return true;
}

}  // namespace

void InitializeRuntime(WindowDefinitionSet definitions) {
    // The grids' copy needs OLE; without it the program cannot do its work.
    if (FAILED(OleInitialize(nullptr)))
        ReportFatalError("OLE初始化失败", 0);
    AdoptSystemSettings();
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A result equal to the buffer size means the path was cut off, so the buffer doubles, from
    // 260 to 520 and so on, until the path fits.
    while (length == path.size()) {
        path.resize(path.size() * 2);
        length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    }
    path.resize(length);
    size_t slash = path.find_last_of(L'\\');
    // The backslash is kept so that a program in a drive's root gives "C:\", the root itself, and
    // not "C:". If no path was obtained, the current directory stays as it was.
    if (slash != std::wstring::npos)
        SetCurrentDirectoryW(path.substr(0, slash + 1).c_str());

    if (!DefinitionsUsable(definitions) || !RegisterWindowClasses()) {
        ReportFatalError("载入窗口模板数据段出错!", 0);
    }
    Runtime().definitions = definitions;
}

void RegisterExitRoutine(void (*routine)()) {
    Runtime().exitRoutine = routine;
}
