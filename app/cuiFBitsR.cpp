/*
 * Edits the bits of a value word in a small borderless window placed at a cell. The sheet calls
 * CellHandler for its cells; bit cells flip bits in ValueWord, and other cells go on to the
 * general item procedure. Commit passes the word to that procedure through a copy of the opener's
 * record, while Cancel drops it. The Done and Cancelled flags make sure that just one of the two
 * takes effect, however many buttons, keys, events or deactivations follow. Releasing the form
 * leads to its destroy callback, which deletes the editor.
 */
#include "app/cuiFBitsR.h"

#include <algorithm>
#include <cstdio>

#include "core/Globals.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Keys.h"
#include "platform/Panel.h"
#include "platform/PopupWindow.h"
#include "sheets/ItemNames.h"
#include "sheets/ItemProc.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiFlector.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiSheet.h"

namespace {

// Has to match the section names that GeneratedLines writes.
constexpr const char* GeneratedKey = "GI_Sheet_FBitsR";
constexpr int PanelBorder = 5;
constexpr int ButtonGap = 8;
constexpr int HeightTrim = 12;
std::vector<cuiFBitsR*> Editors;

std::string Format(const char* format, int32_t value)
{
    char text[64];  // room for any int in every format used here
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    return text;
}

// A filled six-point check mark in the font colour, centred in the rectangle.
void DrawCheckMark(TCanvas* canvas, const TRect& rect)
{
    const int cx = (rect.Left + rect.Right) / 2, cy = (rect.Top + rect.Bottom) / 2;
    // The mark is six steps wide and high, so a step is a sixth of the smaller side: a cell of 24
    // by 18 gives a step of 3 and a mark of 18 by 18. Below 12 pixels the step stays at 2.
    const int s = std::max(2, std::min(rect.Width(), rect.Height()) / 6);
    const TPoint points[6] = {{cx - 3 * s, cy - s}, {cx - s, cy + s},     {cx + 3 * s, cy - 3 * s},
                              {cx + 3 * s, cy - s}, {cx - s, cy + 3 * s}, {cx - 3 * s, cy + s}};
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = canvas->Font.Color;
    canvas->Pen.Color = canvas->Font.Color;
    canvas->Polygon(points, 6);
}

}  // namespace

const std::vector<cuiFBitsR*>& cuiFBitsR::OpenEditors()
{
    return Editors;
}

// Letters start at 1 for A. The default style counts down from the highest bit: with a highest of
// 8, bit 1 reads B7 and bit 8 reads B0.
std::string cuiFBitsR::Label(int32_t bit, int32_t highest, uint8_t labelStyle)
{
    switch (labelStyle) {
    case LS_Decimal:
        return Format("%d", bit);
    case LS_Hex:
        return Format("%X", bit);
    case LS_DecimalTenAsZero:
        return Format("%d", bit == 10 ? 0 : bit);
    case LS_Letter:
        return std::string(1, static_cast<char>(bit + 64));
    default:
        return "B" + Format("%d", highest - bit);
    }
}

// The limits decide the labels and the number of cells, but the cells themselves are numbered from
// 1 whatever the lowest is. Limits of 3 and 5 give the decimal labels 3, 4 and 5 over cells 1, 2
// and 3.
std::vector<std::string> cuiFBitsR::GeneratedLines(int32_t lowest, int32_t highest, uint8_t labelStyle)
{
    std::string labels;
    for (int32_t i = lowest; i <= highest; ++i)
        labels += "|{($iChI)}" + Label(i, highest, labelStyle) + "|";
    std::string bits;
    const int32_t count = highest - lowest + 1;
    for (int32_t n = 1; n <= count; ++n) {
        // The doubled percent sign comes out of Format as a single one, and only %d is replaced by
        // the cell number.
        bits += Format("|{($eWh)^(%%CL_FBits[%d])}9|", n);
        // The separator stands between bits only, so the last bit gets none.
        if (n < count)
            bits += "{($iQp)}";
    }
    std::vector<std::string> lines = {
        "#GI_Sheet_FBitsR_Style",
        "(FixedCols=1)(FixedRows=1)",
        "#GI_Sheet_FBitsR_BasicCell",
        "{($Basic)(PopupMenu=GI_PMenu_NoItem)}",
        "#GI_Sheet_FBitsR_Cells",
        "",
        labels,
        "",
        bits,
        "",
        "",
        "#",
    };
    // The models themselves are read from the main database; these copies only keep the set whole.
    for (const char* model : {"iChI", "eWh", "iQp", "Basic"}) {
        lines.push_back(std::string("#CellModel_") + model);
        lines.push_back(::GTex.GetLine(std::string("CellModel_") + model, 0));
    }
    for (const char* line :
         {"#GI_PMenu_NoItem_BasicCell", "{($Basic)}", "#GI_PMenu_NoItem_Body", "+No item\t{(%CT_PopupMenu.CL_PMenu_NoItem)}",
          "#", "#GI_PMenu_Edit_BasicCell", "{($Basic)(%CT_PopupMenu.)}", "#GI_PMenu_Edit_Body",
          "+Edit...\t{(%CT_PopupMenu.CL_PMenu_Edit:Enter)}", "#", "#End_Of_Ovl", ""})
        lines.emplace_back(line);
    return lines;
}

