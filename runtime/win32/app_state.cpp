/*
 * Holds the one RuntimeState and answers lookups in it, by id with a linear search or by the state
 * attached to a window, and works out the Tab order afresh from the controls' present state.
 */
#include "runtime/win32/app_state.h"

#include <algorithm>

#include "runtime/win32/window_state.h"

namespace app_internal {

RuntimeState& Runtime() {
    static RuntimeState state;
    return state;
}

const WindowDefinition* FindDefinition(int windowId) {
    for (const WindowDefinition& window : Runtime().definitions) {
        if (window.id == windowId)
            return &window;
    }
    return nullptr;
}

LoadedWindow* FindLoaded(int windowId) {
    for (auto& window : Runtime().windows) {
        if (window->definition->id == windowId)
            return window.get();
    }
    return nullptr;
}

// WindowProc attaches this pointer at WM_NCCREATE and clears it at WM_NCDESTROY.
LoadedWindow* LoadedOf(HWND topLevel) {
    return StateOf<LoadedWindow>(topLevel);
}

std::vector<ControlInstance*> TabOrder(LoadedWindow& window) {
    std::vector<ControlInstance*> order;
    // Walking backwards before a stable sort means that equal tab indexes go last definition
    // first: A, B and C, all with index 0, are visited as C, B, A.
    for (auto it = window.controls.rbegin(); it != window.controls.rend(); ++it) {
        ControlInstance& control = **it;
        if (control.definition->tabStop && control.handle && IsWindowVisible(control.handle) &&
            IsWindowEnabled(control.handle)) {
            order.push_back(&control);
        }
    }
    std::stable_sort(order.begin(), order.end(), [](ControlInstance* a, ControlInstance* b) {
        return a->definition->tabIndex < b->definition->tabIndex;
    });
    return order;
}

}  // namespace app_internal
