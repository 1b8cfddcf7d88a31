/*
 * Shows a memory image as a grid of hexadecimal bytes in a window that stays open beside its
 * owner. The sheet comes either from the caller's texts or from lines generated here and read
 * through a private text database. The buttons do not touch the grid themselves: they send events,
 * and the static handler turns the redraw and go-to events into calls on the sheet. The window's
 * destroy callback deletes the object, which ends its subscription and its sheet.
 */
#include "app/cuiEeDebugWin.h"

#include <algorithm>
#include <cstdio>

#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "platform/Button.h"
#include "platform/InplaceEdit.h"
#include "platform/Keys.h"
#include "platform/Panel.h"
#include "platform/PopupWindow.h"
#include "platform/Screen.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiSheet.h"

namespace {

// Has to match the prefix of the section names in GeneratedLines, or the sheet's sections are not
// found.
constexpr const char* GeneratedKey = "GI_Sheet_EeDebugWin";
constexpr int ButtonMargin = 5;
constexpr int ButtonGap = 5;
constexpr const char* HexDigits = "0123456789ABCDEF";
std::vector<cuiEeDebugWin*> Windows;

}  // namespace

const std::vector<cuiEeDebugWin*>& cuiEeDebugWin::OpenWindows()
{
    return Windows;
}

// Writes one heading line and one data line, and lets the loop directive repeat the data line for
// all rows. Every byte contributes a value cell and a spacer cell, which is why ColOf multiplies
// the low digit of the address by two.
std::vector<std::string> cuiEeDebugWin::GeneratedLines()
{
    std::string heading = "|{($iChN)^!B(@ch0=0)}Adr|";
    std::string data = "|{($iChN)(%CL_EeDebugWin_Adr[@ch0])}BBB0|";
    for (int x = 0; x < 16; ++x) {
        heading += std::string("|{($iChI)}") + HexDigits[x] + "|";
        data += std::string("|{($eWh)(%CL_EeDebugWin_") + HexDigits[x] + "[@ch0])}BB|{($iSp)";
        // The last pillar moves the row counter on to the next row's number.
        data += x == 15 ? "(@ch0++)}" : "}";
    }
    return {
        "#GI_Sheet_EeDebugWin_Style",
        "(FixedCols=3)(FixedRows=3)",
        "#GI_Sheet_EeDebugWin_BasicCell",
        "{($Basic)}",
        "#GI_Sheet_EeDebugWin_Cells",
        "",
        heading,
        "",
        ":(LoopFrom " + std::to_string(DataRows) + ")",
        data,
        ":(LoopTo)",
        "#",
        "#GI_PMenu_Edit_BasicCell",
        "{($Basic)(%CT_PopupMenu.)}",
        "#GI_PMenu_Edit_Body",
        "+Edit...\t{(%CT_PopupMenu.CL_PMenu_Edit:Enter)}",
        "#",
        "#End_Of_Ovl",
    };
}

