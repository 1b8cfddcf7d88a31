/*
 * Implements a cell grid on top of a Qt scroll area, scrolling by whole columns and rows instead
 * of pixels. Paint, mouse and wheel events reach ViewportEvent through GridArea, while keys and
 * focus arrive in WidgetEvent. Input ends in MoveCurrent, which asks SelectCell and then scrolls
 * the cell into view, or in SetLeftCol and SetTopRow. Changes to counts, sizes or the first shown
 * cell run through UpdateScrollBars, which brings the bars, the viewport size and m_leftCol and
 * m_topRow into agreement. Coordinates are viewport pixels, and the columns between the fixed ones
 * and m_leftCol take up no room in them; rows work alike.
 */
#include "platform/CustomGrid.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include "platform/DeviceCanvas.h"
#include "platform/QtBridge.h"
#include "platform/QtKeys.h"

namespace {

// Key events pass no buttons, so their state holds modifiers alone.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton)
{
    TShiftState shift = ShiftStateOf(modifiers);
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

// Every button other than right and middle is reported as mbLeft.
TMouseButton ButtonOf(Qt::MouseButton button)
{
    return button == Qt::RightButton ? mbRight : button == Qt::MiddleButton ? mbMiddle : mbLeft;
}

}  // namespace

// The scroll area hands its viewport's paint and input to the grid.
class GridArea : public QAbstractScrollArea {
public:
    // The callbacks test m_grid because the area exists before Attach and may outlast Detach.
    GridArea()
    {
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking, Qt sends moves only while a button is down, and OnMouseMove would miss
        // plain hovering.
        viewport()->setMouseTracking(true);
        // Qt then does not erase the background before painting, so PaintCells has to fill the
        // whole client area itself.
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            if (m_grid) m_grid->ScrollBarMoved(true, value);
        });
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            if (m_grid) m_grid->ScrollBarMoved(false, value);
        });
        // In milliseconds: a drag held outside the grid moves about 16 cells a second.
        m_dragTimer.setInterval(60);
        connect(&m_dragTimer, &QTimer::timeout, this, [this] {
            if (m_grid) m_grid->DragTick();
        });
    }
    void Attach(TCustomGrid* grid) { m_grid = grid; }
    // Stopping the timer and clearing the pointer together keeps late ticks and events away from a
    // grid that is being destroyed.
    void Detach() { m_grid = nullptr; m_dragTimer.stop(); }
    QTimer& DragTimer() { return m_dragTimer; }

protected:
    // A false answer from the grid passes the event on to Qt, which still needs resizes for its
    // own layout.
    bool viewportEvent(QEvent* event) override
    {
        if (m_grid && m_grid->ViewportEvent(event))
            return true;
        return QAbstractScrollArea::viewportEvent(event);
    }
    void scrollContentsBy(int, int) override {}  // the grid scrolls by cells itself

private:
    TCustomGrid* m_grid = nullptr;  // set once the grid is made
    QTimer m_dragTimer;
};

struct TCustomGrid::Parts {
    GridArea* Area = nullptr;
    TDeviceCanvas Canvas;
};

// The base class receives the new area as its widget; m_parts->Area is only a second, typed
// pointer to it, set before any setter below uses it.
TCustomGrid::TCustomGrid(TWinControl* owner) : TWinControl(owner, new GridArea), m_parts(std::make_unique<Parts>())
{
    m_parts->Area = static_cast<GridArea*>(Widget());
    m_parts->Area->Attach(this);
    // Counts come before fixed counts, because the fixed ones are clamped to one less than the
    // count: with no columns yet, SetFixedCols(1) would give 0.
    SetColCount(5);
    SetRowCount(5);
    SetFixedCols(1);
    SetFixedRows(1);
    SetBorderStyle(bsSingle);
    SetScrollBars(ssBoth);
    SetBounds(0, 0, 320, 120);
    m_parts->Canvas.Font = m_font;
    WatchMousePosition();
}

