/*
 * Shows a grid model in a scrollable child window and turns mouse, keyboard and wheel input into
 * changes of that model. The model holds texts, sizes, scroll offsets, focus and selection; the
 * view keeps derived pixel offsets for rows and columns, which EnsureLayout brings up to date
 * before they are used. A change in the model comes back through GridChanged, which just marks the
 * window for repainting, and the next paint draws from the model's state. Cell edits run in a
 * separate editor whose result returns through EditEnded. Messages enter at Handle.
 */
#include "runtime/win32/grid_view.h"

#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/grid_axis.h"
#include "runtime/grid_clipboard.h"
#include "runtime/grid_geometry.h"
#include "runtime/win32/cell_editor.h"
#include "runtime/win32/error_box.h"
#include "runtime/win32/gdi.h"
#include "runtime/win32/text_encoding.h"
#include "runtime/win32/window_state.h"

namespace {

constexpr int kFocusFrame = 2;
constexpr UINT_PTR kAutoScrollTimer = 1;
constexpr UINT kAutoScrollMilliseconds = 50;
// Scroll bars take 32-bit positions; taller grids scroll in units of several pixels.
constexpr int64_t kMaxScrollRange = int64_t{1} << 30;
// Keeps GDI coordinates of cells far outside the window in a safe range.
constexpr int64_t kCoordinateLimit = int64_t{1} << 28;

int ToCoordinate(int64_t value) {
    return static_cast<int>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

// The longest start of text, at most limit bytes, that ends on a character boundary.
std::string_view LeadingCharacters(std::string_view text, size_t limit) {
    if (text.size() <= limit)
        return text;
    // Steps over whole characters, since a cut between a lead byte and its trail byte would garble
    // the end. With a limit of 3 and two double-byte characters, the second would end at 4, so 2
    // bytes are returned.
    size_t end = 0;
    while (end < limit) {
        size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[end])) ? 2 : 1;
        if (end + step > limit)
            break;
        end += step;
    }
    return text.substr(0, end);
}

// An empty Font on failure makes TextFont fall back to the stock GUI font, which is kept out of
// font_ because a stock object is not the view's to delete.
Font CreateMessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return Font(CreateFontIndirectW(&metrics.lfMessageFont));
    return Font();
}

enum class Drag { None, Select, ColumnWidth, RowHeight };

// One view for one window, bound to a model that it does not own. The model must outlive the view,
// as the destructor still calls it to unhook the observer.
class GridView final : public GridObserver {
  public:
    // A failed message is answered 0: a half-handled wheel or key goes to no parent.
    static constexpr AfterError kAfterError = AfterError::Zero;

    GridView(HWND window, const CREATESTRUCTW& create)
        : window_(window),
          model_(*static_cast<Grid*>(create.lpCreateParams)),
          font_(CreateMessageFont()),
          editor_(window, [this](CellPosition cell, EditEnd end, std::wstring_view text) {
              EditEnded(cell, end, text);
          }) {
        model_.SetObserver(this);
    }
    GridView(const GridView&) = delete;
    GridView& operator=(const GridView&) = delete;
    ~GridView() override { model_.SetObserver(nullptr); }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void AbandonModes();

    // Called after every change of the model, millions of times in a layout: it must stay
    // cheap. The size revision tells the next paint whether the offsets need rebuilding.
    void GridChanged() override { Invalidate(); }
    void ScrollIntoView(CellPosition cell) override;

