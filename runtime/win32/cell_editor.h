// The grid view's in-place editor: a one-line edit box over the cell being edited. How an
// edit ends goes to one outcome callback; the view writes the text and moves on.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "runtime/grid.h"

// Pixels between a cell's edge and its text, in the view and in the editor alike.
inline constexpr int kCellTextMargin = 2;

enum class EditEnd {
    Cancelled,       // Escape: the cell keeps its text
    Committed,       // the focus left, or the view ended the edit
    CommittedDown,   // Enter
    CommittedRight,  // Tab
};

class CellEditor {
  public:
    // text is empty for a cancelled edit. It may throw; the error is reported.
    using Outcome = std::function<void(CellPosition cell, EditEnd end, std::wstring_view text)>;

    // The editor is made on the first edit, as a child of view.
    CellEditor(HWND view, Outcome outcome) : view_(view), outcome_(std::move(outcome)) {}
    CellEditor(const CellEditor&) = delete;
    CellEditor& operator=(const CellEditor&) = delete;

    bool Editing() const { return editing_; }
    CellPosition Cell() const { return cell_; }

    // Shows the editor over content, the cell's rectangle in the view, with the text and the
    // caret at its end, and gives it the focus; false when no editor could be made. The font
    // of the first edit stays the editor's.
    bool Begin(CellPosition cell, const std::wstring& text, RECT content, HFONT font);
    // Keeps the editor over the cell's rectangle as the view scrolls or resizes.
    void Place(RECT content);
    // Hides the editor and reports the end; nothing when no edit is under way.
    void End(EditEnd end);
    // A character typed at the view while the editor had not yet taken the focus.
    void Type(wchar_t character) const { SendMessageW(editor_, WM_CHAR, character, 0); }

  private:
    static LRESULT CALLBACK EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR data) noexcept;
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND view_;
    Outcome outcome_;
    HWND editor_ = nullptr;
    HFONT font_ = nullptr;
    bool editing_ = false;
    CellPosition cell_;
    RECT placed_{};
};