TCustomGrid::~TCustomGrid()
{
    // Members are destroyed before the base class, so the area must stop calling in while m_parts
    // still exists.
    m_parts->Area->Detach();
}

// The client area is the viewport: the scroll bars and the frame are not in it.
QWidget* TCustomGrid::ClientWidget() const
{
    return m_parts && m_parts->Area ? m_parts->Area->viewport() : TWinControl::ClientWidget();
}

void TCustomGrid::PlaceClient()
{
    UpdateScrollBars();
}

// Existing columns keep their widths and new ones get the default. The current column is clamped
// directly, without asking SelectCell.
void TCustomGrid::SetColCount(int count)
{
    count = std::max(0, count);
    m_colWidths.resize(size_t(count), m_defaultColWidth);
    // At least one column is left to scroll: 5 columns allow 4 fixed ones, 1 column allows none.
    // This must precede MaxLeftCol, which reads widths by m_fixedCols and would run past a vector
    // that has just shrunk.
    m_fixedCols = std::min(m_fixedCols, std::max(0, count - 1));
    m_col = std::clamp(m_col, 0, std::max(0, count - 1));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, MaxLeftCol()));
    UpdateScrollBars();
    InvalidateGrid();
}

// The same order as in SetColCount, for the same reason. With no rows, m_row stays at 0 although
// no such row exists, so users of it must check the range.
void TCustomGrid::SetRowCount(int count)
{
    count = std::max(0, count);
    m_rowHeights.resize(size_t(count), m_defaultRowHeight);
    m_fixedRows = std::min(m_fixedRows, std::max(0, count - 1));
    m_row = std::clamp(m_row, 0, std::max(0, count - 1));
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, MaxTopRow()));
    UpdateScrollBars();
    InvalidateGrid();
}

void TCustomGrid::SetFixedCols(int count)
{
    m_fixedCols = std::clamp(count, 0, std::max(0, ColCount() - 1));
    // The first scrolling column cannot lie among the fixed ones: raising the fixed count from 1
    // to 3 with m_leftCol at 1 moves it to 3.
    m_leftCol = std::max(m_leftCol, m_fixedCols);
    // A current cell caught under the new fixed columns moves to the first scrolling one, again
    // without SelectCell.
    if (m_col < m_fixedCols)
        m_col = std::min(m_fixedCols, std::max(0, ColCount() - 1));
    UpdateScrollBars();
    InvalidateGrid();
}

void TCustomGrid::SetFixedRows(int count)
{
    m_fixedRows = std::clamp(count, 0, std::max(0, RowCount() - 1));
    m_topRow = std::max(m_topRow, m_fixedRows);
    if (m_row < m_fixedRows)
        m_row = std::min(m_fixedRows, std::max(0, RowCount() - 1));
    UpdateScrollBars();
    InvalidateGrid();
}

// Overwrites widths given earlier by SetColWidth, so set the default first and the exceptions
// after it.
void TCustomGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = std::max(0, width);
    std::fill(m_colWidths.begin(), m_colWidths.end(), m_defaultColWidth);
    UpdateScrollBars();
    InvalidateGrid();
}

void TCustomGrid::SetDefaultRowHeight(int height)
{
    m_defaultRowHeight = std::max(0, height);
    std::fill(m_rowHeights.begin(), m_rowHeights.end(), m_defaultRowHeight);
    UpdateScrollBars();
    InvalidateGrid();
}

// An index outside the grid gets the default width instead of failing.
int TCustomGrid::ColWidths(int col) const
{
    return col >= 0 && col < ColCount() ? m_colWidths[size_t(col)] : m_defaultColWidth;
}

int TCustomGrid::RowHeights(int row) const
{
    return row >= 0 && row < RowCount() ? m_rowHeights[size_t(row)] : m_defaultRowHeight;
}

