// The grid copy's OLE data object: one text offered as CF_TEXT in global memory, and
// nothing else.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <objidl.h>

#include "runtime/win32/clipboard_handles.h"

// An object taking over a block that already holds the text with its NUL, size bytes in all.
ComRef<IDataObject> MakeTextDataObject(GlobalMemory text, SIZE_T size);
