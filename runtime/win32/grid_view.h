// The grid view: the window class that shows a Grid model and lets the user select, edit,
// resize, copy and paste in it.
#pragma once

#include <windows.h>

#include "runtime/grid.h"
#include "runtime/win32/window_class.h"

inline constexpr wchar_t kGridViewClass[] = L"VaristelGridView";

struct GridViewSpec {
    ControlPlace place;
    Grid* model = nullptr;  // must outlive the window
};

// Creates a visible grid view over the model as a child of the place's parent; nullptr when
// it cannot be created.
HWND CreateGridView(const GridViewSpec& spec);