// A negative width becomes 0, which hides the column: PaintCells skips it and MouseToCell can
// never hit it. An index outside the grid is ignored.
void TCustomGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    m_colWidths[size_t(col)] = std::max(0, width);
    UpdateScrollBars();
    InvalidateGrid();
}

void TCustomGrid::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= RowCount())
        return;
    m_rowHeights[size_t(row)] = std::max(0, height);
    UpdateScrollBars();
    InvalidateGrid();
}

// The index stays inside the vector because the setters keep m_fixedCols below the column count,
// or at 0.
int TCustomGrid::FixedWidth() const
{
    int width = 0;
    for (int c = 0; c < m_fixedCols; ++c)
        width += m_colWidths[size_t(c)];
    return width;
}

int TCustomGrid::FixedHeight() const
{
    int height = 0;
    for (int r = 0; r < m_fixedRows; ++r)
        height += m_rowHeights[size_t(r)];
    return height;
}

// The highest left column that still fills the view from there to the end.
int TCustomGrid::MaxLeftCol() const
{
    // Walks back from the last column while the next one still fits. With a client width of 264,
    // one fixed column and five columns of 64, room is 200: columns 4, 3 and 2 use 192, column 1
    // would make 256, so the result is 2. The last column counts even when it is wider than the
    // room, and an empty grid gives m_fixedCols.
    int room = ClientWidth() - FixedWidth();
    int col = ColCount() - 1;
    int used = col >= 0 ? m_colWidths[size_t(col)] : 0;
    while (col - 1 >= m_fixedCols && used + m_colWidths[size_t(col - 1)] <= room)
        used += m_colWidths[size_t(--col)];
    return std::max(m_fixedCols, col);
}

int TCustomGrid::MaxTopRow() const
{
    int room = ClientHeight() - FixedHeight();
    int row = RowCount() - 1;
    int used = row >= 0 ? m_rowHeights[size_t(row)] : 0;
    while (row - 1 >= m_fixedRows && used + m_rowHeights[size_t(row - 1)] <= room)
        used += m_rowHeights[size_t(--row)];
    return std::max(m_fixedRows, row);
}

void TCustomGrid::SetLeftCol(int col)
{
    // Evaluated afresh on each call, because the BeforeScroll hook may change sizes or counts and
    // with them the limit. The first call avoids announcing a scroll that would not happen; the
    // second takes the limit as it is after the hook.
    auto clamped = [&] { return std::clamp(col, m_fixedCols, std::max(m_fixedCols, MaxLeftCol())); };
    if (clamped() == m_leftCol)
        return;
    BeforeScroll();
    col = clamped();
    if (col == m_leftCol)
        return;
    // Stored before UpdateScrollBars, which copies it to the bar, and before TopLeftChanged, so
    // handlers see the new position.
    m_leftCol = col;
    UpdateScrollBars();
    InvalidateGrid();
    TopLeftChanged();
}

void TCustomGrid::SetTopRow(int row)
{
    // The limit is worked out again after BeforeScroll, as in SetLeftCol.
    auto clamped = [&] { return std::clamp(row, m_fixedRows, std::max(m_fixedRows, MaxTopRow())); };
    if (clamped() == m_topRow)
        return;
    BeforeScroll();
    row = clamped();
    if (row == m_topRow)
        return;
    m_topRow = row;
    UpdateScrollBars();
    InvalidateGrid();
    TopLeftChanged();
}

// Counts columns that fit whole: with 64 fixed, a client width of 264 and columns of 64, the right
// edges are 128, 192, 256 and 320, so three count.
int TCustomGrid::VisibleColCount() const
{
    int x = FixedWidth(), count = 0;
    for (int c = m_leftCol; c < ColCount(); ++c) {
        x += m_colWidths[size_t(c)];
        if (x > ClientWidth())
            break;
        ++count;
    }
    // One column is reported even when it is cut off, as long as there is a scrolling column at
    // all.
    return std::max(count, ColCount() > m_fixedCols ? 1 : 0);
}

