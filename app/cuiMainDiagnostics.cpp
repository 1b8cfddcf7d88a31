// The diagnostic windows of the main controller: the free debug window, the
// memory view, the compare list and the compare base.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cuiDebugWin.h"
#include "app/cuiEeDebugWin.h"
#include "app/cuiFBitsR.h"
#include "app/cuiMain.h"
#include "core/Globals.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "platform/Button.h"
#include "platform/Form.h"
#include "platform/Memo.h"
#include "platform/MessageBox.h"
#include "platform/ModalWindow.h"
#include "platform/Panel.h"
#include "platform/PopupWindow.h"
#include "transceiver/HexByteCellHandler.h"
#include "transceiver/cmcEeprom.h"

void cuiMain::InstallDiagnostics()
{
    SetBitEditorOpener(&cuiFBitsR::OpenForByte);
}

// Gives one line per differing byte in rising address order, so equal images give an empty list. A
// byte at 0x1A going from 0x05 to 0xFF yields "001A : 05 -> FF".
std::vector<std::string> cuiMain::CompareLines(const cmcEeprom& base, const cmcEeprom& current)
{
    // One index runs over both buffers below, so the sizes must match first.
    if (base.GetSize() != current.GetSize())
        return {"Not match size !"};
    std::vector<std::string> lines;
    const uint8_t* was = base.GetData();
    const uint8_t* now = current.GetData();
    for (int32_t a = 0; a < current.GetSize(); ++a)
        if (was[a] != now[a]) {
            char line[32];
            std::snprintf(line, sizeof line, "%04X : %02X -> %02X", static_cast<unsigned>(a), was[a], now[a]);
            lines.emplace_back(line);
        }
    return lines;
}

void cuiMain::OnDiagnosticEvent(datEvent* event)
{
    // The windows below are created on the form; without it the event is dropped.
    if (!Form)
        return;
    switch (event->Type) {
    case EV_Main_DebugWin:
        new cuiDebugWin(Form);
        break;
    case EV_Main_EeDebugWin:
        new cuiEeDebugWin(Form, GTex.GetLine("GI_Sys_AppTitle", 0), &GTex, nullptr, TreeImages);
        break;
    case EV_Main_DebugCompare:
        ShowDebugCompare();
        break;
    default:
        break;
    }
}

// Lists what changed since the compare base was last set, then makes the current image the new
// base. Opened twice with no edit between, the second list is empty.
void cuiMain::ShowDebugCompare()
{
    if (!Form || !LeftPanel || !CompareImage)
        return;
    auto* window = new TPopupWindow(Form, wfDialog);
    window->SetCaption("Debug compare");
    // The window takes the place and size of the left panel, which is why the panel must exist.
    int left = 0, top = 0;
    LeftPanel->ClientOrigin(left, top);
    window->SetBounds(left, top, LeftPanel->Width(), LeftPanel->Height());

    auto* bottom = new TPanel(window);
    bottom->SetParent(window);
    bottom->SetAlign(alBottom);
    bottom->SetBevelOuter(bvNone);
    auto* close = new TButton(bottom);
    close->SetParent(bottom);
    close->SetCaption("Close");
    // Enter and Esc both press Close.
    close->SetDefault(true);
    close->SetCancel(true);
    bottom->SetHeight(close->Height());
    close->SetBounds(0, 0, close->Width(), close->Height());
    close->OnClick = [window] {
        window->ModalResult = IDOK;
        window->Hide();
    };

    auto* memo = new TMemo(window);
    memo->SetParent(window);
    // The memo fills what the bottom panel leaves free.
    memo->SetAlign(alClient);
    memo->SetReadOnly(true);
    memo->SetScrollBars(ssVertical);
    for (const std::string& line : CompareLines(*CompareImage, *Image))
        memo->AddLine(line);

    // This must follow the listing, or the images would already be equal. It precedes the modal
    // display, so the base is set however the window is closed.
    CompareImage->Assign(*Image);
    if (ShowModal(window, close) >= 0)
        delete window;
}
