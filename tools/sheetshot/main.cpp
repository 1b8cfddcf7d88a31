// sheetshot KEY OUT.png [OUT.pdf]: builds the sheet KEY (a sheet key or a
// whole reference such as "[St_ColCut]GI_Sheet_MemoryCH,0,0") off screen
// with sample values, writes what the screen shows and, when asked, the
// same sheet laid out on a printer page.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "environ/indEnviron.h"
#include "core/Globals.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/ControlPicture.h"
#include "platform/FileSizeSignal.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/Printer.h"
#include "sheets/ItemProc.h"
#include "sheets/SplitSheetRef.h"
#include "sheets/cuiGrid.h"
#include "tools/sheetshot/DemoItemProc.h"
#include "tools/sheetshot/DemoSheet.h"

namespace {

// Both outputs go through here: WriteScreen passes no printer, while WritePrinted passes one whose
// document is already open. The constructor gets the bare key, but SetKey gets the whole
// reference. Key, arguments, number offset and printer are all set before Rebuild, and the caller
// owns the sheet.
std::unique_ptr<DemoSheet> MakeSheet(TWinControl* parent, const std::string& reference, TImageList* marks,
                                     TPrinter* printer)
{
    SheetRef ref = SplitSheetRef(reference);
    auto sheet = std::make_unique<DemoSheet>(parent, nullptr, 0, 0, &GTex, ref.Key.c_str(), marks);
    sheet->SetKey(reference.c_str());
    if (!ref.Args.empty())
        sheet->SetParamText(ref.Args.c_str());
    // The channel sheets' first channel number is their second argument.
    size_t comma = ref.Args.find(',');
    // With arguments "0,8" the comma is at index 1 and atoi reads "8"; it stops at any further
    // comma. With a single argument the offset is left alone.
    if (comma != std::string::npos)
        sheet->SetNumberOffset(std::atoi(ref.Args.c_str() + comma + 1));
    if (printer) {
        // The printer is set before GetScale is asked for the font height.
        sheet->SetPrinter(printer);
        sheet->SetFontHeight(-17 * sheet->GetScale());
    }
    sheet->Rebuild();
    return sheet;
}

bool WriteScreen(const std::string& reference, const std::string& path, TImageList* marks)
{
    TForm form;
    form.SetBounds(0, 0, 900, 700);
    form.Show();
    std::unique_ptr<DemoSheet> sheet = MakeSheet(&form, reference, marks, nullptr);
    Application->ProcessMessages();
    // Fit the window to the sheet, within reason.
    int width = std::min(1200, sheet->ExtraWidth() + 4);
    int height = std::min(1000, sheet->ExtraHeight() + 4);
    form.SetBounds(0, 0, width, height);
    // Lets the new size be handled before the focus moves and the picture is taken.
    Application->ProcessMessages();
    sheet->GetGrid()->SetFocus();
    Application->ProcessMessages();
    TControlPicture picture(&form);
    bool saved = picture.SavePng(path);
    // The sheet goes while its parent form still exists.
    sheet.reset();
    return saved;
}

bool WritePrinted(const std::string& reference, const std::string& path, TImageList* marks)
{
    TPrinter printer;
    printer.SetOutputFileName(path);
    if (!printer.BeginDoc())
        return false;
    TForm hidden;
    std::unique_ptr<DemoSheet> sheet = MakeSheet(&hidden, reference, marks, &printer);
    TCanvas* canvas = printer.Canvas();
    const int dpi = printer.PixelsPerInchY();
    // Margins of 15 mm and 10 mm in dots, at 25.4 mm to the inch. Multiplying first keeps the
    // integer division accurate: 600 dpi gives 354 and 236.
    const int left = 15 * dpi * 10 / 254, top = 10 * dpi * 10 / 254;
    cuiGrid* grid = sheet->GetGrid();
    int y = top;
    std::string title = sheet->GetTitle();
    if (!title.empty()) {
        canvas->Font.Color = clBlack;
        canvas->Font.Style = fsBold;
        canvas->Font.SetHeight(-24 * sheet->GetScale());
        canvas->Brush.Style = bsClear;
        canvas->TextOut(left, y, title);
        // One and a half text heights, so a title 100 dots high moves the grid down 150; without a
        // title the grid starts at the top margin.
        y += canvas->TextHeight(title) * 3 / 2;
    }
    for (int r = 0; r < grid->RowCount(); ++r) {
        int x = left;
        for (int c = 0; c < grid->ColCount(); ++c) {
            TRect rect{x, y, x + grid->ColWidths(c), y + grid->RowHeights(r)};
            // Cells are drawn by calling the sheet's handler directly, with no state flags, each
            // starting where the previous one ended.
            sheet->OnDrawCell(grid, c, r, rect, 0);
            x = rect.Right;
        }
        y += grid->RowHeights(r);
    }
    sheet.reset();
    return printer.EndDoc();
}

}  // namespace

// Returns 2 for missing arguments, 1 when an output fails and 0 otherwise. The PNG comes first,
// and if it fails the PDF is not tried.
int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    if (argc < 3) {
        std::fprintf(stderr, "usage: sheetshot KEY OUT.png [OUT.pdf]\n");
        return 2;
    }
    SetCommandLineArguments(argc, argv);
    TApplication application(argc, argv);
    AttachBuiltinTexts();
    if (Environ.FontSizePercentage <= 0)
        Environ.FontSizePercentage = 100;
    SetItemProcImplementation(&DemoItemProc);
    // Declared here because both sheets are handed a pointer to it.
    TImageList marks;
    marks.AddMarkImages();

    if (!WriteScreen(argv[1], argv[2], &marks)) {
        std::fprintf(stderr, "sheetshot: cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc > 3 && !WritePrinted(argv[1], argv[3], &marks)) {
        std::fprintf(stderr, "sheetshot: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