int TCustomGrid::VisibleRowCount() const
{
    int y = FixedHeight(), count = 0;
    for (int r = m_topRow; r < RowCount(); ++r) {
        y += m_rowHeights[size_t(r)];
        if (y > ClientHeight())
            break;
        ++count;
    }
    return std::max(count, RowCount() > m_fixedRows ? 1 : 0);
}

// The ranges depend on the client area, and the client area on which bars
// the ranges bring: lay the area out at once until the two agree, so that
// the client size is right straight after, shown or hidden.
void TCustomGrid::UpdateScrollBars()
{
    // Setting a bar's value calls ScrollBarMoved, and laying the area out can bring a Resize back
    // here. The flag stops both from re-entering.
    if (!m_parts || !m_parts->Area || m_updatingScrollBars)
        return;
    m_updatingScrollBars = true;
    GridArea* area = m_parts->Area;
    QScrollBar* horizontal = area->horizontalScrollBar();
    QScrollBar* vertical = area->verticalScrollBar();
    const int oldLeft = m_leftCol, oldTop = m_topRow;
    bool told = false;
    // A bar that appears narrows the view and can bring in the other bar, which changes the limits
    // again. Three passes bound the loop if the size never settles.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize before = area->viewport()->size();
        // A grid grown wider or taller shows the cells that were scrolled away.
        auto left = [&] { return std::min(m_leftCol, std::max(m_fixedCols, MaxLeftCol())); };
        auto top = [&] { return std::min(m_topRow, std::max(m_fixedRows, MaxTopRow())); };
        // BeforeScroll runs at most once per update, while the old position still holds. Both
        // limits are computed again below in case the hook changed them.
        if (!told && (left() != m_leftCol || top() != m_topRow)) {
            told = true;
            BeforeScroll();
        }
        m_leftCol = left();
        m_topRow = top();
        // Bar values count from the first scrolling column: with one fixed column and a limit of
        // 2, the range is 0 to 1 and m_leftCol 2 is value 1.
        horizontal->setRange(0, std::max(0, MaxLeftCol() - m_fixedCols));
        horizontal->setPageStep(std::max(1, VisibleColCount()));
        horizontal->setValue(m_leftCol - m_fixedCols);
        vertical->setRange(0, std::max(0, MaxTopRow() - m_fixedRows));
        vertical->setPageStep(std::max(1, VisibleRowCount()));
        vertical->setValue(m_topRow - m_fixedRows);
        // sendEvent has the request handled before it returns, so the viewport size compared next
        // is already the new one.
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(area, &layout);
        if (area->viewport()->size() == before)
            break;
    }
    // Without tracking, a bar reports its value only when the dragged box is released.
    horizontal->setTracking(m_options & goThumbTracking);
    vertical->setTracking(m_options & goThumbTracking);
    // Cleared before the hooks run, so that changes they make to the grid update the bars again.
    m_updatingScrollBars = false;
    if (m_leftCol != oldLeft || m_topRow != oldTop) {
        InvalidateGrid();
        TopLeftChanged();
    }
    // Runs after every completed update, also after a plain scroll. An override that sets sizes or
    // counts comes back here, so it must stop once nothing is left to change.
    LayoutChanged();
}

void TCustomGrid::ScrollBarMoved(bool horizontal, int value)
{
    if (m_updatingScrollBars)
        return;
    // Undoes the offset used in UpdateScrollBars: value 0 is the first column after the fixed
    // ones.
    if (horizontal)
        SetLeftCol(m_fixedCols + value);
    else
        SetTopRow(m_fixedRows + value);
}

void TCustomGrid::SetCol(int col)
{
    MoveColRow(col, m_row, true, true);
}

void TCustomGrid::SetRow(int row)
{
    MoveColRow(m_col, row, true, true);
}

// There is only one current cell and no anchor, so the third argument has no effect. A position
// outside the grid is ignored, not clamped, while a fixed cell is accepted.
void TCustomGrid::MoveColRow(int col, int row, bool, bool show)
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return;
    MoveCurrent(col, row, show);
}

