/*
 * Gives sheet tests an item procedure they can script, texts to build sheets from, and helpers
 * that send input as a user would. While an ItemScript lives, its static Proc is the installed
 * item procedure and files each action in Calls before asking Answer for a result. A test usually
 * calls FocusGrid first, sends input with Key or Type, which process pending messages before
 * returning, and then looks at Calls. WaitUntil serves for effects that come later.
 */
#pragma once

// A scripted item procedure and private sheet texts for driving sheets with
// keys and the mouse.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/cmcGTex.h"
#include "platform/Application.h"
#include "sheets/ItemNames.h"
#include "sheets/ItemProc.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiSheet.h"
#include "tests/common/X11Keys.h"
#include "tests/sheets/SheetTestSupport.h"

// A copy of the record's fields at the time of the call, so a test can read them after the record
// has changed or gone. ChosenItem and ChosenNumber stay -1 unless the input kind was IM_Chosen and
// a base cell was linked.
struct ActionCall {
    int32_t Code = 0;
    int32_t Operation = 0;
    uint8_t InputKind = 0;
    int32_t Item = 0, Number = 0;
    std::string Input;
    uint8_t SelFlags = 0;
    int32_t SelFirst = 0, SelLast = 0;
    int32_t ChosenItem = -1, ChosenNumber = -1;
};

// Records every action and answers through Answer; drawing only counts.
struct ItemScript {
    // Proc is static and finds its script through Current, so only one script may live at a time:
    // a second one would take over the calls, and the end of either would uninstall both.
    ItemScript()
    {
        Current = this;
        SetItemProcImplementation(&ItemScript::Proc);
    }
    ~ItemScript()
    {
        SetItemProcImplementation(nullptr);
        Current = nullptr;
    }
    static int8_t Proc(indActiveCell*, cmcCellCapsule* record, int32_t)
    {
        if (!Current || !record->Cell)
            return IR_None;
        // A record that is no action merely asks what to show. It counts as a draw only when it
        // carries a canvas, and Answer is not consulted.
        if (!record->IsAction()) {
            if (record->Canvas)
                ++Current->Draws;
            return IR_None;
        }
        ActionCall call;
        call.Code = record->Code;
        call.Operation = record->Operation;
        call.InputKind = record->InputKind;
        call.Item = record->Cell->Item;
        call.Number = record->Cell->Number;
        call.Input = record->Input;
        call.SelFlags = record->SelFlags;
        call.SelFirst = record->SelFirst;
        call.SelLast = record->SelLast;
        if (record->InputKind == IM_Chosen && record->Base && record->Base->Cell) {
            call.ChosenItem = record->Base->Cell->Item;
            call.ChosenNumber = record->Base->Cell->Number;
        }
        // Stored before Answer runs, so whatever Answer changes in the record or its cell does not
        // show in Calls.
        Current->Calls.push_back(call);
        return Current->Answer ? Current->Answer(record) : int8_t(IR_None);
    }
    std::vector<ActionCall> Calls;
    std::function<int8_t(cmcCellCapsule*)> Answer;
    int Draws = 0;
    static inline ItemScript* Current = nullptr;
};

