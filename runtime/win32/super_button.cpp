#include "runtime/win32/super_button.h"

#include <memory>

#include "runtime/win32/guarded_proc.h"
#include "runtime/win32/text_encoding.h"

namespace {

struct ButtonState {
    SuperButtonColours colours;
    HFONT font = nullptr;
    bool hover = false;
    bool tracking = false;  // the left button went down here and is still held
    bool pressed = false;   // tracking with the mouse inside, or the space bar held
    bool spaceDown = false;
};

ButtonState* StateOf(HWND button) {
    return reinterpret_cast<ButtonState*>(GetWindowLongPtrW(button, GWLP_USERDATA));
}

void FrameEdge(HDC dc, RECT rect, COLORREF topLeft, COLORREF bottomRight) {
    HPEN light = CreatePen(PS_SOLID, 1, topLeft);
    HPEN dark = CreatePen(PS_SOLID, 1, bottomRight);
    HGDIOBJ previous = SelectObject(dc, light);
    MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
    LineTo(dc, rect.left, rect.top);
    LineTo(dc, rect.right - 1, rect.top);
    SelectObject(dc, dark);
    LineTo(dc, rect.right - 1, rect.bottom - 1);
    LineTo(dc, rect.left - 1, rect.bottom - 1);
    SelectObject(dc, previous);
    DeleteObject(light);
    DeleteObject(dark);
}

void DrawCaption(HDC dc, HWND button, RECT area, COLORREF colour) {
    std::wstring caption = WindowTextOf(button);
    SetTextColor(dc, colour);
    RECT measured = area;
    DrawTextW(dc, caption.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (measured.right - measured.left <= area.right - area.left) {
        DrawTextW(dc, caption.c_str(), -1, &area,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        return;
    }
    // Too wide for one line: wrapped, the block centred vertically.
    measured = area;
    DrawTextW(dc, caption.c_str(), -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    int offset = ((area.bottom - area.top) - (measured.bottom - measured.top)) / 2;
    area.top += offset;
    DrawTextW(dc, caption.c_str(), -1, &area, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

void Paint(HWND button, ButtonState& state) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(button, &paint);
    RECT client;
    GetClientRect(button, &client);
    bool focused = GetFocus() == button;
    COLORREF foreground = state.colours.foregroundOut;
    COLORREF background = state.colours.backgroundOut;
    if (state.hover || state.pressed) {
        foreground = state.colours.foregroundIn;
        background = state.colours.backgroundIn;
    } else if (focused) {
        foreground = state.colours.foregroundFocus;
        background = state.colours.backgroundFocus;
    }
    HBRUSH fill = CreateSolidBrush(background);
    FillRect(dc, &client, fill);
    DeleteObject(fill);

    COLORREF highlight = GetSysColor(COLOR_3DHILIGHT);
    COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    if (state.pressed) {
        FrameEdge(dc, client, shadow, highlight);
    } else if (state.hover) {
        FrameEdge(dc, client, highlight, shadow);
    }

    HGDIOBJ previousFont = SelectObject(dc, state.font);
    SetBkMode(dc, TRANSPARENT);
    RECT text = client;
    if (!IsWindowEnabled(button)) {
        OffsetRect(&text, 1, 1);
        DrawCaption(dc, button, text, highlight);
        OffsetRect(&text, -1, -1);
        DrawCaption(dc, button, text, shadow);
    } else {
        if (state.pressed)
            OffsetRect(&text, 1, 1);
        DrawCaption(dc, button, text, foreground);
    }
    SelectObject(dc, previousFont);
    EndPaint(button, &paint);
}

void SetVisualState(HWND button, ButtonState& state, bool hover, bool pressed) {
    if (state.hover == hover && state.pressed == pressed)
        return;
    state.hover = hover;
    state.pressed = pressed;
    InvalidateRect(button, nullptr, FALSE);
}

bool CursorInside(HWND button, LPARAM lParam) {
    RECT client;
    GetClientRect(button, &client);
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&client, point) != FALSE;
}

void ReportClick(HWND button) {
    SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

LRESULT CALLBACK SuperButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    ButtonState* state = StateOf(button);
    switch (message) {
        case WM_NCCREATE: {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            auto owned = std::make_unique<ButtonState>();
            owned->colours = *static_cast<const SuperButtonColours*>(create->lpCreateParams);
            SetWindowLongPtrW(button, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owned.release()));
            break;
        }
        case WM_NCDESTROY:
            delete state;
            SetWindowLongPtrW(button, GWLP_USERDATA, 0);
            break;
        case WM_SETFONT:
            if (state)
                state->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam))
                InvalidateRect(button, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return state ? reinterpret_cast<LRESULT>(state->font) : 0;
        case WM_SETTEXT: {
            LRESULT result = DefWindowProcW(button, message, wParam, lParam);
            InvalidateRect(button, nullptr, FALSE);
            return result;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            if (state) {
                Paint(button, *state);
                return 0;
            }
            break;
        case WM_GETDLGCODE:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
            InvalidateRect(button, nullptr, FALSE);
            if (message == WM_KILLFOCUS && state && state->spaceDown) {
                state->spaceDown = false;
                SetVisualState(button, *state, state->hover, state->tracking);
            }
            return 0;
        case WM_MOUSEMOVE:
            if (!state)
                break;
            if (state->tracking) {
                bool inside = CursorInside(button, lParam);
                SetVisualState(button, *state, inside, inside);
            } else if (!state->hover && !(wParam & MK_LBUTTON) &&
                       GetActiveWindow() == GetAncestor(button, GA_ROOT)) {
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, button, 0};
                TrackMouseEvent(&track);
                SetVisualState(button, *state, true, state->pressed);
            }
            return 0;
        case WM_MOUSELEAVE:
            if (state && !state->tracking)
                SetVisualState(button, *state, false, state->spaceDown);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!state)
                break;
            // The focus moves first, so an edit box being edited is normalised before the click.
            SetFocus(button);
            SetCapture(button);
            state->tracking = true;
            SetVisualState(button, *state, true, true);
            return 0;
        case WM_LBUTTONUP:
            if (!state || !state->tracking)
                return 0;
            {
                bool inside = CursorInside(button, lParam);
                state->tracking = false;
                ReleaseCapture();
                SetVisualState(button, *state, inside, false);
                if (inside) {
                    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, button, 0};
                    TrackMouseEvent(&track);
                    ReportClick(button);
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (state && state->tracking) {
                state->tracking = false;
                SetVisualState(button, *state, false, false);
            }
            return 0;
        case WM_KEYDOWN:
            if (state && wParam == VK_SPACE && !state->tracking) {
                state->spaceDown = true;
                SetVisualState(button, *state, state->hover, true);
                return 0;
            }
            break;
        case WM_KEYUP:
            if (state && wParam == VK_SPACE && state->spaceDown) {
                state->spaceDown = false;
                SetVisualState(button, *state, state->hover, false);
                ReportClick(button);
                return 0;
            }
            break;
    }
    return DefWindowProcW(button, message, wParam, lParam);
}

}  // namespace

bool RegisterSuperButtonClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = GuardedProc<SuperButtonProc>;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kSuperButtonClass;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateSuperButton(HWND parent, int id, int x, int y, int width, int height,
                       const std::wstring& caption, const SuperButtonColours& colours, bool tabStop,
                       HFONT font) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (tabStop ? WS_TABSTOP : 0);
    HWND button =
        CreateWindowExW(0, kSuperButtonClass, caption.c_str(), style, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleW(nullptr), const_cast<SuperButtonColours*>(&colours));
    if (button)
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return button;
}