void TCustomGrid::MoveCurrent(int col, int row, bool show)
{
    // Asked even when the cell is already current. A refusal leaves position, scrolling and
    // painting untouched.
    if (!SelectCell(col, row))
        return;
    int oldCol = m_col, oldRow = m_row;
    // Stored before ShowCell, so a TopLeftChanged handler already sees the new current cell.
    m_col = col;
    m_row = row;
    if (show)
        ShowCell(col, row);
    InvalidateCell(oldCol, oldRow);
    InvalidateCell(col, row);
}

// Scrolls no further than needed; fixed columns and rows are in view anyway.
void TCustomGrid::ShowCell(int col, int row)
{
    if (col >= m_fixedCols) {
        if (col < m_leftCol) {
            SetLeftCol(col);
        } else {
            int left = m_leftCol;
            // Tells whether the column's right edge fits if the view starts at left. With 64
            // fixed, a client width of 264 and columns of 64, reaching column 4 from column 1
            // needs 320, but from column 2 only 256, so left becomes 2.
            auto lastShown = [&] {
                int x = FixedWidth();
                for (int c = left; c <= col; ++c)
                    x += m_colWidths[size_t(c)];
                return x <= ClientWidth();
            };
            // Stops at the column itself, so one wider than the view is put first and cut off on
            // the right.
            while (left < col && !lastShown())
                ++left;
            SetLeftCol(left);
        }
    }
    if (row >= m_fixedRows) {
        if (row < m_topRow) {
            SetTopRow(row);
        } else {
            int top = m_topRow;
            auto lastShown = [&] {
                int y = FixedHeight();
                for (int r = top; r <= row; ++r)
                    y += m_rowHeights[size_t(r)];
                return y <= ClientHeight();
            };
            while (top < row && !lastShown())
                ++top;
            SetTopRow(top);
        }
    }
}

TRect TCustomGrid::CellRect(int col, int row) const
{
    TRect rect;
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return rect;
    // Scrolled away behind the fixed columns, so it has no place on screen.
    if (col >= m_fixedCols && col < m_leftCol)
        return rect;
    if (row >= m_fixedRows && row < m_topRow)
        return rect;
    // Adds up only the columns on screen: with one fixed column, m_leftCol 3 and widths of 64,
    // column 4 starts at 128.
    int x = 0;
    for (int c = 0; c < col; ++c)
        if (c < m_fixedCols || c >= m_leftCol)
            x += m_colWidths[size_t(c)];
    int y = 0;
    for (int r = 0; r < row; ++r)
        if (r < m_fixedRows || r >= m_topRow)
            y += m_rowHeights[size_t(r)];
    // Only a cell that starts beyond the edge is out of view. One that is partly cut off gets its
    // full rectangle, which reaches past the client area.
    if (x >= ClientWidth() || y >= ClientHeight())
        return rect;
    rect.Left = x;
    rect.Top = y;
    rect.Right = x + m_colWidths[size_t(col)];
    rect.Bottom = y + m_rowHeights[size_t(row)];
    return rect;
}

// Walks the same visible columns and rows as CellRect, so the two agree on where a cell lies.
void TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    col = row = -1;
    if (x < 0 || y < 0)
        return;
    int left = 0;
    for (int c = 0; c < ColCount(); ++c) {
        if (c >= m_fixedCols && c < m_leftCol)
            continue;
        int right = left + m_colWidths[size_t(c)];
        if (x < right) {
            col = c;
            break;
        }
        left = right;
    }
    int top = 0;
    for (int r = 0; r < RowCount(); ++r) {
        if (r >= m_fixedRows && r < m_topRow)
            continue;
        int bottom = top + m_rowHeights[size_t(r)];
        if (y < bottom) {
            row = r;
            break;
        }
        top = bottom;
    }
    // A hit needs both: a point beside the last column but level with a row still gives -1, -1.
    if (col < 0 || row < 0)
        col = row = -1;
}

