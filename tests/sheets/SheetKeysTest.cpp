// Cursor moves, edge actions, typed characters, repeats and the popup menu,
// driven with key and mouse events on built sheets.
#include <gtest/gtest.h>

#include <QPoint>
#include <QTimer>

#include <set>
#include <vector>

#include "core/cmcEvMan.h"
#include "platform/MenuItem.h"
#include "platform/PopupMenu.h"
#include "platform/Tick.h"
#include "sheets/cuiMenu.h"
#include "tests/sheets/InteractTestSupport.h"

namespace {

struct Cursor {
    int Col, Row;
    // Lets whole positions be compared in the assertions; the column comes first, as in the
    // initialisers below.
    bool operator==(const Cursor& other) const { return Col == other.Col && Row == other.Row; }
};

Cursor At(cuiSheet* sheet)
{
    return {sheet->GetGrid()->Col(), sheet->GetGrid()->Row()};
}

// The sparse layout, S selectable:
//   S . S . .
//   . S . D .
//   . . . . .
//   . . . . E
//   F . . . .
struct MoveCase {
    const char* Name;
    Cursor Start;
    std::vector<Qt::Key> Keys;
    Cursor End;
};

// Positions are column, row. From (2, 0), Right finds nothing further in row 0, so it takes the
// cell nearest to row 0 in column 3, which is (3, 1). From (3, 1), Down finds column 3 empty below
// and row 2 without a selectable cell, so it reaches (4, 3). In the tie case Up has nowhere to go;
// Down then finds columns 1 and 3 equally near in row 1 and takes 1.
const MoveCase MoveCases[] = {
    {"RightGoesStraightToTheNextSelectable", {0, 0}, {Qt::Key_Right}, {2, 0}},
    {"RightWithNothingAheadTakesTheNearestInTheNextColumn", {2, 0}, {Qt::Key_Right}, {3, 1}},
    {"DownSkipsRowsWithoutSelectableCells", {3, 1}, {Qt::Key_Down}, {4, 3}},
    {"DownStraightInTheSameColumn", {0, 0}, {Qt::Key_Down}, {0, 4}},
    {"TiesInTheNeighbourSearchGoToTheLeftOne", {2, 0}, {Qt::Key_Up, Qt::Key_Down}, {1, 1}},
    {"PageDownStopsAtTheEdge", {0, 0}, {Qt::Key_PageDown}, {0, 4}},
    {"PageUpComesBack", {0, 4}, {Qt::Key_PageUp}, {0, 0}},
    {"HomeAndEndDoNothing", {2, 0}, {Qt::Key_Home, Qt::Key_End}, {2, 0}},
    {"LeftAtTheLeftEdgeStays", {0, 0}, {Qt::Key_Left}, {0, 0}},
};

class SheetMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SheetMoves, KeysMoveOverSelectableCellsOnly)
{
    SheetHost host;
    ItemScript script;
    auto sheet = host.Build("T_Move", &InteractTexts());
    ASSERT_TRUE(FocusGrid(host, sheet.get()));
    const MoveCase& c = GetParam();
    sheet->FocusCell(c.Start.Col, c.Start.Row);
    // Makes sure the start cell was really reached, so a wrong end position can only come from the
    // keys.
    ASSERT_EQ(At(sheet.get()), c.Start);
    for (Qt::Key key : c.Keys)
        Key(sheet.get(), key);
    // Column and row are compared apart, so a failure shows which of them is wrong.
    EXPECT_EQ(At(sheet.get()).Col, c.End.Col);
    EXPECT_EQ(At(sheet.get()).Row, c.End.Row);
}

