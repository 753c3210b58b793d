/*
 * Drives a grid view window with mouse, key, scroll and clipboard input and checks what reaches
 * its model, the Grid, and what gets painted. Each test starts with a new Grid and a new view
 * inside one host window shared by the suite. The fixture's helpers send a message straight to a
 * window and then pump the queue, so that follow-up messages are handled before the test looks at
 * the result. Cell positions are worked out from the model's sizes and scroll offsets, so view and
 * model must agree on both. Painting is judged by the pixels of a picture taken from the view.
 */
#include "runtime/win32/grid_view.h"

#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

#include <gtest/gtest.h>

#include "tests/support/window_test_support.h"
#include "tests/win32/clipboard_helpers.h"

#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::literals;

// The outer size of the view. Its edge and scroll bars take a part of it, so tests that depend on
// the visible area ask ClientSize instead.
constexpr int kViewWidth = 400;
constexpr int kViewHeight = 300;
// Compared exactly with painted pixels, so these three must equal the colours the view draws with.
constexpr COLORREF kSelection = RGB(49, 106, 197);
constexpr COLORREF kLine = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Text pixels: the light, antialiased glyphs are greys, darker than the background. Grid
// lines count as dark too, so areas searched for text leave them out.
constexpr COLORREF kDark = 0xFF000000;

// Handles what is queued now and returns without waiting. A timer or real input that comes later
// needs another call, which is why some tests sleep and pump in a loop.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Holds keys down in the thread's keyboard state, as GetKeyState sees it.
class HeldKeys {
  public:
    explicit HeldKeys(std::initializer_list<int> keys) {
        // All 256 states are saved, so that the destructor can restore the keys not named here as
        // well.
        GetKeyboardState(saved_);
        BYTE state[256];
        std::memcpy(state, saved_, sizeof state);
        // The high bit of a key's state marks it as down.
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    // The keys go up at the end of the scope, so the scope decides which messages see them held.
    ~HeldKeys() { SetKeyboardState(saved_); }

  private:
    BYTE saved_[256];
};

// A cell's rectangle without its grid lines.
RECT Inside(RECT cell) {
    // The right and bottom pixels of a cell are its lines: a cell of 50 by 24 at the origin gives
    // {0, 0, 49, 23}.
    return {cell.left, cell.top, cell.right - 1, cell.bottom - 1};
}

// A 32-bit picture of what the view paints, taken through WM_PRINTCLIENT.
class Picture {
  public:
    explicit Picture(HWND view) {
        RECT client;
        GetClientRect(view, &client);
        width_ = client.right;
        height_ = client.bottom;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        // A negative height asks for a top-down bitmap, with row 0 at the top as in the view.
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        // The bitmap that was selected before is kept, because ours has to be selected out again
        // before it can be deleted.
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width_, height_};
        // Magenta is a colour the view does not use: a pixel that still has it after the request
        // below was never painted.
        HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(dc_, &all, magenta);
        DeleteObject(magenta);
        // The view draws straight into this bitmap, so windows lying over it on the screen don't
        // matter. The message is sent, not posted, so the picture is complete when the constructor
        // returns.
        SendMessageW(view, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
    }
    // The object owns a device context and a bitmap; a copy would release both twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture() {
        // The order matters: a bitmap can't be deleted while it is selected into a device context.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    // Pixels of the colour (or, for kDark, of any dark colour) within the rectangle.
    int Count(RECT area, COLORREF colour) const {
        int count = 0;
        // The area is cut to the picture, so callers may pass a rectangle that reaches past its
        // edges, such as the outer size of the view.
        for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, height_); ++y) {
            for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, width_);
                 ++x) {
                COLORREF pixel = At(x, y);
                // Dark means all three channels below 0xD0. The grid line (192) passes, and so
                // does the selection colour with its highest channel of 197, so text is searched
                // for in unselected cells. White and magenta don't pass.
                bool dark =
                    GetRValue(pixel) < 0xD0 && GetGValue(pixel) < 0xD0 && GetBValue(pixel) < 0xD0;
                // kDark has its top byte set, which no pixel inside the picture has, so it can't
                // be mistaken for a real colour.
                count += colour == kDark ? dark : pixel == colour;
            }
        }
        return count;
    }

  private:
    int width_ = 0;
    int height_ = 0;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// Gives each test a model of one cell and a view on it, with helpers that speak in rows and