  private:
    HFONT TextFont() const {
        return font_ ? font_.Get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    SIZE ClientSize() const {
        RECT client{};
        GetClientRect(window_, &client);
        return {client.right, client.bottom};
    }
    // Many changes between two paints cost one InvalidateRect: the flag stays set until Paint
    // clears it. Nothing is erased, as Paint covers the whole client area.
    void Invalidate() {
        if (invalidated_)
            return;
        invalidated_ = true;
        InvalidateRect(window_, nullptr, FALSE);
    }
    void EnsureLayout();
    void UpdateScrollBars();
    void SetScrollOffsets(int64_t x, int64_t y);
    void ScrollAlong(bool vertical, int64_t offset);
    void OnScroll(bool vertical, int request);
    void ScrollLines(bool vertical, int lines);

    void Paint(HDC target);
    void PaintCells(HDC dc, SIZE size);
    RECT ContentRect(CellPosition cell) const;

    GridGeometry Geometry() const;
    std::optional<Border> BorderAt(int x, int y) const;

    void OnButtonDown(int x, int y, bool shift);
    void OnDoubleClick(int x, int y);
    void OnMouseMove(int x, int y);
    void EndDrag();
    void DragSelectionTo(int x, int y);
    void SelectAnchorToExtent();

    void OnKeyDown(UINT key);
    void OnChar(wchar_t character);
    void Navigate(NavigationKey key, bool ctrl, bool shift);
    void FocusCell(CellPosition cell);
    void MoveDown();
    void MoveRight();
    void ClearCells();

    // Opens the editor on the focus cell with the given text: a typed character replaces the
    // content, while F2 and a double click pass the present text.
    void BeginEdit(std::wstring text);
    void EndEdit() { editor_.End(EditEnd::Committed); }
    void EditEnded(CellPosition cell, EditEnd end, std::wstring_view text);
    void PlaceEditor();

    HWND window_;
    Grid& model_;
    Font font_;
    GridAxis rows_;
    GridAxis columns_;
    std::optional<uint64_t> builtRevision_;
    // The offsets last shown by the scroll bars, compared with the model's to notice scrolling
    // done elsewhere.
    int64_t barScrollX_ = 0;
    int64_t barScrollY_ = 0;
    bool scrollBarsStale_ = true;
    bool invalidated_ = false;
    // Set after a failed paint has been reported and cleared by the next one that succeeds.
    bool paintFailed_ = false;
    // Pixels for each scroll bar step, set by UpdateScrollBars and used by OnScroll to turn a
    // thumb position back into pixels.
    int64_t unitX_ = 1;
    int64_t unitY_ = 1;
    int wheelDelta_ = 0;
    BackBuffer back_;
    std::vector<int32_t> visibleRows_;
    std::vector<int32_t> visibleColumns_;
    std::wstring wideText_;

    Drag drag_ = Drag::None;
    // The row or column being resized, then the mouse position and size at the press. Moves are
    // computed from these, so a size clamped to 0 grows again at the right mouse position.
    int32_t dragIndex_ = 0;
    int dragStartMouse_ = 0;
    int32_t dragStartSize_ = 0;
    // The last drag position, replayed by the timer while the mouse rests outside the window.
    POINT lastMouse_{};
    // The selected block runs from the anchor (the focus cell) to the extent.
    CellPosition anchor_;
    CellPosition extent_;

    // Declared after font_, so it is destroyed before the font that Begin was given.
    CellEditor editor_;
    wchar_t pendingHighSurrogate_ = 0;
};

// ---- layout and scrolling ---------------------------------------------------------------

void GridView::EnsureLayout() {
    // Texts, selection and focus leave the sizes as they were: no rebuild for them.
    if (!builtRevision_ || *builtRevision_ != model_.SizeRevision()) {
        // Emptied first so that an exception halfway through a rebuild leaves no revision behind,
        // and the next call builds both axes again.
        builtRevision_.reset();
        rows_.Rebuild(model_.RowCount(), [this](int32_t row) { return model_.RowHeight(row); });
        columns_.Rebuild(model_.ColumnCount(),
                         [this](int32_t column) { return model_.ColumnWidth(column); });
        builtRevision_ = model_.SizeRevision();
        scrollBarsStale_ = true;
    }
    if (model_.ScrollX() != barScrollX_ || model_.ScrollY() != barScrollY_) {
        scrollBarsStale_ = true;
    }
    if (scrollBarsStale_) {
        // Cleared before the update, so that a WM_SIZE arriving during it can mark the bars stale
        // again.
        scrollBarsStale_ = false;
        UpdateScrollBars();
    }
}

void GridView::UpdateScrollBars() {
    SIZE size = ClientSize();
    // A shorter grid or a larger window can leave the offset past the end; the corrected one is
    // written back to the model so that painting and hit testing agree with the bars.
    int64_t x = columns_.ClampScroll(model_.ScrollX(), size.cx);
    int64_t y = rows_.ClampScroll(model_.ScrollY(), size.cy);
    if (x != model_.ScrollX() || y != model_.ScrollY())
        model_.SetScroll(x, y);
    barScrollX_ = x;
    barScrollY_ = y;
    auto update = [this](int bar, int64_t total, int64_t page, int64_t position, int64_t& unit) {
        // Rounded up so that the range fits: a total of 2^30 pixels gives unit 1, one pixel more
        // gives 2.
        unit = std::max<int64_t>(1, (total + kMaxScrollRange - 1) / kMaxScrollRange);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        // Windows lets the thumb reach nMax - nPage + 1. For 1000 pixels and a page of 300 that is
        // 999 - 300 + 1 = 700, the last useful offset. When everything fits, the page covers the
        // whole range and SIF_DISABLENOSCROLL greys the bar instead of hiding it, so the client
        // size stays put.
        info.nMax = static_cast<int>(std::max<int64_t>(0, (total + unit - 1) / unit - 1));
        info.nPage = static_cast<UINT>(total > page ? page / unit : info.nMax + 1);
        info.nPos = static_cast<int>(position / unit);
        SetScrollInfo(window_, bar, &info, TRUE);
    };
    update(SB_HORZ, columns_.Total(), size.cx, x, unitX_);
    update(SB_VERT, rows_.Total(), size.cy, y, unitY_);
}

// Callers may pass an offset before the start or past the end, which is clamped here. An unchanged
// result ends without a repaint.
void GridView::SetScrollOffsets(int64_t x, int64_t y) {
    EnsureLayout();
    SIZE size = ClientSize();
    x = columns_.ClampScroll(x, size.cx);
    y = rows_.ClampScroll(y, size.cy);
    if (x == model_.ScrollX() && y == model_.ScrollY())
        return;
    model_.SetScroll(x, y);
    scrollBarsStale_ = true;
    Invalidate();
}

void GridView::ScrollAlong(bool vertical, int64_t offset) {
    if (vertical) {
        SetScrollOffsets(model_.ScrollX(), offset);
    } else {
        SetScrollOffsets(offset, model_.ScrollY());
    }
}

void GridView::ScrollIntoView(CellPosition cell) {
    if (!model_.Contains(cell.row, cell.column))
        return;
    EnsureLayout();
    SIZE size = ClientSize();
    SetScrollOffsets(columns_.ScrollToShow(cell.column, model_.ScrollX(), size.cx),
                     rows_.ScrollToShow(cell.row, model_.ScrollY(), size.cy));
}

// A line is a row or column boundary rather than a fixed distance. The sign picks the direction,
// so -3 takes PreviousBoundary three times and 0 leaves the offset alone.
void GridView::ScrollLines(bool vertical, int lines) {
    EnsureLayout();
    const GridAxis& axis = vertical ? rows_ : columns_;
    int64_t offset = vertical ? model_.ScrollY() : model_.ScrollX();
    for (; lines > 0; --lines)
        offset = axis.NextBoundary(offset);
    for (; lines < 0; ++lines)
        offset = axis.PreviousBoundary(offset);
    ScrollAlong(vertical, offset);
}

// Works out a new pixel offset for the request and leaves the clamping to SetScrollOffsets, so
// SB_BOTTOM can ask for the full length. Requests not listed, such as SB_ENDSCROLL, change
// nothing.
void GridView::OnScroll(bool vertical, int request) {
    EnsureLayout();
    SIZE size = ClientSize();
    int64_t page = vertical ? size.cy : size.cx;
    int64_t offset = vertical ? model_.ScrollY() : model_.ScrollX();
    int64_t unit = vertical ? unitY_ : unitX_;
    switch (request) {
        case SB_LINEUP:
            ScrollLines(vertical, -1);
            return;
        case SB_LINEDOWN:
            ScrollLines(vertical, 1);
            return;
        case SB_PAGEUP:
            offset -= std::max<int64_t>(page, 1);
            break;
        case SB_PAGEDOWN:
            offset += std::max<int64_t>(page, 1);
            break;
        case SB_TOP:
            offset = 0;
            break;
        case SB_BOTTOM:
            offset = (vertical ? rows_ : columns_).Total();
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            // The message itself carries 16 bits of thumb position; SIF_TRACKPOS gives all 32.
            // With a unit of 3, position 500 means pixel 1500.
            info.fMask = SIF_TRACKPOS;
            if (!GetScrollInfo(window_, vertical ? SB_VERT : SB_HORZ, &info))
                return;
            offset = int64_t{info.nTrackPos} * unit;
            break;
        }
        default:
            return;
    }
    ScrollAlong(vertical, offset);
}

