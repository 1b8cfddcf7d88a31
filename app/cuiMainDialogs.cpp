// The small windows of the main controller: the COM port dialog, the about
// box and help.
#include "app/cuiMain.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "environ/indEnviron.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/DialogLoop.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/HelpViewer.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LabelAutoSize.h"
#include "platform/MessageBox.h"
#include "platform/PopupWindow.h"
#include "texts/BuiltinTexts.h"

namespace {

// "255WW" and two double-byte characters: the edit box must hold the tallest
// glyphs of a double-byte code page too.
const char* const EditHeightSample = "255WW\x82\x60\x82\x60";

// The window's client area becomes width by height, whatever its frame.
void SetWindowClientSize(TPopupWindow* window, int width, int height)
{
    window->SetBounds(window->Left(), window->Top(), width + window->Width() - window->ClientWidth(),
                      height + window->Height() - window->ClientHeight());
}

TLabel* NewLabel(TPopupWindow* window, const std::string& text, int left, int top)
{
    auto* label = new TLabel(window);
    label->SetParent(window);
    label->SetCaption(text);
    label->SetBounds(left, top, 0, 0);
    AutoSizeLabel(label);
    return label;
}

TButton* NewButton(TPopupWindow* window, const std::string& caption, int left, int top, int width, int height)
{
    auto* button = new TButton(window);
    button->SetParent(window);
    button->SetCaption(caption);
    button->SetBounds(left, top, width, height);
    return button;
}

}  // namespace

void cuiMain::ComPortDialog()
{
    // One dialog at a time: a second request only brings it forward.
    if (ComDialog) {
        ComDialog->ShowActive();
        return;
    }
    auto* dialog = new TPopupWindow(Form, wfDialog);
    dialog->SetBorderIcons(biSystemMenu);
    dialog->SetBorderStyle(bsSingle);
    ComDialog = dialog;
    dialog->SetCaption(GTex.GetText("GI_AppInd_Opt_ComSel_Caption"));
    TMeasureCanvas canvas;  // the font every control of the dialog shows
    const int unit = canvas.TextHeight("W");

    TLabel* label = NewLabel(dialog, GetSectionText(GTex, "GI_AppInd_Opt_ComSel_Notice"), unit, unit);

    ComEdit = new TEdit(dialog);
    ComEdit->SetParent(dialog);
    ComEdit->SetText(std::to_string(Environ.ComPort));
    ComEdit->SetMaxLength(4);
    ComEdit->SetInputMethodEnabled(false);
    const int editHeight = canvas.TextHeight(EditHeightSample);
    const int editTop = label->Top() + label->Height() + unit / 2;
    // The layout follows the text height; the box itself is never lower than its frame needs.
    ComEdit->SetBounds(label->Left() + canvas.TextWidth("WW"), editTop, canvas.TextWidth("255WWWW"),
                       std::max(editHeight, ComEdit->NaturalHeight()));

    const std::string okCaption = GTex.GetLine("GI_AppInd_Opt_ComSel_Buttons", 0);
    const int buttonWidth = canvas.TextWidth(GTex.GetText("GI_AppInd_Opt_ComSel_SizeOfButtons"));
    const int buttonHeight = 2 * canvas.TextHeight(okCaption);
    const int buttonTop = editTop + 4 * editHeight;
    const int cancelLeft = label->Left() + label->Width() - buttonWidth;
    TButton* cancel = NewButton(dialog, GTex.GetLine("GI_AppInd_Opt_ComSel_Buttons", 1), cancelLeft, buttonTop,
                                buttonWidth, buttonHeight);
    TButton* ok =
        NewButton(dialog, okCaption, cancelLeft - buttonWidth - buttonHeight / 2, buttonTop, buttonWidth, buttonHeight);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    ok->OnClick = [this] { OnComPortOk(); };
    cancel->OnClick = [this] { OnComPortCancel(); };

    const int clientWidth = 2 * label->Left() + label->Width();
    const int clientHeight = buttonTop + 3 * buttonHeight / 2;
    SetWindowClientSize(dialog, clientWidth, clientHeight);
    CentreOverForm(dialog, Form);
    // The main form may take the dialog with it while it is open.
    dialog->OnDestroy = [this, dialog] {
        if (ComDialog == dialog) {
            ComDialog = nullptr;
            ComEdit = nullptr;
        }
    };

    RunDialog(dialog, [this, dialog, clientWidth, clientHeight] {
        SetWindowClientSize(dialog, clientWidth, clientHeight);
        CentreOverForm(dialog, Form);
        ComEdit->SetFocus();
    });
    if (ComDialog == dialog) {
        dialog->OnDestroy = nullptr;
        ComDialog = nullptr;
        ComEdit = nullptr;
        delete dialog;
    }
}