// columns and turn them into messages at pixel positions.
class GridViewTest : public testing::Test {
  protected:
    // One host window for all tests: top-level windows are slow to make under Wine.
    static void SetUpTestSuite() {
        // OLE is started before any view is made and, in the teardown, ended after the host is
        // destroyed.
        OleInitialize(nullptr);
        WNDCLASSW host{};
        host.lpfnWndProc = DefWindowProcW;
        host.hInstance = GetModuleHandleW(nullptr);
        host.lpszClassName = L"GridViewTestHost";
        RegisterClassW(&host);
        // Larger than the view by 60 and 80 pixels, which leaves room below it for the edit
        // control.
        host_ =
            CreateWindowExW(0, L"GridViewTestHost", L"grid view test",
                            WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kViewWidth + 60,
                            kViewHeight + 80, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // A second window that can take the keyboard focus. Tests move the focus there to see a
        // click fetch it back or an edit get committed.
        other_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, kViewHeight + 20, 50,
                                 20, host_, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(host_);
        Pump();
    }
    static void TearDownTestSuite() {
        // Destroying the host destroys the edit control with it, so one call is enough for both.
        DestroyWindow(host_);
        host_ = other_ = nullptr;
        Pump();
        OleUninitialize();
    }

    void SetUp() override {
        ASSERT_NE(host_, nullptr);
        Open(GridDesign{});
    }
    void TearDown() override { Close(); }

    // A test that needs another design calls this again. The old view has to be closed before its
    // grid is replaced, since the view works on that grid through a plain pointer.
    void Open(GridDesign design) {
        Close();
        grid_ = std::make_unique<Grid>(design);
        // The initialiser gives the parent, the control id 100, the position and the size.
        view_ = CreateGridView(
            {.place = {host_, 100, 10, 10, kViewWidth, kViewHeight}, .model = grid_.get()});
        ASSERT_NE(view_, nullptr);
        Pump();
    }

    // Leaves the grid alive, so the model can still be examined without a view. It may be called
    // when no view is open.
    void Close() {
        if (view_)
            DestroyWindow(view_);
        view_ = nullptr;
        Pump();
    }

    Grid& grid() { return *grid_; }

    // Grows the grid by appending the difference to its present size, so the wanted size must not
    // be smaller than that.
    void Resize(int rows, int columns) {
        grid().AppendRows(rows - grid().RowCount());
        grid().AppendColumns(columns - grid().ColumnCount());
        Pump();
    }

    SIZE ClientSize() const {
        RECT client;
        GetClientRect(view_, &client);
        return {client.right, client.bottom};
    }

    // Where the cell lies in the view, worked out from the model's sizes and scroll offsets.
    RECT CellRect(int row, int column) {
        // The sums are 64 bits wide: a full sheet of rows 30000 high is far beyond 32 bits. The
        // scroll offset is taken off first, so a cell near the view ends in a range that fits
        // LONG. With columns of 50, 18 and 18 and no scrolling, column 3 starts at 86.
        int64_t left = -grid().ScrollX();
        for (int c = 0; c < column; ++c)
            left += grid().ColumnWidth(c);
        int64_t top = -grid().ScrollY();
        for (int r = 0; r < row; ++r)
            top += grid().RowHeight(r);
        return {static_cast<LONG>(left), static_cast<LONG>(top),
                static_cast<LONG>(left + grid().ColumnWidth(column)),
                static_cast<LONG>(top + grid().RowHeight(row))};
    }
    POINT Centre(int row, int column) {
        RECT cell = CellRect(row, column);
        return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }

    // The point is in the view's client coordinates. MAKELPARAM keeps the low 16 bits of each,
    // which is enough for points beyond the edge too. By default the left button counts as held,
    // as it must during a drag.
    void Mouse(UINT message, POINT point, WPARAM keys = MK_LBUTTON) {
        SendMessageW(view_, message, keys, MAKELPARAM(point.x, point.y));
        Pump();
    }
    void Click(int row, int column, WPARAM keys = 0) {
        // The button flag is set on the press and absent on the release, as Windows reports it;
        // keys adds modifiers such as MK_SHIFT to both.
        Mouse(WM_LBUTTONDOWN, Centre(row, column), MK_LBUTTON | keys);
        Mouse(WM_LBUTTONUP, Centre(row, column), keys);
    }
    // One move is enough: the view sees a jump from start to end with nothing between.
    void Drag(POINT from, POINT to) {
        Mouse(WM_LBUTTONDOWN, from);
        Mouse(WM_MOUSEMOVE, to);
        Mouse(WM_LBUTTONUP, to, 0);
    }
    // A key pressed in whichever window has the keyboard focus.
    void Key(UINT key) {
        // The window is remembered because the key may move the focus: Return in the editor ends
        // the edit and gives it back to the view. The release is sent only if the focus stayed, so
        // it doesn't reach a window that saw no press.
        HWND target = GetFocus();
        // A key message sent this way doesn't pass through TranslateMessage, so it yields no
        // character; tests use Type for text.
        SendMessageW(target, WM_KEYDOWN, key, 1);
        Pump();
        // The two top bits say that the key was down before and is now being released.
        if (GetFocus() == target)
            SendMessageW(target, WM_KEYUP, key, 0xC0000001);
        Pump();
    }
    void Type(const std::wstring& text) {
        // The focus is asked for anew for each character, because the first one opens the editor
        // and the rest have to go there.
        for (wchar_t character : text) {
            SendMessageW(GetFocus(), WM_CHAR, character, 1);
            Pump();
        }
    }

    SCROLLINFO ScrollInfo(int bar) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(view_, bar, &info);
        return info;
    }

    // Holds no value when nothing is selected; otherwise the top left and bottom right cells,
    // whichever way the block was drawn.
    std::optional<std::pair<CellPosition, CellPosition>> Block() {
        return grid().SelectionBounds();
    }
    // The editor is recognised as a visible child of the view that has the focus. With the focus
    // on the view itself or in another window the result is null.
    HWND VisibleEditor() {
        HWND focus = GetFocus();
        return focus && GetParent(focus) == view_ && IsWindowVisible(focus) ? focus : nullptr;
    }

    std::unique_ptr<Grid> grid_;
    static inline HWND host_ = nullptr;
    static inline HWND other_ = nullptr;
    HWND view_ = nullptr;
};

using Range = std::pair<CellPosition, CellPosition>;