// Passes no sheet key, so the editor generates its own sheet. The result of new is not kept,
// because the editor deletes itself with its window.
void cuiFBitsR::OpenForByte(cmcCellCapsule* record, int32_t bits, int32_t first, int32_t second)
{
    new cuiFBitsR(record, &::GTex, bits, first, second, LS_ByteBit, MS_Letter, nullptr);
}

// Keeps its own copy of the opener's record, since Commit needs it long after the caller has
// returned. A highest below the lowest is raised to it, so there is at least one bit.
cuiFBitsR::cuiFBitsR(cmcCellCapsule* opener, cmcGTex* gtex, int32_t value, int32_t lowest, int32_t highest,
                     uint8_t labelStyle, uint8_t markStyle, const char* sheetKey)
    : Owner(opener->Owner),
      Opener(std::make_unique<cmcCellCapsule>(*opener)),
      GTex(gtex),
      ValueWord(value),
      Lowest(lowest),
      Highest(std::max(lowest, highest)),
      LabelStyle(labelStyle),
      MarkStyle(markStyle)
{
    Form = new TPopupWindow(Owner, wfNone);
    OuterPanel = new TPanel(Form);
    OuterPanel->SetParent(Form);
    OuterPanel->SetAlign(alClient);
    OuterPanel->SetBevelOuter(bvRaised);
    OuterPanel->SetBevelWidth(2);
    BottomPanel = new TPanel(OuterPanel);
    BottomPanel->SetParent(OuterPanel);
    BottomPanel->SetAlign(alBottom);
    BottomPanel->SetBevelOuter(bvNone);
    BottomPanel->SetBorderWidth(PanelBorder);
    InnerPanel = new TPanel(OuterPanel);
    InnerPanel->SetParent(OuterPanel);
    InnerPanel->SetAlign(alClient);
    InnerPanel->SetBevelOuter(bvNone);
    InnerPanel->SetBorderWidth(PanelBorder);

    OkButton = new TButton(BottomPanel);
    OkButton->SetParent(BottomPanel);
    OkButton->SetCaption(gtex->GetLine("GI_AppInd_Button_OkCancel", 0));
    OkButton->SetDefault(true);
    CancelButton = new TButton(BottomPanel);
    CancelButton->SetParent(BottomPanel);
    CancelButton->SetCaption(gtex->GetLine("GI_AppInd_Button_OkCancel", 1));
    CancelButton->SetCancel(true);
    BottomPanel->SetHeight(OkButton->Height() + 2 * PanelBorder);

    cmcGTex* sheetTexts = gtex;
    const char* key = sheetKey;
    if (!key) {
        Lines = GeneratedLines(Lowest, Highest, LabelStyle);
        // Taken after Lines is filled; adding a line later could move the strings and break these
        // pointers.
        for (const std::string& line : Lines)
            LinePointers.push_back(line.c_str());
        PrivateGTex = std::make_unique<cmcGTex>();
        PrivateGTex->SetLineArray(LinePointers.data(), static_cast<int>(LinePointers.size()));
        sheetTexts = PrivateGTex.get();
        key = GeneratedKey;
    }
    Sheet = new cuiSheet(InnerPanel, Opener.get(), 0, 0, sheetTexts, key, opener->Marks);
    // Installed before Rebuild, so that the cells are served by CellHandler from the start. The
    // editor passes itself as the object, which CellHandler casts back.
    Sheet->SetItemProc(&cuiFBitsR::CellHandler, this);
    Sheet->Rebuild();
    Sheet->GetGrid()->SetScrollBars(ssNone);

    // A sheet of few bits must still leave room for both buttons: two of 75 pixels need 75 + 75 +
    // 10 + 8 = 168.
    const int width = std::max(Sheet->ExtraWidth(), OkButton->Width() + CancelButton->Width() + 2 * PanelBorder + 8);
    Form->SetWidth(Form->Width() - InnerPanel->Width() + width);
    // The trim takes off the blank rows below the bits, never the bits themselves.
    cuiGrid* grid = Sheet->GetGrid();
    int blankBelow = 0;
    for (int r = std::max(0, grid->RowCount() - 2); r < grid->RowCount(); ++r)
        blankBelow += grid->RowHeights(r);
    // Two blank rows of 17 pixels allow the full trim of 12; if they add up to only 8, the trim is
    // 8.
    const int trim = std::min(HeightTrim, blankBelow);
    Form->SetHeight(Form->Height() - InnerPanel->Height() + Sheet->ExtraHeight() - trim);
    const int buttonTop = PanelBorder;
    // Cancel is placed first, because OK is measured from its left edge.
    CancelButton->SetBounds(BottomPanel->ClientWidth() - PanelBorder - CancelButton->Width(), buttonTop,
                            CancelButton->Width(), CancelButton->Height());
    OkButton->SetBounds(CancelButton->Left() - ButtonGap - OkButton->Width(), buttonTop, OkButton->Width(),
                        OkButton->Height());
    // Needs the form's final size, so it follows all the sizing above.
    cuiFlector::PlaceAtCell(opener, Form);

    // The bit grid keeps the focus and takes Enter and Esc for itself: the window sees them first.
    Form->KeyPreview = true;
    Form->OnKeyDown = [this](uint16_t& key, TShiftState) {
        if (key == VK_RETURN) {
            key = 0;
            Commit();
        } else if (key == VK_ESCAPE) {
            key = 0;
            Cancel();
        }
    };
    OkButton->OnClick = [this] { Commit(); };
    CancelButton->OnClick = [this] { Cancel(); };
    // Losing activation counts as OK. Cancel sets its flag before it releases the form, so the
    // deactivation that closing brings does not commit the dropped word.
    Form->OnDeactivate = [this] {
        if (!Cancelled)
            Commit();
    };
    Form->OnClose = [](TCloseAction& action) { action = caFree; };
    Form->OnDestroy = [this] { OnDestroy(); };
    Form->ShowActive();
    Sheet->GetGrid()->SetFocus();
    EvMan.Subscribe(&cuiFBitsR::OnEvent, this);
    Editors.push_back(this);
}

