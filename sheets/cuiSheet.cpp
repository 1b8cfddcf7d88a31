/*
 * Builds a grid of cells from text sections named by a key and places the cursor in it. Rebuild
 * drives the work: BuildControls reads the style and makes the panels and the grid, then
 * BuildCells loads the basic cell, counts rows and columns in ScanRows and parses the cells in
 * FillCells. Cells is one flat array addressed through Slot, and RowAtr links each grid row to its
 * text line, which loops can use several times. Mode, printer, font height and saved cursor are
 * read during the build, so they are set before Rebuild.
 */
#include "sheets/cuiSheet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "environ/indEnviron.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "platform/Canvas.h"
#include "platform/Fatal.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/PopupMenu.h"
#include "platform/Printer.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiMenu.h"
#include "sheets/indActiveCell.h"

namespace {

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The text after the group's first '=', or null without one.
const char* ValueOf(const char* group)
{
    const char* equals = std::strchr(group, '=');
    return equals ? equals + 1 : nullptr;
}

// Incremented before use, so the first sheet gets serial 1.
int64_t SheetsMade = 0;

}  // namespace

// Calls apply with the text inside each pair of brackets: "(FixedCols=1)(NoPrint)" gives
// "FixedCols=1" and "NoPrint". Brackets do not nest, as the first closing one ends a group, and an
// unclosed group ends the scan.
template <typename Apply>
void cuiSheet::ScanGroups(const std::string& line, Apply apply)
{
    size_t at = 0;
    while ((at = line.find('(', at)) != std::string::npos) {
        size_t close = line.find(')', at + 1);
        if (close == std::string::npos)
            return;
        apply(line.substr(at + 1, close - at - 1));
        at = close + 1;
    }
}

cuiSheet::cuiSheet(TWinControl* parent, cmcCellCapsule* base, int32_t startItem, int32_t startNumber, cmcGTex* gtex,
                   const char* key, TImageList* marks)
    : Parent(parent),
      GTex(gtex),
      Key(key ? key : ""),
      Marks(marks),
      StartItem(startItem),
      StartNumber(startNumber),
      KeyCopy(key ? key : ""),
      DrawCapsule(std::make_unique<cmcCellCapsule>()),
      ActiveCell(std::make_unique<indActiveCell>())
{
    Serial = ++SheetsMade;
    // The sheet keeps its own copy of the opener's record, which may be a short-lived one.
    if (base)
        BaseCapsule = std::make_unique<cmcCellCapsule>(*base);
    EvMan.Subscribe(&cuiSheet::OnEvent, this);
}

cuiSheet::~cuiSheet()
{
    EvMan.Unsubscribe(&cuiSheet::OnEvent, this);
    // Sent while the grid still exists. Listeners such as cuiFlector compare the address in P2
    // with the control they depend on.
    EvMan.Send(EV_ControlGone, 0, reinterpret_cast<intptr_t>(Grid));
    delete TitlePanel;
    TitlePanel = nullptr;
    TitleLabel = nullptr;
    // The menu goes before the grid panel, because the popup menu is owned by the grid and
    // disappears with it.
    Menu.reset();
    delete GridPanel;
    GridPanel = nullptr;
    Grid = nullptr;
}

const char* cuiSheet::SetParamText(const char* text)
{
    // The new string is made before the old one is freed, so text may be the pointer returned by
    // an earlier call. That pointer is invalid afterwards.
    Param = std::make_unique<std::string>(text ? text : "");
    return Param->c_str();
}

void cuiSheet::SetKey(const char* text)
{
    KeyCopy = text ? text : "";
}

void cuiSheet::SetItemProc(TItemProc function, indActiveCell* object)
{
    ItemProcFn = function;
    ItemProcObj = object;
}

void cuiSheet::SetPopupMode(bool popup)
{
    Mode = popup ? (Mode | SM_Popup) : (Mode & ~SM_Popup);
}

void cuiSheet::SetPrinter(TPrinter* printer)
{
    Printer = printer;
    // Printer pixels per sheet pixel, in whole steps: 600 per inch gives 5, while 96 would give 0
    // and is raised to 1.
    Scale = printer ? std::max(1, printer->PixelsPerInchY() / 120) : 1;
}

void cuiSheet::SetFontHeight(int32_t pixels)
{
    FontHeight = pixels;
}

void cuiSheet::SetSavedCursor(int32_t col, int32_t row, int32_t leftCol, int32_t topRow)
{
    // A negative column means that there is no saved position, and Rebuild then looks for the
    // start item.
    SavedCol = col;
    SavedRow = row;
    SavedLeftCol = leftCol;
    SavedTopRow = topRow;
}

