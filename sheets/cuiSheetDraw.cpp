// Drawing one cell, on the grid or on a printer page.
#include "sheets/cuiSheet.h"

#include <string>
#include <vector>

#include "core/TextHelpers.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "platform/InplaceEdit.h"
#include "platform/Printer.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"

namespace {

constexpr TColor White = 0xFFFFFF, Black = 0x000000, Grey = 0x808080, LightGrey = 0xC0C0C0, DarkGrey = 0x606060;

// Both the system window colour and literal white count as plain, since a cell may carry either.
bool IsPlainGround(TColor colour)
{
    return colour == clWindow || colour == White;
}

// Gives one line more than there are line breaks, so a trailing break yields an empty last line
// and an empty text yields one empty line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// The points are relative to left and top. Pen and brush keep the settings made here, so a caller
// that draws on must set its own.
void DrawPolygon(TCanvas* canvas, int left, int top, std::initializer_list<TPoint> points, TColor brush, int penWidth)
{
    std::vector<TPoint> moved;
    for (const TPoint& p : points)
        moved.push_back(TPoint{left + p.X, top + p.Y});
    canvas->Pen.Color = Black;
    canvas->Pen.Width = penWidth;
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = brush;
    canvas->Polygon(moved.data(), int(moved.size()));
}

// The marks on paper, as polygons in a box of w by w.
void PrintMark(TCanvas* canvas, int left, int top, int w, bool error)
{
    // All sizes are whole-number fractions of the box: a w of 32 gives e 4, h 16 and m 31, the
    // last pixel inside the box.
    const int e = w / 8, h = w / 2, m = w - 1;
    if (error) {
        DrawPolygon(canvas, left, top,
                    {{e, 0}, {h, h - e}, {m - e, 0}, {m, e}, {h + e, h}, {m, m - e}, {m - e, m}, {h, h + e}, {e, m},
                     {0, m - e}, {h - e, h}, {0, e}},
                    Black, 1);
        return;
    }
    // The white triangle must come first, because its fill would cover the bar and the dot drawn
    // on top of it.
    DrawPolygon(canvas, left, top, {{h, 0}, {m, m}, {0, m}}, White, w / 16 + 1);
    DrawPolygon(canvas, left, top,
                {{h - e, w / 3}, {h + e, w / 3}, {h + w / 10, 2 * w / 3}, {h - w / 10, 2 * w / 3}}, Black, 1);
    DrawPolygon(canvas, left, top,
                {{h - w / 10, 3 * w / 4}, {h + w / 10, 3 * w / 4}, {h + w / 10, 3 * w / 4 + w / 6},
                 {h - w / 10, 3 * w / 4 + w / 6}},
                Black, 1);
}

}  // namespace