TEST_F(GridViewTest, IsAFocusableChildWithBothScrollBarsThatWantsEveryKey) {
    EXPECT_EQ(GetParent(view_), host_);
    EXPECT_EQ(GetDlgCtrlID(view_), 100);
    // Each flag is compared whole rather than for nonzero, so a style made of several bits must be
    // there in full.
    auto style = GetWindowLongW(view_, GWL_STYLE);
    for (LONG flag : {WS_CHILD, WS_VISIBLE, WS_TABSTOP, WS_CLIPSIBLINGS, WS_HSCROLL, WS_VSCROLL}) {
        EXPECT_EQ(style & flag, flag);
    }
    EXPECT_TRUE(GetWindowLongW(view_, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    LRESULT code = SendMessageW(view_, WM_GETDLGCODE, 0, 0);
    EXPECT_TRUE(code & DLGC_WANTALLKEYS);
    EXPECT_TRUE(code & DLGC_WANTCHARS);
    wchar_t name[64];
    GetClassNameW(view_, name, 64);
    EXPECT_STREQ(name, kGridViewClass);
}

TEST_F(GridViewTest, AClickFocusesAndSelectsTheCellUnderIt) {
    Resize(40, 12);
    // Uneven sizes, so that a hit test that assumes equal cells fails: column 2 is hidden, column
    // 3 covers x 68 to 79, and row 1 is higher than the others.
    grid().SetColumnWidth(2, 0);
    grid().SetColumnWidth(3, 12);
    for (int c = 4; c < 12; ++c)
        grid().SetColumnWidth(c, 60);
    grid().SetRowHeight(1, 40);
    struct Case {
        int64_t scrollX;
        int64_t scrollY;
        CellPosition cell;
    } cases[] = {
        {0, 0, {0, 0}}, {0, 0, {1, 3}}, {0, 0, {2, 4}}, {30, 100, {6, 1}}, {150, 300, {15, 8}}};
    for (const Case& c : cases) {
        grid().SetScroll(c.scrollX, c.scrollY);
        // The focus is put elsewhere first; otherwise the check that the click fetched it would
        // pass by itself.
        SetFocus(other_);
        Click(c.cell.row, c.cell.column);
        EXPECT_EQ(grid().Focus(), c.cell) << c.cell.row << "," << c.cell.column;
        EXPECT_EQ(Block(), (Range{c.cell, c.cell}));
        EXPECT_EQ(GetFocus(), view_);
    }
}

TEST_F(GridViewTest, DraggingSelectsTheBlockFromTheAnchor) {
    Resize(10, 6);
    Drag(Centre(1, 2), Centre(3, 0));
    // The focus cell stays where the press was, while the block is put in order: dragging from (1,
    // 2) to (3, 0) gives (1, 0) to (3, 2).
    EXPECT_EQ(grid().Focus(), (CellPosition{1, 2}));
    EXPECT_EQ(Block(), (Range{{1, 0}, {3, 2}}));
    for (int r = 1; r <= 3; ++r) {
        for (int c = 0; c <= 2; ++c)
            EXPECT_TRUE(grid().IsSelected(r, c));
    }
    // Moving back over the anchor shrinks the block again; after the release moves do nothing.
    Drag(Centre(4, 4), Centre(5, 5));
    Mouse(WM_MOUSEMOVE, Centre(0, 0), 0);
    EXPECT_EQ(Block(), (Range{{4, 4}, {5, 5}}));
}

TEST_F(GridViewTest, ShiftClickExtendsTheBlockFromTheFocusCell) {
    Resize(10, 6);
    Click(2, 3);
    // Shift is given in the flags of the mouse message alone, not in the keyboard state.
    Click(4, 1, MK_SHIFT);
    EXPECT_EQ(grid().Focus(), (CellPosition{2, 3}));
    EXPECT_EQ(Block(), (Range{{2, 1}, {4, 3}}));
}

TEST_F(GridViewTest, DraggingPastTheBottomScrollsAndGoesOnSelecting) {
    Resize(200, 3);
    // 15 pixels below the client area, so no cell lies under the pointer.
    POINT below{Centre(0, 1).x, ClientSize().cy + 15};
    Mouse(WM_LBUTTONDOWN, Centre(0, 1));
    Mouse(WM_MOUSEMOVE, below);
    int64_t firstScroll = grid().ScrollY();
    EXPECT_GT(firstScroll, 0);
    // Rows are 24 high, so a client height of 280, for example, gives 11: the row cut by the
    // bottom edge. The block must reach beyond it.
    int lastInView = static_cast<int>(ClientSize().cy / 24);
    // Held still beyond the edge, the timer keeps scrolling.
    for (int i = 0; i < 20 && grid().ScrollY() == firstScroll; ++i) {
        // The timer needs real time to run out, and its message is handled only by the pump. The
        // loop ends at the first further scroll or after about 600 ms.
        Sleep(30);
        Pump();
    }
    Mouse(WM_LBUTTONUP, below, 0);
    EXPECT_GT(grid().ScrollY(), firstScroll);
    // Stops here if there is no block, because the next lines dereference it.
    ASSERT_TRUE(Block());
    EXPECT_EQ(Block()->first, (CellPosition{0, 1}));
    EXPECT_GT(Block()->second.row, lastInView);
}

TEST_F(GridViewTest, DraggingABorderResizesThatRowOrColumn) {
    Resize(6, 5);
    struct Case {
        bool column;
        int index;
        int delta;
        int32_t expected;
    } cases[] = {{true, 1, 20, 70},
                 {true, 0, -15, 35},
                 {true, 2, -400, 0},
                 {false, 2, 16, 40},
                 {false, 0, -100, 0}};
    for (const Case& c : cases) {
        // Undoes the resizing of the case before, so each expected size counts from the design: 50
        // + 20 = 70 for a column, 24 + 16 = 40 for a row. A drag past the start gives 0, not a
        // negative size.
        grid().ResetToDesign();
        Pump();
        RECT cell = CellRect(c.column ? 0 : c.index, c.column ? c.index : 0);
        // One pixel beside the grid line, the last pixel of the row or column.
        POINT border = c.column ? POINT{cell.right - 2, 10} : POINT{10, cell.bottom};
        POINT screen = border;
        ClientToScreen(view_, &screen);
        // WM_SETCURSOR carries no position, so the real pointer has to stand on the border when
        // the view is asked for its cursor.
        SetCursorPos(screen.x, screen.y);
        SendMessageW(view_, WM_SETCURSOR, reinterpret_cast<WPARAM>(view_),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.column ? IDC_SIZEWE : IDC_SIZENS));
        POINT moved =
            c.column ? POINT{border.x + c.delta, border.y} : POINT{border.x, border.y + c.delta};
        Drag(border, moved);
        int32_t size = c.column ? grid().ColumnWidth(c.index) : grid().RowHeight(c.index);
        EXPECT_EQ(size, c.expected) << (c.column ? "column " : "row ") << c.index;
        // A press taken as a resize must not select a cell as well.
        EXPECT_FALSE(grid().HasSelection());
    }
}

TEST_F(GridViewTest, AColumnDraggedToNothingCanBePulledOpenAgain) {
    Resize(3, 4);
    grid().SetColumnWidth(1, 0);
    Pump();
    // With column 1 hidden, its border and that of column 0 are the same line at x 49. The drag
    // has to go to the hidden column; otherwise column 0 would become 80 wide and column 1 could
    // not be opened with the mouse.
    POINT border{CellRect(0, 0).right - 1, 10};
    Drag(border, {border.x + 30, 10});
    EXPECT_EQ(grid().ColumnWidth(1), 30);
    EXPECT_EQ(grid().ColumnWidth(0), 50);
}

TEST_F(GridViewTest, WithoutResizingABorderPressSelectsTheCell) {
    Open(GridDesign{.resizeRows = false, .resizeColumns = false});
    Resize(4, 4);
    RECT cell = CellRect(1, 1);
    // The same kind of press that would start a resize in the default design, two pixels inside
    // the right edge of column 1.
    Drag({cell.right - 2, cell.top + 5}, {cell.right + 40, cell.top + 5});
    EXPECT_EQ(grid().ColumnWidth(1), kAppendedColumnWidth);
    EXPECT_EQ(grid().Focus(), (CellPosition{1, 1}));
}

TEST_F(GridViewTest, TypingEditsTheFocusCellAndEnterWritesItsAnsiBytes) {
    Resize(5, 3);
    struct Case {
        std::wstring typed;
        std::string stored;
    } cases[] = {{L"ab", "ab"}, {L"\x5730\x533A", "\xB5\xD8\xC7\xF8"}, {L"x 1", "x 1"}};
    for (const Case& c : cases) {
        // Puts a known text back, so that each case can see the cell unchanged until Return.
        grid().SetCellText(1, 1, "old");
        Click(1, 1);
        Type(c.typed);
        ASSERT_NE(VisibleEditor(), nullptr);
        // While the editor is open the model keeps the old text; the typed text is written by
        // Return alone.
        EXPECT_EQ(grid().CellTextView(1, 1), "old");
        Key(VK_RETURN);
        EXPECT_EQ(grid().CellTextView(1, 1), c.stored);
        EXPECT_EQ(grid().Focus(), (CellPosition{2, 1}));
        EXPECT_EQ(GetFocus(), view_);
    }
}

TEST_F(GridViewTest, TypedKeysThroughTheInputQueueEditAndMoveDown) {
    Resize(3, 2);
    // SendInput goes to whichever window is in the foreground, so the host must be there before
    // the keys are sent.
    SetForegroundWindow(host_);
    Click(0, 1);
    std::vector<INPUT> inputs;
    // Real input takes the full path: key messages from the queue, turned into characters by Pump.
    // With no Shift held, A and B arrive as lower case.
    for (WORD key : {WORD{'A'}, WORD{'B'}, WORD{VK_RETURN}}) {
        for (DWORD flags : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    }
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
    // Input arrives with a delay, so this waits up to about half a second. The focus cell moves
    // last, after the text is written, which makes it the sign that all the keys were handled.
    for (int i = 0; i < 50 && grid().Focus() == CellPosition{0, 1}; ++i) {
        Sleep(10);
        Pump();
    }
    EXPECT_EQ(grid().CellTextView(0, 1), "ab");
    EXPECT_EQ(grid().Focus(), (CellPosition{1, 1}));
}

// The first character opens the editor and moves the focus to it; the second is still sent to the
// view, which has to pass it on or it would be lost.
TEST_F(GridViewTest, CharactersSentToTheViewWhileEditingReachTheEditor) {
    Resize(3, 3);
    Click(0, 0);
    SendMessageW(view_, WM_CHAR, L'a', 1);
    SendMessageW(view_, WM_CHAR, L'b', 1);
    Pump();
    Key(VK_RETURN);
    EXPECT_EQ(grid().CellTextView(0, 0), "ab");
}

TEST_F(GridViewTest, EscapeCancelsAndLosingTheFocusCommits) {
    Resize(5, 3);
    grid().SetCellText(0, 0, "keep");
    Click(0, 0);
    Type(L"x");
    Key(VK_ESCAPE);
    EXPECT_EQ(grid().CellTextView(0, 0), "keep");
    EXPECT_EQ(VisibleEditor(), nullptr);
    EXPECT_EQ(grid().Focus(), (CellPosition{0, 0}));

    Type(L"y");
    // Leaving the view commits as Return does, but the focus cell stays where it is.
    SetFocus(other_);
    Pump();
    EXPECT_EQ(grid().CellTextView(0, 0), "y");
    EXPECT_EQ(grid().Focus(), (CellPosition{0, 0}));
}

TEST_F(GridViewTest, F2AndDoubleClickEditTheCellsOwnText) {
    Resize(5, 3);
    grid().SetCellText(2, 1, "\xB5\xD8");
    Click(2, 1);
    // F2 opens the editor with the cell's text and the caret at its end, so the typed 1 is
    // appended. Typing without F2 replaces the text.
    Key(VK_F2);
    Type(L"1");
    Key(VK_RETURN);
    // The literal is split because a hex escape runs on over any hex digit that follows: written
    // as one, the 1 would become part of the last byte.
    EXPECT_EQ(grid().CellTextView(2, 1),
              "\xB5\xD8"
              "1");

    grid().SetCellText(0, 2, "ab");
    // Windows reports a double click as press, release, double click, release; the first pair has
    // already made this the focus cell.
    Mouse(WM_LBUTTONDOWN, Centre(0, 2));
    Mouse(WM_LBUTTONUP, Centre(0, 2), 0);
    Mouse(WM_LBUTTONDBLCLK, Centre(0, 2));
    Mouse(WM_LBUTTONUP, Centre(0, 2), 0);
    Type(L"c");
    Key(VK_RETURN);
    EXPECT_EQ(grid().CellTextView(0, 2), "abc");
    EXPECT_EQ(grid().Focus(), (CellPosition{1, 2}));
}

TEST_F(GridViewTest, AGridThatIsNotEditableTakesNoTextButEnterStillMovesDown) {
    Open(GridDesign{.editable = false});
    Resize(4, 2);
    Click(1, 0);
    Type(L"z");
    Key(VK_F2);
    EXPECT_EQ(VisibleEditor(), nullptr);
    Key(VK_DELETE);
    Key(VK_RETURN);
    EXPECT_EQ(grid().CellTextView(1, 0), "");
    EXPECT_EQ(grid().Focus(), (CellPosition{2, 0}));
}

// Column 2 and row 4 are hidden, so a step right from column 1 lands on 3 and a step down from row
// 3 on 5. Tab in the last column goes on at the start of the next visible row, and in the last
// cell it stays. Ten rows fit into one page, so Page Down from the top stops at row 9.
TEST_F(GridViewTest, KeysMoveTheFocusCellOverHiddenRowsAndColumns) {
    Resize(10, 6);
    grid().SetColumnWidth(2, 0);
    grid().SetRowHeight(4, 0);
    struct Case {
        UINT key;
        bool ctrl;
        CellPosition from;
        CellPosition to;
    } cases[] = {
        {VK_RIGHT, false, {3, 1}, {3, 3}},  {VK_LEFT, false, {3, 3}, {3, 1}},
        {VK_DOWN, false, {3, 1}, {5, 1}},   {VK_UP, false, {5, 1}, {3, 1}},
        {VK_UP, false, {0, 1}, {0, 1}},     {VK_RIGHT, false, {3, 5}, {3, 5}},
        {VK_HOME, false, {3, 4}, {3, 0}},   {VK_END, false, {3, 1}, {3, 5}},
        {VK_HOME, true, {7, 4}, {0, 0}},    {VK_END, true, {2, 1}, {9, 5}},
        {VK_TAB, false, {3, 1}, {3, 3}},    {VK_TAB, false, {3, 5}, {5, 0}},
        {VK_TAB, false, {9, 5}, {9, 5}},    {VK_RETURN, false, {3, 1}, {5, 1}},
        {VK_RETURN, false, {9, 1}, {9, 1}}, {VK_NEXT, false, {0, 0}, {9, 0}},
        {VK_PRIOR, false, {9, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        Click(c.from.row, c.from.column);
        {
            // Optional, so that Ctrl is held in the cases that ask for it; the inner scope lets it
            // go before the next click.
            std::optional<HeldKeys> held;
            if (c.ctrl)
                held.emplace(std::initializer_list<int>{VK_CONTROL});
            Key(c.key);
        }
        EXPECT_EQ(grid().Focus(), c.to)
            << "key " << c.key << " from " << c.from.row << "," << c.from.column;
        EXPECT_EQ(Block(), (Range{c.to, c.to}));
    }
}

TEST_F(GridViewTest, ShiftArrowsExtendTheBlockAndKeepTheFocusCell) {
    Resize(10, 6);
    Click(2, 2);
    {
        // The far corner moves while (2, 2) stays the anchor: two steps right to (2, 4), one down
        // to (3, 4), three left to (3, 1). The block between the two is (2, 1) to (3, 2).
        HeldKeys shift{VK_SHIFT};
        Key(VK_RIGHT);
        Key(VK_RIGHT);
        Key(VK_DOWN);
        Key(VK_LEFT);
        Key(VK_LEFT);
        Key(VK_LEFT);
    }
    EXPECT_EQ(grid().Focus(), (CellPosition{2, 2}));
    EXPECT_EQ(Block(), (Range{{2, 1}, {3, 2}}));
    // Without Shift the step starts from the focus cell (2, 2), not from the far corner, and the
    // block shrinks to one cell.
    Key(VK_DOWN);
    EXPECT_EQ(grid().Focus(), (CellPosition{3, 2}));
    EXPECT_EQ(Block(), (Range{{3, 2}, {3, 2}}));
}

TEST_F(GridViewTest, PageDownMovesByAWindowAndScrollsTheFocusIntoView) {
    Resize(100, 2);
    Click(0, 0);
    Key(VK_NEXT);
    // A client height of 280, for example, gives 11, so the key lands on row 11. That row is cut
    // by the bottom edge, which forces the view to scroll.
    int perPage = ClientSize().cy / 24;
    EXPECT_EQ(grid().Focus(), (CellPosition{perPage, 0}));
    RECT cell = CellRect(perPage, 0);
    EXPECT_GE(cell.top, 0);
    EXPECT_LE(cell.bottom, ClientSize().cy);
    EXPECT_GT(grid().ScrollY(), 0);
}

TEST_F(GridViewTest, DeleteEmptiesTheSelectedCellsOrElseTheFocusCell) {
    Resize(5, 4);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c)
            grid().SetCellText(r, c, "t");
    }
    Drag(Centre(1, 1), Centre(2, 2));
    Key(VK_DELETE);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            bool inBlock = r >= 1 && r <= 2 && c >= 1 && c <= 2;
            EXPECT_EQ(grid().CellTextView(r, c), inBlock ? "" : "t") << r << "," << c;
        }
    }
    // The focus is moved by the model this time. Delete must empty this cell, and its neighbour
    // (4, 2) shows that it goes no further.
    grid().MoveFocus(4, 3);
    Key(VK_DELETE);
    EXPECT_EQ(grid().CellTextView(4, 3), "");
    EXPECT_EQ(grid().CellTextView(4, 2), "t");
}