// Sheets of our own: a sparse layout for the cursor rules, a column of
// neighbours, three popup menus and a small page for the information dialog.
inline cmcGTex& InteractTexts()
{
    // T_Move is five cells by five, counted from 0 as column,row: A at 0,0, B at 2,0, C at 1,1, D
    // at 3,1, E at 4,3 and F at 0,4, the rest carrying no item. Its basic cell names T_PMenu_A, D
    // names T_PMenu_B instead, and E gives an empty menu name. Tests that move the cursor depend
    // on these places.
    static const char* const Lines[] = {
        "#T_Move_Style",
        "(FixedCols=0)(FixedRows=0)",
        "#T_Move_BasicCell",
        "{($Basic)(PopupMenu=T_PMenu_A)}",
        "#T_Move_Cells",
        "{S(%CL_Mch_Freq[0])WH}A|{WH}.|{S(%CL_Mch_Freq[1])WH}B|{WH}.|{WH}.",
        "{WH}.|{S(%CL_Mch_Freq[2])WH}C|{WH}.|{S(%CL_Mch_Name[3])(PopupMenu=T_PMenu_B)WH}D|{WH}.",
        "{WH}.|{WH}.|{WH}.|{WH}.|{WH}.",
        "{WH}.|{WH}.|{WH}.|{WH}.|{S(%CL_Mch_Freq[4])(PopupMenu=)WH}E",
        "{S(%CL_Mch_Freq[5])WH}F|{WH}.|{WH}.|{WH}.|{WH}.",
        "#",
        "#T_PMenu_A_BasicCell",
        "{($Basic)(%CT_PopupMenu.)}",
        "#T_PMenu_A_Body",
        "+Edit...\t{(%CL_PMenu_Edit:Enter)}",
        "+Copy\t{(%CL_PMenu_Copy:Ctrl+C)}",
        "#",
        "#T_Column_Style",
        "(FixedCols=0)(FixedRows=0)",
        "#T_Column_BasicCell",
        "{($Basic)(PopupMenu=T_PMenu_C)}",
        "#T_Column_Cells",
        "{S(%CL_Mch_Freq[0])WH}A",
        "{S(%CL_Mch_Freq[1])WH}B",
        "{S(%CL_Mch_Freq[2])WH}C",
        "#",
        "#T_PMenu_C_BasicCell",
        "{($Basic)(%CT_PopupMenu.)}",
        "#T_PMenu_C_Body",
        "+Up\t{(%CL_PMenu_CarryUp:Ctrl+Up)}",
        "#",
        "#T_PMenu_B_BasicCell",
        "{($Basic)(%CT_PopupMenu.)}",
        "#T_PMenu_B_Body",
        "+Help\t{(%CL_PMenu_Help)}",
        "#",
        "#GI_AppInd_Button_OkCancel",
        "OK",
        "#",
        "#T_Info_Style",
        "#T_Info_BasicCell",
        "{($Basic)}",
        "#T_Info_Cells",
        "{WH}Model :|{S(%CL_CloneInfo_Model)WH}ZK-M31",
        "#",
        "#End_Of_Ovl",
    };
    static cmcGTex texts;
    // The static initializer attaches the lines once, on the first call. The array is static as
    // well, so it stays valid for as long as the texts may refer to it.
    static bool attached = texts.SetLineArray(Lines, int(sizeof Lines / sizeof Lines[0])) != 0;
    (void)attached;
    return texts;
}

inline QWidget* GridWidget(cuiSheet* sheet)
{
    return sheet->GetGrid()->Widget();
}

// A key as X11 brings it, with its text.
inline void Key(cuiSheet* sheet, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    X11KeyClick(GridWidget(sheet), key, modifiers);
    Application->ProcessMessages();
}

// Text typed without a key code of its own (an input method's), with its text.
inline void Type(QWidget* widget, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
    Application->ProcessMessages();
}

// The form active and the grid holding the keyboard focus, as for a user.
inline bool FocusGrid(SheetHost& host, cuiSheet* sheet)
{
    // The window must be active before the grid asks for the focus, because Qt gives keyboard
    // focus only to widgets in the active window. False means the window never became active or
    // the grid did not get the focus.
    QWidget* window = host.Form.Widget();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    sheet->GetGrid()->SetFocus();
    Application->ProcessMessages();
    return sheet->GetGrid()->Focused();
}

// Polls up to 500 times with 5 ms between, so it gives up after roughly 2.5 seconds or more. The
// condition is evaluated again for the result and must therefore bear being called repeatedly.
template <typename Condition> bool WaitUntil(Condition condition)
{
    for (int i = 0; i < 500 && !condition(); ++i) {
        Application->ProcessMessages();
        QTest::qWait(5);
    }
    return condition();
}