std::string cuiSheet::GetTitle()
{
    return TitleString ? *TitleString : std::string();
}

int cuiSheet::IsPrintable()
{
    return (Mode & SM_NoPrint) ? 0 : 1;
}

// Cells lie row after row: with 5 columns, column 2 of row 3 is element 2 + 3 * 5 = 17. A position
// outside the grid, or a call before the cells exist, is a fatal error.
clsSheetCellId& cuiSheet::Slot(int col, int row)
{
    if (Cells.empty() || !Grid || col < 0 || row < 0 || col >= Grid->ColCount() || row >= Grid->RowCount())
        FatalAppError("Illegal Cell selection");
    return Cells[size_t(col + row * Grid->ColCount())];
}

int cuiSheet::IsHighlighted(const clsSheetCellId& slot)
{
    // Selection marks count only in rows that may join a multiple selection; elsewhere the cursor
    // cell alone is highlighted, recognised by its address.
    if ((slot.Flags & SF_MayJoin) && (slot.Flags & (SF_Selected | SF_LineMark)))
        return 1;
    return Grid && &slot == &Slot(Grid->Col(), Grid->Row()) ? 1 : 0;
}

void cuiSheet::ApplyCellFont(const cmcCellObj* cell, TFont* font) const
{
    // The cell's own font wins, then that of the basic cell. With neither, the target font keeps
    // what it had, which may come from the cell drawn before.
    const TFont* source = cell && cell->Font ? cell->Font : (BasicCell ? BasicCell->Font : nullptr);
    if (source && font)
        CopyFont(font, source);
}

void cuiSheet::Home()
{
    if (!Grid)
        return;
    // Scrolls to the first cells beyond the fixed ones, then moves to the current cell again, so
    // the cursor keeps its cell and is brought into view.
    Grid->SetLeftCol(Grid->FixedCols());
    Grid->SetTopRow(Grid->FixedRows());
    Grid->MoveColRow(Grid->Col(), Grid->Row(), true, true);
}

void cuiSheet::Rebuild()
{
    if (!ItemProcFn)
        SetItemProc(&ItemProc, ActiveCell.get());
    Building = 1;
    BuildControls();
    // A saved position that no longer fits the grid is dropped as a whole, which lets the start
    // item have its turn below.
    if (SavedCol >= Grid->ColCount() || SavedRow >= Grid->RowCount())
        SavedCol = SavedRow = -1;
    if (SavedCol >= 0) {
        // If the saved cell can no longer be selected, the cursor stays on the first selectable
        // cell, where BuildControls put it; the start item is not tried.
        if (SavedRow >= 0 && Cell(SavedCol, SavedRow)->IsSelectable()) {
            Grid->SetLeftCol(SavedLeftCol);
            Grid->SetTopRow(SavedTopRow);
            FocusCell(SavedCol, SavedRow);
        }
    } else if (StartItem != 0) {
        bool found = false;
        for (int r = 0; r < Grid->RowCount() && !found; ++r)
            for (int c = 0; c < Grid->ColCount() && !found; ++c) {
                cmcCellObj* cell = Cell(c, r);
                // Item and number must both match, since cells made by a loop can share an item
                // and differ only in number. The first match by rows wins.
                if (cell->IsSelectable() && cell->Item == StartItem && cell->Number == StartNumber) {
                    SetCursor(c, r);
                    found = true;
                }
            }
    }
    // BuildControls has already looked for a selectable cell, so a cursor that is not on one means
    // that the sheet has none and needs no input.
    if (!Cell(Grid->Col(), Grid->Row())->IsSelectable())
        Grid->SetEnabled(false);
    Building = 0;
    Grid->InvalidateGrid();
    CursorChanged(Grid->Col(), Grid->Row(), 0);
}

