/*
 * Provides labels and group boxes as window classes painted here, and check boxes made from the
 * system's BUTTON class. CreatePainted passes a PaintStyle as the creation parameter, which the
 * new control's constructor copies. PaintedControl::Handle offers each message to HandleOwn,
 * answers those that both kinds share, and calls the derived Paint on WM_PAINT.
 * RegisterControlClasses must succeed before a label or group box can be created.
 */
#include "runtime/win32/controls.h"

#include "runtime/win32/gdi.h"
#include "runtime/win32/text_encoding.h"
#include "runtime/win32/window_state.h"

namespace {

// What a label or a group box paints with.
struct PaintStyle {
    COLORREF textColour;
    // The brush and the font are borrowed: nothing here deletes them, so they must outlive the
    // controls that paint with them.
    HBRUSH background;
    HFONT font;
};

// The label and the group box: painted from their style, transparent to the mouse.
class PaintedControl {
  public:
    static constexpr AfterError kAfterError = AfterError::DefaultAnswer;

    // The style is copied because lpCreateParams points to a local of CreatePainted, gone once the
    // window is made.
    PaintedControl(HWND window, const CREATESTRUCTW& create)
        : window_(window), style_(*static_cast<const PaintStyle*>(create.lpCreateParams)) {}
    PaintedControl(const PaintedControl&) = delete;
    PaintedControl& operator=(const PaintedControl&) = delete;
    virtual ~PaintedControl() = default;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Nothing to abandon: between messages the control keeps only its window and style.
    void AbandonModes() {}

  protected:
    // Draws into dc with the style's font selected; area is the part to be painted.
    virtual void Paint(HDC dc, const RECT& client, const RECT& area) = 0;
    // A message only this kind of control answers: true with its result.
    virtual bool HandleOwn(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

    HWND window_;
    PaintStyle style_;
};

LRESULT PaintedControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleOwn(message, wParam, lParam, result))
        return result;
    switch (message) {
        case WM_NCHITTEST:
            // Sends the mouse on to the window beneath, so a group box does not block the controls
            // it surrounds.
            return HTTRANSPARENT;
        case WM_ERASEBKGND:
            // Claims the erasing as done. Paint fills the background itself, which avoids a flash
            // between the two.
            return 1;
        case WM_SETFONT:
            style_.font = reinterpret_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(style_.font);
        case WM_SETTEXT:
            // DefWindowProcW stores the text that Paint reads back through WindowTextOf, so the
            // repaint is asked for afterwards.
            result = DefWindowProcW(window_, message, wParam, lParam);
            InvalidateRect(window_, nullptr, FALSE);
            return result;
        case WM_PAINT: {
            PaintScope paint(window_);
            RECT client;
            GetClientRect(window_, &client);
            // Declared after paint, so it is destroyed first, while the device context is still
            // there.
            Selection font(paint.Dc(), style_.font);
            Paint(paint.Dc(), client, paint.Area());
            return 0;
        }
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

class Label final : public PaintedControl {
  public:
    using PaintedControl::PaintedControl;

  private:
    void Paint(HDC dc, const RECT& client, const RECT& area) override {
        // Only the damaged area is filled, but the text is laid out in the whole client rectangle,
        // as its line breaks depend on the full width.
        FillRect(dc, &area, style_.background);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, style_.textColour);
        std::wstring text = WindowTextOf(window_);
        RECT box = client;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                  DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    }
};

class GroupBox final : public PaintedControl {
  public:
    using PaintedControl::PaintedControl;

  private:
    void Paint(HDC dc, const RECT& client, const RECT&) override {
        FillRect(dc, &client, style_.background);
        int lineHeight = LineHeight(dc);
        RECT frame = client;
        frame.top += lineHeight / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);

        std::wstring caption = WindowTextOf(window_);
        if (!caption.empty()) {
            RECT text{client.left + 8, client.top, client.right - 8, client.top + lineHeight};
            // DT_CALCRECT draws nothing; it fits the rectangle to the caption. A caption 50 wide
            // in a client starting at 0 spans 8 to 58, and the gap 6 to 60.
            DrawTextW(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            RECT gap{text.left - 2, text.top, text.right + 2, text.bottom};
            // Cuts the caption's gap out of the edge, so it must come after DrawEdge and before
            // the text.
            FillRect(dc, &gap, style_.background);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, style_.textColour);
            DrawTextW(dc, caption.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        }
    }

    // Controls placed inside a group box send their notifications and colour requests to it as
    // their parent. They are passed to the top-level window, and its answer, such as a brush, goes
    // back to the control.
    bool HandleOwn(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        switch (message) {
            case WM_COMMAND:
            case WM_NOTIFY:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORSTATIC:
            case WM_CTLCOLORBTN:
            case WM_DRAWITEM:
                result = SendMessageW(GetAncestor(window_, GA_ROOT), message, wParam, lParam);
                return true;
        }
        return false;
    }
};

HWND CreatePainted(const wchar_t* windowClass, const PaintedControlSpec& spec) {
    PaintStyle style{spec.textColour, spec.background, spec.font};
    return CreateChild(spec.place, {.className = windowClass,
                                    .style = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                    .text = spec.text.c_str(),
                                    .createParam = &style});
}

}  // namespace

bool RegisterControlClasses() {
    // The second class is registered only if the first succeeded; false means at least one is not
    // available.
    return RegisterWindowClass({.name = kLabelClass, .procedure = OwnedStateProc<Label>}) &&
           RegisterWindowClass({.name = kGroupBoxClass, .procedure = OwnedStateProc<GroupBox>});
}

HFONT DefaultGuiFont() {
    // A stock object, which the caller need not delete.
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HWND CreateLabel(const PaintedControlSpec& spec) {
    return CreatePainted(kLabelClass, spec);
}

HWND CreateGroupBox(const PaintedControlSpec& spec) {
    return CreatePainted(kGroupBoxClass, spec);
}

HWND CreateCheckBox(const CheckBoxSpec& spec) {
    // BS_AUTOCHECKBOX lets the button switch its own mark when clicked, and BS_MULTILINE wraps a
    // long caption.
    HWND box = CreateChild(spec.place,
                           {.className = L"BUTTON",
                            .style = WS_VISIBLE | WS_CLIPSIBLINGS | BS_AUTOCHECKBOX | BS_MULTILINE |
                                     BS_VCENTER | BS_LEFT | (spec.tabStop ? WS_TABSTOP : 0u),
                            .text = spec.caption.c_str(),
                            .instance = nullptr});
    if (!box)
        return nullptr;
    // A BUTTON draws with the system font until it is sent another.
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(spec.font), FALSE);
    // Setting the mark by message sends the parent no BN_CLICKED, so the initial state does not
    // look like a click.
    SendMessageW(box, BM_SETCHECK, spec.checked ? BST_CHECKED : BST_UNCHECKED, 0);
    return box;
}
