// The GDI owners the window layer paints with: objects deleted when they go, objects selected
// into a device context and put back, the paint and window device contexts, the back buffer,
// a font's line height and the design colours as COLORREF.
#pragma once

#include <windows.h>

#include <utility>

#include "runtime/win32/window_definition.h"

// 0xRRGGBB as a COLORREF; kButtonFace is the system's button face of the moment.
inline COLORREF ToColorRef(Colour colour) {
    if (colour == kButtonFace)
        return GetSysColor(COLOR_BTNFACE);
    return RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

// Owns a GDI object (a brush, a pen, a font) and deletes it; the handle is null when it could
// not be made.
template <class Handle>
class GdiObject {
  public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    GdiObject(GdiObject&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    GdiObject& operator=(GdiObject&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~GdiObject() {
        if (handle_)
            DeleteObject(handle_);
    }
    Handle Get() const { return handle_; }
    operator Handle() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

  private:
    Handle handle_ = nullptr;
};

class Brush : public GdiObject<HBRUSH> {
  public:
    explicit Brush(COLORREF colour) : GdiObject(CreateSolidBrush(colour)) {}
};

class Pen : public GdiObject<HPEN> {
  public:
    explicit Pen(COLORREF colour) : GdiObject(CreatePen(PS_SOLID, 1, colour)) {}
};

using Font = GdiObject<HFONT>;

// Selects an object into a device context for the scope and puts back the one it replaced.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() {
        if (previous_)
            SelectObject(dc_, previous_);
    }

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

// BeginPaint and EndPaint around a WM_PAINT's drawing.
class PaintScope {
  public:
    explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { EndPaint(window_, &paint_); }
    HDC Dc() const { return dc_; }
    const RECT& Area() const { return paint_.rcPaint; }

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// A window's device context outside painting, released at the end of the scope.
class WindowDc {
  public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() { ReleaseDC(window_, dc_); }
    HDC Dc() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// The height of a line of the font selected into dc.
inline int LineHeight(HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight;
}

// The height of a line of font as window draws it.
inline int LineHeight(HWND window, HFONT font) {
    WindowDc dc(window);
    Selection selected(dc.Dc(), font);
    return LineHeight(dc.Dc());
}

// An off-screen bitmap of the client size, so that a paint reaches the screen in one copy.
class BackBuffer {
  public:
    BackBuffer() = default;
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;
    ~BackBuffer() { Release(); }

    // A device context of width x height compatible with reference, kept while the size
    // stays; nullptr when none can be made.
    HDC Prepare(HDC reference, int width, int height);

  private:
    void Release();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