cuiFBitsR::~cuiFBitsR()
{
    EvMan.Unsubscribe(&cuiFBitsR::OnEvent, this);
    std::erase(Editors, this);
    delete Sheet;
    Sheet = nullptr;
}

// Done is set before the item procedure runs, because that call may take the activation away or
// send a commit event and so come back here. The word travels as decimal text in a copy of the
// opener's record.
void cuiFBitsR::Commit()
{
    if (Done || Cancelled)
        return;
    Done = true;
    cmcCellCapsule chosen(*Opener);
    cmcCellObj option;
    option.Item = Flex0;
    cmcCellCapsule linked;
    linked.Cell = &option;
    // The record points to locals of this method, so it is valid only for the call below.
    chosen.Base = &linked;
    chosen.InputKind = IM_Chosen;
    chosen.Code = 0;
    chosen.Input = std::to_string(ValueWord);
    indActiveCell object;
    ItemProc(&object, &chosen, 1);
    // Released rather than deleted, as this can run inside one of the form's own callbacks.
    if (Form)
        Form->Release();
}

// After a commit this does nothing: the word has already been handed over.
void cuiFBitsR::Cancel()
{
    if (Done)
        return;
    Cancelled = true;
    if (Form)
        Form->Release();
}

int8_t cuiFBitsR::CellHandler(indActiveCell* object, cmcCellCapsule* record, int32_t)
{
    auto* editor = static_cast<cuiFBitsR*>(object);
    if (record->Cell && record->Cell->Item == CL_FBits)
        return editor->BitCell(record);
    // Cells other than bits get a fresh object instead of the editor, so the general procedure
    // does not work on the editor itself.
    indActiveCell plain;
    return ItemProc(&plain, record, 0);
}

int8_t cuiFBitsR::BitCell(cmcCellCapsule* record)
{
    // Cell 1 gives bit 25, cell 8 bit 18 and cell 26 bit 0. A cell of 27 or more gives a negative
    // shift and is refused below, and so is bit 31, the sign.
    const int32_t shift = TopBit - record->Cell->Number;
    record->Display.clear();
    if (shift < 0 || shift > 30)
        return IR_None;
    const uint32_t mask = uint32_t(1) << shift;
    // A space or a double click flips the bit. From a word of 0, cell 8 gives 262144, and a second
    // flip gives 0 again. The work is done unsigned to keep clear of signed shifts.
    if (record->Code == AC_Char(' ') || record->Code == AC_DblClick)
        ValueWord = static_cast<int32_t>(static_cast<uint32_t>(ValueWord) ^ mask);
    // Read after the flip, so that the display shows the new state.
    const bool set = (static_cast<uint32_t>(ValueWord) & mask) != 0;
    if (record->Canvas && set) {
        // A check mark needs a rectangle to draw in; without one the letter is used in its place.
        if (MarkStyle == MS_Check && record->CellRect)
            DrawCheckMark(record->Canvas, *record->CellRect);
        else
            record->Display = "o";
    }
    // Follows every action, whether or not it flipped the bit.
    if (record->IsAction() && record->OnRedraw)
        record->OnRedraw(record, RF_Self);
    return IR_None;
}

void cuiFBitsR::OnDestroy()
{
    Form = nullptr;
    delete this;
}

void cuiFBitsR::OnEvent(void* data, datEvent* event)
{
    auto* editor = static_cast<cuiFBitsR*>(data);
    // No form means the window is already going and there is nothing left to commit or cancel.
    if (!editor->Form)
        return;
    // The owner is compared by address only and not used, since it is on its way out. With it goes
    // the cell that would receive the word, hence Cancel and not Commit.
    if (event->Type == EV_ControlGone && event->P2 == reinterpret_cast<intptr_t>(editor->Owner))
        editor->Cancel();
    else if (event->Type == EV_Edit_Commit)
        editor->Commit();
}
