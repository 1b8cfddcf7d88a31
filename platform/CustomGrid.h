#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/BorderStyle.h"
#include "platform/Colour.h"
#include "platform/Font.h"
#include "platform/Keys.h"
#include "platform/Screen.h"
#include "platform/WinControl.h"

class TCanvas;

using TGridOptions = uint32_t;
enum : uint32_t { goThumbTracking = 0x01 };  // the view follows the scroll box while it is dragged

using TGridDrawState = uint8_t;
enum : uint8_t { gdSelected = 0x01, gdFocused = 0x02, gdFixed = 0x04 };

using TGridScrollDirection = uint8_t;
enum : uint8_t { sdLeft = 0x01, sdRight = 0x02, sdUp = 0x04, sdDown = 0x08 };

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A grid of cells that holds no data: every cell is drawn by OnDrawCell.
// Fixed columns and rows stay while the others scroll by whole cells; no grid
// lines. The current cell moves only where SelectCell allows.
class TCustomGrid : public TWinControl {
public:
    explicit TCustomGrid(TWinControl* owner = nullptr);
    ~TCustomGrid() override;

    int ColCount() const { return int(m_colWidths.size()); }
    int RowCount() const { return int(m_rowHeights.size()); }
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return m_fixedCols; }
    int FixedRows() const { return m_fixedRows; }
    void SetFixedCols(int count);
    void SetFixedRows(int count);

    // Setting a default size gives it to every column (row).
    int DefaultColWidth() const { return m_defaultColWidth; }
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const;
    int RowHeights(int row) const;
    void SetColWidth(int col, int width);
    void SetRowHeight(int row, int height);

    // First scrolling column and row shown, and how many of them show whole.
    int LeftCol() const { return m_leftCol; }
    int TopRow() const { return m_topRow; }
    void SetLeftCol(int col);
    void SetTopRow(int row);
    int VisibleColCount() const;
    int VisibleRowCount() const;

    // The current cell; setting it asks SelectCell first and shows the cell.
    int Col() const { return m_col; }
    int Row() const { return m_row; }
    void SetCol(int col);
    void SetRow(int row);
    void MoveColRow(int col, int row, bool moveAnchor, bool show);

    // The cell's rectangle in client pixels; empty when it is not in view.
    TRect CellRect(int col, int row) const;
    // The cell under a client position; -1, -1 outside the cells.
    void MouseToCell(int x, int y, int& col, int& row) const;
    void InvalidateCell(int col, int row);
    void InvalidateGrid();  // the whole area, without erasing first
    void PaintNow();        // paints what is invalid before returning

    TCanvas* Canvas();  // the paint canvas inside OnDrawCell, a measuring one outside
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);
    TColor Color() const { return m_color; }
    void SetColor(TColor colour);
    TGridOptions Options() const { return m_options; }
    void SetOptions(TGridOptions options);
    TScrollStyle ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(TScrollStyle style);
    void SetBorderStyle(TBorderStyle style);
    bool DefaultDrawing = true;  // there is no drawing of our own either way

    std::function<void(TCustomGrid* sender, int col, int row, const TRect& rect, TGridDrawState state)> OnDrawCell;
    std::function<void(TCustomGrid* sender, int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void(TCustomGrid* sender)> OnTopLeftChanged;
    // Setting key to 0 eats it; a key press gets each typed byte (ANSI).
    std::function<void(TCustomGrid* sender, uint16_t& key, TShiftState shift)> OnKeyDown;
    std::function<void(TCustomGrid* sender, uint16_t& key, TShiftState shift)> OnKeyUp;
    std::function<void(TCustomGrid* sender, char& key)> OnKeyPress;
    std::function<void(TCustomGrid* sender, TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;
    std::function<void(TCustomGrid* sender, TMouseButton button, TShiftState shift, int x, int y)> OnMouseUp;
    std::function<void(TCustomGrid* sender, TShiftState shift, int x, int y)> OnMouseMove;
    std::function<void(TCustomGrid* sender)> OnDblClick;

    // Platform-internal: the viewport, where cells are drawn and children go.
    QWidget* ClientWidget() const override;

    // Platform-internal: the viewport's paint and input.
    void PaintCells(const TRect& area);
    bool ViewportEvent(QEvent* event);
    void ScrollBarMoved(bool horizontal, int value);
    void DragTick();

protected:
    // Hooks for subclasses, each with the plain behaviour.
    virtual bool SelectCell(int col, int row);
    virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
    virtual void TopLeftChanged();
    // A drag outside the grid: scroll one cell each way and move the cursor along.
    virtual void TimedScroll(TGridScrollDirection direction);
    // The first shown column or row is about to change, whatever moves it: the
    // wheel, the scroll bars, a resize, a cell brought into view.
    virtual void BeforeScroll() {}
    // The client area or the cells' sizes changed (a resize, new widths,
    // heights or counts); called once the scroll bars agree with them.
    virtual void LayoutChanged() {}
    // Focus gained and lost; a popup menu opening or closing does not count.
    virtual void FocusIn();
    virtual void FocusOut();

    bool WidgetEvent(QEvent* event) override;
    void PlaceClient() override;

private:
    int FixedWidth() const;
    int FixedHeight() const;
    int MaxLeftCol() const;
    int MaxTopRow() const;
    void UpdateScrollBars();
    void ShowCell(int col, int row);
    void MoveCurrent(int col, int row, bool show);
    void KeyDefault(uint16_t key);

    struct Parts;
    std::unique_ptr<Parts> m_parts;
    std::vector<int> m_colWidths, m_rowHeights;
    int m_fixedCols = 0, m_fixedRows = 0;
    int m_defaultColWidth = 64, m_defaultRowHeight = 24;
    int m_leftCol = 0, m_topRow = 0, m_col = 0, m_row = 0;
    TFont m_font;
    TColor m_color = clWindow;
    TGridOptions m_options = 0;
    TScrollStyle m_scrollBars = ssBoth;
    bool m_updatingScrollBars = false;
    bool m_dragging = false;
    int m_dragX = 0, m_dragY = 0;
};
