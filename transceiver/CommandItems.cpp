/*
 * Carries out the commands of menus, tool bar and sheet links and sets the state of their entries.
 * RunCommandItem starts a command only when the record's code is AC_Enter, but works out ticks,
 * greying and hiding on other calls too, so an entry can be brought up to date without being
 * chosen. The work itself goes to MainAccess or, for the identification, out as an event; the
 * settings behind the ticks come from the global Environ.
 */
#include "transceiver/ItemCases.h"

#include <cstdio>
#include <string>

#include "environ/cmcRecent.h"
#include "environ/indEnviron.h"
#include "core/Globals.h"
#include "platform/CodePage.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiSheet.h"
#include "transceiver/ItemCall.h"
#include "transceiver/MainAccess.h"

namespace {

void SetState(cmcCellObj* cell, uint8_t bits, bool on)
{
    // Only adds bits. A false condition leaves a bit that is already set as it is, so nothing here
    // unticks or enables an entry.
    if (on)
        cell->State |= bits;
}

// A recent-file entry shows "&n name"; an empty one is disabled, and hidden
// unless it is the first, so that the menu keeps one line for the list.
void RecentFileItem(ItemCall& call, bool enter)
{
    cmcCellObj* cell = call.Cell;
    const int32_t n = cell->Number;
    std::string text, path;
    // Without a recent list both texts stay empty: the entry is disabled below and Enter opens
    // nothing.
    if (Environ.Recent) {
        text = FileNameText(Environ.Recent->DisplayName(n, call.Main.GetLastFolder()));
        path = Environ.Recent->FullName(n);
    }
    if (text.empty()) {
        cell->State |= CS_Disabled;
        SetState(cell, CS_Hidden, n != 0);
    } else {
        char caption[16];
        // Entries count from 0 but captions from 1, so entry 0 reads "&1 " and the name, with &
        // marking the access key. The buffer has room for the longest int with its sign.
        std::snprintf(caption, sizeof caption, "&%d ", static_cast<int>(n) + 1);
        call.Record->Display = caption + text;
        cell->SetText(call.Record->Display.c_str());
        cell->State |= CS_CaptionSet;
    }
    // The list changes when the file opens: both texts were taken before.
    if (enter && !path.empty())
        call.Main.OpenFile(path);
}

}  // namespace

void RunCommandItem(ItemCall& call)
{
    MainAccess& main = call.Main;
    cmcCellObj* cell = call.Cell;
    const int32_t n = cell->Number;
    const bool enter = call.Record->Code == AC_Enter;
    switch (cell->Item) {
    case CL_Menu_File_New:
        if (enter)
            main.FileNew();
        break;
    case CL_Menu_File_Open:
        if (enter)
            main.FileOpenDialog();
        break;
    case CL_Menu_File_Save:
        if (enter) {
            // A file that has no name yet cannot be saved in place, so Save turns into Save As.
            if (main.IsUntitled())
                main.FileSaveAsDialog();
            else
                main.SaveFile(main.GetFileName());
        }
        break;
    case CL_Menu_File_SaveAs:
        if (enter)
            main.FileSaveAsDialog();
        break;
    case CL_Menu_File_Print_Current: {
        const int32_t mode = main.OpenSheetMode();
        // A negative mode counts as not printable. Enter tests the same condition as the greying,
        // so a key that still reaches a disabled entry prints nothing.
        const bool printable = mode >= 0 && (mode & SM_NoPrint) == 0;
        SetState(cell, CS_Disabled, !printable);
        if (enter && printable)
            main.PrintStart(0);
        break;
    }
    case CL_Menu_File_Print_All:
        if (enter)
            main.PrintStart(1);
        break;
    case CL_Menu_File_Recent:
        RecentFileItem(call, enter);
        break;
    case CL_Menu_File_Exit:
        if (enter)
            main.ExitProgram();
        break;
    case CL_Menu_View_FontSize:
        if (enter)
            main.SetFontSize(n);
        // The tick is worked out after the command, so it compares with what Environ holds by
        // then.
        SetState(cell, CS_Checked, n == Environ.FontSizePercentage);
        break;
    case CL_Menu_View_ToolBar:
        if (enter)
            main.ToggleToolBar();
        // Only bit 0 decides the tick; other bits of the setting have no say.
        SetState(cell, CS_Checked, (Environ.ToolbarVisible & 1) != 0);
        break;
    case CL_Menu_Port_Com:
        if (enter)
            main.SelectComPort(n);
        SetState(cell, CS_Checked, n == Environ.ComPort);
        break;
    case CL_Menu_Port_Usb:
        if (enter)
            main.ComPortDialog();
        // Ports above 4 are ticked here: with ComPort 7 this entry carries the tick, while a
        // numbered port entry does so only if its own number is 7.
        SetState(cell, CS_Checked, Environ.ComPort > 4);
        break;
    case CL_Menu_Com_Speed:
        if (enter)
            main.SelectComSpeed(n);
        SetState(cell, CS_Checked, n == Environ.ComSpeedHigh);
        break;
    case CL_Menu_Clone_Read:
        if (enter)
            main.CloneRead();
        break;
    case CL_Menu_Clone_Write:
        if (enter)
            main.CloneWrite();
        break;
    case CL_Menu_Clone_Info:
        // The model-specific controller runs the identification.
        if (enter)
            EvMan.Send(EV_Clone_InfoCommand, 0, 0);
        break;
    case CL_Menu_Clone_Adj:
        // The setting guards the command as well as the entry's look, so hiding is not the only
        // thing that blocks it.
        if (enter && Environ.AdjustEnabled)
            main.CloneAdjust();
        SetState(cell, CS_Disabled | CS_Hidden, Environ.AdjustEnabled == 0);
        break;
    case CL_Model:
        if (enter)
            main.SetModel(static_cast<int8_t>(n), 1);
        SetState(cell, CS_Checked, n == Environ.ModelType);
        break;
    case CL_Help_About:
        if (enter)
            main.ShowAbout();
        break;
    case CL_Help_Contents:
        if (enter)
            main.ShowHelp(0);
        break;
    case CallSheet:
        // A cell whose sheet name is null or empty opens nothing.
        if (enter && cell->Value && cell->Value[0])
            main.OpenSheet(cell->Value);
        break;
    default:
        break;
    }
}