void TCustomGrid::InvalidateCell(int col, int row)
{
    TRect rect = CellRect(col, row);
    if (rect.Width() > 0 && rect.Height() > 0 && m_parts && m_parts->Area)
        m_parts->Area->viewport()->update(rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TCustomGrid::InvalidateGrid()
{
    if (m_parts && m_parts->Area)
        m_parts->Area->viewport()->update();
}

void TCustomGrid::PaintNow()
{
    // repaint() paints before it returns, while update() waits for the event loop.
    if (m_parts && m_parts->Area && m_parts->Area->viewport()->isVisible())
        m_parts->Area->viewport()->repaint();
}

TCanvas* TCustomGrid::Canvas()
{
    return &m_parts->Canvas;
}

void TCustomGrid::SetFont(const TFont& font)
{
    m_font = font;
    // The canvas keeps its own copy for measuring text outside painting; PaintCells puts m_font
    // back for each cell.
    m_parts->Canvas.Font = font;
    InvalidateGrid();
}

void TCustomGrid::SetColor(TColor colour)
{
    m_color = colour;
    InvalidateGrid();
}

void TCustomGrid::SetOptions(TGridOptions options)
{
    m_options = options;
    // The scroll bars take their tracking mode from the options there.
    UpdateScrollBars();
}

void TCustomGrid::SetScrollBars(TScrollStyle style)
{
    m_scrollBars = style;
    bool horizontal = style == ssHorizontal || style == ssBoth;
    bool vertical = style == ssVertical || style == ssBoth;
    // Switching a bar off only hides it. Its range is still kept, and the wheel and the current
    // cell still scroll that way.
    m_parts->Area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_parts->Area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateScrollBars();
}

void TCustomGrid::SetBorderStyle(TBorderStyle style)
{
    m_parts->Area->setFrameStyle(style == bsNone ? QFrame::NoFrame : (QFrame::StyledPanel | QFrame::Sunken));
}

bool TCustomGrid::SelectCell(int col, int row)
{
    // Without a handler every cell may be selected.
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, canSelect);
    return canSelect;
}

void TCustomGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    if (OnDrawCell)
        OnDrawCell(this, col, row, rect, state);
}

