/*
 * Draws sheets and checks single pixels, on screen through TControlPicture and on paper through a
 * PDF turned into an image. The fixture installs SampleValues as the item procedure, which
 * supplies the cell texts; a test that wants another text, mark or font colour fills the shared
 * Extra first. After changing Extra or the cursor a test must have the grid drawn again and take a
 * new picture. Pixel positions are derived from the cell rectangles and measured text widths, so
 * they follow the font in use.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/TextHelpers.h"
#include "platform/Canvas.h"
#include "platform/ControlPicture.h"
#include "platform/ImageList.h"
#include "platform/InplaceEdit.h"
#include "platform/Printer.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "tests/sheets/SheetTestSupport.h"

namespace {

// What the item procedure gives one more cell, chosen by the test.
struct ExtraCell {
    // A cell is matched by Item and Number together. With both left at -1 the record is switched
    // off.
    int32_t Item = -1, Number = -1;
    std::string Display;
    uint8_t Flags = 0, MarkPos = MP_Auto;
    bool SetsFontColour = false;
    TColor FontColour = clBlack;
};
// Read by SampleValues on each call, so a change takes effect the next time the cell is drawn. The
// fixture resets it around each test.
ExtraCell Extra;

// The cell chosen in Extra is handled first and returns early, so none of the fixed samples below
// can overwrite what a test asked for.
int8_t SampleValues(indActiveCell*, cmcCellCapsule* record, int32_t)
{
    const cmcCellObj* cell = record->Cell;
    if (cell->Item == Extra.Item && cell->Number == Extra.Number) {
        record->Display = Extra.Display;
        // Flags are added to those already in the record, while the mark position is replaced.
        record->Flags |= Extra.Flags;
        record->MarkPos = Extra.MarkPos;
        // A record can come without a canvas, when there is no font to colour.
        if (Extra.SetsFontColour && record->Canvas)
            record->Canvas->Font.Color = Extra.FontColour;
        return IR_None;
    }
    // Fixed samples: one frequency, the alert setting, and a comment whose short text carries a
    // warning mark for the printing test.
    if (cell->Item == CL_Mch_Freq && cell->Number == 0)
        record->Display = "118.000";
    if (cell->Item == CL_Common_Alert)
        record->Display = "ON";
    if (cell->Item == CL_Common_COMMENT) {
        record->Display = "ab";
        record->Flags |= CM_Warning;
    }
    return IR_None;
}

bool Dark(TColor c)
{
    // All three channels must be below 0x60, so neither the grey rule (0x80) nor a strong single
    // colour counts as dark.
    return (c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60;
}

bool Near(TColor a, TColor b, int tolerance)
{
    // Shifts of 0, 8 and 16 visit the three colour bytes; the top byte is ignored.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

int Distance(TColor a, TColor b)
{
    // The largest difference in a single channel, not a sum: white against 0xC0C0C0 gives 63.
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// Whether every opaque pixel of the mark image shows at (x, y).
bool MarkShowsAt(const TControlPicture& picture, const TImageList& marks, int index, int x, int y)
{
    const QImage* image = marks.ImageAt(index);
    if (!image)
        return false;
    int opaque = 0;
    for (int j = 0; j < image->height(); ++j)
        for (int i = 0; i < image->width(); ++i) {
            // Pixels that are not fully opaque blend with the ground behind them and have no fixed
            // colour to compare, so they are passed over.
            QRgb p = image->pixel(i, j);
            if (qAlpha(p) != 255)
                continue;
            ++opaque;
            // QRgb holds red in the high colour byte, TColor in the low one, so the channels are
            // put together anew.
            TColor want = TColor(qRed(p)) | TColor(qGreen(p)) << 8 | TColor(qBlue(p)) << 16;
            if (picture.Pixel(x + i, y + j) != want)
                return false;
        }
    // An image without any opaque pixel would match everywhere, so it counts as not shown.
    return opaque > 0;
}

class SheetDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Extra is a global and could still hold the cell of an earlier test.
        Extra = ExtraCell{};
        SetItemProcImplementation(&SampleValues);
    }
    void TearDown() override { Extra = ExtraCell{}; }
    SheetHost Host;
};

TEST_F(SheetDraw, MemoryChannelSheetOnScreen)
{
    auto sheet = Host.Build("GI_Sheet_MemoryCH");
    cuiGrid* grid = sheet->GetGrid();
    // Highlighting depends on the focus, so it is set, the pending events are run and the result
    // is asserted before the picture is taken.
    grid->SetFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(grid->Focused());
    TControlPicture picture(grid);
    // Offsets of 0 and up count from the left or top edge, negative ones from the right or bottom.
    // Right and Bottom lie just outside the cell, so -1 is its last pixel.
    auto at = [&](int col, int row, int dx, int dy) {
        TRect r = grid->CellRect(col, row);
        return picture.Pixel(dx >= 0 ? r.Left + dx : r.Right + dx, dy >= 0 ? r.Top + dy : r.Bottom + dy);
    };
    // Headings: olive channel number, grey column heading, green group heading.
    EXPECT_EQ(at(1, 3, 1, 1), clOlive);
    EXPECT_EQ(at(5, 3, 1, 1), clGray);
    EXPECT_EQ(at(5, 1, 1, 1), clGreen);
    EXPECT_EQ(at(13, 1, 1, 1), clGreen);   // the last joined cell
    EXPECT_EQ(at(15, 1, 1, 1), clWhite);   // not joined
    // The heading's text runs on from its own cell into the joined ones.
    TMeasureCanvas measure;
    sheet->ApplyCellFont(sheet->Cell(5, 1), &measure.Font);
    TRect head = grid->CellRect(5, 1);
    // The text starts 4 pixels inside the cell. The loop then moves to the last column that still
    // holds some 10 pixels of the text, and the assertion below makes sure that this is a joined
    // cell well past the heading's own.
    int textEnd = head.Left + 4 + measure.TextWidth(" Frequency");
    int col = 6;
    while (grid->CellRect(col + 1, 1).Left < textEnd - 10)
        ++col;
    ASSERT_GT(col, 6);
    TRect slice = grid->CellRect(col, 1);
    int whiteInSlice = 0;
    for (int x = slice.Left; x < slice.Right; ++x)
        for (int y = slice.Top; y < slice.Bottom; ++y)
            whiteInSlice += Near(picture.Pixel(x, y), clWhite, 40);
    // White ink in that slice proves that the text was not cut off at the border of its own cell.
    // The tolerance of 40 takes in the smoothed edges of the letters.
    EXPECT_GT(whiteInSlice, 3);
    // The cursor cell is highlighted in a focused sheet; others are not.
    EXPECT_EQ(sheet->GetGrid()->Col(), 3);
    EXPECT_EQ(at(3, 5, 1, 1), ColorToRGB(clHighlight));
    EXPECT_EQ(at(3, 6, 1, 1), clWhite);
    // A right-aligned value ends 4 pixels short of the cell's right edge.
    TRect freq = grid->CellRect(5, 5);
    // Both limits start at the opposite edge, so the first dark pixel sets them both. If nothing
    // is drawn, the checks below fail.
    int left = freq.Right, right = freq.Left;
    for (int x = freq.Left; x < freq.Right; ++x)
        for (int y = freq.Top; y < freq.Bottom - 1; ++y)
            if (Dark(picture.Pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // The last ink may stop up to three pixels earlier, since a digit need not fill its full
    // advance width.
    EXPECT_LE(right, freq.Right - 4);
    EXPECT_GE(right, freq.Right - 7);
    TMeasureCanvas valueFont;
    sheet->ApplyCellFont(sheet->Cell(5, 5), &valueFont.Font);
    // The ink may not begin before the measured width allows, with one pixel to spare. The next
    // check rules out a left-aligned text, which would start about 4 pixels in.
    EXPECT_GE(left, freq.Right - 4 - valueFont.TextWidth("118.000") - 1);
    EXPECT_GT(left, freq.Left + 8);
    // The value cell's bottom rule is grey, one pixel high.
    EXPECT_EQ(at(5, 5, 2, -1), clGray);
    EXPECT_EQ(at(5, 5, 2, -2), clWhite);
}

TEST_F(SheetDraw, UnfocusedCursorCellIsButtonFace)
{
    auto sheet = Host.Build("GI_Sheet_Common");
    cuiGrid* grid = sheet->GetGrid();
    // Takes the focus away explicitly, because a newly built sheet may have it.
    grid->Widget()->clearFocus();
    Application->ProcessMessages();
    ASSERT_FALSE(grid->Focused());
    TControlPicture picture(grid);
    TRect cursor = grid->CellRect(grid->Col(), grid->Row());
    EXPECT_EQ(sheet->Cell(grid->Col(), grid->Row())->Item, CL_Common_Alert);
    EXPECT_EQ(picture.Pixel(cursor.Left + 1, cursor.Top + 1), ColorToRGB(clBtnFace));
    // The green bar spans columns 1 to 3.
    TRect bar = grid->CellRect(3, 6);
    // Column 3 is the last one of the bar, so the colour there shows that the whole span was
    // filled.
    EXPECT_EQ(picture.Pixel(bar.Left + 1, bar.Top + 1), clGreen);
}

TEST_F(SheetDraw, CommonSettingsSheetOnPaper)
{
    // The process number in the name keeps test runs at the same time out of each other's files.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("sheetdraw" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string pdf = (folder / "common.pdf").string();
    TPrinter printer;
    printer.SetOutputFileName(pdf);
    ASSERT_TRUE(printer.BeginDoc());
    cuiSheet sheet(&Host.Form, nullptr, 0, 0, &GTex, "GI_Sheet_Common", &Host.Marks);
    // The order matters: the scale depends on the printer, the font height is derived from the
    // scale, and Rebuild sizes the cells from both.
    sheet.SetPrinter(&printer);
    sheet.SetFontHeight(-17 * sheet.GetScale());
    sheet.Rebuild();
    // The scale is relative to 120 dots per inch: a printer of 1200 gives 10, and the font height
    // is then -170.
    ASSERT_EQ(sheet.GetScale(), printer.PixelsPerInchY() / 120);
    cuiGrid* grid = sheet.GetGrid();
    // A black square at the origin finds the page's offset in the picture.
    TCanvas* canvas = printer.Canvas();
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = clBlack;
    // The square ends at 240 and the cells start at 400, so the two can't touch and the square's
    // corner is the first dark spot on the page.
    canvas->FillRect(TRect{0, 0, 240, 240});
    const int origin = 400;
    std::vector<TRect> rects(size_t(grid->ColCount() * grid->RowCount()));
    int y = origin;
    // Does by hand what the grid does on screen: lays the cells side by side from their widths and
    // heights and calls the draw handler for each. The rectangles are kept by c + r * ColCount for
    // the checks below.
    for (int r = 0; r < grid->RowCount(); ++r) {
        int x = origin;
        for (int c = 0; c < grid->ColCount(); ++c) {
            TRect rect{x, y, x + grid->ColWidths(c), y + grid->RowHeights(r)};
            rects[size_t(c + r * grid->ColCount())] = rect;
            sheet.OnDrawCell(grid, c, r, rect, 0);
            x = rect.Right;
        }
        y += grid->RowHeights(r);
    }
    printer.EndDoc();
    std::string base = (folder / "page").string();
    // Needs the pdftoppm tool on the search path. It renders the first page at 150 dots per inch,
    // in step with the 150 in the ratio below.
    ASSERT_EQ(std::system(("pdftoppm -r 150 -singlefile -png '" + pdf + "' '" + base + "'").c_str()), 0);
    QImage page(QString::fromStdString(base + ".png"));
    ASSERT_FALSE(page.isNull());
    // Device units per image pixel: 8 at 1200 dots per inch. The division is exact only for a
    // multiple of 150.
    const int ratio = printer.PixelsPerInchY() / 150;
    int offsetX = -1, offsetY = -1;
    // Scans row by row from the top. The break leaves just the inner loop; the outer one stops
    // because offsetX is set.
    for (int py = 0; py < page.height() && offsetX < 0; ++py)
        for (int px = 0; px < page.width(); ++px)
            if (qGray(page.pixel(px, py)) < 40) {
                offsetX = px;
                offsetY = py;
                break;
            }
    ASSERT_GE(offsetX, 0);
    auto pixel = [&](int deviceX, int deviceY) {
        // Moves a device position by the found offset and scales it down. The mask drops the alpha
        // byte. The result is in QRgb order, which makes no difference for the greys compared
        // here.
        return page.pixel(offsetX + deviceX / ratio, offsetY + deviceY / ratio) & 0xFFFFFF;
    };
    auto cell = [&](int c, int r) { return rects[size_t(c + r * grid->ColCount())]; };
    // A grey label prints dark grey with white text.
    TRect label = cell(1, 1);
    EXPECT_TRUE(Near(pixel(label.Left + 20, label.Top + 20), 0x606060, 16));
    int white = 0;
    // Steps of one ratio look at each image pixel once.
    for (int x = label.Left; x < label.Right; x += ratio)
        for (int yy = label.Top; yy < label.Bottom; yy += ratio)
            white += qGray(pixel(x, yy)) > 0xE0;
    EXPECT_GT(white, 5);
    // A window-coloured cell gets no fill, and black text.
    TRect value = cell(3, 1);
    // Exact white, without tolerance: any fill at all would show up.
    EXPECT_EQ(pixel(value.Left + 20, value.Top + 20), 0xFFFFFFu);
    int black = 0;
    for (int x = value.Left; x < value.Right; x += ratio)
        for (int yy = value.Top; yy < value.Bottom; yy += ratio)
            black += qGray(pixel(x, yy)) < 0x40;
    EXPECT_GT(black, 5);
    // The warning mark: a triangle drawn after the comment's short text.
    TRect comment = cell(3, 8);
    // On paper the mark's size follows the row: half the cell's height, with a gap of an eighth of
    // that below it. A cell 160 high gives a mark of 80 that starts 90 above the bottom.
    const int w = comment.Height() / 2;
    int markDark = 0;
    const int markTop = comment.Bottom - w - w / 8;
    TMeasureCanvas commentFont;
    sheet.ApplyCellFont(sheet.Cell(3, 8), &commentFont.Font);
    // The search begins two image pixels behind the end of "ab", so the text's own black is not
    // taken for the mark.
    const int textRight = comment.Left + 4 * sheet.GetScale() + commentFont.TextWidth("ab") + 2 * ratio;
    for (int x = textRight; x < textRight + w; x += ratio)
        for (int yy = markTop; yy < markTop + w; yy += ratio)
            markDark += qGray(pixel(x, yy)) < 0x40;
    EXPECT_GT(markDark, 10);
    std::filesystem::remove_all(folder);
}

// Under an open editor the cursor cell keeps its own colour, so no bands of
// another colour show above and below the one-line editor.
TEST_F(SheetDraw, CellUnderTheEditorKeepsItsOwnColour)
{
    auto sheet = Host.Build("GI_Sheet_MemoryCH");
    cuiGrid* grid = sheet->GetGrid();
    grid->SetFocus();
    Application->ProcessMessages();
    int col = 0, row = 0;
    ASSERT_TRUE(FindCell(sheet.get(), CL_Mch_Freq, 0, col, row));
    sheet->StartEdit(col, row);
    Application->ProcessMessages();
    ASSERT_NE(sheet->GetEditor(), nullptr);
    ASSERT_TRUE(sheet->GetEditor()->Visible());
    // The editor has taken the focus, which would otherwise turn the cursor cell to button face.
    // That is what makes the white pixels below meaningful.
    ASSERT_FALSE(grid->Focused());
    const TRect cell = grid->CellRect(col, row);
    {
        TControlPicture picture(grid);
        EXPECT_EQ(picture.Pixel(cell.Left + 1, cell.Top), clWhite);         // above the editor
        EXPECT_EQ(picture.Pixel(cell.Left + 1, cell.Top + 1), clWhite);
        EXPECT_EQ(picture.Pixel(cell.Left + 1, cell.Bottom - 2), clWhite);  // below it
    }
    // Closing hides the editor but keeps the object, and the focus returns to the grid, so the
    // cell is highlighted again.
    sheet->EndEdit(1);
    Application->ProcessMessages();
    ASSERT_FALSE(sheet->GetEditor()->Visible());
    ASSERT_TRUE(grid->Focused());
    TControlPicture closed(grid);
    EXPECT_EQ(closed.Pixel(cell.Left + 1, cell.Top + 1), ColorToRGB(clHighlight));
}

// A value list's description cells hang on the selectable cell of their row:
// the row is highlighted whole where the cursor is, and the highlight follows.
TEST_F(SheetDraw, TiedCellsInTheCursorRowAreHighlighted)
{
    auto sheet = Host.Build("GI_Sheet_Sel_Mch_Tag");
    cuiGrid* grid = sheet->GetGrid();
    grid->SetFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(grid->Focused());
    ASSERT_EQ(grid->Col(), 0);
    ASSERT_EQ(grid->Row(), 0);
    ASSERT_TRUE(sheet->Cell(1, 0)->State & CS_Tied);
    ASSERT_TRUE(sheet->Cell(1, 1)->State & CS_Tied);
    const TColor highlight = ColorToRGB(clHighlight), menu = ColorToRGB(clMenu);
    // If the desktop used one colour for both, the checks below could not tell a highlighted row
    // from a plain one.
    ASSERT_NE(highlight, menu);
    // Takes a new picture on each call, since the cursor moves between the checks. The point near
    // the upper right corner is clear of the left-hand text.
    auto ground = [&](int c, int r) {
        TControlPicture picture(grid);
        TRect rect = grid->CellRect(c, r);
        return picture.Pixel(rect.Right - 2, rect.Top + 1);
    };
    EXPECT_EQ(ground(1, 0), highlight);
    EXPECT_EQ(ground(1, 1), menu);
    // Moving down one row must do two things: clear the tied cell of the old row and highlight
    // that of the new one.
    grid->MoveColRow(0, 1, true, true);
    Application->ProcessMessages();
    ASSERT_EQ(grid->Row(), 1);
    EXPECT_EQ(ground(1, 0), menu);
    EXPECT_EQ(ground(1, 1), highlight);
}

// In an unfocused sheet the cursor cell is button face; text the item
// procedure gives in button face, light grey or grey-text colour would not
// show on it and turns window-coloured; other colours stay.
TEST_F(SheetDraw, PaleTextOnAnUnfocusedCursorCellTurnsWindowColoured)
{
    auto sheet = Host.Build("GI_Sheet_MemoryCH");
    cuiGrid* grid = sheet->GetGrid();
    grid->Widget()->clearFocus();
    Application->ProcessMessages();
    ASSERT_FALSE(grid->Focused());
    const cmcCellObj* cursorCell = sheet->Cell(grid->Col(), grid->Row());
    const TRect cell = grid->CellRect(grid->Col(), grid->Row());
    const TColor face = ColorToRGB(clBtnFace);
    // The first three colours are too close to button face and must come out as the window colour.
    // Maroon and black are readable on it and must pass through unchanged.
    struct Case {
        TColor FontColour, Shown;
    } cases[] = {
        {clBtnFace, ColorToRGB(clWindow)},
        {0xC0C0C0, ColorToRGB(clWindow)},
        {clGrayText, ColorToRGB(clWindow)},
        {clMaroon, clMaroon},
        {clBlack, clBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.FontColour);
        // Aims Extra at the cell under the cursor, the only one with the button-face ground.
        Extra.Item = cursorCell->Item;
        Extra.Number = cursorCell->Number;
        Extra.Display = "WWW";
        Extra.SetsFontColour = true;
        Extra.FontColour = c.FontColour;
        // Without this the grid could show the cell as drawn with the previous colour.
        grid->InvalidateGrid();
        TControlPicture picture(grid);
        // The corner pixel proves that the ground is button face, which the distances below are
        // measured from.
        ASSERT_EQ(picture.Pixel(cell.Left + 1, cell.Top + 1), face);
        // The text's fullest pixel has the text colour; the rest blends it with the ground.
        int inked = 0;
        // Starts from the ground colour itself, so any ink is farther away and replaces it. The
        // wide strokes of "WWW" make it likely that some pixel is fully covered.
        TColor fullest = face;
        // The last pixel row is left out, because the cell's grey rule there would count as ink.
        for (int x = cell.Left; x < cell.Right; ++x)
            for (int y = cell.Top; y < cell.Bottom - 1; ++y) {
                TColor p = picture.Pixel(x, y);
                inked += Distance(p, face) > 4;
                if (Distance(p, face) > Distance(fullest, face))
                    fullest = p;
            }
        EXPECT_GT(inked, 10);
        // Allows a small deviation for a stroke that covers its pixel almost but not entirely.
        EXPECT_LE(Distance(fullest, c.Shown), 8) << std::hex << fullest;
    }
}

// Where the warning or error mark goes, and which one.
TEST_F(SheetDraw, MarksGoWhereTheirPositionSays)
{
    auto sheet = Host.Build("GI_Sheet_MemoryCH");
    cuiGrid* grid = sheet->GetGrid();
    const int w = Host.Marks.Width();
    enum Where { AtLeft, AfterText, AtRightEdge };
    // Image 4 is the warning and 5 the error. MP_Auto picks the side by the cell's alignment: left
    // of a right-aligned value, behind a left-aligned one. A mark behind the text is pulled back
    // to the right edge when it would not fit.
    struct Case {
        const char* What;
        int32_t Item, Number;
        const char* Display;
        uint8_t Flags, MarkPos;
        int Image;
        Where At;
    } cases[] = {
        {"automatic on a right-aligned cell: at the left", CL_Mch_Freq, 1, "1.5", CM_Warning, MP_Auto, 4, AtLeft},
        {"automatic on a left-aligned cell: after the text", CL_Mch_Name, 1, "ab", CM_Warning, MP_Auto, 4, AfterText},
        {"text up to the right edge: the mark moves left", CL_Mch_Name, 2, "WWWWWWWWWWWW", CM_Warning, MP_AfterText, 4,
         AtRightEdge},
        {"the error wins over the warning", CL_Mch_Name, 3, "ab", CM_Warning | CM_Error, MP_Auto, 5, AfterText},
        {"at the right", CL_Mch_Freq, 2, "1.5", CM_Error, MP_Right, 5, AtRightEdge},
        {"at the left of a left-aligned cell", CL_Mch_Name, 4, "ab", CM_Warning, MP_Left, 4, AtLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        int col = 0, row = 0;
        // The cases use different cells, so each mark is looked for in a cell that had none in the
        // earlier cases.
        ASSERT_TRUE(FindCell(sheet.get(), c.Item, c.Number, col, row));
        Extra.Item = c.Item;
        Extra.Number = c.Number;
        Extra.Display = c.Display;
        Extra.Flags = c.Flags;
        Extra.MarkPos = c.MarkPos;
        grid->InvalidateGrid();
        const TRect cell = grid->CellRect(col, row);
        // Only in a cell wider than the mark can left, middle and right be told apart.
        ASSERT_GT(cell.Width(), w);
        TMeasureCanvas measure;
        sheet->ApplyCellFont(sheet->Cell(col, row), &measure.Font);
        const int textWidth = measure.TextWidth(c.Display);
        int x = 0;
        switch (c.At) {
        // The left position keeps a gap of an eighth of the mark's width: 2 pixels for a mark of
        // 16.
        case AtLeft: x = cell.Left + w / 8; break;
        case AfterText:
            ASSERT_EQ(sheet->Cell(col, row)->HAlign(), 0);
            x = cell.Left + 4 + textWidth;
            // Makes sure that the mark fits behind the text; otherwise it would move to the right
            // edge and the case would test something else.
            ASSERT_LT(x, cell.Right - w - 1);
            break;
        case AtRightEdge: x = cell.Right - w - 1; break;
        }
        if (c.At == AtRightEdge && c.MarkPos == MP_AfterText) {
            ASSERT_GE(cell.Left + 4 + textWidth, cell.Right - w - 1);  // the text does reach the edge
        }
        // The mark stands at the foot of the cell, one pixel up, so that it does not cover the
        // bottom rule.
        const int y = cell.Bottom - Host.Marks.Height() - 1;
        TControlPicture picture(grid);
        EXPECT_TRUE(MarkShowsAt(picture, Host.Marks, c.Image, x, y));
        // The other image must not match at the same place, which shows that the right one of the
        // two was chosen and not just some mark.
        EXPECT_FALSE(MarkShowsAt(picture, Host.Marks, c.Image == 4 ? 5 : 4, x, y));
    }
}

}  // namespace