TEST_F(GridViewTest, ScrollingWritesTheOffsetsToTheModelAndTheBars) {
    Resize(100, 20);
    // Equal widths make the total 20 * 50 = 1000, from which the greatest horizontal offset
    // follows.
    for (int c = 0; c < 20; ++c)
        grid().SetColumnWidth(c, 50);
    SIZE client = ClientSize();
    UINT wheelLines = 3;
    // How many lines a wheel notch scrolls is a user setting, so the expected offset is built from
    // it and not from a fixed number.
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &wheelLines, 0);
    struct Case {
        UINT message;
        WPARAM wParam;
        int64_t x;
        int64_t y;
    } cases[] = {
        {WM_VSCROLL, SB_LINEDOWN, 0, 24},
        {WM_VSCROLL, SB_PAGEDOWN, 0, client.cy},
        {WM_VSCROLL, SB_BOTTOM, 0, 100 * 24 - client.cy},
        {WM_HSCROLL, SB_LINEDOWN, 50, 0},
        {WM_HSCROLL, SB_BOTTOM, 20 * 50 - client.cx, 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0,
         24 * int64_t{wheelLines}},
    };
    for (const Case& c : cases) {
        grid().SetScroll(0, 0);
        SendMessageW(view_, c.message, c.wParam, 0);
        EXPECT_EQ(grid().ScrollX(), c.x) << c.message << " " << c.wParam;
        EXPECT_EQ(grid().ScrollY(), c.y) << c.message << " " << c.wParam;
        // Carries out any pending paint first, so the bars are read after the view has dealt with
        // the new offset.
        UpdateWindow(view_);
        SCROLLINFO info = ScrollInfo(SB_VERT);
        EXPECT_EQ(info.nPos, c.y);
        // The range of a scroll bar includes its maximum: 2400 pixels are the positions 0 to 2399.
        EXPECT_EQ(info.nMax + 1, 100 * 24);
        EXPECT_EQ(static_cast<LONG>(info.nPage), client.cy);
    }
    // Scrolling up past the top stops there.
    grid().SetScroll(0, 10);
    SendMessageW(view_, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(grid().ScrollY(), 0);
    // ResetToDesign puts the bars back to the start.
    grid().SetScroll(0, 240);
    grid().ResetToDesign();
    UpdateWindow(view_);
    EXPECT_EQ(ScrollInfo(SB_VERT).nPos, 0);
}

