#include "sheets/cmcCellList.h"

#include "sheets/cmcCellObj.h"

void cmcCellList::Add(cmcCellObj* cell)
{
    auto* link = new Link;
    link->Cell = cell;
    link->Prev = Head.Prev;
    link->Next = &Head;
    Head.Prev->Next = link;
    Head.Prev = link;
}

void cmcCellList::Remove(Link* link)
{
    link->Prev->Next = link->Next;
    link->Next->Prev = link->Prev;
    delete link->Cell;
    delete link;
}

void cmcCellList::Clear()
{
    while (Head.Next != &Head)
        Remove(Head.Next);
}
