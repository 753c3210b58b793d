// The top-level window's class: moved by its background, the focus kept across activation,
// the controls' colours, and a button's click raised as its event.
#include <vector>

#include "runtime/win32/app.h"
#include "runtime/win32/app_state.h"
#include "runtime/win32/controls.h"
#include "runtime/win32/guarded_proc.h"
#include "runtime/win32/super_button.h"
#include "runtime/win32/window_class.h"
#include "runtime/win32/window_state.h"

namespace app_internal {

namespace {

void FocusFirstControl(LoadedWindow& window) {
    // The saved handle may be out of date. IsWindow rejects a destroyed control, and IsChild a
    // handle that now belongs to some other window. The first control in the Tab order then takes
    // the focus, or none if there is no such control.
    HWND target = window.savedFocus;
    if (!target || !IsWindow(target) || !IsChild(window.handle, target)) {
        std::vector<ControlInstance*> order = TabOrder(window);
        target = order.empty() ? nullptr : order.front()->handle;
    }
    if (target)
        SetFocus(target);
}

// The window's state belongs to the runtime's list, which the window leaves at WM_NCDESTROY.
LRESULT CALLBACK WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive before WM_NCCREATE, which is why the cases below test it.
    LoadedWindow* window = LoadedOf(handle);
    switch (message) {
        case WM_NCCREATE: {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            window = static_cast<LoadedWindow*>(create->lpCreateParams);
            window->handle = handle;
            AttachState(handle, window);
            break;
        }
        case WM_NCHITTEST: {
            // A press on the background moves the window like one on its caption.
            LRESULT hit = DefWindowProcW(handle, message, wParam, lParam);
            // The system then treats the background as caption, so a right click there arrives as
            // WM_NCRBUTTONDOWN and WM_NCRBUTTONUP, which the next case handles.
            return hit == HTCLIENT ? HTCAPTION : hit;
        }
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
        case WM_CONTEXTMENU: {
            // Only the real caption bar opens the system menu on a right click.
            POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            RECT client;
            GetClientRect(handle, &client);
            // The message carries screen coordinates, so the client rectangle is moved to the
            // screen before the comparison.
            MapWindowPoints(handle, nullptr, reinterpret_cast<POINT*>(&client), 2);
            if (PtInRect(&client, point))
                return 0;
            break;
        }
        case WM_ACTIVATE:
            if (!window)
                break;
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                // Only a focus inside this window is remembered; otherwise the earlier savedFocus
                // stays.
                if (focus && IsChild(handle, focus))
                    window->savedFocus = focus;
            } else if (!HIWORD(wParam)) {
                FocusFirstControl(*window);
            }
            // DefWindowProcW would set the focus to the window itself, so it is not called.
            return 0;
        case WM_SETFOCUS:
            if (window)
                FocusFirstControl(*window);
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            ControlInstance* control =
                window ? window->ControlByHandle(reinterpret_cast<HWND>(lParam)) : nullptr;
            // Controls not in the window's own list get the default colours.
            if (!control)
                break;
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, ToColorRef(control->definition->textColour));
            SetBkColor(dc, ToColorRef(control->definition->background));
            // The system does not free a brush returned here; it stays with the ControlInstance,
            // or with the system for the button face.
            return reinterpret_cast<LRESULT>(control->Background());
        }
        case WM_COMMAND: {
            ControlInstance* control =
                window ? window->ControlByHandle(reinterpret_cast<HWND>(lParam)) : nullptr;
            // A menu command has a zero lParam, for which ControlByHandle returns nullptr, so it
            // goes on to DefWindowProcW.
            if (control && control->definition->kind == ControlKind::SuperButton &&
                HIWORD(wParam) == BN_CLICKED) {
                // The handler may destroy this window and so free both window and control; neither
                // is used after this call.
                RaiseEvent(window->definition->id, control->definition->id, 0);
                return 0;
            }
            break;
        }
        case WM_DESTROY:
            // Outside the loop a WM_QUIT would stay queued and end the next RunMessageLoop early,
            // for instance after a window is unloaded and loaded again.
            if (Runtime().loopRunning)
                PostQuitMessage(0);
            break;
        case WM_NCDESTROY: {
            auto& windows = Runtime().windows;
            // The child windows are already gone by now, so nothing still draws with the brushes
            // or reads the grids that are freed here. From this line on, window dangles, and
            // clearing the attached state keeps LoadedOf from returning it.
            std::erase_if(windows, [&](const auto& loaded) { return loaded.get() == window; });
            AttachState<LoadedWindow>(handle, nullptr);
            break;
        }
    }
    return DefWindowProcW(handle, message, wParam, lParam);
}

}  // namespace

bool RegisterWindowClasses() {
    // Remembered because registering the same class name twice fails.
    static bool registered = false;
    if (registered)
        return true;
    bool ok = RegisterWindowClass({.name = kWindowClass,
                                   .procedure = GuardedProc<WindowProc>,
                                   .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                   .icon = LoadIconW(nullptr, IDI_APPLICATION)}) &&
              RegisterControlClasses() && RegisterSuperButtonClass();
    registered = ok;
    return ok;
}

}  // namespace app_internal