TEST_F(GridViewTest, ScrollBarsOfAGridTallerThanTheirRangeScrollInUnits) {
    constexpr int kRows = 1048576;
    constexpr int kHeight = 30000;
    {
        // The batch ends with this scope, so the view hears of a million height changes together
        // before the test goes on.
        Grid::BatchUpdate batch(grid());
        grid().AppendRows(kRows - 1);
        for (int r = 0; r < kRows; ++r)
            grid().SetRowHeight(r, kHeight);
    }
    Pump();
    SIZE client = ClientSize();
    int64_t total = int64_t{kRows} * kHeight;
    SendMessageW(view_, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(grid().ScrollY(), total - client.cy);
    UpdateWindow(view_);
    SCROLLINFO info = ScrollInfo(SB_VERT);
    // The total of 31,457,280,000 pixels doesn't fit the bar's int positions, so one position
    // stands for several pixels. The division rounds up, or the end of the grid would fall outside
    // the range.
    int64_t unit = (total + info.nMax) / (int64_t{info.nMax} + 1);
    EXPECT_GT(unit, 1);
    // These two say that the position is the offset divided by the unit and rounded down, without
    // requiring the offset to be a multiple of it.
    EXPECT_LE(int64_t{info.nPos} * unit, grid().ScrollY());
    EXPECT_GT(int64_t{info.nPos + 1} * unit, grid().ScrollY());
    // A thumb position maps back to pixels in the same units.
    SetScrollPos(view_, SB_VERT, info.nMax / 2, FALSE);
    // The message has just 16 bits for the position, too few for this range, and here they are 0.
    // The view has to read the position from the bar itself, where it was just set.
    SendMessageW(view_, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    EXPECT_EQ(grid().ScrollY(), int64_t{info.nMax / 2} * unit);
}

TEST_F(GridViewTest, AChangeOnlyInvalidatesTheView) {
    Resize(3, 3);
    // Clears the invalid area first, so that what is found below comes from the change alone.
    UpdateWindow(view_);
    RECT update;
    ASSERT_FALSE(GetUpdateRect(view_, &update, FALSE));
    grid().SetCellText(0, 0, "x");
    // An area still waiting to be painted shows that the change didn't paint at once; many changes
    // in a row then cost one paint.
    EXPECT_TRUE(GetUpdateRect(view_, &update, FALSE));
    UpdateWindow(view_);
    grid().SetColumnWidth(0, 80);
    EXPECT_TRUE(GetUpdateRect(view_, &update, FALSE));
}

constexpr int kSheetRows = 1048576;

TEST_F(GridViewTest, MoveFocusOnAFarCellOfAFullSheetScrollsItIntoView) {
    Resize(kSheetRows, 3);
    SIZE client = ClientSize();
    // Far down, to the end, nearly back to the top and down again, so both directions are covered.
    // Row 1,000,000 starts at pixel 24,000,000.
    for (int row : {1000000, kSheetRows - 1, 5, 500000}) {
        int64_t before = grid().ScrollY();
        grid().MoveFocus(row, 2);
        Pump();
        int64_t top = int64_t{row} * 24;
        EXPECT_LE(grid().ScrollY(), top);
        EXPECT_GE(grid().ScrollY() + client.cy, top + 24);
        // The least movement: the cell comes to the nearer edge.
        EXPECT_TRUE(grid().ScrollY() == top || grid().ScrollY() + client.cy == top + 24 ||
                    grid().ScrollY() == before);
    }
    Click(500000, 2);
    {
        HeldKeys ctrl{VK_CONTROL};
        Key(VK_END);
    }
    EXPECT_EQ(grid().Focus(), (CellPosition{kSheetRows - 1, 2}));
    // The last row ends exactly at the bottom edge, with no empty space scrolled in below it.
    EXPECT_EQ(grid().ScrollY(), int64_t{kSheetRows} * 24 - client.cy);
}

TEST_F(GridViewTest, AFullSheetPaintsItsVisibleCellsAfterABatch) {
    Resize(1, 3);
    {
        Grid::BatchUpdate batch(grid());
        grid().AppendRows(kSheetRows - 1);
        // Twenty rows with text are enough: they include the ones in view after the focus moves to
        // row 700005.
        for (int r = 700000; r < 700020; ++r)
            grid().SetCellText(r, 0, "WWWW");
    }
    // The focus moves first because that scrolls the view; the rectangles below are worked out
    // from the new offset.
    grid().MoveFocus(700005, 0);
    grid().SelectRange(700002, 1, 700004, 2);
    Pump();
    Picture picture(view_);
    // The focus cell came into view at the bottom edge.
    RECT selected = CellRect(700003, 1);
    RECT unselected = CellRect(700003, 0);
    RECT empty = CellRect(700001, 2);
    EXPECT_EQ(picture.At(selected.left + 10, selected.top + 5), kSelection);
    EXPECT_EQ(picture.At(empty.left + 10, empty.top + 5), kWhite);
    EXPECT_GT(picture.Count(Inside(unselected), kDark), 10);
    EXPECT_EQ(picture.Count(Inside(empty), kDark), 0);
    // Grid lines: the last pixel column of each column and the last pixel row of each row.
    EXPECT_EQ(picture.At(empty.right - 1, empty.top + 5), kLine);
    EXPECT_EQ(picture.At(empty.left + 10, empty.bottom - 1), kLine);
    // No magenta left means that the focus cell was painted completely, its lines and frame
    // included.
    EXPECT_EQ(picture.Count(CellRect(700005, 0), RGB(255, 0, 255)), 0);
}

// A state of the model and what must be seen of it: setUp changes the grid before the view is
// pumped and painted, check looks at the picture taken afterwards.
struct PaintCase {
    const char* name;
    std::function<void(Grid&)> setUp;
    std::function<void(const Picture&, Grid&)> check;
};

class GridViewPaintTest : public GridViewTest, public testing::WithParamInterface<PaintCase> {};

TEST_P(GridViewPaintTest, PaintsAnyModelState) {
    GetParam().setUp(grid());
    Pump();
    UpdateWindow(view_);
    Picture picture(view_);
    // Every pixel is painted, and beyond the grid lies the background.
    EXPECT_EQ(picture.Count({0, 0, kViewWidth, kViewHeight}, RGB(255, 0, 255)), 0);
    GetParam().check(picture, grid());
}

INSTANTIATE_TEST_SUITE_P(
    States, GridViewPaintTest,
    testing::Values(PaintCase{"OneCell", [](Grid&) {},
                              [](const Picture& p, Grid&) {
                                  // The design's single cell is 50 by 24, so its lines lie at x 49
                                  // and y 23 and anything beyond is background.
                                  EXPECT_EQ(p.At(49, 10), kLine);
                                  EXPECT_EQ(p.At(10, 23), kLine);
                                  EXPECT_EQ(p.At(60, 10), kWhite);
                                  EXPECT_EQ(p.At(10, 30), kWhite);
                              }},
                    PaintCase{"ManyColumnsScrolledFar",
                              [](Grid& g) {
                                  g.AppendColumns(299999);
                                  g.SetCellText(0, 299990, "WWW");
                                  // Column 0 is 50 wide and each appended one 18, so column 299990
                                  // starts at 50 + 299989 * 18 = 5,399,852.
                                  g.SetScroll(50 + int64_t{299989} * 18, 0);
                              },
                              [](const Picture& p, Grid&) {
                                  EXPECT_GT(p.Count({18, 0, 35, 23}, kDark), 5);
                              }},
                    PaintCase{"HiddenColumnsAndRows",
                              [](Grid& g) {
                                  g.AppendColumns(5);
                                  g.AppendRows(5);
                                  // Five hidden columns and a hidden top row leave column 5 and
                                  // row 1 at the origin, which puts that column's line at x 17.
                                  for (int c = 0; c < 5; ++c)
                                      g.SetColumnWidth(c, 0);
                                  g.SetRowHeight(0, 0);
                                  g.SetCellText(1, 0, "hidden");
                                  g.SetCellText(1, 5, "WW");
                              },
                              [](const Picture& p, Grid&) {
                                  // Column 5 starts at the left edge, row 1 at the top.
                                  EXPECT_GT(p.Count({0, 0, 17, 23}, kDark), 5);
                                  EXPECT_EQ(p.At(17, 5), kLine);
                              }},
                    PaintCase{"HugeTexts",
                              [](Grid& g) {
                                  g.AppendColumns(1);
                                  // Four million characters in one cell and 200,000 double-byte
                                  // ones in the next: the view has to paint both, though a few
                                  // letters fit into the columns.
                                  g.SetCellText(0, 0, std::string(4 << 20, 'W'));
                                  std::string wide;
                                  for (int i = 0; i < 200000; ++i)
                                      wide += "\xB5\xD8";
                                  g.SetCellText(0, 1, wide);
                              },
                              [](const Picture& p, Grid&) {
                                  EXPECT_GT(p.Count({0, 0, 49, 23}, kDark), 10);
                                  EXPECT_GT(p.Count({50, 0, 67, 23}, kDark), 5);
                              }},
                    PaintCase{"ScrolledPastTheEndOfAShrunkGrid",
                              [](Grid& g) {
                                  g.AppendRows(3);
                                  // Four rows and one column are smaller than the view, so there
                                  // is nothing to scroll and both offsets must end at 0.
                                  g.SetScroll(100000, 100000);
                              },
                              [](const Picture& p, Grid& g) {
                                  EXPECT_EQ(g.ScrollX(), 0);
                                  EXPECT_EQ(g.ScrollY(), 0);
                                  EXPECT_EQ(p.At(49, 5), kLine);
                              }}),
    [](const testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

TEST_F(GridViewTest, TheFocusCellIsFramedAndSelectedCellsColoured) {
    Resize(4, 4);
    Click(1, 1);
    grid().SelectRange(1, 1, 2, 3);
    Pump();
    Picture picture(view_);
    RECT focus = CellRect(1, 1);
    // The frame is black on the cell's left edge; ten pixels further in the selection colour
    // shows. Cell (2, 3) is selected too, but has no frame.
    EXPECT_EQ(picture.At(focus.left, focus.top + 10), RGB(0, 0, 0));
    EXPECT_EQ(picture.At(focus.left + 10, focus.top + 10), kSelection);
    RECT other = CellRect(2, 3);
    EXPECT_EQ(picture.At(other.left, other.top + 10), kSelection);
    EXPECT_EQ(picture.At(other.left + 10, other.top + 10), kSelection);
    EXPECT_EQ(picture.At(CellRect(3, 3).left + 10, CellRect(3, 3).top + 10), kWhite);
}

TEST_F(GridViewTest, TextsSitLeftOrCentredAsTheirColumnIsAligned) {
    Resize(1, 2);
    grid().SetColumnWidth(0, 180);
    grid().SetColumnWidth(1, 180);
    ASSERT_EQ(grid().Alignment(0), CellAlignment::Left);
    ASSERT_EQ(grid().Alignment(1), CellAlignment::Centred);
    grid().SetCellText(0, 0, "WW");
    grid().SetCellText(0, 1, "WW");
    Pump();
    Picture picture(view_);
    // Column 0 starts its text at the left, so the area from x 60 on is empty. Column 1 spans 180
    // to 359 with its middle at 270, so the text lies between 250 and 290. The areas stop short of
    // the lines at 179 and 359, which would count as dark.
    EXPECT_GT(picture.Count({0, 0, 40, 23}, kDark), 5);
    EXPECT_EQ(picture.Count({60, 0, 179, 23}, kDark), 0);
    EXPECT_EQ(picture.Count({180, 0, 240, 23}, kDark), 0);
    EXPECT_GT(picture.Count({250, 0, 290, 23}, kDark), 5);
    EXPECT_EQ(picture.Count({300, 0, 359, 23}, kDark), 0);
}

TEST_F(GridViewTest, APaintAfterASizeChangeUsesTheNewSizes) {
    Resize(3, 3);
    {
        // This paint comes first so that the view has already drawn with the old sizes; the second
        // one would then show any position kept from it.
        Picture before(view_);
        EXPECT_EQ(before.At(49, 30), kLine);
    }
    grid().SetColumnWidth(0, 100);
    grid().SetRowHeight(0, 0);
    Pump();
    Picture after(view_);
    EXPECT_EQ(after.At(49, 10), kWhite);
    EXPECT_EQ(after.At(99, 10), kLine);
    // Row 1 is now the top row: its line is where row 0's was.
    EXPECT_EQ(after.At(10, 23), kLine);
    // With row 0 hidden, rows 1 and 2 have their lines at 23 and 47, and the grid ends at 48.
    EXPECT_EQ(after.At(10, 47), kLine);
    EXPECT_EQ(after.At(10, 60), kWhite);
}

TEST_F(GridViewTest, CtrlCWithAFocusCellCopiesAndWithoutOneLeavesTheClipboard) {
    Resize(3, 3);
    grid().SetCellText(1, 1, "\xB5\xD8 x");
    // The literal's sv suffix keeps the zero byte in the text, so the terminator is written and
    // compared as well.
    clipboard_helpers::PutRawText("before\0"sv);
    // Selects a cell without making it the focus cell; the copy depends on the latter, so the
    // clipboard must stay as it was.
    grid().SelectRange(1, 1);
    SetFocus(view_);
    {
        HeldKeys ctrl{VK_CONTROL};
        Key('C');
    }
    EXPECT_EQ(clipboard_helpers::ReadRawText(), "before\0"s);

    for (UINT key : {UINT{'C'}, UINT{VK_INSERT}}) {
        clipboard_helpers::PutRawText("before\0"sv);
        // The click comes before Ctrl is held, so it is a plain one and sets the focus cell.
        Click(1, 1);
        HeldKeys ctrl{VK_CONTROL};
        Key(key);
        EXPECT_EQ(clipboard_helpers::ReadRawText(), "\xB5\xD8 x\0"s) << key;
    }
}

TEST(ClipboardHolder, HoldsClipboardOpen) {
    clipboard_helpers::HoldClipboardOpenIfAsked();
}

TEST_F(GridViewTest, ACopyTheClipboardRefusesShowsTheErrorBoxAndTheViewGoesOn) {
    Resize(3, 3);
    grid().SetCellText(1, 1, "x");
    clipboard_helpers::PutRawText("before\0"sv);
    Click(1, 1);
    {
        // Lives until the end of this block. The clipboard has to be free again before ReadRawText
        // opens it.
        clipboard_helpers::ClipboardHeldByAnotherProcess holder;
        ASSERT_TRUE(holder.Holding());
        test_support::SeenMessageBox box = test_support::CloseMessageBoxesDuring([this] {
            // Ctrl is held for this one key and is up again before the test goes on to click.
            HeldKeys ctrl{VK_CONTROL};
            Key('C');
        });
        EXPECT_TRUE(box.shown);
    }
    EXPECT_EQ(clipboard_helpers::ReadRawText(), "before\0"s);
    EXPECT_EQ(grid().Focus(), (CellPosition{1, 1}));
    Click(2, 2);
    EXPECT_EQ(grid().Focus(), (CellPosition{2, 2}));
}

TEST_F(GridViewTest, CtrlVAndShiftInsertPasteAtTheFocusCell) {
    Resize(4, 4);
    struct Case {
        int held;
        UINT key;
    } cases[] = {{VK_CONTROL, 'V'}, {VK_SHIFT, VK_INSERT}};
    for (const Case& c : cases) {
        // Empties the grid, so the texts found in the second case can't be left from the first.
        grid().ResetToDesign();
        clipboard_helpers::PutRawText("a\tb\r\nc\0"sv);
        // Clicked before the key is held; with Shift down from the start this could extend a block
        // instead of setting the focus cell.
        Click(1, 2);
        HeldKeys held{c.held};
        Key(c.key);
        // The pasted block starts at the focus cell: a tab moves one column right, a line break
        // goes back to column 2 one row down, and cells outside it stay empty.
        EXPECT_EQ(grid().CellTextView(1, 2), "a");
        EXPECT_EQ(grid().CellTextView(1, 3), "b");
        EXPECT_EQ(grid().CellTextView(2, 2), "c");
        EXPECT_EQ(grid().CellTextView(0, 0), "");
    }
}

TEST_F(GridViewTest, DestroyingTheViewDetachesItFromTheModel) {
    Resize(3, 3);
    DestroyWindow(view_);
    // Set to null by hand, since the window was destroyed without Close, which would otherwise
    // destroy it a second time.
    view_ = nullptr;
    // A model change after the view is gone reaches no freed observer.
    grid().SetCellText(0, 0, "x");
    grid().MoveFocus(2, 2);
    EXPECT_EQ(grid().Focus(), (CellPosition{2, 2}));
}

}  // namespace
