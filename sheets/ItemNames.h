#pragma once

#include <cstdint>
#include <string>

#include "core/cmcHash.h"

// The vocabulary that ties definition texts to the item procedure: three
// categories and 121 items, each code being the name's place in its table.

#define MAVREL_CATEGORIES(X) X(CT_Null) X(CT_PopupMenu) X(CT_Conv)

#define MAVREL_ITEMS(X) \
    X(CL_Null) X(Flex0) X(FlexSpace) X(FlexKeyOpt) X(CL_FlexMarking) \
    X(CL_Menu_File_New) X(CL_Menu_File_Open) X(CL_Menu_File_Save) X(CL_Menu_File_SaveAs) \
    X(CL_Menu_File_Print_Current) X(CL_Menu_File_Print_All) X(CL_Menu_File_Recent) X(CL_Menu_File_Exit) \
    X(CL_Menu_Edit_Top) X(CL_Menu_View_FontSize) X(CL_Menu_View_ToolBar) X(CL_Menu_Port_Com) \
    X(CL_Menu_Port_Usb) X(CL_Menu_Com_Speed) X(CL_Menu_Clone_Read) X(CL_Menu_Clone_Write) \
    X(CL_Menu_Clone_Info) X(CL_Menu_Clone_Adj) X(CL_Model) X(CL_Help_About) X(CL_Help_Contents) \
    X(CL_Menu_Debug_Compare) X(CL_Menu_Debug_CorrectComp) X(CL_Menu_Debug_CautionCorrectComp) \
    X(CL_Menu_Debug_Window) X(CL_Menu_Debug_EeWindow) X(CL_Menu_Debug_CorrectCloneRead) \
    X(CL_Menu_Debug_CorrectCloneWrite) X(CL_EeDebugWin_Adr) X(CL_EeDebugWin_0) X(CL_EeDebugWin_1) \
    X(CL_EeDebugWin_2) X(CL_EeDebugWin_3) X(CL_EeDebugWin_4) X(CL_EeDebugWin_5) X(CL_EeDebugWin_6) \
    X(CL_EeDebugWin_7) X(CL_EeDebugWin_8) X(CL_EeDebugWin_9) X(CL_EeDebugWin_A) X(CL_EeDebugWin_B) \
    X(CL_EeDebugWin_C) X(CL_EeDebugWin_D) X(CL_EeDebugWin_E) X(CL_EeDebugWin_F) X(CallSheet) \
    X(CL_Check_MemoryCH0) X(CL_Check_MemoryCH1) X(CL_Check_MemoryCH2) X(CL_Check_MemoryCH3) \
    X(CL_Check_MemoryCH4) X(CL_Check_MemoryCH5) X(CL_Check_MemoryCH6) X(CL_Check_MemoryCH7) \
    X(CL_Check_MemoryCH8) X(CL_Check_MemoryCH9) X(CL_Check_Recall) X(CL_CloneInfo_Model) \
    X(CL_CloneInfo_Comment) X(CL_CloneInfo_WxInh) X(CL_CloneInfo_VorInh) X(CL_Debug_Info_Expert) \
    X(CL_Debug_ZCS_LOAD) X(CL_PMenu_NoItem) X(CL_PMenu_Edit) X(CL_PMenu_Help) X(CL_PMenu_Copy) \
    X(CL_PMenu_Paste) X(CL_PMenu_CarryUp) X(CL_PMenu_CarryDown) X(CL_PMenu_Clear) X(CL_PMenu_Delete) \
    X(CL_PMenu_Insert) X(CL_FBits) X(CL_Misc_ChNo_0Base) X(CL_Misc_ChNo_1Base) X(CL_Misc_ChNo_4639Only) \
    X(CL_Misc_QuarterPillar) X(CL_Misc_QuarterPillarSpecial) X(CL_Misc_SeparatorPillar_RX) \
    X(CL_Misc_SeparatorPillar_RT) X(CL_Misc_SeparatorPillar_DUP) X(CL_Misc_SeparatorPillar_Name) \
    X(CL_Misc_QuarterPillar_TX) X(CL_Bank_Name) X(CL_Mch_No) X(CL_Mch_CH_Inh) X(CL_Mch_Freq) \
    X(CL_Mch_FreqT) X(CL_Mch_FreqRT) X(CL_Mch_Dup) X(CL_Mch_Tx_Inhibit) X(CL_Mch_Name) X(CL_Mch_WxCh) \
    X(CL_Mch_Tag) X(CL_WxCh_Tag) X(CL_Common_Beep_Level) X(CL_Common_Alert) X(CL_Common_COMMENT) \
    X(CL_Common_Scan_VFO) X(CL_Common_Scan_MR) X(CL_Common_ABSS) X(CL_Common_Indication_Mode) \
    X(CL_Common_Opening_Text) X(CL_Common_Recall_Memory) X(CL_Common_Recall_Delete) \
    X(CL_Common_Recall_Exchange) X(CL_Common_Recall_Write) X(CL_Common_Adjust_Mode) X(CL_Common_VFO_Mode) \
    X(CL_Common_VFO_Tx) X(CL_Common_Memory_Write) X(CL_Common_Duplex) X(CL_Common_Display_Mode) \
    X(CL_Common_BankName_Disp) X(CL_Common_BankName_Write)

#define MAVREL_CODE(name) name,
enum : int32_t { MAVREL_CATEGORIES(MAVREL_CODE) CT_None };  // CT_None (3): the cell names no category
enum : int32_t { MAVREL_ITEMS(MAVREL_CODE) CL_None };       // CL_None (121): the cell names no item
#undef MAVREL_CODE

constexpr int32_t CategoryCount = CT_None;
constexpr int32_t ItemCount = CL_None;

// One table holds both sets, each registered on its first lookup.
extern cmcHash ItemNames;

// Index of a category name (3 for an empty name); any other name is fatal.
int32_t CategoryIndex(const char* name);
// Index of an item name (121 for an empty name); any other name is fatal.
int32_t ItemIndex(const char* name);
// Name of item 0 to 120; empty for any other index.
std::string ItemName(int32_t index);
