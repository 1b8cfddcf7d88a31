// sheetdemo: the memory-channel sheet of bank 0 in a window. Enter on a
// frequency opens the editor, Enter on Dup the chooser; values live here only.
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "environ/indEnviron.h"
#include "core/Globals.h"
#include "platform/Application.h"
#include "platform/FileSizeSignal.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "sheets/ItemNames.h"
#include "sheets/ItemProc.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiFlector.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiSheet.h"

namespace {

// Both maps are keyed by the cell's Number. A channel missing from g_freq shows as blank; looking
// one up in g_dup adds it as false.
std::map<int, std::string> g_freq;
std::map<int, bool> g_dup;

// Editing takes two calls: a key record answered with IR_Edit opens the editor, then a record with
// IM_Text brings the typed text, which is stored and answered with IR_Changed.
int8_t DemoProc(indActiveCell*, cmcCellCapsule* record, int32_t)
{
    const cmcCellObj* cell = record->Cell;
    if (!cell)
        return IR_None;
    const int n = cell->Number;
    // The pop-up menu's edit command counts as Enter too, but both uses below also require IM_Key.
    const bool enter = record->Code == AC_Enter || record->Code == AC_DblClick || record->Operation == CL_PMenu_Edit;
    switch (cell->Item) {
    case CL_Misc_ChNo_4639Only:
        record->Display = std::to_string(n);
        return IR_None;
    case CL_Mch_Freq:
        if (record->InputKind == IM_Text) {
            // The text is kept exactly as typed, with no check that it is a number.
            g_freq[n] = record->Input;
            if (record->OnRedraw)
                record->OnRedraw(record, RF_Self);
            return IR_Changed;
        }
        record->Display = g_freq.count(n) ? g_freq[n] : "";
        if (record->InputKind == IM_Key && enter) {
            // Selects the whole text, so typing replaces it: "118.000" gives start 0 and length 7.
            record->SelStart = 0;
            record->SelLength = int32_t(record->Display.size());
            return IR_Edit;
        }
        return IR_None;
    case CL_Mch_Dup:
        // The chosen entry's cell comes through Base, while cell is still the Dup cell being
        // changed. Number 1 stores true and any other number false, the same numbering as the 1 or
        // 0 given to cuiFlector below.
        if (record->InputKind == IM_Chosen && record->Base && record->Base->Cell) {
            g_dup[n] = record->Base->Cell->Number == 1;
            if (record->OnRedraw)
                record->OnRedraw(record, RF_Self);
            return IR_Changed;
        }
        record->Display = g_dup[n] ? "DUP" : "";
        if (record->InputKind == IM_Key && enter)
            new cuiFlector(record, CL_FlexMarking, g_dup[n] ? 1 : 0, &GTex, "GI_Sheet_Sel_Mch_Dup");
        return IR_None;
    // The chooser's entries come back through this same procedure under the item passed to
    // cuiFlector, and show their own Value.
    case CL_FlexMarking:
        record->Display = cell->Value ? cell->Value : "";
        return IR_None;
    default:
        return IR_None;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    SetCommandLineArguments(argc, argv);
    TApplication application(argc, argv);
    AttachBuiltinTexts();
    Environ.FontSizePercentage = 100;
    SetItemProcImplementation(&DemoProc);
    // Fills channels 0 to 7 in steps of 0.825: channel 1 gets "118.825" and channel 7 "123.775".
    for (int n = 0; n < 8; ++n) {
        char text[16];
        std::snprintf(text, sizeof text, "%.3f", 118.0 + n * 0.825);
        g_freq[n] = text;
    }
    g_dup[2] = true;

    TImageList marks;
    marks.AddMarkImages();
    TForm form;
    form.SetCaption("sheetdemo");
    form.SetBounds(40, 40, 760, 560);
    form.Show();
    auto sheet = std::make_unique<cuiSheet>(&form, nullptr, 0, 0, &GTex, "GI_Sheet_MemoryCH", &marks);
    sheet->Rebuild();
    sheet->GetGrid()->SetFocus();
    application.MainForm = &form;
    int result = application.Run();
    // The sheet was given pointers to the form and the marks, so it goes first, while both exist
    // and the item procedure is still installed.
    sheet.reset();
    SetItemProcImplementation(nullptr);
    return result;
}