void cuiSheet::BuildControls()
{
    // The style comes first: it decides whether there is a title, how many rows and columns are
    // fixed and whether rows may join a selection.
    ScanGroups(GTex->GetLine(Key + "_Style", 0), [this](const std::string& group) { StyleKey(group.c_str()); });

    if (TitleString) {
        TitlePanel = new TPanel(Parent);
        TitlePanel->Hide();
        TitlePanel->SetParent(Parent);
        TitlePanel->SetBevelOuter(bvLowered);
        TitlePanel->SetBevelWidth(2);
        TitlePanel->SetAlign(alTop);
        TitleLabel = new TLabel(TitlePanel);
        TitleLabel->SetParent(TitlePanel);
        TitleLabel->SetAlign(alClient);
        TitleLabel->SetAlignment(taLeftJustify);
        TitleLabel->SetLayout(tlCenter);
        if (TitleFont)
            TitleLabel->SetFont(*TitleFont);
        TitleLabel->SetCaption(*TitleString);
        TitleLabel->SetColor(TitleColor);
        TMeasureCanvas measure;
        measure.Font = TitleLabel->Font();
        // Text height plus bevel and 8 pixels of air: a 16 pixel line with a bevel of 2 gives 26.
        TitlePanel->SetHeight(measure.TextHeight(*TitleString) + TitlePanel->BevelWidth() + 8);
    }

    GridPanel = new TPanel(Parent);
    GridPanel->Hide();
    GridPanel->SetParent(Parent);
    if (Mode & SM_Popup) {
        GridPanel->SetBevelOuter(bvRaised);
        GridPanel->SetBevelWidth(1);
        GridPanel->SetBorderWidth(2);
    } else {
        GridPanel->SetBevelOuter(bvLowered);
        GridPanel->SetBevelWidth(2);
    }
    GridPanel->SetAlign(alClient);

    Grid = new cuiGrid(GridPanel);
    Grid->SetParent(GridPanel);
    Grid->SetAlign(alClient);
    Grid->DefaultDrawing = false;
    Grid->SetBorderStyle(bsNone);

    BuildCells();

    Grid->SetOptions(goThumbTracking);
    // Known only after BuildCells has set the counts. At least one column and one row stay free to
    // scroll: 3 fixed columns asked for in a grid of 3 become 2.
    Grid->SetFixedCols(std::min(FixedCols, Grid->ColCount() - 1));
    Grid->SetFixedRows(std::min(FixedRows, Grid->RowCount() - 1));
    Grid->SetScrollBars(ssBoth);
    // The sheet opens it itself, with the entries of the cursor cell.
    PopupMenu = new TPopupMenu(Grid);
    PopupMenu->SetAutoPopup(false);
    PopupMenu->SetAutoHotkeys(maManual);
    PopupMenu->AttachTo(Grid);

    Grid->MoveColRow(0, 0, true, true);
    bool found = false;
    for (int r = 0; r < Grid->RowCount() && !found; ++r)
        for (int c = 0; c < Grid->ColCount() && !found; ++c)
            if (Cell(c, r)->IsSelectable()) {
                FocusCell(c, r);
                found = true;
            }
    Move(0, 0);

    InstallHandlers();

    if (TitlePanel)
        TitlePanel->Show();
    GridPanel->Show();
}

// Takes one group of the style line. Names followed by a value are matched by their beginning,
// NoPrint must match in full, and an unknown group is ignored. A setting without its value leaves
// the default, except MultiSelect, which falls back to MS_None.
void cuiSheet::StyleKey(const char* group)
{
    const char* value = ValueOf(group);
    if (StartsWith(group, "TitleString")) {
        if (value && *value)
            TitleString = std::make_unique<std::string>(value);
    } else if (StartsWith(group, "TitleColor")) {
        if (value)
            ColourFromName(value, TitleColor);
    } else if (StartsWith(group, "TitleFont")) {
        if (value) {
            TitleFont = std::make_unique<TFont>();
            ParseFontSpec(value, TitleFont.get());
        }
    } else if (StartsWith(group, "FixedCols")) {
        if (value)
            FixedCols = std::atoi(value);
    } else if (StartsWith(group, "FixedRows")) {
        if (value)
            FixedRows = std::atoi(value);
    } else if (std::strcmp(group, "NoPrint") == 0) {
        Mode |= SM_NoPrint;
    } else if (StartsWith(group, "PrintFontRatio")) {
        if (value)
            PrintFontRatio = std::atoi(value);
    } else if (StartsWith(group, "MultiSelect")) {
        MultiSelect = !value ? MS_None : std::strcmp(value, "Cell") == 0 ? MS_Cell
                                     : std::strcmp(value, "Line") == 0 ? MS_Line
                                                                       : MS_None;
    }
}

