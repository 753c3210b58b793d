// Loading a window: the top-level window and its controls built from their definitions,
// stacked, and shown once its event 0 has run; and the handles of what was loaded.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/win32/app.h"
#include "runtime/win32/app_state.h"
#include "runtime/win32/controls.h"
#include "runtime/win32/edit_box.h"
#include "runtime/win32/grid_view.h"
#include "runtime/win32/super_button.h"
#include "runtime/win32/text_encoding.h"

using namespace app_internal;

namespace {

// Creates the child window for one definition. What the child needs for its lifetime, the brush
// and the grid model, is put into the ControlInstance, which outlives the child. A null return
// makes BuildWindow fail and the whole load with it.
HWND CreateControl(ControlInstance& control, HWND parent) {
    const ControlDefinition& d = *control.definition;
    HFONT font = DefaultGuiFont();
    std::wstring text = Utf8ToWide(d.text);
    if (d.background != kButtonFace) {
        // Kept by the control because Background() hands out this brush each time the window
        // answers a WM_CTLCOLOR message. The button face needs none, as the system's own brush
        // serves there.
        control.ownedBrush.emplace(ToColorRef(d.background));
        if (!*control.ownedBrush)
            return nullptr;
    }
    ControlPlace place{parent, d.id, d.left, d.top, d.width, d.height};
    switch (d.kind) {
        case ControlKind::SuperButton: {
            SuperButtonColours colours{
                ToColorRef(d.button.foregroundOut),   ToColorRef(d.button.backgroundOut),
                ToColorRef(d.button.foregroundIn),    ToColorRef(d.button.backgroundIn),
                ToColorRef(d.button.foregroundFocus), ToColorRef(d.button.backgroundFocus)};
            return CreateSuperButton({.place = place,
                                      .caption = text,
                                      .colours = colours,
                                      .tabStop = d.tabStop,
                                      .font = font});
        }
        case ControlKind::CheckBox:
            return CreateCheckBox({.place = place,
                                   .caption = text,
                                   .checked = d.checked,
                                   .tabStop = d.tabStop,
                                   .font = font});
        case ControlKind::EditBox:
            return CreateIntegerEditBox(
                {.place = place, .text = text, .tabStop = d.tabStop, .font = font});
        case ControlKind::Label:
        case ControlKind::GroupBox: {
            PaintedControlSpec spec{.place = place,
                                    .text = text,
                                    .textColour = ToColorRef(d.textColour),
                                    .background = control.Background(),
                                    .font = font};
            return d.kind == ControlKind::Label ? CreateLabel(spec) : CreateGroupBox(spec);
        }
        case ControlKind::Grid:
            // The view gets a plain pointer to this model, so the ControlInstance must keep it as
            // long as the view exists. ControlGrid returns the same object to callers.
            control.grid = std::make_unique<Grid>(d.grid);
            return CreateGridView({.place = place, .model = control.grid.get()});
    }
    return nullptr;
}

// Siblings in the order of their stacking numbers, 1 on top; ties keep definition order.
void StackControls(LoadedWindow& window) {
    std::vector<ControlInstance*> order;
    for (auto& control : window.controls)
        order.push_back(control.get());
    // Sorting by parent first brings siblings together, which the loop below relies on to notice
    // where a new group begins. Being stable, the sort leaves equal stacking numbers in definition
    // order.
    std::stable_sort(order.begin(), order.end(), [](ControlInstance* a, ControlInstance* b) {
        if (a->definition->parentId != b->definition->parentId) {
            return a->definition->parentId < b->definition->parentId;
        }
        return a->definition->stacking < b->definition->stacking;
    });
    HWND above = HWND_TOP;
    int parent = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // Stacking holds only among siblings, so each new parent starts again at the top. Siblings
        // numbered 1, 2 and 3 are placed in that order: 1 at HWND_TOP, 2 directly below 1, 3
        // directly below 2.
        if (i == 0 || order[i]->definition->parentId != parent)
            above = HWND_TOP;
        parent = order[i]->definition->parentId;
        SetWindowPos(order[i]->handle, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = order[i]->handle;
    }
}

// Creates the top-level window, then the controls, then their stacking. On false it leaves
// whatever was built so far in place, and TryLoadWindow takes it down.
bool BuildWindow(LoadedWindow& window) {
    const WindowDefinition& d = *window.definition;
    int left = d.left;
    int top = d.top;
    if (d.centred) {
        // A window 800 wide on a screen 1920 wide gets left = (1920 - 800) / 2 = 560. The
        // definition's own left and top are ignored when centred is set.
        left = (GetSystemMetrics(SM_CXSCREEN) - d.width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - d.height) / 2;
    }
    std::wstring caption = Utf8ToWide(d.caption);
    // The last argument reaches WindowProc as lpCreateParams in WM_NCCREATE, which stores the
    // handle in this LoadedWindow before CreateWindowExW returns. WS_VISIBLE is left out, so the
    // window stays hidden until TryLoadWindow shows it.
    HWND handle = CreateWindowExW(
        WS_EX_APPWINDOW, kWindowClass, caption.c_str(),
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, left, top,
        d.width, d.height, nullptr, nullptr, GetModuleHandleW(nullptr), &window);
    if (!handle)
        return false;
    RECT placed{};
    GetWindowRect(handle, &placed);
    if (placed.left != left || placed.top != top || placed.right - placed.left != d.width ||
        placed.bottom - placed.top != d.height) {
        SetWindowPos(handle, nullptr, left, top, d.width, d.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultGuiFont()), FALSE);

    // Every instance exists before the first control window is created, so Control(parentId) can
    // tell a container that is still waiting by its null handle.
    for (const ControlDefinition& control : d.controls) {
        window.controls.push_back(std::make_unique<ControlInstance>());
        window.controls.back()->definition = &control;
    }
    // Last definition first; a control whose container is not there yet waits a round.
    for (size_t remaining = window.controls.size(); remaining > 0;) {
        // With a group box defined first and its label second, round one meets the label, skips it
        // and creates the box; round two creates the label. Defined the other way round, both are
        // created in round one.
        size_t before = remaining;
        for (auto it = window.controls.rbegin(); it != window.controls.rend(); ++it) {
            ControlInstance& control = **it;
            if (control.handle)
                continue;
            HWND parent = control.definition->parentId == d.id
                              ? handle
                              : (window.Control(control.definition->parentId)
                                     ? window.Control(control.definition->parentId)->handle
                                     : nullptr);
            if (!parent)
                continue;
            control.handle = CreateControl(control, parent);
            if (!control.handle)
                return false;
            if (control.definition->disabled)
                EnableWindow(control.handle, FALSE);
            --remaining;
        }
        // A round that created nothing would repeat forever. Two group boxes that name each other
        // as parent pass DefinitionsUsable and end here.
        if (remaining == before)
            return false;
    }
    // Runs last because each SetWindowPos call needs the handle of the sibling placed before it.
    StackControls(window);
    return true;
}

}  // namespace