INSTANTIATE_TEST_SUITE_P(Layout, SheetMoves, ::testing::ValuesIn(MoveCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SheetEdges, LeftAndRightAtTheEdgesActOnTheCursorCell)
{
    SheetHost host;
    ItemScript script;
    auto sheet = host.Build("T_Move", &InteractTexts());
    ASSERT_TRUE(FocusGrid(host, sheet.get()));
    Key(sheet.get(), Qt::Key_Left);  // at (0, 0)
    sheet->FocusCell(4, 3);
    Key(sheet.get(), Qt::Key_Right);
    sheet->FocusCell(2, 0);
    Key(sheet.get(), Qt::Key_Left);  // moves: nothing sent
    // Only the two presses with nothing further that way are sent as actions. Left from (2, 0)
    // finds (0, 0) and is used up by the move.
    ASSERT_EQ(script.Calls.size(), 2u);
    EXPECT_EQ(script.Calls[0].Code, AC_EdgeLeft);
    EXPECT_EQ(script.Calls[0].Number, 0);
    EXPECT_EQ(script.Calls[1].Code, AC_EdgeRight);
    EXPECT_EQ(script.Calls[1].Number, 4);
}

TEST(SheetKeys, TypedCharactersAndFunctionKeysReachTheItemProcedure)
{
    SheetHost host;
    ItemScript script;
    auto sheet = host.Build("T_Move", &InteractTexts());
    ASSERT_TRUE(FocusGrid(host, sheet.get()));
    QWidget* grid = GridWidget(sheet.get());
    Key(sheet.get(), Qt::Key_A);
    // The expected code is negative because the character is passed on as a signed byte: 233 - 256
    // = -23.
    Type(grid, QString::fromUtf8("\xC3\xA9"));  // e acute, 233 in the Western code page
    sheet->FocusCell(3, 1);  // D: its popup menu has no Enter entry, so Enter is a character
    Key(sheet.get(), Qt::Key_Return);
    Key(sheet.get(), Qt::Key_Backspace);
    Key(sheet.get(), Qt::Key_Escape);
    Key(sheet.get(), Qt::Key_Space);
    Key(sheet.get(), Qt::Key_Delete);  // no character
    Key(sheet.get(), Qt::Key_Period);
    // Ctrl with a letter gives the letter's place in the alphabet: A is 1, H is 8, M is 13 and Z
    // is 26. Ctrl+H and Ctrl+M therefore arrive with the same codes as Backspace and Enter.
    Key(sheet.get(), Qt::Key_A, Qt::ControlModifier);
    Key(sheet.get(), Qt::Key_H, Qt::ControlModifier);
    Key(sheet.get(), Qt::Key_M, Qt::ControlModifier);
    Key(sheet.get(), Qt::Key_Z, Qt::ControlModifier);
    Key(sheet.get(), Qt::Key_F5);
    std::vector<int32_t> codes;
    for (const ActionCall& call : script.Calls)
        codes.push_back(call.Code);
    // Thirteen keys give twelve codes, since Delete adds none. The order is checked too, so a lost
    // or doubled key shifts everything behind it.
    EXPECT_EQ(codes, (std::vector<int32_t>{97, -23, 13, 8, 27, 32, '.', 1, 8, 13, 26, AC_F5}));
    sheet->FocusCell(0, 0);
    Key(sheet.get(), Qt::Key_Return);
    // In this cell the popup menu has an entry that holds Enter, so the key arrives as that
    // entry's operation.
    EXPECT_EQ(script.Calls.back().Operation, CL_PMenu_Edit);
}

// Status texts sent, counted; an empty one clears the status line.
struct StatusCounter {
    int Cleared = 0;
    static void OnEvent(void* data, datEvent* event)
    {
        // The text pointer is tested before it is read; only a text that is present and empty
        // counts as clearing.
        if (event->Type == EV_Main_StatusText && event->Text() && !*event->Text())
            ++static_cast<StatusCounter*>(data)->Cleared;
    }
};

TEST(SheetKeys, SignKeysClearTheStatusLineAndTurnAutomaticPopupOn)
{
    SheetHost host;
    ItemScript script;
    auto sheet = host.Build("T_Move", &InteractTexts());
    ASSERT_TRUE(FocusGrid(host, sheet.get()));
    StatusCounter status;
    // The event manager is given a pointer to a local, so it must be unsubscribed with the same
    // pair before the function ends. The loop uses EXPECT, not ASSERT, because an early return
    // would skip that.
    EvMan.Subscribe(&StatusCounter::OnEvent, &status);
    for (Qt::Key key : {Qt::Key_Period, Qt::Key_Equal, Qt::Key_Comma, Qt::Key_Minus}) {
        sheet->GetPopupMenu()->SetAutoPopup(false);  // as a click leaves it
        const int before = status.Cleared;
        // Stays -1 if the key never reaches the item procedure, which then fails the comparison
        // below, as the count before is at least 0.
        int clearedAtAction = -1;
        // The lambda refers to this pass's variables, so each pass installs its own before
        // pressing the key.
        script.Answer = [&](cmcCellCapsule*) {
            clearedAtAction = status.Cleared;
            return int8_t(IR_None);
        };
        Key(sheet.get(), key);
        EXPECT_GT(clearedAtAction, before) << key;  // cleared before the character acts
        EXPECT_TRUE(sheet->GetPopupMenu()->AutoPopup()) << key;
    }
    EvMan.Unsubscribe(&StatusCounter::OnEvent, &status);
    ASSERT_EQ(script.Calls.size(), 4u);
    EXPECT_EQ(script.Calls[0].Code, '.');
    EXPECT_EQ(script.Calls[1].Code, '=');
}

TEST(SheetKeys, CtrlUpIsLeftToThePopupShortcuts)
{
    SheetHost host;
    ItemScript script;
    auto sheet = host.Build("T_Column", &InteractTexts());
    ASSERT_TRUE(FocusGrid(host, sheet.get()));
    sheet->FocusCell(0, 1);
    Key(sheet.get(), Qt::Key_Up, Qt::ControlModifier);  // the Up entry's shortcut
    EXPECT_EQ(At(sheet.get()), (Cursor{0, 1}));
    // The cursor staying put shows that the grid didn't also act on the key; the single call shows
    // that the entry ran once, for the cell in row 1.
    ASSERT_EQ(script.Calls.size(), 1u);
    EXPECT_EQ(script.Calls[0].Operation, CL_PMenu_CarryUp);
    EXPECT_EQ(script.Calls[0].Number, 1);
    Key(sheet.get(), Qt::Key_Down, Qt::ControlModifier);  // no entry takes it, nor does the grid
    EXPECT_EQ(At(sheet.get()), (Cursor{0, 1}));
    EXPECT_EQ(script.Calls.size(), 1u);
    Key(sheet.get(), Qt::Key_Up, Qt::ShiftModifier);  // Shift+Up still moves
    EXPECT_EQ(At(sheet.get()), (Cursor{0, 0}));
    Key(sheet.get(), Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);  // and so does Ctrl+Alt+Down
    EXPECT_EQ(At(sheet.get()), (Cursor{0, 1}));
}

// Global so that the sleep observer, a lambda without captures, can reach it. It outlives the test
// and is therefore emptied before use.
std::vector<uint32_t> g_sleeps;

TEST(SheetActions, RepeatsPauseFiveTimesShorterAndPaintBeforeEachPause)
{
    SheetHost host;
    ItemScript script;
    auto sheet = host.Build("T_Move", &InteractTexts());
    ASSERT_TRUE(FocusGrid(host, sheet.get()));
    g_sleeps.clear();
    SetSleepObserverForTest([](uint32_t ms) { g_sleeps.push_back(ms); });
    std::vector<int> drawsAtCall;
    script.Answer = [&](cmcCellCapsule* record) {
        // Notes how many cells had been drawn when the call came in, so a paint that happened
        // between two calls shows as a higher number.
        drawsAtCall.push_back(script.Draws);
        // The current call is already in Calls here: the first sees size 1 and asks for 0x4101,
        // which is the code of Calls[1]. The eighth sees size 8 and answers 0, which ends the
        // chain.
        record->Repeat = script.Calls.size() < 8 ? 0x4100 + int(script.Calls.size()) : 0;
        // Leaves something to paint after every call; otherwise the draw counts couldn't tell
        // whether a paint took place.
        sheet->GetGrid()->InvalidateGrid();
        return IR_None;
    };
    Key(sheet.get(), Qt::Key_F2);
    SetSleepObserverForTest(nullptr);
    ASSERT_EQ(script.Calls.size(), 8u);
    EXPECT_EQ(script.Calls[0].Code, AC_F2);
    for (size_t i = 1; i < script.Calls.size(); ++i)
        EXPECT_EQ(script.Calls[i].Code, 0x4100 + int(i));
    // Each pause is 6 ms shorter than the one before. There are seven repeats but five pauses, so
    // the last two repeats follow at once.
    EXPECT_EQ(g_sleeps, (std::vector<uint32_t>{30, 24, 18, 12, 6}));
    // Painted before each of the five pauses, not after.
    for (int i = 1; i <= 5; ++i)
        EXPECT_GT(drawsAtCall[size_t(i)], drawsAtCall[size_t(i - 1)]) << i;
    // The last repeat has no pause before it, so nothing is painted between the last two calls
    // although the grid was invalidated.
    EXPECT_EQ(drawsAtCall[7], drawsAtCall[6]);
}

TEST(SheetActions, GotoMovesTheCursorAndTheRepeatActsThere)
{
    SheetHost host;
    ItemScript script;
    auto sheet = host.Build("T_Move", &InteractTexts());
    ASSERT_TRUE(FocusGrid(host, sheet.get()));
    script.Answer = [&](cmcCellCapsule* record) {
        // Only the first call asks for the move and the repeat. The second leaves the record as it
        // came, so the chain stops after two calls.
        if (script.Calls.size() == 1) {
            record->Goto = 1;
            record->GotoCategory = CT_None;
            record->GotoItem = CL_Mch_Freq;
            record->GotoNumber = 4;
            record->Repeat = AC_Enter;
        }
        return IR_None;
    };
    SetSleepObserverForTest([](uint32_t) {});
    Key(sheet.get(), Qt::Key_F3);
    SetSleepObserverForTest(nullptr);
    // The cell with number 4 is the one at (4, 3). The repeated call must carry that number, which
    // shows that the cursor moves before the repeat is sent and not after it.
    EXPECT_EQ(At(sheet.get()), (Cursor{4, 3}));
    ASSERT_EQ(script.Calls.size(), 2u);
    EXPECT_EQ(script.Calls[1].Code, AC_Enter);
    EXPECT_EQ(script.Calls[1].Number, 4);
}

// One column of cells, each row one cell:
//   0  no item
//   1  CT_Conv CL_Mch_Freq 5
//   2  CT_Conv CL_Mch_Name 6
//   3  CT_Null CL_Mch_Freq 7
//   4  no item
cmcGTex& RedrawTexts()
{
    static const char* const Lines[] = {
        "#T_Redraw_Style",
        "(FixedCols=0)(FixedRows=0)",
        "#T_Redraw_BasicCell",
        "{($Basic)}",
        "#T_Redraw_Cells",
        "{WH}-",
        "{(%CT_Conv.CL_Mch_Freq[5])WH}a",
        "{(%CT_Conv.CL_Mch_Name[6])WH}b",
        "{(%CT_Null.CL_Mch_Freq[7])WH}c",
        "{WH}-",
        "#",
        "#End_Of_Ovl",
    };
    // Local statics, so the lines are attached on the first call only and later calls return the
    // same object.
    static cmcGTex texts;
    static bool attached = texts.SetLineArray(Lines, int(sizeof Lines / sizeof Lines[0])) != 0;
    (void)attached;
    return texts;
}

struct RedrawCase {
    int Event;
    // Sent as the event's last argument: the category, item or number to match. It is 0 for the
    // event that redraws everything.
    intptr_t P2;
    std::set<int> Rows;
};

// Each expected block of rows is closed by rows that must stay as drawn, so
// that the repainted area shows which cells were invalidated.
TEST(SheetEvents, RedrawEventsInvalidateTheMatchingCells)
{
    SheetHost host;
    ItemScript script;
    auto sheet = host.Build("T_Redraw", &RedrawTexts());
    cuiGrid* grid = sheet->GetGrid();
    ASSERT_EQ(grid->RowCount(), 5);
    std::set<int> drawn;
    // The original handler is kept and called from the wrapper, so cells are still drawn while
    // their rows are noted. It is put back at the end because the wrapper refers to locals that
    // are destroyed before the sheet.
    auto draw = grid->OnDrawCell;
    grid->OnDrawCell = [&](TCustomGrid* sender, int col, int row, const TRect& rect, TGridDrawState state) {
        drawn.insert(row);
        draw(sender, col, row, rect, state);
    };
    grid->InvalidateGrid();
    // The first full paint has to be over, or its rows would be taken for the result of the first
    // event.
    ASSERT_TRUE(WaitUntil([&] { return drawn.size() == 5; }));
    // Rows 1 to 3 hold the numbers 5, 6 and 7; rows 0 and 4 have no item and must never be
    // redrawn. The two range events include their limit: up to 6 gives rows 1 and 2, from 6 gives
    // rows 2 and 3.
    const RedrawCase cases[] = {
        {EV_Sheet_RedrawAll, 0, {1, 2, 3}},
        {EV_Sheet_RedrawCategory, CT_Conv, {1, 2}},
        {EV_Sheet_RedrawItem, CL_Mch_Name, {2}},
        {EV_Sheet_RedrawNumber, 7, {3}},
        {EV_Sheet_RedrawUpTo, 6, {1, 2}},
        {EV_Sheet_RedrawFrom, 6, {2, 3}},
    };
    for (const RedrawCase& c : cases) {
        SCOPED_TRACE(c.Event);
        // Paints still waiting from the case before are handled first, so that they don't land in
        // the emptied set.
        Application->ProcessMessages();
        drawn.clear();
        EvMan.Send(c.Event, 0, c.P2);
        EXPECT_TRUE(WaitUntil([&] { return !drawn.empty(); }));
        // The wait ends with the first row drawn. The remaining paint is let through before
        // comparing, so a row too many is noticed as well as one too few.
        Application->ProcessMessages();
        EXPECT_EQ(drawn, c.Rows);
    }
    grid->OnDrawCell = draw;
}

TEST(SheetMouse, DoubleClickOnTheCursorCellActsAndElsewhereNot)
{
    SheetHost host;
    ItemScript script;
    auto sheet = host.Build("T_Move", &InteractTexts());
    ASSERT_TRUE(FocusGrid(host, sheet.get()));
    cuiGrid* grid = sheet->GetGrid();
    QWidget* viewport = GridWidget(sheet.get())->findChild<QWidget*>("qt_scrollarea_viewport");
    ASSERT_NE(viewport, nullptr);
    auto centre = [&](int col, int row) {
        TRect rect = grid->CellRect(col, row);
        return QPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    };
    // The single click brings the cursor to the cell first, since a double click acts only on the
    // cell the cursor is on.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre(2, 0));
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, centre(2, 0));
    Application->ProcessMessages();
    ASSERT_EQ(At(sheet.get()), (Cursor{2, 0}));  // the first press moved the cursor
    ASSERT_EQ(script.Calls.size(), 1u);
    EXPECT_EQ(script.Calls[0].Code, AC_DblClick);
    EXPECT_EQ(script.Calls[0].Number, 1);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, centre(1, 2));  // not selectable
    Application->ProcessMessages();
    EXPECT_EQ(script.Calls.size(), 1u);
    EXPECT_EQ(At(sheet.get()), (Cursor{2, 0}));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, centre(1, 2));
    // The middle button does not double-click: two presses on the cursor cell do nothing.
    QTest::mousePress(viewport, Qt::MiddleButton, Qt::NoModifier, centre(2, 0));
    QTest::mouseRelease(viewport, Qt::MiddleButton, Qt::NoModifier, centre(2, 0));
    QTest::mouseDClick(viewport, Qt::MiddleButton, Qt::NoModifier, centre(2, 0));
    QTest::mouseRelease(viewport, Qt::MiddleButton, Qt::NoModifier, centre(2, 0));
    Application->ProcessMessages();
    EXPECT_EQ(script.Calls.size(), 1u);
}

