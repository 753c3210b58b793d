// One way for a window to own its state: made at WM_NCCREATE from the creation parameters,
// handed every message under the guard, deleted at WM_NCDESTROY.
#pragma once

#include <windows.h>

#include <exception>

#include "runtime/win32/error_box.h"
#include "runtime/win32/guarded_proc.h"

// The state attached to the window, or nullptr.
template <class State>
State* StateOf(HWND window) {
    return reinterpret_cast<State*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

template <class State>
void AttachState(HWND window, State* state) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
}

// The window procedure of a class whose windows each own a State, which provides
//   State(HWND window, const CREATESTRUCTW& create)   made at WM_NCCREATE; when that throws,
//                                                     the error is reported and the window
//                                                     is not created
//   LRESULT Handle(UINT message, WPARAM, LPARAM)      every message from WM_NCCREATE on
//   void AbandonModes()                               drops what was under way when Handle
//                                                     threw
//   static constexpr AfterError kAfterError           how a failed message is answered
// Messages before WM_NCCREATE go to the default procedure.
template <class State>
LRESULT CALLBACK OwnedStateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    State* state = StateOf<State>(window);
    if (message == WM_NCCREATE) {
        try {
            state = new State(window, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
        } catch (...) {
            ReportHandlerError(std::current_exception());
            return FALSE;
        }
        AttachState(window, state);
    }
    if (!state)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        AttachState<State>(window, nullptr);
        delete state;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return RunGuarded(
        window, message, wParam, lParam, State::kAfterError,
        [&] { return state->Handle(message, wParam, lParam); }, [&] { state->AbandonModes(); });
}
