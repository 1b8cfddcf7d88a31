/*
 * Runs a grid inside a real form and checks cell selection, scrolling, hooks, painting and the
 * space the scroll bars take. Each test builds its own GridHost, changes the grid by calls, sent
 * Qt events or a mouse click, and reads back the cursor cell, cell rectangles or painted pixels.
 * The expected coordinates are worked out from the host's columns of 50 and rows of 20 with one
 * fixed column and row, so changing those numbers changes what the tests must expect.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/ControlPicture.h"
#include "platform/Form.h"
#include "sheets/cuiGrid.h"

namespace {

// The grid with its protected scrolling step reachable.
class OpenGrid : public cuiGrid {
public:
    using cuiGrid::cuiGrid;
    void Scroll(TGridScrollDirection direction) { TimedScroll(direction); }
};

// The initializer passes &Form to the grid, so Form has to stay declared before Grid. The grid is
// a raw pointer that is not deleted here; it is created with the form as its owner argument.
struct GridHost {
    GridHost() : Grid(new OpenGrid(&Form))
    {
        Form.SetBounds(0, 0, 300, 200);
        Form.Show();
        Grid->SetParent(&Form);
        Grid->SetAlign(alClient);
        // Without a border only the scroll bars separate the grid's size from its client size, and
        // ScrollBarsAreNotClientArea computes with exactly that difference.
        Grid->SetBorderStyle(bsNone);
        Grid->SetColCount(10);
        Grid->SetRowCount(10);
        Grid->SetDefaultColWidth(50);
        Grid->SetDefaultRowHeight(20);
        Grid->SetFixedCols(1);
        Grid->SetFixedRows(1);
        // Lets the pending show and layout events run, so that a test reads settled sizes.
        Application->ProcessMessages();
    }
    TForm Form;
    OpenGrid* Grid;
};

TEST(Grid, SelectCellHandlerDecides)
{
    GridHost host;
    host.Grid->MoveColRow(3, 4, true, true);  // no handler: every cell
    EXPECT_EQ(host.Grid->Col(), 3);
    // The handler only writes canSelect for column 5. For other columns it leaves the value alone,
    // so the later move to column 6 checks that the flag arrives as true.
    host.Grid->OnSelectCell = [](TCustomGrid*, int col, int, bool& canSelect) {
        if (col == 5)
            canSelect = false;
    };
    host.Grid->MoveColRow(5, 4, true, true);
    // The refused move leaves the cursor where the first move put it.
    EXPECT_EQ(host.Grid->Col(), 3);
    host.Grid->MoveColRow(6, 2, true, true);  // left untouched: accepted
    EXPECT_EQ(host.Grid->Col(), 6);
    EXPECT_EQ(host.Grid->Row(), 2);
}

TEST(Grid, FixedCellsStayWhileTheOthersScrollByWholeCells)
{
    GridHost host;
    OpenGrid* grid = host.Grid;
    // One column of another width shows that positions are summed from the real widths: column 2
    // starts after the fixed 50 and ends at 50 + 80 = 130.
    grid->SetColWidth(2, 80);
    grid->SetLeftCol(2);
    TRect fixed = grid->CellRect(0, 0), first = grid->CellRect(2, 1);
    EXPECT_EQ(fixed.Left, 0);
    EXPECT_EQ(first.Left, 50);
    EXPECT_EQ(first.Right, 130);
    EXPECT_EQ(grid->CellRect(1, 1).Width(), 0);  // scrolled away
    int col, row;
    // 135 lies 5 past the right edge of column 2 at 130, so it belongs to column 3; 25 lies in row
    // 1, which spans 20 to 40.
    grid->MouseToCell(135, 25, col, row);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 1);
    grid->MouseToCell(10, 10, col, row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
    // Moving the cursor out of view scrolls it in.
    grid->MoveColRow(9, 9, true, true);
    // Cell 9,9 is the far corner, so both directions must scroll. The ten rows need 200, more than
    // the grid is high, hence TopRow has to leave 1.
    TRect last = grid->CellRect(9, 9);
    EXPECT_GT(last.Width(), 0);
    EXPECT_LE(last.Right, grid->ClientWidth());
    EXPECT_LE(last.Bottom, grid->ClientHeight());
    EXPECT_GT(grid->TopRow(), 1);
    EXPECT_GE(grid->VisibleRowCount(), 1);
}

TEST(Grid, TimedScrollHookReplacesTheGridsOwnScrolling)
{
    GridHost host;
    host.Grid->MoveColRow(2, 2, true, true);
    // The directions are bits that can be combined: one step down and right takes the cursor from
    // 2,2 to 3,3.
    host.Grid->Scroll(sdDown | sdRight);
    EXPECT_EQ(host.Grid->Col(), 3);
    EXPECT_EQ(host.Grid->Row(), 3);
    // The hook is a lambda without captures and gets a null data pointer, so it can only report
    // through static storage.
    static TGridScrollDirection seen = 0;
    host.Grid->SetOnTimedScrollHook([](void*, TGridScrollDirection direction) { seen = direction; }, nullptr);
    host.Grid->Scroll(sdUp);
    EXPECT_EQ(seen, sdUp);
    // The row is still 3: with a hook set, the grid leaves the step to it and does not move the
    // cursor itself.
    EXPECT_EQ(host.Grid->Row(), 3);
}

TEST(Grid, FocusHooksIgnoreAPopupMenu)
{
    GridHost host;
    static int gained = 0, lost = 0;
    // The counters are static and would keep their values if the test ran again in the same
    // process.
    gained = lost = 0;
    host.Grid->SetOnSetFocusHook([](void*) { ++gained; }, nullptr);
    host.Grid->SetOnKillFocusHook([](void*) { ++lost; }, nullptr);
    // This is the reason Qt gives when a popup takes the focus or hands it back. Neither event may
    // reach the hooks, while the same pair with mouse and tab reasons below counts once each.
    QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(host.Grid->Widget(), &popupOut);
    QFocusEvent popupIn(QEvent::FocusIn, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(host.Grid->Widget(), &popupIn);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(gained, 0);
    QFocusEvent realOut(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(host.Grid->Widget(), &realOut);
    QFocusEvent realIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(host.Grid->Widget(), &realIn);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(gained, 1);
}

TEST(Grid, WithoutDrawCellNothingIsPaintedInTheCells)
{
    GridHost host;
    host.Grid->SetColor(clWhite);
    {
        TControlPicture picture(host.Grid);
        // Steps of 7 share no factor with the cell sizes 50 and 20, so the samples fall at
        // changing places in the cells and would also meet lines between them. The last 20 pixels
        // on the right and at the bottom are left out.
        for (int x = 0; x < picture.Width() - 20; x += 7)
            for (int y = 0; y < picture.Height() - 20; y += 7)
                ASSERT_EQ(picture.Pixel(x, y), clWhite) << x << "," << y;
    }
    host.Grid->OnDrawCell = [](TCustomGrid* grid, int col, int row, const TRect& rect, TGridDrawState) {
        if (col == 2 && row == 3) {
            grid->Canvas()->Brush.Color = clRed;
            grid->Canvas()->FillRect(rect);
        }
    };
    host.Grid->InvalidateGrid();
    TControlPicture picture(host.Grid);
    TRect red = host.Grid->CellRect(2, 3);
    EXPECT_EQ(picture.Pixel(red.Left + 2, red.Top + 2), clRed);
    // Two pixels past the right edge is already column 3, which the handler does not paint.
    EXPECT_EQ(picture.Pixel(red.Right + 2, red.Top + 2), clWhite);
}

// Columns that fill the grid's width exactly do not fit beside the vertical
// scroll bar: the bars are no client area, so a horizontal bar comes, and the
// column the bar cuts scrolls into view when the cursor moves there.
TEST(Grid, ScrollBarsAreNotClientArea)
{
    GridHost host;
    OpenGrid* grid = host.Grid;
    auto* area = qobject_cast<QAbstractScrollArea*>(grid->Widget());
    ASSERT_NE(area, nullptr);
    grid->SetColCount(6);
    // Columns 0 to 4 take 250 and the last one gets the rest, so the sum is exactly the grid's
    // width and any vertical bar makes it too wide.
    grid->SetColWidth(5, grid->Width() - 5 * 50);
    Application->ProcessMessages();
    ASSERT_GT(grid->RowCount() * 20, grid->Height());  // rows to scroll: a vertical bar
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(grid->ClientWidth(), grid->Width() - area->verticalScrollBar()->width());
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_EQ(grid->ClientHeight(), grid->Height() - area->horizontalScrollBar()->height());
    // The bar counts columns, not pixels: moving LeftCol from 1 to 2 is enough to show the cut
    // column, so there is a single step.
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 1);
    // A click on what shows of the cut column scrolls it in whole.
    TRect cut = grid->CellRect(5, 2);
    // The click only means something if column 5 is partly visible: some of it shows, but its
    // right edge lies beyond the client area.
    ASSERT_GT(cut.Width(), 0);
    ASSERT_GT(cut.Right, grid->ClientWidth());
    QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cut.Left + 2, cut.Top + 2));
    Application->ProcessMessages();
    EXPECT_EQ(grid->Col(), 5);
    EXPECT_EQ(grid->LeftCol(), 2);
    EXPECT_LE(grid->CellRect(5, 2).Right, grid->ClientWidth());
    // Moving back to the first column scrolls back.
    grid->MoveColRow(1, 2, true, true);
    EXPECT_EQ(grid->LeftCol(), 1);
    // A hidden grid has the same client area as it will show.
    host.Form.Hide();
    const int oldWidth = grid->Width();
    // The alignment has to go first, or the form could lay the grid out again and override the new
    // bounds. The extra 50 is meant to be more than the vertical bar takes, so all six columns
    // fit.
    grid->SetAlign(alNone);
    grid->SetBounds(0, 0, oldWidth + 50, grid->Height());
    ASSERT_FALSE(grid->Widget()->isVisible());
    EXPECT_EQ(grid->ClientWidth(), grid->Width() - area->verticalScrollBar()->width());
    EXPECT_EQ(grid->ClientHeight(), grid->Height());  // all columns fit: no horizontal bar
}

}  // namespace
