#include "runtime/win32/controls.h"

#include <memory>

#include "runtime/win32/guarded_proc.h"
#include "runtime/win32/text_encoding.h"

namespace {

// What a label or a group box paints with; the brush belongs to the caller.
struct PaintStyle {
    COLORREF textColour;
    HBRUSH background;
    HFONT font;
};

PaintStyle* StyleOf(HWND window) {
    return reinterpret_cast<PaintStyle*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Window procedure parts the label and the group box share.
bool HandleCommon(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    PaintStyle* style = StyleOf(window);
    switch (message) {
        case WM_NCCREATE: {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            auto owned = std::make_unique<PaintStyle>(
                *static_cast<const PaintStyle*>(create->lpCreateParams));
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owned.release()));
            return false;
        }
        case WM_NCDESTROY:
            delete style;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            return false;
        case WM_NCHITTEST:
            result = HTTRANSPARENT;
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_SETFONT:
            if (style)
                style->font = reinterpret_cast<HFONT>(wParam);
            result = 0;
            return true;
        case WM_GETFONT:
            result = style ? reinterpret_cast<LRESULT>(style->font) : 0;
            return true;
        case WM_SETTEXT:
            result = DefWindowProcW(window, message, wParam, lParam);
            InvalidateRect(window, nullptr, FALSE);
            return true;
    }
    return false;
}

void PaintLabel(HWND label, const PaintStyle& style) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(label, &paint);
    FillRect(dc, &paint.rcPaint, style.background);
    RECT client;
    GetClientRect(label, &client);
    HGDIOBJ previous = SelectObject(dc, style.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, style.textColour);
    std::wstring text = WindowTextOf(label);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, previous);
    EndPaint(label, &paint);
}

LRESULT CALLBACK LabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommon(label, message, wParam, lParam, result))
        return result;
    if (message == WM_PAINT && StyleOf(label)) {
        PaintLabel(label, *StyleOf(label));
        return 0;
    }
    return DefWindowProcW(label, message, wParam, lParam);
}

void PaintGroupBox(HWND box, const PaintStyle& style) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(box, &paint);
    RECT client;
    GetClientRect(box, &client);
    FillRect(dc, &client, style.background);
    HGDIOBJ previous = SelectObject(dc, style.font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT frame = client;
    frame.top += metrics.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);

    std::wstring caption = WindowTextOf(box);
    if (!caption.empty()) {
        RECT text{client.left + 8, client.top, client.right - 8, client.top + metrics.tmHeight};
        DrawTextW(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        RECT gap{text.left - 2, text.top, text.right + 2, text.bottom};
        FillRect(dc, &gap, style.background);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, style.textColour);
        DrawTextW(dc, caption.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, previous);
    EndPaint(box, &paint);
}

LRESULT CALLBACK GroupBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommon(box, message, wParam, lParam, result))
        return result;
    switch (message) {
        case WM_PAINT:
            if (!StyleOf(box))
                break;
            PaintGroupBox(box, *StyleOf(box));
            return 0;
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_DRAWITEM:
            return SendMessageW(GetAncestor(box, GA_ROOT), message, wParam, lParam);
    }
    return DefWindowProcW(box, message, wParam, lParam);
}

bool Register(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreatePainted(const wchar_t* windowClass, HWND parent, int id, int x, int y, int width,
                   int height, const std::wstring& text, const PaintStyle& style) {
    return CreateWindowExW(0, windowClass, text.c_str(),
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y, width,
                           height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), const_cast<PaintStyle*>(&style));
}

}  // namespace

bool RegisterControlClasses() {
    return Register(kLabelClass, GuardedProc<LabelProc>) &&
           Register(kGroupBoxClass, GuardedProc<GroupBoxProc>);
}

HFONT DefaultGuiFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HWND CreateLabel(HWND parent, int id, int x, int y, int width, int height, const std::wstring& text,
                 COLORREF textColour, HBRUSH background, HFONT font) {
    return CreatePainted(kLabelClass, parent, id, x, y, width, height, text,
                         PaintStyle{textColour, background, font});
}

HWND CreateGroupBox(HWND parent, int id, int x, int y, int width, int height,
                    const std::wstring& caption, COLORREF textColour, HBRUSH background,
                    HFONT font) {
    return CreatePainted(kGroupBoxClass, parent, id, x, y, width, height, caption,
                         PaintStyle{textColour, background, font});
}

HWND CreateCheckBox(HWND parent, int id, int x, int y, int width, int height,
                    const std::wstring& caption, bool checked, bool tabStop, HFONT font) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_AUTOCHECKBOX | BS_MULTILINE |
                  BS_VCENTER | BS_LEFT | (tabStop ? WS_TABSTOP : 0);
    HWND box = CreateWindowExW(0, L"BUTTON", caption.c_str(), style, x, y, width, height, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (!box)
        return nullptr;
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    return box;
}
