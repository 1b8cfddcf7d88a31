/*
 * Shows cells in a grid, lets the user move over and act on them, and leaves their meaning to an
 * item procedure. An action goes through DoAction, which fills a capsule describing the cell,
 * calls the procedure and then carries out its answer: a jump, an edit, a repeat or a range
 * selection. OnDrawCell asks the same procedure for the text to paint, through a second, reused
 * capsule. Cursor moves end in CursorChanged, which keeps the popup menu in step with the cell.
 * Redraw requests arrive as events or through the capsule's hook, and both end in RedrawMatching.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Colour.h"
#include "platform/CustomGrid.h"
#include "platform/Screen.h"
#include "sheets/ItemProc.h"
#include "sheets/clsSheeRowAtr.h"
#include "sheets/clsSheetCellId.h"

class TCanvas;
class TFont;
class TImageList;
class TLabel;
class TInplaceEdit;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TPrinter;
class TWinControl;
class cmcCellCapsule;
class cmcCellObj;
class cmcGTex;
class cuiGrid;
class cuiMenu;
class indActiveCell;
struct datEvent;

// Sheet modes and state bits.
enum : uint8_t { SM_Popup = 0x01, SM_NoPrint = 0x02 };
// SB_SettingCol is raised only while SetCursor changes the column, so that OnSelectCell ignores
// the cell passed on the way. SB_MultiActive limits the cursor to cells flagged SF_MayJoin and
// makes FillCapsule report a number range.
enum : uint8_t { SB_SettingCol = 0x01, SB_MultiActive = 0x02, SB_MouseHeld = 0x04 };
enum : uint8_t { MS_None = 0, MS_Cell = 1, MS_Line = 2 };

// A grid of cells built from three sections of the text database: the style
// line ("_Style"), the basic cell ("_BasicCell") and the rows ("_Cells").
// Build it once: construct, call the setters, then Rebuild.
class cuiSheet {
public:
    cuiSheet(TWinControl* parent, cmcCellCapsule* base, int32_t startItem, int32_t startNumber, cmcGTex* gtex,
             const char* key, TImageList* marks);
    virtual ~cuiSheet();
    // The address of a sheet is handed out as the data pointer of capsule hooks and menu
    // callbacks, so a copy or a moved object would leave them pointing at the wrong sheet.
    cuiSheet(const cuiSheet&) = delete;
    cuiSheet& operator=(const cuiSheet&) = delete;

    virtual const char* SetParamText(const char* text);
    virtual void Rebuild();
    virtual std::string GetTitle();
    virtual int IsPrintable();

    // Setters, before Rebuild.
    void SetKey(const char* text);
    void SetItemProc(TItemProc function, indActiveCell* object);
    void SetPopupMode(bool popup);
    void SetPrinter(TPrinter* printer);
    void SetFontHeight(int32_t pixels);
    void SetSavedCursor(int32_t col, int32_t row, int32_t leftCol, int32_t topRow);

    // Points into KeyCopy, and capsules carry this pointer on, so it holds only as long as KeyCopy
    // is unchanged.
    const char* GetKey() const { return KeyCopy.c_str(); }
    // Counts the sheets made in this process: a new sheet is told from the one
    // it replaces, whatever address it gets.
    int64_t GetSerial() const { return Serial; }
    const char* ParamText() const { return Param ? Param->c_str() : ""; }
    // The column comes first here and in the other cell methods, while loops over the whole grid
    // run through the rows outside and the columns inside.
    clsSheetCellId& Slot(int col, int row);
    cmcCellObj* Cell(int col, int row) { return Slot(col, row).Cell.get(); }
    int IsHighlighted(const clsSheetCellId& slot);
    void ApplyCellFont(const cmcCellObj* cell, TFont* font) const;
    void Home();

    cuiGrid* GetGrid() const { return Grid; }
    TPanel* GetTitlePanel() const { return TitlePanel; }
    TPanel* GetGridPanel() const { return GridPanel; }
    TLabel* GetTitleLabel() const { return TitleLabel; }
    cmcCellObj* GetBasicCell() const { return BasicCell.get(); }
    int32_t GetFirstCol() const { return FirstCol; }
    int32_t GetFirstRow() const { return FirstRow; }
    uint8_t GetMultiSelect() const { return MultiSelect; }
    uint8_t GetMode() const { return Mode; }
    TColor GetTitleColor() const { return TitleColor; }
    int32_t GetPrintFontRatio() const { return PrintFontRatio; }
    int32_t GetScale() const { return Scale; }
    int32_t RowLine(int row) { return RowAtr.At(row).Line; }
    bool RowSelectFlag(int row) { return RowAtr.At(row).Flags & 1; }
    void SetNumberOffset(int32_t offset) { NumberOffset = offset; }

    // One action of the item procedure on a cell, and what it answers.
    void FillCapsule(int col, int row, cmcCellCapsule* record);
    void DoAction(int col, int row, int32_t code, int32_t operation, const std::string* text);
    // Invalidates the visible cells that match the record's cell under RF_ bits.
    void RedrawMatching(cmcCellCapsule* record, uint32_t filter);

    // Cursor placement.
    void SetCursor(int col, int row);
    void FocusCell(int col, int row);
    void Move(int dx, int dy);
    void GotoItem(int32_t category, int32_t item, int32_t number);
    // Returns 1 when the point lies on a selectable cell or on one tied to it, otherwise 0. With
    // testOnly the cursor stays where it is.
    int CellAt(int x, int y, bool testOnly);
    // Writes selectableCol only when it returns 1, so a caller may pass the variable that holds
    // its own column and keep it on failure.
    int TiedSelectable(int col, int row, int& selectableCol);
    void CursorChanged(int col, int row, int force);

    // The in-place editor.
    void StartEdit(int col, int row);
    void EndEdit(int flag);
    void CommitEdit();
    void EditFromCapsule(cmcCellCapsule* record, int32_t flag);

    // The multi-selection.
    void UpdateSelection(int col, int row);
    void ClearSelection();
    void SetSelected(int col, int row, bool on);
    void SetLineMark(int col, int row, bool on);
    void UpdateLineMarks();
    void InvalidateMarked();

    TInplaceEdit* GetEditor() const { return Editor; }
    int32_t GetEditCol() const { return EditCol; }
    int32_t GetEditRow() const { return EditRow; }
    TPopupMenu* GetPopupMenu() const { return PopupMenu; }
    cuiMenu* GetMenu() const { return Menu.get(); }
    const std::string& GetMenuName() const { return MenuName; }
    bool MultiSelectionActive() const { return StateBits & SB_MultiActive; }
    int32_t GetAnchorCol() const { return AnchorCol; }
    int32_t GetAnchorRow() const { return AnchorRow; }
    cmcCellCapsule* GetBaseCapsule() const { return BaseCapsule.get(); }
    TWinControl* GetParent() const { return Parent; }

    // Drawing: one cell into its rectangle, on the grid or on the printer.
    void OnDrawCell(TCustomGrid* sender, int col, int row, const TRect& rect, TGridDrawState state);
    int32_t ExtraWidth();
    int32_t ExtraHeight();

protected:
    virtual void StyleKey(const char* group);
    virtual void Directive(const char* group);
    virtual void BuildCells();
    virtual void LoadBasicCell();
    virtual void ScanRows(const std::string& sectionKey);
    virtual void FillCells(const std::string& sectionKey);
    virtual void OnRow(int row);
    virtual void OnCell(int col, int row);

    void BuildControls();
    void InstallHandlers();
    void OnSelectCell(int col, int row, bool& canSelect);
    static void OnEvent(void* data, datEvent* event);
    void HandleEvent(datEvent* event);

    // Grid, editor and popup-menu handlers.
    void OnKeyDown(uint16_t& key, TShiftState shift);
    void OnKeyUp(uint16_t& key, TShiftState shift);
    void OnKeyPress(char& key);
    void OnMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void OnMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void OnDblClick();
    void OnMouseMove(TShiftState shift, int x, int y);
    void OnEditorKeyDown(uint16_t& key, TShiftState shift);
    void OnPopup();
    static void OnGridSetFocus(void* data);
    static void OnGridKillFocus(void* data);
    static void OnGridTimedScroll(void* data, TGridScrollDirection direction);
    static void OnGridScroll(void* data);
    static void OnGridLayout(void* data);
    static void OnPopupItemClick(void* data, TMenuItem* item);
    static void RedrawHook(void* data, cmcCellCapsule* record, int32_t filter);
    static void EditHook(void* data, cmcCellCapsule* record, int32_t flag);
    void ClearStatusText();
    void DropMenu();
    void SelectRange(cmcCellCapsule* record, int col, int row);
    // Each group "(...)" of a line, in order; an unclosed one is dropped.
    template <typename Apply> static void ScanGroups(const std::string& line, Apply apply);
    void AppendRow(int32_t line);

    TWinControl* Parent;
    cmcGTex* GTex;
    std::string Key;
    std::unique_ptr<cmcCellCapsule> BaseCapsule;
    TImageList* Marks;
    TItemProc ItemProcFn = nullptr;
    indActiveCell* ItemProcObj = nullptr;
    int32_t StartItem;
    int32_t StartNumber;
    std::unique_ptr<std::string> Param;
    int32_t NumberOffset = 0;
    // While this is not zero OnDrawCell paints nothing.
    int32_t Building = 0;
    int32_t MouseX = -1, MouseY = -1;
    // When set, drawing goes to the printer's canvas, capsules carry CM_Printing and CursorChanged
    // leaves the popup menu alone. The grid is still needed then, since column widths and row
    // heights are read from it.
    TPrinter* Printer = nullptr;
    // Multiplies the text margins in a cell: 4 units at the sides and 1 at the top or bottom, so a
    // scale of 3 gives 12 and 3.
    int32_t Scale = 1;
    int32_t FontHeight = 0;
    int32_t SavedCol = -1, SavedRow = -1, SavedLeftCol = -1, SavedTopRow = -1;
    std::string KeyCopy;
    int64_t Serial = 0;
    std::unique_ptr<std::string> TitleString;
    std::unique_ptr<TFont> TitleFont;
    TColor TitleColor = clGrayText;
    int32_t FixedCols = 0;
    int32_t FixedRows = 0;
    int32_t PrintFontRatio = 100;
    uint8_t MultiSelect = MS_None;
    uint8_t Mode = 0;
    // When the cursor is at or before these, Move scrolls the grid back to its start so that the
    // headings come into view.
    int32_t FirstCol = 0, FirstRow = 0;
    TPanel* TitlePanel = nullptr;
    TPanel* GridPanel = nullptr;
    cuiGrid* Grid = nullptr;
    TInplaceEdit* Editor = nullptr;
    int32_t EditCol = 0, EditRow = 0;
    TPopupMenu* PopupMenu = nullptr;
    std::unique_ptr<cuiMenu> Menu;
    // Not owned, and compared by address only: it tells CursorChanged that the cursor is still on
    // the cell it last handled.
    const cmcCellObj* MenuCell = nullptr;
    // The key the current menu was built from. Neighbouring cells with the same key share one
    // menu, because CursorChanged rebuilds only when a key differs from this or when forced.
    std::string MenuName;
    clsSheeRowAtr RowAtr;
    int32_t SkipLines = 0;
    int32_t CurLine = 0;
    int32_t RowCount = 0;
    int32_t ColCount = 0;
    int32_t LoopFrom = -1, LoopTo = -1, LoopCount = -1;
    uint16_t SelectOn = 1;
    int32_t Counters[10] = {};
    std::unique_ptr<cmcCellObj> BasicCell;
    // Empty means there is nothing to act on: the action, cursor, event and drawing methods test
    // for this before they look up a cell.
    std::vector<clsSheetCellId> Cells;
    // Reused for each painted cell that has an item. A cell without one leaves the previous cell's
    // contents here, so check the item before reading the flags.
    std::unique_ptr<cmcCellCapsule> DrawCapsule;
    // A member because capsules keep a pointer to it. The next FillCapsule overwrites it, also for
    // a capsule filled earlier.
    TRect CellRect;
    std::unique_ptr<indActiveCell> ActiveCell;
    // Where the last step of Move ended. When nothing lies straight ahead, Move picks the
    // selectable cell nearest to this row or column.
    int32_t MoveMemoryCol = 0, MoveMemoryRow = 0;
    // The fixed end of a multi-selection, the cursor being the other. AnchorRow may be -1, so
    // FillCapsule clamps it before using it as a row.
    int32_t AnchorCol = -1, AnchorRow = -1;
    uint8_t StateBits = 0;
    TLabel* TitleLabel = nullptr;

private:
    int32_t m_rowsSinceLoop = 0;
    bool m_committing = false;
    // Where the editor's cell lay in the grid when the editor opened.
    TRect m_editCellRect;
    // The cell the grid is about to make current, while the select-cell test
    // keeps the popup menu in step with it.
    const cmcCellObj* m_enteringCell = nullptr;
};