void cuiSheet::Directive(const char* group)
{
    if (StartsWith(group, "LoopFrom")) {
        const char* blank = std::strchr(group, ' ');
        if (blank && blank[1]) {
            LoopFrom = CurLine;
            // A count below 1, or one that is not a number, becomes 1, so the rows appear once.
            LoopCount = std::max(1, std::atoi(blank + 1));
        }
    } else if (StartsWith(group, "LoopTo")) {
        LoopTo = CurLine;
    } else if (StartsWith(group, "SelectON")) {
        SelectOn = 1;
    } else if (StartsWith(group, "SelectOFF")) {
        SelectOn = 0;
    }
}

void cuiSheet::BuildCells()
{
    // The order matters: the cells inherit from the basic cell, and the array can only be sized
    // once ScanRows has counted rows and columns.
    LoadBasicCell();
    ScanRows(Key + "_Cells");
    Cells.clear();
    Cells.resize(size_t(ColCount) * size_t(RowCount));
    // Starts from the smallest size, because FillCells only makes columns and rows larger.
    Grid->SetDefaultColWidth(Printer ? Scale : 1);
    Grid->SetDefaultRowHeight(Printer ? Scale : 1);
    // One past the last index, so that the first selectable cell found in FillCells lowers it. A
    // sheet without one keeps these values.
    FirstCol = Grid->ColCount();
    FirstRow = Grid->RowCount();
    FillCells(Key + "_Cells");
    // Added after all rows are filled, since a repeated row takes its number from the row above
    // and would otherwise get the offset twice.
    if (NumberOffset != 0) {
        for (clsSheetCellId& slot : Cells)
            slot.Cell->Number += NumberOffset;
        BasicCell->Number += NumberOffset;
    }
}

void cuiSheet::LoadBasicCell()
{
    BasicCell = std::make_unique<cmcCellObj>();
    std::string text = GTex->GetLine(Key + "_BasicCell", 0);
    char group[64];
    // A fixed height is written as a plain number and a percentage with a leading percent sign: 14
    // gives "{(Font=,,,14,,,)}" and 120 percent gives "{(Font=,,,%120,,,)}".
    if (FontHeight != 0)
        std::snprintf(group, sizeof group, "{(Font=,,,%d,,,)}", int(FontHeight));
    else
        std::snprintf(group, sizeof group, "{(Font=,,,%%%d,,,)}", int(Environ.FontSizePercentage));
    text += group;
    if (Printer && PrintFontRatio != 100) {
        std::snprintf(group, sizeof group, "{(Font=,,,%%%d,,,)}", int(PrintFontRatio));
        text += group;
    }
    BasicCell->Parse(text.c_str(), nullptr, nullptr);
    Grid->SetColor(BasicCell->Color);
    if (BasicCell->Font)
        Grid->SetFont(*BasicCell->Font);
}

void cuiSheet::AppendRow(int32_t line)
{
    clsSheeRowAtr::Entry& entry = RowAtr.At(RowCount);
    entry.Line = line;
    // Bit 0 remembers whether selection was on at this line; FillCells turns it into SF_MayJoin.
    entry.Flags = SelectOn ? 1 : 0;
    ++RowCount;
}

// Counts rows and columns without keeping cells. The section ends at a line starting with '#', and
// lines starting with ':' hold directives. An empty line still makes a row, but one without cells
// of its own.
void cuiSheet::ScanRows(const std::string& sectionKey)
{
    RowCount = ColCount = 0;
    LoopFrom = LoopTo = LoopCount = -1;
    SelectOn = 1;
    m_rowsSinceLoop = 0;
    for (int32_t n = 0;; ++n) {
        std::string line = GTex->GetLine(sectionKey, n);
        if (!line.empty() && line[0] == '#')
            break;
        CurLine = n;
        // Tested after the end mark, so skipping cannot run past the end of the section.
        if (SkipLines > 0) {
            --SkipLines;
            continue;
        }
        if (!line.empty() && line[0] == ':') {
            ScanGroups(line.substr(1), [this](const std::string& group) { Directive(group.c_str()); });
            if (LoopFrom >= 0 && LoopTo >= 0 && LoopCount > 0) {
                for (int32_t repeat = 1; repeat < LoopCount; ++repeat)
                    for (int32_t i = 0; i < m_rowsSinceLoop; ++i)
                        AppendRow(LoopFrom + 1 + i);
                LoopFrom = LoopTo = LoopCount = -1;
                m_rowsSinceLoop = 0;
            }
            continue;
        }
        cmcCellObj counter;
        int cells = 0;
        for (const char* rest = line.c_str(); *rest; ++cells)
            rest = counter.Parse(rest, nullptr, nullptr, true);
        ColCount = std::max(ColCount, int32_t(cells));
        AppendRow(n);
        // Counts rows only inside an open loop, and assumes that they stand on consecutive lines
        // right after LoopFrom.
        m_rowsSinceLoop = (LoopFrom >= 0 && LoopTo < 0) ? m_rowsSinceLoop + 1 : 0;
    }
    if (ColCount == 0 || RowCount == 0)
        FatalAppError("Illegal Cell assign");
    Grid->SetColCount(ColCount);
    Grid->SetRowCount(RowCount);
}