void TCustomGrid::TopLeftChanged()
{
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

// Directions combine, so a drag past a corner moves diagonally in one step. The cursor stops at
// the first scrolling cell and at the last one, and ShowCell does the actual scrolling.
void TCustomGrid::TimedScroll(TGridScrollDirection direction)
{
    int col = m_col, row = m_row;
    if ((direction & sdLeft) && col > m_fixedCols)
        --col;
    if ((direction & sdRight) && col < ColCount() - 1)
        ++col;
    if ((direction & sdUp) && row > m_fixedRows)
        --row;
    if ((direction & sdDown) && row < RowCount() - 1)
        ++row;
    if (col != m_col || row != m_row)
        MoveCurrent(col, row, true);
}

void TCustomGrid::FocusIn()
{
    // The cell is drawn with gdFocused only while the grid has the focus, so it has to be painted
    // again.
    InvalidateCell(m_col, m_row);
}

void TCustomGrid::FocusOut()
{
    InvalidateCell(m_col, m_row);
}

void TCustomGrid::PaintCells(const TRect& area)
{
    TDeviceCanvas& canvas = m_parts->Canvas;
    canvas.Begin(m_parts->Area->viewport());
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = m_color;
    // Covers the space beside and below the last cell, which no DrawCell reaches.
    canvas.FillRect(TRect{0, 0, ClientWidth(), ClientHeight()});
    int y = 0;
    for (int r = 0; r < RowCount() && y < ClientHeight(); ++r) {
        if (r >= m_fixedRows && r < m_topRow)
            continue;
        int height = m_rowHeights[size_t(r)];
        int x = 0;
        for (int c = 0; c < ColCount() && x < ClientWidth(); ++c) {
            if (c >= m_fixedCols && c < m_leftCol)
                continue;
            int width = m_colWidths[size_t(c)];
            TRect rect{x, y, x + width, y + height};
            // Moves on before the test below, so that a cell skipped as unchanged still takes up
            // its width.
            x += width;
            if (width <= 0 || height <= 0 || rect.Right <= area.Left || rect.Left >= area.Right ||
                rect.Bottom <= area.Top || rect.Top >= area.Bottom)
                continue;
            TGridDrawState state = 0;
            // Flags add up: the current cell of a focused grid gets 0x03, and a fixed cell made
            // current through MoveColRow carries gdFixed too.
            if (c < m_fixedCols || r < m_fixedRows)
                state |= gdFixed;
            if (c == m_col && r == m_row) {
                state |= gdSelected;
                if (Focused())
                    state |= gdFocused;
            }
            // Set again for each cell, because the previous DrawCell may have left another font or
            // brush behind.
            canvas.Font = m_font;
            canvas.Brush.Style = bsSolid;
            canvas.Brush.Color = m_color;
            // Keeps text too long for its cell from running into the neighbour.
            canvas.SetClipRect(rect);
            DrawCell(c, r, rect, state);
            canvas.SetClipRect(TRect{});
        }
        y += height;
    }
    canvas.End();
}

// At an edge the target is the current cell itself, so SelectCell is asked again. In an empty grid
// the target index can be -1, which MoveColRow drops.
void TCustomGrid::KeyDefault(uint16_t key)
{
    switch (key) {
    case VK_LEFT: MoveColRow(std::max(m_fixedCols, m_col - 1), m_row, true, true); break;
    case VK_RIGHT: MoveColRow(std::min(ColCount() - 1, m_col + 1), m_row, true, true); break;
    case VK_UP: MoveColRow(m_col, std::max(m_fixedRows, m_row - 1), true, true); break;
    case VK_DOWN: MoveColRow(m_col, std::min(RowCount() - 1, m_row + 1), true, true); break;
    default: break;
    }
}

// Repeats the drag while the mouse rests outside and sends no moves, using the last position seen.
// With a client width of 264, x = 264 is already outside, as the right edge is exclusive.
void TCustomGrid::DragTick()
{
    if (!m_dragging) {
        m_parts->Area->DragTimer().stop();
        return;
    }
    TGridScrollDirection direction = 0;
    if (m_dragX < 0) direction |= sdLeft;
    if (m_dragX >= ClientWidth()) direction |= sdRight;
    if (m_dragY < 0) direction |= sdUp;
    if (m_dragY >= ClientHeight()) direction |= sdDown;
    if (direction)
        TimedScroll(direction);
    else
        m_parts->Area->DragTimer().stop();
}

bool TCustomGrid::ViewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        QRect r = static_cast<QPaintEvent*>(event)->rect();
        // QRect's right and bottom are the last pixels inside, while TRect's are one past: a width
        // of 64 from 0 has right 63 and becomes 64.
        PaintCells(TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The toolkit brings the second press of a double click as the double
        // click alone; it is a press too, with the double-click state.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool doubled = event->type() == QEvent::MouseButtonDblClick;
        int x = int(mouse->position().x()), y = int(mouse->position().y());
        if (CanFocus() && !Focused()) {
            SetFocus();
            // A press on a window that is not the active one activates it. The
            // window system says so only later; the press's handlers need the
            // grid to hold the keyboard focus now (the popup menu follows it).
            QWidget* window = m_parts->Area->window();
            if (!window->isActiveWindow()) {
                window->activateWindow();
                QApplication::setActiveWindow(window);
            }
        }
        TShiftState shift = ShiftOf(mouse->modifiers(), mouse->buttons());
        if (doubled)
            shift |= ssDouble;
        // The first press has already moved the current cell, so the second neither moves it nor
        // starts a drag. OnMouseDown still follows OnDblClick.
        if (mouse->button() == Qt::LeftButton && doubled) {
            // Only the left button double-clicks.
            if (OnDblClick)
                OnDblClick(this);
        } else if (mouse->button() == Qt::LeftButton) {
            int col, row;
            MouseToCell(x, y, col, row);
            // A click on a fixed cell, or outside the cells where both are -1, leaves the current
            // cell alone but still starts a drag.
            if (col >= m_fixedCols && row >= m_fixedRows)
                MoveCurrent(col, row, true);
            m_dragging = true;
            m_dragX = x;
            m_dragY = y;
        }
        if (OnMouseDown)
            OnMouseDown(this, ButtonOf(mouse->button()), shift, x, y);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        int x = int(mouse->position().x()), y = int(mouse->position().y());
        // Releasing another button does not end a left-button drag.
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = false;
            m_parts->Area->DragTimer().stop();
        }
        if (OnMouseUp)
            OnMouseUp(this, ButtonOf(mouse->button()), ShiftOf(mouse->modifiers(), mouse->buttons()), x, y);
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        int x = int(mouse->position().x()), y = int(mouse->position().y());
        if (m_dragging && (mouse->buttons() & Qt::LeftButton)) {
            m_dragX = x;
            m_dragY = y;
            if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight()) {
                // Started only when idle: start() restarts the interval, so constant mouse
                // movement would keep putting off the next tick. Once the mouse is back inside,
                // DragTick stops the timer itself.
                if (!m_parts->Area->DragTimer().isActive())
                    m_parts->Area->DragTimer().start();
            } else {
                int col, row;
                MouseToCell(x, y, col, row);
                // Skips the cell already current, so SelectCell is not asked for every pixel
                // moved.
                if (col >= m_fixedCols && row >= m_fixedRows && (col != m_col || row != m_row))
                    MoveCurrent(col, row, true);
            }
        }
        if (OnMouseMove)
            OnMouseMove(this, ShiftOf(mouse->modifiers(), mouse->buttons()), x, y);
        return true;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A usual wheel notch is 120, which makes 3 rows; turning up is positive and lowers
        // m_topRow. SetTopRow clamps the result.
        int steps = wheel->angleDelta().y() / 40;
        if (steps != 0)
            SetTopRow(m_topRow - steps);
        return true;
    }
    case QEvent::Resize:
        UpdateScrollBars();
        // Not consumed, so that Qt handles the resize as well.
        return false;
    default:
        return false;
    }
}