void cuiMain::OnComPortOk()
{
    if (!ComDialog || !ComEdit)
        return;
    CStr text(StrDup(ComEdit->Text().c_str()));
    TrimBlanks(text.get());
    // Leading digits count, as the C run-time reads them; anything else is 0.
    const long port = std::strtol(text.get(), nullptr, 10);
    if (port <= 0 || port > 256) {
        MessageBox(ComDialog, GetSectionText(GTex, "GI_AppInd_Opt_ComSel_OutofRange").c_str(),
                   GTex.GetText("GI_Sys_AppTitle").c_str(), MB_OK | MB_ICONERROR);
        // Back to the dialog, also where no window manager hands the activation back.
        if (ComDialog && ComEdit) {
            ComDialog->ShowActive();
            ComEdit->SetFocus();
        }
        return;
    }
    Environ.ComPort = static_cast<int32_t>(port);
    ComDialog->Close();
}

void cuiMain::OnComPortCancel()
{
    if (ComDialog)
        ComDialog->Close();
}

void cuiMain::ShowAbout()
{
    // Already open: the main form is disabled, so only bring the box forward.
    if (AboutForm) {
        AboutForm->ShowActive();
        return;
    }
    auto* box = new TPopupWindow(Form, wfDialog);
    box->SetBorderStyle(bsDialog);
    AboutForm = box;
    if (Form)
        Form->SetEnabled(false);
    box->SetEnabled(true);  // the box belongs to the main form, but stays usable
    box->SetCaption(GTex.GetText("GI_App_About_Caption"));
    box->KeyPreview = true;

    auto* image = new TImage(box);
    image->SetParent(box);
    image->ShowApplicationIcon();
    const int iconWidth = image->Width();
    const int iconHeight = image->Height();
    image->SetBounds(iconWidth / 2, iconHeight / 2, iconWidth, iconHeight);

    TLabel* label =
        NewLabel(box, GetSectionText(GTex, "GI_App_About_Label_Reg"), image->Left() + 3 * iconWidth / 2, 0);

    auto* button = new TButton(box);
    button->SetParent(box);
    button->SetCaption(GTex.GetText("GI_App_About_Button"));
    button->SetBounds(label->Left() + label->Width() + 2 * iconWidth, iconHeight / 4, 5 * iconWidth / 2,
                      button->Height());
    button->SetDefault(true);
    button->SetCancel(true);

    const int clientWidth = button->Left() + button->Width() + iconHeight / 4;
    const int clientHeight = label->Top() + label->Height() + iconHeight / 2;
    SetWindowClientSize(box, clientWidth, clientHeight);
    CentreOverForm(box, Form);

    std::weak_ptr<char> alive = DialogsAlive;
    button->OnClick = [this, alive] {
        if (!alive.expired())
            OnAboutOk();
    };
    box->OnClose = [this, alive, box](TCloseAction& action) {
        action = caFree;
        if (alive.expired())
            return;
        if (AboutForm == box)
            AboutForm = nullptr;
        OnAboutClose();
    };
    box->OnDestroy = [this, alive, box] {
        if (!alive.expired() && AboutForm == box)
            AboutForm = nullptr;
    };
    box->ShowActive();
    SetWindowClientSize(box, clientWidth, clientHeight);  // now with the frame known
    CentreOverForm(box, Form);
    button->SetFocus();
}

void cuiMain::OnAboutOk()
{
    if (AboutForm)
        AboutForm->Close();
}

void cuiMain::OnAboutClose()
{
    if (!Form)
        return;
    Form->SetEnabled(true);
    Form->SetFocus();
}

void cuiMain::ShowHelp(int32_t context)
{
    HelpBook book;
    book.Contents = HelpContentsPage;
    book.Title = GTex.GetText("GI_Sys_AppTitle") + " Help";
    std::string page = HelpContentsPage;
    for (int i = 0; i < HelpPageCount; ++i) {
        book.Pages.push_back({HelpPages[i].Name, HelpPages[i].Html});
        if (context != 0 && HelpPages[i].Context == context)
            page = HelpPages[i].Name;
    }
    ShowHelpWindow(Form, book, page);
}