// ---- painting ---------------------------------------------------------------------------

RECT GridView::ContentRect(CellPosition cell) const {
    // A column from 100 to 150 with a scroll offset of 20 gives left 80 and right 129, and pixel
    // 129 holds the line. A column of width zero would give a right below its left, so std::max
    // makes it empty.
    int64_t left = columns_.Start(cell.column) - model_.ScrollX();
    int64_t top = rows_.Start(cell.row) - model_.ScrollY();
    // The last pixel of each row and column is its grid line.
    int64_t right = columns_.End(cell.column) - model_.ScrollX() - 1;
    int64_t bottom = rows_.End(cell.row) - model_.ScrollY() - 1;
    return {ToCoordinate(left), ToCoordinate(top), ToCoordinate(std::max(left, right)),
            ToCoordinate(std::max(top, bottom))};
}

void GridView::Paint(HDC target) {
    // Cleared before drawing, so that a model change during the paint asks for another one.
    invalidated_ = false;
    SIZE size = ClientSize();
    if (size.cx <= 0 || size.cy <= 0)
        return;
    const GridDesign& design = model_.Design();
    // Without a back buffer the grid is drawn straight to the target. The background is filled
    // before the try block so that a failure still shows a painted window.
    HDC dc = back_.Prepare(target, size.cx, size.cy);
    HDC canvas = dc ? dc : target;
    RECT client{0, 0, size.cx, size.cy};
    Brush background(ToColorRef(design.backgroundColour));
    FillRect(canvas, &client, background);
    try {
        EnsureLayout();
        if (editor_.Editing())
            PlaceEditor();
        PaintCells(canvas, size);
        paintFailed_ = false;
    } catch (...) {
        // Show what could be drawn; report once, not at every repaint of the same state.
        if (dc)
            BitBlt(target, 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
        if (!paintFailed_) {
            paintFailed_ = true;
            throw;
        }
        return;
    }
    if (dc)
        BitBlt(target, 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
}

void GridView::PaintCells(HDC dc, SIZE size) {
    const GridDesign& design = model_.Design();
    int64_t scrollX = model_.ScrollX();
    int64_t scrollY = model_.ScrollY();
    columns_.Visible(scrollX, size.cx, visibleColumns_);
    rows_.Visible(scrollY, size.cy, visibleRows_);

    Brush selection(ToColorRef(design.selectionBackground));
    Brush line(ToColorRef(design.lineColour));
    Brush frame(RGB(0, 0, 0));
    Selection font(dc, TextFont());
    SetBkMode(dc, TRANSPARENT);
    std::optional<CellPosition> focus = model_.Focus();

    for (int32_t row : visibleRows_) {
        for (int32_t column : visibleColumns_) {
            CellPosition cell{row, column};
            RECT content = ContentRect(cell);
            bool selected = model_.IsSelected(row, column);
            bool focused = focus == cell;
            if (selected)
                FillRect(dc, &content, selection);
            std::string_view text = model_.CellTextView(row, column).value_or(std::string_view());
            if (!text.empty() && content.right > content.left) {
                // Only what can reach the window is converted and measured.
                int64_t reach = std::min<int64_t>(content.right, size.cx) - content.left;
                // One byte for each reachable pixel plus 64 spare: a cell from 10 to 60 in a wide
                // window gives 50 + 64 = 114 bytes, however long its text is.
                size_t limit =
                    static_cast<size_t>(std::clamp<int64_t>(reach, 0, kCoordinateLimit)) + 64;
                wideText_ = AnsiToWide(LeadingCharacters(text, limit));
                RECT textRect{content.left + kCellTextMargin, content.top,
                              content.right - kCellTextMargin, content.bottom};
                COLORREF colour = focused    ? ToColorRef(design.focusTextColour)
                                  : selected ? ToColorRef(design.selectionTextColour)
                                             : ToColorRef(design.textColour);
                SetTextColor(dc, colour);
                UINT align =
                    model_.Alignment(column) == CellAlignment::Centred ? DT_CENTER : DT_LEFT;
                DrawTextW(dc, wideText_.data(), static_cast<int>(wideText_.size()), &textRect,
                          DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align);
            }
            if (focused) {
                RECT outer = content;
                RECT inner{content.left + kFocusFrame, content.top + kFocusFrame,
                           content.right - kFocusFrame, content.bottom - kFocusFrame};
                // A cell at most 4 pixels wide or high has no room inside two 2-pixel edges and is
                // filled.
                if (inner.right <= inner.left || inner.bottom <= inner.top) {
                    FillRect(dc, &outer, frame);
                } else {
                    RECT sides[] = {{outer.left, outer.top, outer.right, inner.top},
                                    {outer.left, inner.bottom, outer.right, outer.bottom},
                                    {outer.left, inner.top, inner.left, inner.bottom},
                                    {inner.right, inner.top, outer.right, inner.bottom}};
                    for (RECT& side : sides)
                        FillRect(dc, &side, frame);
                }
            }
        }
    }

    // Lines stop where the grid ends: 300 pixels of columns scrolled by 50 in a window 800 wide
    // give 250. They are drawn after the cells, on the last pixel that ContentRect leaves free.
    int gridRight = ToCoordinate(std::min<int64_t>(columns_.Total() - scrollX, size.cx));
    int gridBottom = ToCoordinate(std::min<int64_t>(rows_.Total() - scrollY, size.cy));
    for (int32_t column : visibleColumns_) {
        int x = ToCoordinate(columns_.End(column) - scrollX - 1);
        RECT vertical{x, 0, x + 1, gridBottom};
        FillRect(dc, &vertical, line);
    }
    for (int32_t row : visibleRows_) {
        int y = ToCoordinate(rows_.End(row) - scrollY - 1);
        RECT horizontal{0, y, gridRight, y + 1};
        FillRect(dc, &horizontal, line);
    }
}

// ---- mouse ------------------------------------------------------------------------------

GridGeometry GridView::Geometry() const {
    SIZE size = ClientSize();
    return {.rows = rows_,
            .columns = columns_,
            .scrollX = model_.ScrollX(),
            .scrollY = model_.ScrollY(),
            .width = size.cx,
            .height = size.cy};
}

std::optional<Border> GridView::BorderAt(int x, int y) const {
    const GridDesign& design = model_.Design();
    return ::BorderAt(Geometry(), x, y, design.resizeColumns, design.resizeRows);
}

void GridView::SelectAnchorToExtent() {
    model_.SelectRange(std::min(anchor_.row, extent_.row), std::min(anchor_.column, extent_.column),
                       std::max(anchor_.row, extent_.row),
                       std::max(anchor_.column, extent_.column));
}

// Moves the focus and collapses the selection to the same cell; anchor and extent follow, so a
// later Shift press or key starts from here.
void GridView::FocusCell(CellPosition cell) {
    model_.MoveFocus(cell.row, cell.column);
    model_.SelectRange(cell.row, cell.column);
    anchor_ = extent_ = cell;
}

void GridView::OnButtonDown(int x, int y, bool shift) {
    // Taking the focus runs other windows' handlers at once, which may change the model; the
    // layout is brought up to date after that.
    SetFocus(window_);
    EnsureLayout();
    if (std::optional<Border> border = BorderAt(x, y)) {
        drag_ = border->column ? Drag::ColumnWidth : Drag::RowHeight;
        dragIndex_ = border->index;
        dragStartMouse_ = border->column ? x : y;
        dragStartSize_ =
            border->column ? model_.ColumnWidth(border->index) : model_.RowHeight(border->index);
        SetCapture(window_);
        return;
    }
    std::optional<CellPosition> cell = CellAt(Geometry(), x, y);
    if (!cell)
        return;
    std::optional<CellPosition> focus = model_.Focus();
    if (shift && focus) {
        // With Shift the focus stays put and the block is stretched from it to the pressed cell,
        // whichever way that lies.
        anchor_ = *focus;
        extent_ = *cell;
        SelectAnchorToExtent();
    } else {
        FocusCell(*cell);
    }
    drag_ = Drag::Select;
    lastMouse_ = {x, y};
    SetCapture(window_);
}

void GridView::OnDoubleClick(int x, int y) {
    EnsureLayout();
    std::optional<CellPosition> cell = BorderAt(x, y) ? std::nullopt : CellAt(Geometry(), x, y);
    // With CS_DBLCLKS the second press arrives only as a double click, so off a cell, on a border
    // or in a read-only grid it is treated as an ordinary press.
    if (!cell || !model_.Design().editable) {
        OnButtonDown(x, y, false);
        return;
    }
    SetFocus(window_);
    FocusCell(*cell);
    BeginEdit(AnsiToWide(model_.CellTextView(cell->row, cell->column).value_or("")));
}

void GridView::DragSelectionTo(int x, int y) {
    lastMouse_ = {x, y};
    EnsureLayout();
    CellPosition cell = NearestCell(Geometry(), x, y);
    // Rows or columns may have gone during the drag, taking the anchor with them.
    if (!model_.Contains(anchor_.row, anchor_.column))
        return;
    if (cell != extent_) {
        extent_ = cell;
        SelectAnchorToExtent();
    }
    SIZE size = ClientSize();
    bool outside = x < 0 || y < 0 || x >= size.cx || y >= size.cy;
    // Outside the window the extent is scrolled into view and the timer calls again with the same
    // mouse position; as the grid moves beneath it, the nearest cell advances and the selection
    // grows. Back inside, the timer stops.
    if (outside) {
        ScrollIntoView(extent_);
        SetTimer(window_, kAutoScrollTimer, kAutoScrollMilliseconds, nullptr);
    } else {
        KillTimer(window_, kAutoScrollTimer);
    }
}

void GridView::OnMouseMove(int x, int y) {
    auto resized = [x, y, this] {
        // A column of 80 pressed at x = 200 is 110 wide at 230; at 100 the result is -20 and
        // becomes 0.
        int64_t size =
            int64_t{dragStartSize_} + (drag_ == Drag::ColumnWidth ? x : y) - dragStartMouse_;
        return static_cast<int32_t>(std::clamp<int64_t>(size, 0, INT32_MAX));
    };
    switch (drag_) {
        case Drag::Select:
            DragSelectionTo(x, y);
            break;
        case Drag::ColumnWidth:
            if (dragIndex_ < model_.ColumnCount())
                model_.SetColumnWidth(dragIndex_, resized());
            break;
        case Drag::RowHeight:
            if (dragIndex_ < model_.RowCount())
                model_.SetRowHeight(dragIndex_, resized());
            break;
        case Drag::None:
            break;
    }
}

void GridView::EndDrag() {
    drag_ = Drag::None;
    KillTimer(window_, kAutoScrollTimer);
}

// Releasing the capture sends WM_CAPTURECHANGED, which calls EndDrag once more; the second call
// finds nothing left to do.
void GridView::AbandonModes() {
    EndDrag();
    if (GetCapture() == window_)
        ReleaseCapture();
}

// ---- keyboard ---------------------------------------------------------------------------

void GridView::Navigate(NavigationKey key, bool ctrl, bool shift) {
    EnsureLayout();
    std::optional<CellPosition> focus = model_.Focus();
    // The focus may have moved, or rows gone, since the block was last stretched; the block then
    // restarts at the focus cell.
    if (shift && focus && (anchor_ != *focus || !model_.Contains(extent_.row, extent_.column))) {
        anchor_ = extent_ = *focus;
    }
    bool extend = shift && focus.has_value();
    // Shift moves the far end of the block. With the focus at (2,2), the extent at (4,2) and a
    // target of (5,2), rows 2 to 5 are selected and the focus stays. Without a focus the search
    // starts from (-1,-1).
    CellPosition from = extend ? extent_ : focus.value_or(CellPosition{-1, -1});
    CellPosition to = KeyTarget(Geometry(), key, ctrl, from);
    if (extend) {
        extent_ = to;
        SelectAnchorToExtent();
        ScrollIntoView(extent_);
    } else {
        FocusCell(to);
    }
}

void GridView::MoveDown() {
    std::optional<CellPosition> focus = model_.Focus();
    if (!focus)
        return;
    EnsureLayout();
    // A negative answer means no row is left below, and the focus stays.
    int32_t row = rows_.NextVisible(focus->row);
    if (row >= 0)
        FocusCell({row, focus->column});
}

void GridView::MoveRight() {
    std::optional<CellPosition> focus = model_.Focus();
    if (!focus)
        return;
    EnsureLayout();
    CellPosition to = *focus;
    int32_t column = columns_.NextVisible(focus->column);
    if (column >= 0) {
        to.column = column;
    } else {
        // Past the last column Tab goes on at the start of the next row.
        int32_t row = rows_.NextVisible(focus->row);
        int32_t first = columns_.FirstVisible();
        if (row < 0 || first < 0)
            return;
        to = {row, first};
    }
    FocusCell(to);
}

void GridView::ClearCells() {
    if (!model_.Design().editable)
        return;
    Grid::BatchUpdate batch(model_);
    auto clear = [this](int32_t row, int32_t column) {
        if (!model_.CellTextView(row, column).value_or("").empty()) {
            model_.SetCellText(row, column, "");
        }
    };
    if (auto bounds = model_.SelectionBounds()) {
        for (int32_t row = bounds->first.row; row <= bounds->second.row; ++row) {
            for (int32_t column = bounds->first.column; column <= bounds->second.column; ++column) {
                // The bounds are only the enclosing rectangle, so each cell inside is asked
                // whether it is selected.
                if (model_.IsSelected(row, column))
                    clear(row, column);
            }
        }
    } else if (std::optional<CellPosition> focus = model_.Focus()) {
        clear(focus->row, focus->column);
    }
}

void GridView::OnKeyDown(UINT key) {
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    // Virtual key codes of letters equal their capitals, so these tests hold with or without Caps
    // Lock. Copy and paste report their own errors, so a failure does not escape to the caller.
    bool copy = ctrl && (key == 'C' || key == VK_INSERT);
    bool paste = (ctrl && key == 'V') || (shift && !ctrl && key == VK_INSERT);
    if (copy) {
        if (model_.Focus())
            RunReportingErrors([this] { CopyToClipboard(model_); });
        return;
    }
    if (paste) {
        RunReportingErrors([this] { PasteFromClipboard(model_); });
        return;
    }
    switch (key) {
        case VK_LEFT:
            Navigate(NavigationKey::Left, ctrl, shift);
            break;
        case VK_RIGHT:
            Navigate(NavigationKey::Right, ctrl, shift);
            break;
        case VK_UP:
            Navigate(NavigationKey::Up, ctrl, shift);
            break;
        case VK_DOWN:
            Navigate(NavigationKey::Down, ctrl, shift);
            break;
        case VK_PRIOR:
            Navigate(NavigationKey::PageUp, ctrl, shift);
            break;
        case VK_NEXT:
            Navigate(NavigationKey::PageDown, ctrl, shift);
            break;
        case VK_HOME:
            Navigate(NavigationKey::Home, ctrl, shift);
            break;
        case VK_END:
            Navigate(NavigationKey::End, ctrl, shift);
            break;
        case VK_TAB:
            // Shift+Tab belongs to the window's focus movement.
            if (!shift)
                MoveRight();
            break;
        case VK_RETURN:
            MoveDown();
            break;
        case VK_DELETE:
            ClearCells();
            break;
        case VK_F2:
            if (std::optional<CellPosition> focus = model_.Focus()) {
                BeginEdit(AnsiToWide(model_.CellTextView(focus->row, focus->column).value_or("")));
            }
            break;
        default:
            break;
    }
}

void GridView::OnChar(wchar_t character) {
    if (editor_.Editing()) {
        // Keys typed faster than the editor took the focus still belong to it.
        editor_.Type(character);
        return;
    }
    // Tab, Enter, Backspace and Ctrl with a letter also arrive as characters; they must not start
    // an edit. Ctrl+Backspace is the 127.
    if (character < 32 || character == 127)
        return;
    if (!model_.Design().editable || !model_.Focus())
        return;
    // A character beyond the 16-bit range comes as two messages: U+1F600 sends D83D, which waits
    // here, then DE00, which joins it. A different character after the first half discards it.
    if (IS_HIGH_SURROGATE(character)) {
        pendingHighSurrogate_ = character;
        return;
    }
    std::wstring text;
    if (IS_LOW_SURROGATE(character) && pendingHighSurrogate_)
        text += pendingHighSurrogate_;
    pendingHighSurrogate_ = 0;
    text += character;
    BeginEdit(std::move(text));
}

// ---- in-place editing -------------------------------------------------------------------

void GridView::BeginEdit(std::wstring text) {
    std::optional<CellPosition> focus = model_.Focus();
    if (!model_.Design().editable || !focus)
        return;
    if (editor_.Editing())
        EndEdit();
    // Scrolled first, because ContentRect depends on the offsets and would otherwise give the
    // cell's old place.
    ScrollIntoView(*focus);
    EnsureLayout();
    editor_.Begin(*focus, text, ContentRect(*focus), TextFont());
}

void GridView::PlaceEditor() {
    EnsureLayout();
    CellPosition cell = editor_.Cell();
    // The edited row or column may have been removed meanwhile; the editor then stays where it is.
    if (model_.Contains(cell.row, cell.column))
        editor_.Place(ContentRect(cell));
}

void GridView::EditEnded(CellPosition cell, EditEnd end, std::wstring_view text) {
    // The view's part of an edit fails as any of its messages does: its drag ends.
    try {
        if (end == EditEnd::Cancelled)
            return;
        model_.SetCellText(cell.row, cell.column, WideToAnsi(text));
        if (end == EditEnd::CommittedDown)
            MoveDown();
        if (end == EditEnd::CommittedRight)
            MoveRight();
    } catch (...) {
        AbandonModes();
        throw;
    }
}

// ---- messages ---------------------------------------------------------------------------

LRESULT GridView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PaintScope paint(window_);
            Paint(paint.Dc());
            return 0;
        }
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            // Paint fills the whole client area, so erasing first would only flicker.
            return 1;
        case WM_SIZE:
            scrollBarsStale_ = true;
            // A hidden or empty window may get no WM_PAINT to clear the flag, and a flag left set
            // would swallow later repaints.
            invalidated_ = false;
            Invalidate();
            return 0;
        case WM_SHOWWINDOW:
            invalidated_ = false;
            break;
        case WM_HSCROLL:
        case WM_VSCROLL:
            // Commits the open edit before the cell moves away under it.
            EndEdit();
            OnScroll(message == WM_VSCROLL, LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL: {
            UINT lines = 3;
            SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
            // The page setting is turned into lines of 24 pixels: a client height of 480 gives 20.
            if (lines == WHEEL_PAGESCROLL)
                lines = std::max<UINT>(1, ClientSize().cy / 24);
            wheelDelta_ += GET_WHEEL_DELTA_WPARAM(wParam);
            // Fine wheels send parts of a notch. Three messages of 40 make one step, and -150
            // makes step -1 with -30 carried over.
            int steps = wheelDelta_ / WHEEL_DELTA;
            wheelDelta_ -= steps * WHEEL_DELTA;
            if (steps != 0) {
                EndEdit();
                // A forward turn scrolls up, a right tilt scrolls right.
                bool vertical = message == WM_MOUSEWHEEL;
                ScrollLines(vertical, (vertical ? -steps : steps) * static_cast<int>(lines));
            }
            return 0;
        }
        case WM_LBUTTONDOWN:
            OnButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), (wParam & MK_SHIFT) != 0);
            return 0;
        case WM_LBUTTONDBLCLK:
            OnDoubleClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP:
            // The release applies its own position as a last move, which must come before EndDrag
            // forgets what was being dragged.
            OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            EndDrag();
            if (GetCapture() == window_)
                ReleaseCapture();
            return 0;
        case WM_TIMER:
            if (wParam == kAutoScrollTimer && drag_ == Drag::Select) {
                DragSelectionTo(lastMouse_.x, lastMouse_.y);
            }
            return 0;
        case WM_CAPTURECHANGED:
            EndDrag();
            return 0;
        case WM_SETCURSOR:
            // A child window's WM_SETCURSOR is passed up to its parent first; wParam tells the two
            // apart.
            if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == window_) {
                POINT point{};
                GetCursorPos(&point);
                ScreenToClient(window_, &point);
                std::optional<Border> border;
                try {
                    EnsureLayout();
                    border = BorderAt(point.x, point.y);
                } catch (...) {
                    // Only the cursor's shape is lost; the next action reports the failure.
                }
                if (border) {
                    SetCursor(LoadCursorW(nullptr, border->column ? IDC_SIZEWE : IDC_SIZENS));
                    return TRUE;
                }
            }
            break;
        case WM_GETDLGCODE:
            // Without these flags a dialog-style message loop would use arrows, Tab and Enter for
            // moving between controls.
            return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
        case WM_KEYDOWN:
            OnKeyDown(static_cast<UINT>(wParam));
            return 0;
        case WM_CHAR:
            OnChar(static_cast<wchar_t>(wParam));
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace

HWND CreateGridView(const GridViewSpec& spec) {
    // Registered on the first call only; a failure is remembered too, and later calls return
    // nullptr at once.
    static const bool registered = RegisterWindowClass(
        {.name = kGridViewClass, .procedure = OwnedStateProc<GridView>, .style = CS_DBLCLKS});
    if (!registered)
        return nullptr;
    return CreateChild(spec.place, {.className = kGridViewClass,
                                    .style = WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS |
                                             WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
                                    .exStyle = WS_EX_CLIENTEDGE,
                                    .createParam = spec.model});
}
