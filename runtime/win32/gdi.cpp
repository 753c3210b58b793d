/*
 * Keeps one memory device context with its bitmap and rebuilds both only when the requested size
 * changes or none is held.
 */
#include "runtime/win32/gdi.h"

HDC BackBuffer::Prepare(HDC reference, int width, int height) {
    if (dc_ && width == width_ && height == height_)
        return dc_;
    Release();
    dc_ = CreateCompatibleDC(reference);
    bitmap_ = dc_ ? CreateCompatibleBitmap(reference, width, height) : nullptr;
    if (!bitmap_) {
        Release();
        return nullptr;
    }
    oldBitmap_ = SelectObject(dc_, bitmap_);
    width_ = width;
    height_ = height;
    return dc_;
}

void BackBuffer::Release() {
    if (dc_) {
        // A bitmap cannot be deleted while selected, so the old one goes back first.
        if (oldBitmap_)
            SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    if (bitmap_)
        DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    oldBitmap_ = nullptr;
    width_ = height_ = 0;
}
