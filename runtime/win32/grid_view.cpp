#include "runtime/win32/grid_view.h"

HWND CreateGridView(HWND parent, int controlId, int x, int y, int width, int height, Grid&) {
    return CreateWindowExW(WS_EX_CLIENTEDGE, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x,
                           y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), nullptr,
                           nullptr);
}
