/*
 * Implements a push button as a window class of its own. Mouse, keyboard and focus messages change
 * a few flags, the flags choose colours and edge at the next paint, and a completed press is sent
 * to the parent. OwnedStateProc keeps one state object per window and passes it the messages;
 * changes of look go through SetVisualState, which invalidates and leaves the drawing to Paint.
 * The class has to be registered before a button can be created.
 */
#include "runtime/win32/super_button.h"

#include "runtime/win32/gdi.h"
#include "runtime/win32/text_encoding.h"
#include "runtime/win32/window_state.h"

namespace {

// LineTo leaves out its end point, hence the run to left - 1. In a 10 by 10 rectangle at 0,0 the
// second pen goes from (9,0) down to (9,9) and back to (-1,9), so it also covers the bottom left
// corner.
void FrameEdge(HDC dc, RECT rect, COLORREF topLeft, COLORREF bottomRight) {
    Pen light(topLeft);
    Pen dark(bottomRight);
    Selection selected(dc, light);
    MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
    LineTo(dc, rect.left, rect.top);
    LineTo(dc, rect.right - 1, rect.top);
    SelectObject(dc, dark);
    LineTo(dc, rect.right - 1, rect.bottom - 1);
    LineTo(dc, rect.left - 1, rect.bottom - 1);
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
    // DT_VCENTER works for single lines only, so the block is moved by hand: 26 pixels of text in
    // an area of 40 start 7 lower.
    int offset = ((area.bottom - area.top) - (measured.bottom - measured.top)) / 2;
    area.top += offset;
    DrawTextW(dc, caption.c_str(), -1, &area, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

class SuperButton {
  public:
    static constexpr AfterError kAfterError = AfterError::DefaultAnswer;

    // The colours are copied, so the creation parameter need only live until the window is
    // created.
    SuperButton(HWND button, const CREATESTRUCTW& create)
        : button_(button),
          colours_(*static_cast<const SuperButtonColours*>(create.lpCreateParams)) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void AbandonModes() {}

  private:
    void Paint();
    void SetVisualState(bool hover, bool pressed);
    bool CursorInside(LPARAM lParam) const;
    void TrackLeaving();
    void ReportClick();

    HWND button_;
    SuperButtonColours colours_;
    // Borrowed from the sender of WM_SETFONT and not deleted here; it must outlive its use by the
    // button.
    HFONT font_ = nullptr;
    bool hover_ = false;
    bool tracking_ = false;  // the left button went down here and is still held
    bool pressed_ = false;   // tracking with the mouse inside, or the space bar held
    bool spaceDown_ = false;
};

void SuperButton::Paint() {
    PaintScope paint(button_);
    HDC dc = paint.Dc();
    RECT client;
    GetClientRect(button_, &client);
    bool focused = GetFocus() == button_;
    COLORREF foreground = colours_.foregroundOut;
    COLORREF background = colours_.backgroundOut;
    // Hover and press win over the focus colours.
    if (hover_ || pressed_) {
        foreground = colours_.foregroundIn;
        background = colours_.backgroundIn;
    } else if (focused) {
        foreground = colours_.foregroundFocus;
        background = colours_.backgroundFocus;
    }
    FillRect(dc, &client, Brush(background));

    COLORREF highlight = GetSysColor(COLOR_3DHILIGHT);
    COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    if (pressed_) {
        FrameEdge(dc, client, shadow, highlight);
    } else if (hover_) {
        FrameEdge(dc, client, highlight, shadow);
    }

    Selection font(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    RECT text = client;
    // A disabled caption looks engraved: a highlight copy one pixel down and right, then the
    // shadow copy over it.
    if (!IsWindowEnabled(button_)) {
        OffsetRect(&text, 1, 1);
        DrawCaption(dc, button_, text, highlight);
        OffsetRect(&text, -1, -1);
        DrawCaption(dc, button_, text, shadow);
    } else {
        if (pressed_)
            OffsetRect(&text, 1, 1);
        DrawCaption(dc, button_, text, foreground);
    }
}

// An unchanged state returns early, so a stream of mouse moves causes no repainting.
void SuperButton::SetVisualState(bool hover, bool pressed) {
    if (hover_ == hover && pressed_ == pressed)
        return;
    hover_ = hover;
    pressed_ = pressed;
    InvalidateRect(button_, nullptr, FALSE);
}

bool SuperButton::CursorInside(LPARAM lParam) const {
    RECT client;
    GetClientRect(button_, &client);
    // The coordinates are signed: under capture the mouse may be left of or above the button, and
    // 0xFFFB has to read as -5, not 65531.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&client, point) != FALSE;
}

// A request is used up by the WM_MOUSELEAVE it produces, so each new hover asks again.
void SuperButton::TrackLeaving() {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, button_, 0};
    TrackMouseEvent(&track);
}

// SendMessageW returns after the parent has handled the click. If that destroys the button, this
// object is already deleted, so callers touch no member afterwards.
void SuperButton::ReportClick() {
    SendMessageW(GetParent(button_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button_), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button_));
}

LRESULT SuperButton::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam))
                InvalidateRect(button_, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_SETTEXT: {
            LRESULT result = DefWindowProcW(button_, message, wParam, lParam);
            InvalidateRect(button_, nullptr, FALSE);
            return result;
        }
        case WM_ERASEBKGND:
            // Claims the background as erased, because Paint fills the whole client area; erasing
            // first would flicker.
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_GETDLGCODE:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
            InvalidateRect(button_, nullptr, FALSE);
            // The key's release will go to another window, so the press is dropped without a
            // click.
            if (message == WM_KILLFOCUS && spaceDown_) {
                spaceDown_ = false;
                SetVisualState(hover_, tracking_);
            }
            return 0;
        case WM_MOUSEMOVE:
            // While the button is held, dragging out lifts the press and dragging back restores
            // it. Otherwise hover begins only in the active window and without the left button
            // down, so a drag from elsewhere does not light the button.
            if (tracking_) {
                bool inside = CursorInside(lParam);
                SetVisualState(inside, inside);
            } else if (!hover_ && !(wParam & MK_LBUTTON) &&
                       GetActiveWindow() == GetAncestor(button_, GA_ROOT)) {
                TrackLeaving();
                SetVisualState(true, pressed_);
            }
            return 0;
        case WM_MOUSELEAVE:
            if (!tracking_)
                SetVisualState(false, spaceDown_);
            return 0;
        case WM_LBUTTONDOWN:
        // With CS_DBLCLKS the second of two quick presses arrives as a double click; it has to
        // count as an ordinary press or its click would be lost.
        case WM_LBUTTONDBLCLK:
            // The focus moves first, so an edit box being edited is normalised before the click.
            SetFocus(button_);
            SetCapture(button_);
            tracking_ = true;
            SetVisualState(true, true);
            return 0;
        case WM_LBUTTONUP:
            if (tracking_) {
                bool inside = CursorInside(lParam);
                // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that
                // handler would otherwise take this release for a lost capture.
                tracking_ = false;
                ReleaseCapture();
                SetVisualState(inside, false);
                if (inside) {
                    TrackLeaving();
                    ReportClick();
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Still tracking here means the capture was taken away, so the press ends without a
            // click.
            if (tracking_) {
                tracking_ = false;
                SetVisualState(false, false);
            }
            return 0;
        case WM_KEYDOWN:
            // Key repeat lands here again and changes nothing; the click waits for the key's
            // release.
            if (wParam == VK_SPACE && !tracking_) {
                spaceDown_ = true;
                SetVisualState(hover_, true);
                return 0;
            }
            break;
        case WM_KEYUP:
            if (wParam == VK_SPACE && spaceDown_) {
                spaceDown_ = false;
                SetVisualState(hover_, false);
                ReportClick();
                return 0;
            }
            break;
    }
    return DefWindowProcW(button_, message, wParam, lParam);
}

}  // namespace

bool RegisterSuperButtonClass() {
    return RegisterWindowClass(
        {.name = kSuperButtonClass, .procedure = OwnedStateProc<SuperButton>, .style = CS_DBLCLKS});
}

HWND CreateSuperButton(const SuperButtonSpec& spec) {
    HWND button = CreateChild(
        spec.place, {.className = kSuperButtonClass,
                     .style = WS_VISIBLE | WS_CLIPSIBLINGS | (spec.tabStop ? WS_TABSTOP : 0u),
                     .text = spec.caption.c_str(),
                     .createParam = const_cast<SuperButtonColours*>(&spec.colours)});
    if (button)
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(spec.font), FALSE);
    return button;
}
