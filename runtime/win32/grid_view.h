// The grid view: the window class that shows a Grid model and lets the user select, edit,
// resize, copy and paste in it.
#pragma once

#include <windows.h>

#include "runtime/grid.h"

inline constexpr wchar_t kGridViewClass[] = L"VaristelGridView";

// Creates a visible grid view over model as a child of parent; nullptr when it cannot be
// created. The model must outlive the window.
HWND CreateGridView(HWND parent, int controlId, int x, int y, int width, int height, Grid& model);
