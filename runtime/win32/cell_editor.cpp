/*
 * Edits one grid cell at a time in a child EDIT window, which is made on the first Begin and
 * reused afterwards. Begin fills, places and focuses it; EditorProc, a window subclass, then
 * passes its messages to Handle, which turns Enter, Tab, Escape and a lost focus into End. End
 * hides the window and gives the outcome callback the cell, the way the edit ended and the text.
 */
#include "runtime/win32/cell_editor.h"

#include <commctrl.h>

#include <algorithm>

#include "runtime/win32/gdi.h"
#include "runtime/win32/guarded_proc.h"
#include "runtime/win32/text_encoding.h"

bool CellEditor::Begin(CellPosition cell, const std::wstring& text, RECT content, HFONT font) {
    if (!editor_) {
        editor_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_LEFT | ES_AUTOHSCROLL, 0, 0, 0, 0,
                                  view_, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!editor_)
            return false;
        SetWindowSubclass(editor_, EditorProc, 0, reinterpret_cast<DWORD_PTR>(this));
        // The font first: setting one resets the margins.
        font_ = font;
        SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageW(editor_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                     MAKELPARAM(kCellTextMargin, kCellTextMargin));
    }
    cell_ = cell;
    editing_ = true;
    // With the last rectangle forgotten, Place moves and raises the window even when the same cell
    // is edited again.
    placed_ = {};
    SetWindowTextW(editor_, text.c_str());
    SendMessageW(editor_, EM_SETSEL, text.size(), text.size());
    Place(content);
    ShowWindow(editor_, SW_SHOW);
    SetFocus(editor_);
    return true;
}

void CellEditor::Place(RECT content) {
    // One line high, centred like the cell's text.
    int height = std::min<int>(LineHeight(editor_, font_) + 2, content.bottom - content.top);
    // With a height of 16 in a cell from 10 to 30, top is 10 + (20 - 16) / 2 = 12 and bottom 28.
    RECT place{content.left, content.top + (content.bottom - content.top - height) / 2,
               content.right, 0};
    place.bottom = place.top + height;
    if (EqualRect(&place, &placed_))
        return;
    placed_ = place;
    SetWindowPos(editor_, HWND_TOP, place.left, place.top, place.right - place.left, height,
                 SWP_NOACTIVATE);
}

void CellEditor::End(EditEnd end) {
    if (!editing_)
        return;
    // Cleared before the focus moves: SetFocus sends the editor WM_KILLFOCUS, whose handler calls
    // End again. That nested call must return at the check above, or an Escape would be reported
    // as a commit too.
    editing_ = false;
    std::wstring text = end == EditEnd::Cancelled ? std::wstring() : WindowTextOf(editor_);
    // When the focus has already gone to another window, it is left there.
    if (GetFocus() == editor_)
        SetFocus(view_);
    ShowWindow(editor_, SW_HIDE);
    // Called last, with the editor hidden and Editing() false, so the callback can begin the next
    // edit.
    outcome_(cell_, end, text);
}

LRESULT CellEditor::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // Keeps a dialog's keyboard handling from taking Tab, Enter and Escape before they
            // arrive here.
            return DefSubclassProc(editor_, message, wParam, lParam) | DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_RETURN:
                    End(EditEnd::CommittedDown);
                    return 0;
                case VK_TAB:
                    // Shift+Tab does not end the edit.
                    if (GetKeyState(VK_SHIFT) < 0)
                        break;
                    End(EditEnd::CommittedRight);
                    return 0;
                case VK_ESCAPE:
                    End(EditEnd::Cancelled);
                    return 0;
                default:
                    break;
            }
            break;
        case WM_CHAR:
            // The characters that follow the keys handled above; a one-line edit control would
            // beep at them.
            if (wParam == L'\r' || wParam == L'\t' || wParam == 0x1B)
                return 0;
            break;
        case WM_KILLFOCUS: {
            // The control finishes its own focus handling before End hides it.
            LRESULT result = DefSubclassProc(editor_, message, wParam, lParam);
            End(EditEnd::Committed);
            return result;
        }
        default:
            break;
    }
    return DefSubclassProc(editor_, message, wParam, lParam);
}

LRESULT CALLBACK CellEditor::EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR data) noexcept {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(editor, EditorProc, 0);
        return DefSubclassProc(editor, message, wParam, lParam);
    }
    auto* self = reinterpret_cast<CellEditor*>(data);
    return RunGuarded(
        editor, message, wParam, lParam, AfterError::Zero,
        [&] { return self->Handle(message, wParam, lParam); }, [] {});
}