void cuiSheet::FillCells(const std::string& sectionKey)
{
    // Text is measured on the device that will show it, as printer fonts have other extents.
    TCanvas* canvas = Printer ? Printer->Canvas() : Grid->Canvas();
    const int cols = Grid->ColCount();
    std::vector<int> cellsInRow(size_t(Grid->RowCount()), 0);
    for (int r = 0; r < Grid->RowCount(); ++r) {
        int32_t line = RowAtr.At(r).Line;
        OnRow(r);
        // Only a loop over a single line puts the same line in adjacent rows. Such a row is copied
        // from the one above with its numbers raised by 1; rows of longer loops are parsed again,
        // with Counters passed along.
        if (r > 0 && line == RowAtr.At(r - 1).Line) {
            cellsInRow[size_t(r)] = cellsInRow[size_t(r - 1)];
            for (int c = 0; c < cellsInRow[size_t(r)]; ++c) {
                OnCell(c, r);
                cmcCellObj* cell = Cell(c, r);
                cell->Assign(*Cell(c, r - 1));
                cell->Number += 1;
            }
            Grid->SetRowHeight(r, Grid->RowHeights(r - 1));
        } else {
            std::string text = GTex->GetLine(sectionKey, line);
            int c = 0;
            for (const char* rest = text.c_str(); *rest && c < cols; ++c) {
                OnCell(c, r);
                cmcCellObj* cell = Cell(c, r);
                rest = cell->Parse(rest, Counters, BasicCell.get());
                if (!(cell->Layout & (LY_Widen | LY_Heighten)))
                    continue;
                ApplyCellFont(cell, &canvas->Font);
                int width = 0, height = 0;
                MultiLineTextExtent(canvas, cell->GetText(), width, height);
                // Margins grow with the device: at Scale 5 a text of 200 by 40 needs 240 by 50.
                width += 8 * Scale;
                height += 2 * Scale;
                // Grows only, so a column ends as wide as the widest of its cells that ask for it.
                if ((cell->Layout & LY_Widen) && width > Grid->ColWidths(c))
                    Grid->SetColWidth(c, width);
                if ((cell->Layout & LY_Heighten) && height > Grid->RowHeights(r))
                    Grid->SetRowHeight(r, height);
            }
            cellsInRow[size_t(r)] = c;
        }
        for (int c = 0; c < cols; ++c) {
            clsSheetCellId& slot = Slot(c, r);
            if (slot.Cell->IsSelectable()) {
                // Column and row are lowered independently and need not belong to one cell:
                // selectable cells at column 2, row 0 and at column 0, row 3 give 0 and 0.
                FirstCol = std::min(FirstCol, int32_t(c));
                FirstRow = std::min(FirstRow, int32_t(r));
            }
            // Changes only this bit and keeps the slot's other flags. It needs both a multiple
            // selection style and a row read while selection was on.
            slot.Flags = uint8_t((slot.Flags & ~SF_MayJoin) | (MultiSelect != MS_None && RowAtr.At(r).Flags & 1 ? SF_MayJoin : 0));
        }
    }
}

// Empty step that FillCells calls before it fills a row; OnCell is its counterpart for a cell.
void cuiSheet::OnRow(int) {}

void cuiSheet::OnCell(int, int) {}

int32_t cuiSheet::ExtraWidth()
{
    int32_t sum = 0;
    for (int c = 0; c < Grid->ColCount(); ++c)
        sum += Grid->ColWidths(c);
    // The width the parent needs to show all columns: everything around the grid's client area
    // plus the columns. A parent of 200 with a client width of 190 and columns of 300 in total
    // gives 310. Needs the grid, so Rebuild comes first.
    return Parent->Width() - Grid->ClientWidth() + sum;
}

int32_t cuiSheet::ExtraHeight()
{
    int32_t sum = 0;
    for (int r = 0; r < Grid->RowCount(); ++r)
        sum += Grid->RowHeights(r);
    // A title panel above the grid is included, as it takes its height from the grid's client
    // area.
    return Parent->Height() - Grid->ClientHeight() + sum;
}