void cuiSheet::OnDrawCell(TCustomGrid*, int col, int row, const TRect& rect, TGridDrawState)
{
    if (Cells.empty() || Building || !Grid)
        return;
    // A column or row without size has nothing to show, so the item procedure is not asked either.
    if (Grid->ColWidths(col) < 1 || Grid->RowHeights(row) < 1)
        return;
    TCanvas* canvas = Printer ? Printer->Canvas() : Grid->Canvas();
    const bool focused = Grid->Focused();
    const TRect area = rect;

    // A joined cell shows its slice of the head's text.
    TRect textRect = area;
    int head = col;
    // The text rectangle grows left to the head's edge while its right edge stays. For a cell in
    // column 2 joined to columns 1 and 0, with widths 60 and 50, it starts 110 to the left, and
    // the clip below lets only this cell's part through.
    while (head > 0 && (Cell(head, row)->Layout & LY_Joined)) {
        --head;
        textRect.Left -= Grid->ColWidths(head);
    }
    cmcCellObj* cell = Cell(head, row);

    bool highlighted = IsHighlighted(Slot(col, row)) != 0;
    // A tied cell in the cursor's row is highlighted along with the selectable cell to its left,
    // so that the group looks like one.
    if (!highlighted && (cell->State & CS_Tied) && row == Grid->Row()) {
        int selectable = 0;
        highlighted = TiedSelectable(head, row, selectable) != 0;
    }

    TColor ground;
    // Paper gets just two grounds, white or dark grey. On screen a highlighted cell keeps its own
    // colour while the editor is visible, and turns to the button colour when a sheet that is not
    // a chooser loses the focus.
    const bool editorShown = Editor && Editor->Visible();
    if (Printer)
        ground = IsPlainGround(cell->Color) ? White : DarkGrey;
    else if (highlighted)
        ground = editorShown ? cell->Color : (focused || (Mode & SM_Popup)) ? clHighlight : clBtnFace;
    else
        ground = cell->Color;

    canvas->SetClipRect(area);
    if (ground != White) {
        canvas->Brush.Style = bsSolid;
        canvas->Brush.Color = ground;
        canvas->FillRect(area);
    }
    if (cell->Layout & LY_BottomRule) {
        canvas->Brush.Style = bsSolid;
        canvas->Brush.Color = IsPlainGround(cell->Color) ? (Printer ? Black : Grey) : White;
        canvas->FillRect(TRect{area.Left, area.Bottom - 1, area.Right, area.Bottom});
    }

    ApplyCellFont(cell, &canvas->Font);
    if (highlighted && ground == clHighlight)
        canvas->Font.Color = clHighlightText;

    std::string text;
    // Cells without an item carry fixed text. For the others the procedure is called with 0 as its
    // last argument, where DoAction passes 1. The record points to the local textRect, so that
    // pointer is good only during this call.
    if (cell->Item == CL_None) {
        text = cell->GetText();
    } else {
        cmcCellCapsule& record = *DrawCapsule;
        record.Clear();
        record.Base = BaseCapsule.get();
        record.Cell = cell;
        record.Canvas = canvas;
        record.CellRect = &textRect;
        record.Flags = uint8_t((highlighted ? CM_Current : 0) | (Printer ? CM_Printing : 0));
        record.SheetKey = GetKey();
        record.Param = ParamText();
        ItemProcFn(ItemProcObj, &record, 0);
        text = record.Display;
    }

    // Comes after the item procedure, which has the canvas and could have changed the font colour.
    // Grey text on the button colour would be hard to read, so it turns to the window colour.
    if (Printer)
        canvas->Font.Color = ground == DarkGrey ? White : Black;
    else if (highlighted && ground == clBtnFace &&
             (canvas->Font.Color == clBtnFace || canvas->Font.Color == LightGrey || canvas->Font.Color == clGrayText))
        canvas->Font.Color = clWindow;

    // Measured only now, with whatever font the canvas has after the procedure ran.
    int textWidth = 0, textHeight = 0;
    if (!text.empty())
        MultiLineTextExtent(canvas, text, textWidth, textHeight);
    int y;
    switch (cell->VAlign()) {
    case 0: y = textRect.Top + Scale; break;
    // With top 10, bottom 30 and a text height of 12 the text starts at 14.
    case 1: y = textRect.Top + (textRect.Bottom - textRect.Top + 1 - textHeight) / 2; break;
    default: y = textRect.Bottom - textHeight - Scale; break;
    }
    // Ends up at the right end of the last line, where a mark may follow, or stays at the left
    // edge when there is no text.
    int lineEnd = textRect.Left;
    canvas->Brush.Style = bsClear;
    if (!text.empty()) {
        for (const std::string& line : SplitLines(text)) {
            int width = canvas->TextWidth(line);
            int x;
            switch (cell->HAlign()) {
            case 0: x = textRect.Left + 4 * Scale; break;
            case 1: x = textRect.Left + (textRect.Right - textRect.Left + 1 - width) / 2; break;
            default: x = textRect.Right + 1 - width - 4 * Scale; break;
            }
            canvas->TextOut(x, y, line);
            lineEnd = x + width;
            y += canvas->TextHeight(line);
        }
    }

    cmcCellCapsule& record = *DrawCapsule;
    // The item test matters because DrawCapsule still holds the previous cell's flags when this
    // cell has no item.
    if (Marks && cell->Item != CL_None && (record.Flags & (CM_Warning | CM_Error))) {
        const bool error = record.Flags & CM_Error;
        const int w = Printer ? (area.Bottom - area.Top) / 2 : Marks->Width();
        int position = record.MarkPos;
        // Text set against the right edge leaves room on the left, so the mark goes there;
        // otherwise it follows the text.
        if (position == MP_Auto)
            position = cell->HAlign() == 2 ? MP_Left : MP_AfterText;
        int x;
        switch (position) {
        case MP_Left: x = area.Left + w / 8; break;
        case MP_Right: x = area.Right - w - 1; break;
        // Keeps the mark inside the cell: with the text ending at 95, the right edge at 100 and a
        // width of 16, it is pulled back to 83.
        default: x = std::min(lineEnd, area.Right - w - 1); break;
        }
        if (Printer)
            PrintMark(canvas, x, area.Bottom - w - w / 8, w, error);
        else
            canvas->DrawImage(x, area.Bottom - Marks->Height() - 1, *Marks, error ? 5 : 4);
        record.Flags &= uint8_t(~(CM_Warning | CM_Error));
    }
    canvas->SetClipRect(TRect{});

    // Passes the repaint on to the right, because a tied cell's highlight depends on the cells
    // before it. Each tied cell does the same when it is drawn, until one that is not tied ends
    // the chain.
    if (head + 1 < Grid->ColCount() && (Cell(head + 1, row)->State & CS_Tied))
        Grid->InvalidateCell(head + 1, row);
}