// Builds of the per-cell popup menu, counted by the offer to the main menu.
struct BuildCounter {
    int Builds = 0;
    static void OnEvent(void* data, datEvent* event)
    {
        // Counts the event and not the menu itself, so a rebuild shows even if the new menu has
        // the same entries.
        if (event->Type == EV_Menu_BuildSub)
            ++static_cast<BuildCounter*>(data)->Builds;
    }
};

TEST(SheetPopup, MenuIsBuiltOncePerPopupKey)
{
    SheetHost host;
    ItemScript script;
    auto sheet = host.Build("T_Move", &InteractTexts());
    BuildCounter counter;
    EvMan.Subscribe(&BuildCounter::OnEvent, &counter);
    ASSERT_TRUE(FocusGrid(host, sheet.get()));
    ASSERT_NE(sheet->GetMenu(), nullptr);
    EXPECT_EQ(sheet->GetMenuName(), "T_PMenu_A");
    // Focusing the grid may already build the menu, so the later counts are taken relative to this
    // one.
    const int afterFocus = counter.Builds;
    Key(sheet.get(), Qt::Key_Right);  // B: same key
    Key(sheet.get(), Qt::Key_Down);   // C: same key
    EXPECT_EQ(counter.Builds, afterFocus);
    sheet->FocusCell(3, 1);  // D: another key
    EXPECT_EQ(counter.Builds, afterFocus + 1);
    EXPECT_EQ(sheet->GetMenuName(), "T_PMenu_B");
    EXPECT_EQ(sheet->GetPopupMenu()->Items()->Count(), 1);
    // Only the menu of the latest key is kept. Returning to the first key therefore costs another
    // build, two more than after the focus.
    sheet->FocusCell(1, 1);  // back to the first key: built again
    EXPECT_EQ(counter.Builds, afterFocus + 2);
    EvMan.Unsubscribe(&BuildCounter::OnEvent, &counter);
}

