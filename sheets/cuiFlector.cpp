/*
 * Builds a small window around a pop-up cuiSheet, sizes it to the list, puts it beside the
 * opener's cell and shows it. From then on the object lives on callbacks: Escape, loss of
 * activation and the events tested in OnEvent lead to Form->Release. The window's OnDestroy then
 * deletes the object, and the destructor ends the event subscription and the sheet.
 */
#include "sheets/cuiFlector.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/cmcEvMan.h"
#include "platform/Keys.h"
#include "platform/Panel.h"
#include "platform/PopupWindow.h"
#include "platform/Screen.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiSheet.h"

namespace {
constexpr int ModalCancel = 2;
}

cuiFlector::cuiFlector(cmcCellCapsule* opener, int32_t startItem, int32_t startNumber, cmcGTex* gtex,
                       const char* listKey)
    : Owner(opener->Owner), GTex(gtex), ListName(listKey ? listKey : ""), Marks(opener->Marks)
{
    Form = new TPopupWindow(Owner, wfNone);
    Form->KeyPreview = true;

    Sheet = new cuiSheet(Form, opener, startItem, startNumber, GTex, ListName.c_str(), Marks);
    // Must come before Rebuild, which reads the mode when it chooses the bevels of the grid panel.
    Sheet->SetPopupMode(true);
    Sheet->Rebuild();

    // Without scroll bars when the whole list fits, so that its arrows wrap.
    const TRect work = GetWorkArea();
    cuiGrid* grid = Sheet->GetGrid();
    grid->SetScrollBars(ssNone);
    int width = Sheet->ExtraWidth(), height = Sheet->ExtraHeight();
    Form->SetBounds(Form->Left(), Form->Top(), width, height);
    // Scroll bars take room from the grid's client area, so both sizes are measured again before
    // they are capped: a list 900 high in a work area 800 high gets a window 800 high.
    if (work.Width() < width || work.Height() < height) {
        grid->SetScrollBars(ssBoth);
        width = Sheet->ExtraWidth();
        height = Sheet->ExtraHeight();
        Form->SetBounds(Form->Left(), Form->Top(), std::min(width, work.Width()), std::min(height, work.Height()));
    }
    Sheet->Home();
    PlaceAtCell(opener, Form);

    Form->OnKeyDown = [this](uint16_t& key, TShiftState) { OnFormKeyDown(key); };
    Form->OnDeactivate = [this] { OnFormDeactivate(); };
    Form->OnDestroy = [this] { OnFormDestroy(); };
    Form->ShowActive();
    grid->SetFocus();
    EvMan.Subscribe(&cuiFlector::OnEvent, this);
}

cuiFlector::~cuiFlector()
{
    // First, because deleting the sheet sends EV_ControlGone, which must not come back to an
    // object being destroyed.
    EvMan.Unsubscribe(&cuiFlector::OnEvent, this);
    delete Sheet;
    Sheet = nullptr;
}

void cuiFlector::PlaceAtCell(cmcCellCapsule* record, TPopupWindow* window)
{
    if (!record || !record->Owner || !record->CellRect || !window)
        return;
    int originX = 0, originY = 0;
    record->Owner->ClientOrigin(originX, originY);
    const int cx = originX + record->CellRect->Left;
    const int cy = originY + record->CellRect->Top;
    const int cb = cy + record->CellRect->Height();
    const int w = window->Width(), h = window->Height();
    const TRect work = GetWorkArea();

    int left = cx + 8, top = cb;
    bool bottomAligned = false;
    if (top + h > work.Bottom) {
        // No room below, so try above: with a cell top of 700, a work area from 0 to 768 and a
        // height of 200, the top becomes 500.
        if (h < cy - work.Top) {
            top = cy - h;
        } else {
            top = work.Bottom - h;
            bottomAligned = true;
        }
    }
    if (left + w > work.Right) {
        if (bottomAligned && w < cx - work.Left)
            left = cx - w;
        else
            left = work.Right - w;
    }
    // A cell near or past a screen edge must not take the chooser off screen.
    left = std::clamp(left, int(work.Left), std::max(int(work.Left), work.Right - w));
    // The inner max keeps the bounds in order for a window taller than the work area, which then
    // starts at the top edge.
    top = std::clamp(top, int(work.Top), std::max(int(work.Top), work.Bottom - h));
    window->SetBounds(left, top, w, h);
}

void cuiFlector::OnFormKeyDown(uint16_t& key)
{
    if (key == VK_ESCAPE) {
        Form->ModalResult = ModalCancel;
        Form->Release();
    }
}

void cuiFlector::OnFormDeactivate()
{
    Form->Release();
}

void cuiFlector::OnFormDestroy()
{
    Form = nullptr;
    delete this;
}

void cuiFlector::OnEvent(void* data, datEvent* event)
{
    auto* flector = static_cast<cuiFlector*>(data);
    if (!flector->Form)
        return;
    if ((event->Type == EV_ControlGone && event->P2 == reinterpret_cast<intptr_t>(flector->Owner)) ||
        event->Type == EV_Edit_Commit)
        flector->Form->Release();
}
