/*
 * Shows debug text events in a memo, one line for each. The constructor builds the window,
 * subscribes the static handler with the object as its data and enters the object in a list shared
 * by the file. Closing frees the form, whose destroy callback deletes the object, and the
 * destructor then takes back the subscription and the list entry.
 */
#include "app/cuiDebugWin.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/cmcEvMan.h"
#include "platform/Memo.h"
#include "platform/PopupWindow.h"

namespace {
constexpr int DefaultWidth = 400;
constexpr int MinimumHeight = 100;
std::vector<cuiDebugWin*> Windows;
}  // namespace

const std::vector<cuiDebugWin*>& cuiDebugWin::OpenWindows()
{
    return Windows;
}

cuiDebugWin::cuiDebugWin(TWinControl* owner)
{
    Form = new TPopupWindow(owner, wfDialog);
    Form->SetBorderIcons(AllBorderIcons);
    Form->SetCaption("Free Debug Window");
    Memo = new TMemo(Form);
    Memo->SetParent(Form);
    Memo->SetAlign(alClient);
    Memo->SetScrollBars(ssBoth);

    const int ownerHeight = owner ? owner->Height() : 0;
    // An owner 900 pixels high gives 720; without an owner, or with one 100 high, the minimum of
    // 100 applies.
    Form->SetBounds(Form->Left(), Form->Top(), DefaultWidth,
                    std::max(static_cast<int>(0.8 * ownerHeight), MinimumHeight));
    if (owner)
        CentreOverForm(Form, owner);
    Form->OnClose = [](TCloseAction& action) { action = caFree; };
    Form->OnDestroy = [this] { OnDestroy(); };
    Form->ShowActive();
    EvMan.Subscribe(&cuiDebugWin::OnEvent, this);
    Windows.push_back(this);
}

cuiDebugWin::~cuiDebugWin()
{
    EvMan.Unsubscribe(&cuiDebugWin::OnEvent, this);
    std::erase(Windows, this);
}

void cuiDebugWin::OnDestroy()
{
    // The form is already being destroyed here, so its pointers are only dropped, not deleted.
    Form = nullptr;
    Memo = nullptr;
    delete this;
}

void cuiDebugWin::OnEvent(void* data, datEvent* event)
{
    auto* window = static_cast<cuiDebugWin*>(data);
    if (event->Type != EV_Debug_Text || !window->Memo)
        return;
    // A selection means the user is reading or copying: leave the text still.
    if (window->Memo->SelLength() != 0)
        return;
    window->Memo->AddLine(event->Data ? event->Text() : "");
}