cuiEeDebugWin::cuiEeDebugWin(TWinControl* owner, const std::string& caption, cmcGTex* gtex, const char* sheetKey,
                             TImageList* marks)
    : Owner(owner)
{
    // Subscribed before the sheet exists; OnEvent returns early as long as Sheet is null.
    EvMan.Subscribe(&cuiEeDebugWin::OnEvent, this);
    Form = new TPopupWindow(owner, wfDialog);
    Form->SetBorderStyle(bsDialog);
    Form->SetCaption(caption);

    Panel = new TPanel(Form);
    Panel->SetParent(Form);
    Panel->SetAlign(alTop);
    Panel->SetBorderWidth(8);
    Panel->SetBevelOuter(bvRaised);
    Panel->SetBevelWidth(2);

    cmcGTex* sheetTexts = gtex;
    const char* key = sheetKey;
    if (!key) {
        Lines = GeneratedLines();
        // The pointers are collected only once Lines is complete, because a vector that grows
        // moves its strings and would leave them dangling.
        for (const std::string& line : Lines)
            LinePointers.push_back(line.c_str());
        PrivateGTex = std::make_unique<cmcGTex>();
        PrivateGTex->SetLineArray(LinePointers.data(), static_cast<int>(LinePointers.size()));
        sheetTexts = PrivateGTex.get();
        key = GeneratedKey;
    }
    Sheet = new cuiSheet(Panel, nullptr, 0, 0, sheetTexts, key, marks);
    Sheet->Rebuild();
    Sheet->GetGrid()->SetScrollBars(ssVertical);

    // Widens the form by what the sheet needs beyond the panel's inside: a form of 300 with a
    // client width of 280 and a sheet of 420 becomes 440.
    Form->SetWidth(Form->Width() + Sheet->ExtraWidth() - Panel->ClientWidth());
    // At most half the screen; the vertical scroll bar reaches the remaining rows.
    const int height = std::min(Sheet->ExtraHeight(), ScreenHeight() / 2);
    Panel->SetHeight(Panel->Height() - Panel->ClientHeight() + height);
    Form->SetHeight(Form->Height() - Form->ClientHeight() + Panel->Height());

    OkButton = new TButton(Form);
    OkButton->SetParent(Form);
    // Taken from the caller's database even when the sheet is generated, since the generated lines
    // hold no button texts. So gtex is needed in both cases.
    OkButton->SetCaption(gtex->GetLine("GI_AppInd_Button_OkCancel", 0));
    OkButton->SetCancel(true);
    SetCompButton = new TButton(Form);
    SetCompButton->SetParent(Form);
    SetCompButton->SetCaption("Set Comp");
    RedrawButton = new TButton(Form);
    RedrawButton->SetParent(Form);
    RedrawButton->SetCaption("Redraw");
    Form->SetHeight(Form->Height() + OkButton->Height() + 10);
    if (owner)
        CentreOverForm(Form, owner);
    PlaceButtons();

    // The grid keeps the focus and takes Esc for itself: the window sees it first,
    // unless a byte is being typed, where Esc belongs to the cell editor.
    Form->KeyPreview = true;
    Form->OnKeyDown = [this](uint16_t& key, TShiftState) {
        if (key == VK_ESCAPE && !(Sheet && Sheet->GetEditor() && Sheet->GetEditor()->Visible())) {
            key = 0;
            OkButton->Click();
        }
    };
    OkButton->OnClick = [this] { Form->Close(); };
    SetCompButton->OnClick = [] {
        // The new base is set before the redraw is posted, so the cells are compared with the new
        // bytes when they are painted again.
        EvMan.Send(EV_Main_SetCompareBase, 0, 0);
        EvMan.Post(EV_EeDebug_Redraw, 0, 0);
    };
    RedrawButton->OnClick = [] { EvMan.Send(EV_Data_Changed, 0, 0); };
    Form->OnClose = [](TCloseAction& action) { action = caFree; };
    Form->OnDestroy = [this] { OnDestroy(); };

    if (Owner)
        Owner->SetEnabled(true);
    Form->ShowActive();
    PlaceButtons();  // the frame is only known once the window shows
    Sheet->GetGrid()->SetFocus();
    Windows.push_back(this);
}

cuiEeDebugWin::~cuiEeDebugWin()
{
    // Unsubscribing comes first, so that no event can reach the object while its sheet is being
    // deleted.
    EvMan.Unsubscribe(&cuiEeDebugWin::OnEvent, this);
    std::erase(Windows, this);
    delete Sheet;
    Sheet = nullptr;
}

void cuiEeDebugWin::PlaceButtons()
{
    // Works from the right edge to the left. With a client width of 400 and buttons 75 wide, OK
    // lands at 320, Set Comp at 240 and Redraw at 160.
    int right = Form->ClientWidth() - ButtonMargin;
    for (TButton* button : {OkButton, SetCompButton, RedrawButton}) {
        button->SetBounds(right - button->Width(), Form->ClientHeight() - ButtonMargin - button->Height(),
                          button->Width(), button->Height());
        right -= button->Width() + ButtonGap;
    }
}

void cuiEeDebugWin::OnDestroy()
{
    Form = nullptr;
    delete this;
}

void cuiEeDebugWin::OnEvent(void* data, datEvent* event)
{
    auto* window = static_cast<cuiEeDebugWin*>(data);
    cuiSheet* sheet = window->Sheet;
    if (!sheet || !sheet->GetGrid())
        return;
    if (event->Type == EV_EeDebug_Redraw) {
        cmcCellObj reference;
        cmcCellCapsule record;
        // The record only points to the cell, so both locals must last until the redraw call
        // returns.
        record.Cell = &reference;
        sheet->RedrawMatching(&record, RF_AllItems);
    } else if (event->Type == EV_EeDebug_GoTo) {
        // A difference past the last row (the image is longer than the view) has no cell to go to.
        const intptr_t address = event->P2;
        // Addresses 0 to 4095 pass; 4096 is the first one refused.
        if (address < 0 || address >= 16 * DataRows)
            return;
        // Address 419 (hexadecimal 1A3) has the low digit 3 and the row number 26, which gives
        // column 9 and row 29.
        const int col = ColOf(static_cast<int>(address)), row = RowOf(static_cast<int>(address));
        cuiGrid* grid = sheet->GetGrid();
        // A sheet from the caller's own key may have fewer rows or columns than the generated one.
        if (col < grid->ColCount() && row < grid->RowCount())
            sheet->FocusCell(col, row);
    }
}