// A window that is already loaded counts as success, without being built, shown or sent its event
// 0 a second time.
bool TryLoadWindow(int windowId) {
    RuntimeState& runtime = Runtime();
    if (FindLoaded(windowId))
        return true;
    const WindowDefinition* definition = FindDefinition(windowId);
    if (!definition)
        return false;
    auto owned = std::make_unique<LoadedWindow>();
    LoadedWindow& window = *owned;
    window.definition = definition;
    // Listed before it is built, since WM_NCDESTROY removes a window from this list. The reference
    // stays valid if the vector grows, because the vector holds pointers to the windows.
    runtime.windows.push_back(std::move(owned));

    // While the count is above zero RaiseEvent does nothing, so no handler meets a half-built
    // window. It must be back down before event 0 is raised below.
    ++runtime.building;
    bool built = BuildWindow(window);
    --runtime.building;
    if (!built) {
        if (window.handle) {
            DestroyWindow(window.handle);  // takes the LoadedWindow with it
        } else {
            std::erase_if(runtime.windows, [&](const auto& w) { return w.get() == &window; });
        }
        return false;
    }
    // The window's own events are bound under its own id as controlId. The handler runs while the
    // window is still hidden, so what it fills in is there when the window appears.
    RaiseEvent(windowId, windowId, 0);
    // Looked up afresh because the handler may have unloaded the window, which would leave the
    // reference above dangling.
    if (HWND handle = WindowHandle(windowId)) {
        ShowWindow(handle, SW_SHOWNORMAL);
        SetForegroundWindow(handle);
    }
    return true;
}

void LoadWindow(int windowId) {
    if (!TryLoadWindow(windowId))
        ReportFatalError("载入启动窗口失败", 0);
}

// Destroying the window is enough, because its WM_NCDESTROY erases the LoadedWindow with its
// controls, brushes and grids. An id that is not loaded is ignored.
void UnloadWindow(int windowId) {
    if (LoadedWindow* window = FindLoaded(windowId))
        DestroyWindow(window->handle);
}

HWND WindowHandle(int windowId) {
    LoadedWindow* window = FindLoaded(windowId);
    return window ? window->handle : nullptr;
}

HWND ControlHandle(int windowId, int controlId) {
    LoadedWindow* window = FindLoaded(windowId);
    ControlInstance* control = window ? window->Control(controlId) : nullptr;
    return control ? control->handle : nullptr;
}

// The control keeps ownership, so the pointer is valid only until the window is destroyed.
Grid* ControlGrid(int windowId, int controlId) {
    LoadedWindow* window = FindLoaded(windowId);
    ControlInstance* control = window ? window->Control(controlId) : nullptr;
    return control ? control->grid.get() : nullptr;
}
