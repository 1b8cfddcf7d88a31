// Printing of the main controller: Print Current and Print All. The command
// sets up a run; the 50 ms tick then prints one tree node per tick, so that
// the message loop and the printing dialog's Cancel stay live between sheets.
#include "app/cuiMain.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/iuiTreeM31.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/FormStyle.h"
#include "platform/Label.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/PrinterSetupDialog.h"
#include "platform/TreeNode.h"
#include "platform/TreeNodes.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiSheet.h"

namespace {

constexpr double InchesPerMillimetre = 0.03937007874015748;

int32_t TextNumber(const char* key)
{
    return std::atoi(GTex.GetLine(key, 0).c_str());
}

void ShowPrintError(const char* key)
{
    std::string text = GetSectionText(GTex, key);
    std::string title = GTex.GetLine("GI_Sys_AppTitle", 0);
    MessageBox(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

// Header (sheet title left, program and revision right) and footer (maker,
// right) with a rule under and over them; the content rectangle in between.
TRect PrintFrame(TPrinter* printer, cuiSheet* sheet, const TRect& page, bool measureOnly)
{
    TCanvas* canvas = printer->Canvas();
    if (TLabel* title = sheet->GetTitleLabel()) {
        // Only the face and character set survive what follows.
        canvas->Font.Name = title->Font().Name;
        canvas->Font.Charset = title->Font().Charset;
    }
    canvas->Font.SetSize(TextNumber("GI_Sys_Printer_FrameFont"));
    canvas->Font.Style = 0;
    canvas->Font.Color = clBlack;
    const int fh = std::abs(canvas->Font.Height());
    const int a = int(0.1 * fh + 1);
    if (!measureOnly) {
        const std::string revision = GTex.GetLine("GI_Sys_AppTitleRev", 0);
        const std::string maker = GTex.GetLine("GI_Sys_Maker", 0);
        canvas->Brush.Style = bsClear;
        canvas->TextOut(page.Left, page.Top, sheet->GetTitle());
        canvas->TextOut(page.Right - canvas->TextWidth(revision) - 1, page.Top, revision);
        canvas->TextOut(page.Right - canvas->TextWidth(maker) - 1, page.Bottom - fh - 1, maker);
        canvas->Brush.Style = bsSolid;
        canvas->Brush.Color = clBlack;
        canvas->FillRect(TRect{page.Left, page.Top + fh + a, page.Right, page.Top + fh + 2 * a});
        canvas->FillRect(TRect{page.Left, page.Bottom - fh - 2 * a, page.Right, page.Bottom - fh - a});
    }
    return TRect{page.Left, page.Top + fh + 6 * a, page.Right, page.Bottom - fh - 6 * a};
}

// A column is a place to cut a page unless a heading cell above it continues
// the heading on its left.
bool IsColumnBreak(cuiSheet* sheet, int col)
{
    const int fixedRows = sheet->GetGrid()->FixedRows();
    for (int row = 0; row < fixedRows; ++row)
        if (sheet->Cell(col, row)->Layout & LY_Joined)
            return false;
    return true;
}

// The column groups and row groups that fit the content rectangle beside the
// fixed columns and under the fixed rows.
void Paginate(cuiSheet* sheet, const TRect& content, std::vector<int32_t>& colGroups, std::vector<int32_t>& rowGroups)
{
    cuiGrid* grid = sheet->GetGrid();
    const int W = content.Right - content.Left;
    const int H = content.Bottom - content.Top;
    colGroups.clear();
    rowGroups.clear();

    const int colCount = grid->ColCount();
    int fixedWidth = 0;
    for (int c = 0; c < grid->FixedCols() && c < colCount; ++c)
        fixedWidth += grid->ColWidths(c);
    for (int c = grid->FixedCols(); c < colCount;) {
        int w = fixedWidth, n = 0, i = 0;
        for (; i < colCount - c; ++i) {
            w += grid->ColWidths(c + i);
            if (IsColumnBreak(sheet, c + i))
                n = i;
            if (n > 0 && w > W)
                break;
        }
        if (i == colCount - c)
            n = i;
        n = std::max(n, 1);
        colGroups.push_back(n);
        c += n;
    }

    const int rowCount = grid->RowCount();
    int fixedHeight = 0;
    for (int r = 0; r < grid->FixedRows() && r < rowCount; ++r)
        fixedHeight += grid->RowHeights(r);
    for (int r = grid->FixedRows(); r < rowCount;) {
        int t = fixedHeight, k = 0;
        while (k < rowCount - r) {
            t += grid->RowHeights(r + k);
            if (k > 0 && t > H)
                break;
            ++k;
        }
        k = std::max(k, 1);
        rowGroups.push_back(k);
        r += k;
    }
}

}  // namespace

void cuiMain::PrintStart(int32_t all)
{
    CommitEdit();
    if (!Sheet || Printing)
        return;
    const std::string title = GTex.GetLine("GI_Sys_AppTitle", 0);
    // Without an installed printer the set-up dialog still offers a PDF file,
    // so the box tells why and printing goes on to it.
    if (!TPrinter::HavePrinter())
        ShowPrintError("GI_Sys_Printer_NoPrinter");
    TPrinter* printer = ::Printer();
    printer->SetTitle(title);
    TPrinterSetupDialog setup(Form);
    if (!setup.Execute(printer))
        return;

    if (Form)
        Form->SetEnabled(false);
    PrintCancel = 0;

    auto* dialog = new TForm(Form);
    dialog->SetBorderIcons(NoBorderIcons);
    dialog->SetBorderStyle(bsSingle);
    dialog->SetCaption(GTex.GetLine("GI_Sys_Printer_PrintingDialog", 0));
    auto* label = new TLabel(dialog);
    label->SetParent(dialog);
    label->SetCaption(GTex.GetLine("GI_Sys_Printer_PrintingDialog", 1));
    {
        TMeasureCanvas measure;
        measure.Font = label->Font();
        label->SetBounds(0, 0, measure.TextWidth(label->Caption()), measure.TextHeight(label->Caption()));
    }
    auto* button = new TButton(dialog);
    button->SetParent(dialog);
    button->SetCaption(GTex.GetLine("GI_Sys_Printer_PrintingDialog", 2));
    button->SetWidth(int(label->Width() * 1.2));
    button->SetCancel(true);
    button->SetDefault(true);
    button->OnClick = [this] { OnPrintCancel(); };
    const int clientWidth = 2 * label->Width();
    const int clientHeight = 3 * (label->Height() + button->Height());
    label->SetLeft((clientWidth - label->Width()) / 2);
    label->SetTop(2 * label->Height());
    button->SetLeft((clientWidth - button->Width()) / 2);
    button->SetTop(int(clientHeight - 1.5 * button->Height()));
    SetClientSize(dialog, clientWidth, clientHeight);
    if (Form)
        CentreOverForm(dialog, Form);
    dialog->Show();
    SetClientSize(dialog, clientWidth, clientHeight);  // now with its frame
    // A form shown on the desktop is the active one: Esc and Enter reach its button.
    dialog->SetFocus();
    button->SetFocus();
    // Let the dialog paint before the first sheet is laid out.
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

    PageStarted = 0;
    const int r = printer->PixelsPerInchY();  // both axes, as the page is laid out square
    int32_t margins[4] = {};
    const std::string marginText = GTex.GetLine("GI_Sys_Printer_Margins", 0);
    for (int i = 0; i < 4; ++i) {
        CStr field(SplitField(marginText.c_str(), ',', i));
        margins[i] = field ? std::atoi(TrimBlanks(field.get())) : 0;
    }
    const int pageWidth = printer->PageWidth();
    const int pageHeight = printer->PageHeight();
    PrintRect.Left = int(double(margins[0] * r) * InchesPerMillimetre);
    PrintRect.Top = int(double(margins[1] * r) * InchesPerMillimetre);
    PrintRect.Right = int(pageWidth - double(margins[2] * r) * InchesPerMillimetre);
    PrintRect.Bottom = int(pageHeight - double(margins[3] * r) * InchesPerMillimetre);

    PrintNode = 0;
    Printer = printer;
    PrintDialog = dialog;
    Printing = 1;
    PrintAll = all ? 1 : 0;
    WakeTimer();
}

void cuiMain::OnPrintCancel()
{
    PrintCancel = 1;
}

void cuiMain::PrintStep()
{
    if (!Printer) {
        EndPrintRun();
        return;
    }
    if (PrintNode == 0 && !Printer->BeginDoc()) {
        // The output could not be opened: say so rather than end as if printed.
        EndPrintRun();
        ShowPrintError("GI_Sys_Printer_CannotPrint");
        return;
    }
    TTreeNodes* nodes = Tree ? Tree->TreeNodes() : nullptr;
    const int32_t count = nodes ? nodes->Count() : 0;
    if (PrintNode < count) {
        cmcCellObj* cell = cuiTree::CellOf(nodes->Item(PrintNode));
        if (cell) {
            std::string reference;
            if (PrintAll)
                reference = cell->Value ? cell->Value : "";
            else if (Sheet)
                reference = Sheet->GetKey();
            if (!reference.empty())
                PrintSheet(reference.c_str());
        }
    }
    ++PrintNode;
    if (PrintAll && PrintNode < count)
        return;
    EndPrintRun();
}

void cuiMain::EndPrintRun()
{
    // A run that drew nothing (cancelled, or only unprintable sheets) gives no
    // blank sheet of paper and no empty file.
    bool failed = false;
    if (Printer && PageStarted)
        failed = !Printer->EndDoc();
    else if (Printer)
        Printer->Abort();
    Printing = 0;
    PrintAll = 0;
    Printer = nullptr;
    if (Form) {
        Form->SetEnabled(true);
        Form->SetFocus();
    }
    delete PrintDialog;
    PrintDialog = nullptr;
    // The pages could not be printed whole (a full disk): the last PDF is as it was.
    if (failed)
        ShowPrintError("GI_Sys_Printer_CannotPrint");
}

int32_t cuiMain::PrintSheet(const char* reference)
{
    auto* host = new TForm(Form);
    TCanvas* canvas = Printer->Canvas();
    canvas->Font.SetSize(TextNumber("GI_Sys_Printer_FontPoints"));
    int32_t h = canvas->Font.Height();

    auto build = [&] {
        cuiSheet* made = CreateSheet(host, reference);
        made->SetPrinter(Printer);
        made->SetFontHeight(h);
        made->Rebuild();
        return made;
    };
    cuiSheet* sheet = build();
    const TRect content = PrintFrame(Printer, sheet, PrintRect, true);
    std::vector<int32_t> colGroups, rowGroups;
    Paginate(sheet, content, colGroups, rowGroups);

    int32_t pages = 0;
    bool stop = false;
    // A rebuild with a smaller font keeps the rows and columns.
    const int colCount = sheet->GetGrid()->ColCount();
    const int rowCount = sheet->GetGrid()->RowCount();
    const int fixedCols = sheet->GetGrid()->FixedCols();
    int startRow = sheet->GetGrid()->FixedRows();
    for (size_t rg = 0; rg < rowGroups.size() && startRow < rowCount && !stop; ++rg) {
        int startCol = fixedCols;
        for (size_t cg = 0; cg < colGroups.size() && startCol < colCount; ++cg) {
            // Up to three shrinks; a block that still does not fit is drawn with the last font.
            for (int pass = 3;; --pass) {
                if (!sheet)
                    sheet = build();
                if (!sheet->IsPrintable() || PrintCancel)
                    break;
                if (pass == 0)
                    break;
                TRect block = PrintBlock(Printer, sheet, content, startCol, startRow, colGroups[cg], rowGroups[rg], true);
                if (block.Top >= block.Bottom)
                    block.Bottom = block.Top + 1;
                if (block.Left >= block.Right)
                    block.Right = block.Left + 1;
                if (block.Right <= content.Right && block.Bottom <= content.Bottom)
                    break;
                const double s = std::min(double(content.Bottom - content.Top) / (block.Bottom - block.Top),
                                          double(content.Right - content.Left) / (block.Right - block.Left));
                // Height 0 would mean the screen font: keep at least one pixel.
                h = std::max(1, int32_t(std::abs(h) * s));
                delete sheet;
                sheet = nullptr;
            }
            if (!sheet->IsPrintable() || PrintCancel) {
                stop = true;
                break;
            }
            if (PageStarted == 1)
                Printer->NewPage();
            const TRect frame = PrintFrame(Printer, sheet, PrintRect, false);
            PrintBlock(Printer, sheet, frame, startCol, startRow, colGroups[cg], rowGroups[rg], false);
            PageStarted = 1;
            ++pages;
            startCol += colGroups[cg];
        }
        startRow += rowGroups[rg];
    }
    delete sheet;
    delete host;
    return pages;
}

TRect cuiMain::PrintBlock(TPrinter*, cuiSheet* sheet, const TRect& rect, int32_t firstCol, int32_t firstRow,
                          int32_t colCount, int32_t rowCount, bool measureOnly)
{
    cuiGrid* grid = sheet->GetGrid();
    const int x0 = rect.Left, y0 = rect.Top;
    TRect covered{x0, y0, x0, y0};
    int y = y0;
    for (int row = 0; row < grid->RowCount(); ++row) {
        if (row >= grid->FixedRows() && (row < firstRow || row >= firstRow + rowCount))
            continue;
        int x = x0;
        const int height = grid->RowHeights(row);
        for (int col = 0; col < grid->ColCount(); ++col) {
            if (col >= grid->FixedCols() && (col < firstCol || col >= firstCol + colCount))
                continue;
            const TRect cell{x, y, x + grid->ColWidths(col), y + height};
            if (!measureOnly)
                sheet->OnDrawCell(grid, col, row, cell, 0);
            x = cell.Right;
        }
        y += height;
        covered.Right = x;
        covered.Bottom = y;
    }
    return covered;
}