bool TCustomGrid::WidgetEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        uint16_t key = VirtualKeyOf(keyEvent);
        if (key == VK_TAB)
            break;  // Tab moves the focus on
        if (key && OnKeyDown)
            OnKeyDown(this, key, ShiftOf(keyEvent->modifiers()));
        // Tested again because OnKeyDown takes the key by reference and may have set it to 0 to
        // hold back the arrow movement.
        if (key)
            KeyDefault(key);
        if (OnKeyPress) {
            // One press can yield several bytes, each sent on its own. The handler gets a local
            // copy, so what it writes there goes no further.
            for (char c : TypedCharactersOf(keyEvent)) {
                char character = c;
                OnKeyPress(this, character);
            }
        }
        return true;
    }
    case QEvent::KeyRelease: {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        uint16_t key = VirtualKeyOf(keyEvent);
        if (key && OnKeyUp)
            OnKeyUp(this, key, ShiftOf(keyEvent->modifiers()));
        return true;
    }
    case QEvent::FocusIn:
        // The toolkit hands the focus to an open menu and back; the grid never lost it.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            FocusIn();
        break;
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            FocusOut();
        break;
    case QEvent::Resize:
        // The outer widget can change size as well as the viewport, and the base class still sees
        // the event afterwards.
        UpdateScrollBars();
        break;
    default:
        break;
    }
    return TWinControl::WidgetEvent(event);
}