TEST(SheetPopup, EntryActsOnTheCursorCellWithItsOperation)
{
    SheetHost host;
    ItemScript script;
    auto sheet = host.Build("T_Move", &InteractTexts());
    ASSERT_TRUE(FocusGrid(host, sheet.get()));
    sheet->FocusCell(2, 0);
    Key(sheet.get(), Qt::Key_C, Qt::ControlModifier);  // the Copy entry's shortcut
    ASSERT_EQ(script.Calls.size(), 1u);
    // Taken as a shortcut, the key brings the entry's operation and no character; as a typed
    // character Ctrl+C would have been code 3.
    EXPECT_EQ(script.Calls[0].Code, 0);
    EXPECT_EQ(script.Calls[0].Operation, CL_PMenu_Copy);
    EXPECT_EQ(script.Calls[0].Number, 1);
}

TEST(SheetPopup, RightButtonMovesTheCursorAndOpensTheMenu)
{
    SheetHost host;
    ItemScript script;
    auto sheet = host.Build("T_Move", &InteractTexts());
    ASSERT_TRUE(FocusGrid(host, sheet.get()));
    cuiGrid* grid = sheet->GetGrid();
    QWidget* viewport = GridWidget(sheet.get())->findChild<QWidget*>("qt_scrollarea_viewport");
    TRect rect = grid->CellRect(1, 1);
    bool opened = false;
    // The menu is closed by a zero timer, which fires as soon as events are handled again with the
    // menu open. Without it the menu would stay up waiting for a choice.
    sheet->GetPopupMenu()->OnPopup = [&] {
        opened = true;
        QTimer::singleShot(0, [&] { sheet->GetPopupMenu()->CloseMenu(); });
    };
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(rect.Left + 2, rect.Top + 2));
    Application->ProcessMessages();
    EXPECT_TRUE(opened);
    // The cursor started at (0, 0), so the right click itself moved it to the cell the menu is
    // for.
    EXPECT_EQ(At(sheet.get()), (Cursor{1, 1}));
}

}  // namespace
