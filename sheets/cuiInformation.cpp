/*
 * Puts a sheet and a button into a dialog, sizes the window from the sheet outwards and disables
 * the owner until the window goes. The button releases the window and closing it asks for caFree;
 * both end in OnDestroy, which deletes the object, and the destructor gives the owner its input
 * and focus back.
 */
#include "sheets/cuiInformation.h"

#include "core/TextHelpers.h"
#include "core/cmcGTex.h"
#include "platform/Button.h"
#include "platform/Panel.h"
#include "platform/PopupWindow.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiSheet.h"

namespace {
constexpr int ButtonMargin = 5;
}

cuiInformation::cuiInformation(TWinControl* owner, const std::string& caption, cmcGTex* gtex, const char* sheetKey,
                               TImageList* marks)
    : Owner(owner)
{
    Form = new TPopupWindow(owner, wfDialog);
    Form->SetBorderIcons(biSystemMenu);
    Form->SetBorderStyle(bsDialog);
    Form->SetCaption(caption);

    Panel = new TPanel(Form);
    Panel->SetParent(Form);
    Panel->SetAlign(alTop);
    Panel->SetBorderWidth(8);
    Panel->SetBevelOuter(bvRaised);
    Panel->SetBevelInner(bvLowered);
    Panel->SetBevelWidth(2);

    Sheet = new cuiSheet(Panel, nullptr, 0, 0, gtex, sheetKey, marks);
    Sheet->Rebuild();
    // Done before measuring, since bars would shrink the client area that ExtraWidth and
    // ExtraHeight subtract.
    Sheet->GetGrid()->SetScrollBars(ssNone);

    // The top-aligned panel takes its width from the form, so the width is set there; the height
    // goes the other way, from panel to form.
    Form->SetWidth(Form->Width() - Panel->ClientWidth() + Sheet->ExtraWidth());
    Panel->SetHeight(Panel->Height() - Panel->ClientHeight() + Sheet->ExtraHeight());
    Form->SetHeight(Form->Height() - Form->ClientHeight() + Panel->Height());
    CentreOverForm(Form, owner);

    Button = new TButton(Form);
    Button->SetParent(Form);
    Button->SetCaption(gtex->GetLine("GI_AppInd_Button_OkCancel", 0));
    // The 10 is twice ButtonMargin: 5 below the button and 5 between it and the panel.
    Form->SetHeight(Form->Height() + Button->Height() + 10);
    PlaceButton();
    Button->SetDefault(true);
    Button->SetCancel(true);

    if (Owner)
        Owner->SetEnabled(false);
    Form->SetEnabled(true);  // the window belongs to the owner, but stays usable
    Button->OnClick = [this] { OnOkClick(); };
    Form->OnClose = [](TCloseAction& action) { action = caFree; };
    Form->OnDestroy = [this] { OnDestroy(); };
    Form->ShowActive();
    PlaceButton();  // the frame is only known once the window shows
    Button->SetFocus();
}

void cuiInformation::PlaceButton()
{
    Button->SetBounds(Form->ClientWidth() - ButtonMargin - Button->Width(),
                      Form->ClientHeight() - ButtonMargin - Button->Height(), Button->Width(), Button->Height());
}

cuiInformation::~cuiInformation()
{
    if (Owner) {
        // Enabled first, because a disabled window cannot take the focus.
        Owner->SetEnabled(true);
        Owner->SetFocus();
    }
    delete Sheet;
    Sheet = nullptr;
}

void cuiInformation::OnOkClick()
{
    Form->Release();
}

void cuiInformation::OnDestroy()
{
    Form = nullptr;
    delete this;
}
