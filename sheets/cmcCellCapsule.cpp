#include "sheets/cmcCellCapsule.h"

namespace {
constexpr uint8_t MarkBits = CM_Current | CM_Printing | CM_Warning | CM_Error;
}

void cmcCellCapsule::Clear()
{
    Base = nullptr;
    Owner = nullptr;
    Grid = nullptr;
    Cell = nullptr;
    Canvas = nullptr;
    Marks = nullptr;
    CellRect = nullptr;
    SheetKey = nullptr;
    Param = nullptr;
    Sheet = nullptr;
    OnRedraw = {};
    OnEdit = {};
    SelStart = 0;
    SelLength = 0;
    Code = 0;
    Operation = 0;
    Goto = 0;
    GotoCategory = 0;
    GotoItem = 0;
    GotoNumber = 0;
    Repeat = 0;
    SelFirst = 0;
    SelLast = 0;
    InputKind = 0;
    MarkPos = 0;
    SelFlags = 0;
    Flags &= static_cast<uint8_t>(~MarkBits);
    Input.clear();
    Display.clear();
}

void cmcCellCapsule::Assign(const cmcCellCapsule& source)
{
    Base = source.Base;
    Owner = source.Owner;
    Grid = source.Grid;
    Cell = source.Cell;
    Canvas = source.Canvas;
    Marks = source.Marks;
    CellRect = source.CellRect;
    SelStart = source.SelStart;
    SelLength = source.SelLength;
    Code = source.Code;
    Operation = source.Operation;
    Input = source.Input;
    Display = source.Display;
    SheetKey = source.SheetKey;
    Param = source.Param;
    Flags = static_cast<uint8_t>((Flags & ~MarkBits) | (source.Flags & MarkBits));
    MarkPos = source.MarkPos;
    InputKind = source.InputKind;
    Goto = source.Goto;
    GotoCategory = source.GotoCategory;
    GotoItem = source.GotoItem;
    GotoNumber = source.GotoNumber;
    Repeat = source.Repeat;
    Sheet = source.Sheet;
    SelFlags = source.SelFlags;
    SelFirst = source.SelFirst;
    SelLast = source.SelLast;
    OnRedraw = source.OnRedraw;
    OnEdit = source.OnEdit;
}
