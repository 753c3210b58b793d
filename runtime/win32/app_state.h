// What the runtime knows while it runs: the definitions, the loaded windows with their
// controls, and the flags that keep handlers from running at the wrong moment. Shared by the
// runtime's own files only.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "runtime/grid.h"
#include "runtime/win32/gdi.h"
#include "runtime/win32/window_definition.h"

namespace app_internal {

inline constexpr wchar_t kWindowClass[] = L"VaristelWindow";

struct ControlInstance {
    const ControlDefinition* definition = nullptr;
    HWND handle = nullptr;
    std::optional<Brush> ownedBrush;  // only for a background other than the button face
    std::unique_ptr<Grid> grid;

    HBRUSH Background() const {
        return ownedBrush ? ownedBrush->Get() : GetSysColorBrush(COLOR_BTNFACE);
    }
};

struct LoadedWindow {
    const WindowDefinition* definition = nullptr;
    HWND handle = nullptr;
    std::vector<std::unique_ptr<ControlInstance>> controls;  // definition order
    HWND savedFocus = nullptr;

    ControlInstance* Control(int id) {
        for (auto& control : controls) {
            if (control->definition->id == id)
                return control.get();
        }
        return nullptr;
    }
    ControlInstance* ControlByHandle(HWND handle) {
        for (auto& control : controls) {
            if (control->handle && control->handle == handle)
                return control.get();
        }
        return nullptr;
    }
    // The control that holds the window, itself or one of its ancestors.
    ControlInstance* ControlContaining(HWND window) {
        for (; window && window != handle; window = GetParent(window)) {
            if (ControlInstance* control = ControlByHandle(window))
                return control;
        }
        return nullptr;
    }
};

struct RuntimeState {
    WindowDefinitionSet definitions;
    void (*exitRoutine)() = nullptr;
    bool exitRoutineCalled = false;
    int building = 0;
    bool inHandler = false;
    bool ending = false;
    bool failed = false;
    bool loopRunning = false;
    std::vector<std::unique_ptr<LoadedWindow>> windows;
};

RuntimeState& Runtime();

const WindowDefinition* FindDefinition(int windowId);
LoadedWindow* FindLoaded(int windowId);
// The loaded window a top-level window stands for, or nullptr.
LoadedWindow* LoadedOf(HWND topLevel);

// The controls that Tab visits, in order: tab stops that are visible and enabled.
std::vector<ControlInstance*> TabOrder(LoadedWindow& window);

// The top-level window's class and the control classes; true when all are registered.
bool RegisterWindowClasses();

}  // namespace app_internal
