// The message loop and the window's own keyboard handling: Tab and Shift+Tab move the focus
// along the tab order, except that a grid keeps Tab for itself.
#include <algorithm>
#include <vector>

#include "runtime/win32/app.h"
#include "runtime/win32/app_state.h"

using namespace app_internal;

namespace {

// True when the message was a key the window took.
bool HandleWindowKeys(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || !message.hwnd)
        return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    LoadedWindow* window = LoadedOf(GetAncestor(message.hwnd, GA_ROOT));
    if (!window || !FindLoaded(window->definition->id))
        return false;

    bool backwards = GetKeyState(VK_SHIFT) < 0;
    ControlInstance* current = window->ControlContaining(GetFocus());
    if (!backwards && current && current->definition->kind == ControlKind::Grid)
        return false;
    std::vector<ControlInstance*> order = TabOrder(*window);
    if (order.empty())
        return true;
    auto at = std::find(order.begin(), order.end(), current);
    size_t next = 0;
    if (at == order.end()) {
        next = backwards ? order.size() - 1 : 0;
    } else {
        size_t index = static_cast<size_t>(at - order.begin());
        next = backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
    }
    SetFocus(order[next]->handle);
    return true;
}

}  // namespace

void ProcessMessage(MSG& message) {
    if (HandleWindowKeys(message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void RunMessageLoop() {
    RuntimeState& runtime = Runtime();
    if (runtime.windows.empty())
        return;
    runtime.loopRunning = true;
    MSG message;
    while (!runtime.windows.empty() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        ProcessMessage(message);
    }
    runtime.loopRunning = false;
}
