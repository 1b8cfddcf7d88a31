// The in-place editor's commit and cancel paths, and the line selection by
// Shift and by the mouse, on the memory-channel sheet.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QPoint>
#include <QScrollBar>
#include <QWheelEvent>

#include <vector>

#include "core/cmcEvMan.h"
#include "platform/InplaceEdit.h"
#include "tests/sheets/InteractTestSupport.h"

namespace {

// Fixture for editing and line selection on the memory-channel sheet. SetUp puts the cursor on the
// frequency cell of channel 3 and keeps its position in col and row, so the tests state what they
// expect relative to that cell. The script plays the part of the item procedure: it answers each
// call and its Calls list is what the tests read back. Members are destroyed in reverse order, so
// the sheet goes before the script and the host it was built on.
class SheetEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        sheet = host.Build("GI_Sheet_MemoryCH");
        // A fatal failure here or below keeps googletest from running the test body, so the tests
        // can rely on a focused grid and a valid col and row.
        ASSERT_TRUE(FocusGrid(host, sheet.get()));
        ASSERT_TRUE(FindCell(sheet.get(), CL_Mch_Freq, 3, col, row));
        sheet->FocusCell(col, row);
        // Enter on a frequency (the popup's Edit entry holds the key) opens
        // the editor with the value and a selection.
        script.Answer = [](cmcCellCapsule* record) -> int8_t {
            // Both forms of Enter are accepted: the plain key code, and the Edit operation that
            // arrives when the popup entry takes the key.
            bool enter = record->Code == AC_Enter || record->Operation == CL_PMenu_Edit;
            if (record->InputKind == IM_Key && enter && record->Cell->Item == CL_Mch_Freq) {
                record->Display = "118.000";
                // SelStart counts from zero, so 4 skips "118." and a length of 3 selects the "000"
                // behind the point.
                record->SelStart = 4;
                record->SelLength = 3;
                return IR_Edit;
            }
            // The text coming back from the editor is accepted as a change; other input does
            // nothing. Tests that need another answer replace script.Answer after this.
            return record->InputKind == IM_Text ? IR_Changed : IR_None;
        };
    }
    // The result may be null, so callers assert on it before use. The pointer stays usable after
    // the editor closes: closing only hides it, and the tests go on asking it for Visible().
    TInplaceEdit* OpenEditor()
    {
        Key(sheet.get(), Qt::Key_Return);
        return sheet->GetEditor();
    }
    // A commit is recognised by its input kind, IM_Text. The key that opened the editor is
    // recorded in Calls too but has another kind, so it isn't counted.
    int Commits() const
    {
        int n = 0;
        for (const ActionCall& call : script.Calls)
            n += call.InputKind == IM_Text;
        return n;
    }

    SheetHost host;
    ItemScript script;
    std::unique_ptr<cuiSheet> sheet;
    int col = 0, row = 0;
};

TEST_F(SheetEdit, EnterOpensTheEditorOverTheCellWithTextAndSelection)
{
    TInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Showing());
    EXPECT_TRUE(editor->Focused());
    EXPECT_EQ(editor->Text(), "118.000");
    EXPECT_EQ(editor->SelStart(), 4);
    EXPECT_EQ(editor->SelLength(), 3);
    // CellRect is relative to the grid while the editor's position is relative to the grid's
    // parent, hence the added Left() and Top(). Horizontally the editor must match the cell
    // exactly; vertically it only has to stay within it.
    TRect cell = sheet->GetGrid()->CellRect(col, row);
    EXPECT_EQ(editor->Left(), cell.Left + sheet->GetGrid()->Left());
    EXPECT_EQ(editor->Width(), cell.Width());
    EXPECT_GE(editor->Top(), cell.Top + sheet->GetGrid()->Top());
    EXPECT_LE(editor->Top() + editor->Height(), cell.Bottom + sheet->GetGrid()->Top());
}

TEST_F(SheetEdit, EnterCommitsTheTypedTextForTheEditedCell)
{
    TInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    QWidget* box = editor->Widget();
    // End drops the selection and puts the caret behind the last character, so "5" is appended and
    // "118.0005" results. Without it the typed character would replace the selected "000" and give
    // "118.5".
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, "5");
    QTest::keyClick(box, Qt::Key_Return);
    Application->ProcessMessages();
    ASSERT_EQ(Commits(), 1);
    const ActionCall& commit = script.Calls.back();
    // A commit carries its text in Input and no key code, so Code is 0 although Enter caused it.
    EXPECT_EQ(commit.Code, 0);
    EXPECT_EQ(commit.Input, "118.0005");
    EXPECT_EQ(commit.Item, CL_Mch_Freq);
    EXPECT_EQ(commit.Number, 3);
    EXPECT_FALSE(editor->Visible());
    EXPECT_TRUE(sheet->GetGrid()->Focused());
}

TEST_F(SheetEdit, EscClosesWithoutCalling)
{
    TInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // Taken after opening, because the Enter that opened the editor is itself a recorded call. The
    // typed "9" must then be dropped without any further call.
    const size_t before = script.Calls.size();
    QTest::keyClicks(editor->Widget(), "9");
    QTest::keyClick(editor->Widget(), Qt::Key_Escape);
    Application->ProcessMessages();
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(script.Calls.size(), before);
    EXPECT_TRUE(sheet->GetGrid()->Focused());
}

struct LeaveCase {
    const char* Name;
    Qt::Key Key;
    // Signed distance from the edited row to the row where the cursor must end; -1 is one row up.
    int RowsMoved;
};

class SheetEditLeave : public SheetEdit, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SheetEditLeave, CommitsThenMoves)
{
    TInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // Nothing is typed first: leaving by a move key commits even when the text is as it was
    // opened.
    QTest::keyClick(editor->Widget(), GetParam().Key);
    Application->ProcessMessages();
    ASSERT_EQ(Commits(), 1);
    // The commit must be the last call and still name channel 3, although the cursor has moved on
    // by the time this is checked. With PageDown the cursor ends at row + 10.
    EXPECT_EQ(script.Calls.back().Number, 3);
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(sheet->GetGrid()->Col(), col);
    EXPECT_EQ(sheet->GetGrid()->Row(), row + GetParam().RowsMoved);
}

INSTANTIATE_TEST_SUITE_P(Keys, SheetEditLeave,
                         ::testing::Values(LeaveCase{"Down", Qt::Key_Down, 1}, LeaveCase{"Up", Qt::Key_Up, -1},
                                           LeaveCase{"PageDown", Qt::Key_PageDown, 10}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SheetEdit, ClickOnAnotherCellCommitsForTheEditedCell)
{
    TInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    int otherCol = 0, otherRow = 0;
    ASSERT_TRUE(FindCell(sheet.get(), CL_Mch_Name, 5, otherCol, otherRow));
    TRect rect = sheet->GetGrid()->CellRect(otherCol, otherRow);
    // Qt gives the inner widget of a scroll area this object name. Mouse events have to go to it,
    // as it and not the surrounding frame receives them, and CellRect's coordinates are used in it
    // unchanged.
    QWidget* viewport = GridWidget(sheet.get())->findChild<QWidget*>("qt_scrollarea_viewport");
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(rect.Left + 2, rect.Top + 2));
    Application->ProcessMessages();
    ASSERT_EQ(Commits(), 1);
    // The click moves the cursor to the name of channel 5, but the text belongs to the cell the
    // editor was opened on, so the commit must carry the frequency of channel 3.
    EXPECT_EQ(script.Calls.back().Item, CL_Mch_Freq);
    EXPECT_EQ(script.Calls.back().Number, 3);
    EXPECT_EQ(sheet->GetGrid()->Col(), otherCol);
    EXPECT_EQ(sheet->GetGrid()->Row(), otherRow);
}

TEST_F(SheetEdit, CommitEventCommitsAnOpenEditor)
{
    TInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EvMan.Send(EV_Edit_Commit, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(Commits(), 1);
    EXPECT_FALSE(editor->Visible());
    EvMan.Send(EV_Edit_Commit, 0, 0);  // nothing open: nothing sent
    EXPECT_EQ(Commits(), 1);
}

TEST_F(SheetEdit, EditorAnsweringEditAgainOnCommitStillCloses)
{
    // Answers every call with IR_Edit, the commit included. The first such answer opens the
    // editor; the one given to the commit must not keep it open or open it again.
    script.Answer = [](cmcCellCapsule* record) -> int8_t {
        record->Display = "x";
        return IR_Edit;
    };
    TInplaceEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->Visible());
    QTest::keyClick(editor->Widget(), Qt::Key_Return);
    Application->ProcessMessages();
    EXPECT_EQ(Commits(), 1);
    EXPECT_FALSE(editor->Visible());
}

// Line selection.
int LineMarkedRows(cuiSheet* sheet)
{
    int rows = 0;
    cuiGrid* grid = sheet->GetGrid();
    for (int r = 0; r < grid->RowCount(); ++r) {
        // A row counts only if every column right of the fixed ones is marked, so a partly marked
        // line adds nothing and shows up as a wrong total. Fixed rows are walked too, which
        // catches a mark set on a heading.
        bool all = true;
        for (int c = grid->FixedCols(); c < grid->ColCount(); ++c)
            all = all && (sheet->Slot(c, r).Flags & SF_LineMark);
        rows += all;
    }
    return rows;
}

TEST_F(SheetEdit, ShiftDownTwiceMarksThreeLinesAndCarriesTheRange)
{
    // The first Shift+Down anchors the selection at the cursor row, so two steps cover row to row
    // + 2, which is three lines.
    Key(sheet.get(), Qt::Key_Down, Qt::ShiftModifier);
    Key(sheet.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(sheet->MultiSelectionActive());
    EXPECT_EQ(LineMarkedRows(sheet.get()), 3);
    for (int r = row; r <= row + 2; ++r)
        EXPECT_TRUE(sheet->Slot(col, r).Flags & SF_Selected) << r;
    // An action sees the range, and ends the selection unless it asks for one.
    Key(sheet.get(), Qt::Key_F4);
    ASSERT_FALSE(script.Calls.empty());
    // Bit 1 of SelFlags tells the item procedure that SelFirst and SelLast hold a range. The
    // anchor is channel 3 and two steps down is channel 5, so the range is 3 to 5, both ends
    // included.
    EXPECT_EQ(script.Calls.back().SelFlags & 1, 1);
    EXPECT_EQ(script.Calls.back().SelFirst, 3);
    EXPECT_EQ(script.Calls.back().SelLast, 5);
    EXPECT_FALSE(sheet->MultiSelectionActive());
    EXPECT_EQ(LineMarkedRows(sheet.get()), 0);
}

TEST_F(SheetEdit, PlainDownClearsEveryMark)
{
    Key(sheet.get(), Qt::Key_Down, Qt::ShiftModifier);
    Key(sheet.get(), Qt::Key_Down, Qt::ShiftModifier);
    Key(sheet.get(), Qt::Key_Down);
    EXPECT_FALSE(sheet->MultiSelectionActive());
    EXPECT_EQ(LineMarkedRows(sheet.get()), 0);
    int selected = 0;
    // Every cell is searched, fixed ones too, so a flag left behind anywhere shows. The comparison
    // with 0 turns the masked flag into 0 or 1, so the sum counts cells and not flag values.
    for (int r = 0; r < sheet->GetGrid()->RowCount(); ++r)
        for (int c = 0; c < sheet->GetGrid()->ColCount(); ++c)
            selected += (sheet->Slot(c, r).Flags & SF_Selected) != 0;
    EXPECT_EQ(selected, 1);  // the cursor cell only
}

TEST_F(SheetEdit, RangeAnswerSelectsTheNumbersOfTheItem)
{
    script.Answer = [](cmcCellCapsule* record) -> int8_t {
        // Bit 2 is the answer's request for a selection, set beside whatever bits came in.
        // Channels 3 to 6 make four lines; the cursor is on channel 3, so the anchor lands three
        // rows below it.
        record->SelFlags |= 2;
        record->SelFirst = 3;
        record->SelLast = 6;
        return IR_None;
    };
    Key(sheet.get(), Qt::Key_F6);
    EXPECT_TRUE(sheet->MultiSelectionActive());
    EXPECT_EQ(LineMarkedRows(sheet.get()), 4);
    EXPECT_EQ(sheet->GetAnchorRow(), row + 3);  // the far end from the acted cell
}

TEST_F(SheetEdit, ChangedAnswerEndsTheSelection)
{
    // The selection must exist before the character is typed, or its absence at the end would
    // prove nothing.
    Key(sheet.get(), Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(sheet->MultiSelectionActive());
    script.Answer = [](cmcCellCapsule*) -> int8_t { return IR_Changed; };
    Type(GridWidget(sheet.get()), "+");
    EXPECT_FALSE(sheet->MultiSelectionActive());
}

TEST_F(SheetEdit, DragWithTheButtonHeldExtendsTheSelection)
{
    QWidget* viewport = GridWidget(sheet.get())->findChild<QWidget*>("qt_scrollarea_viewport");
    cuiGrid* grid = sheet->GetGrid();
    // The rectangle is read anew for each point, and the offset of 2 puts the point inside the
    // cell instead of on its border.
    auto at = [&](int r) {
        TRect rect = grid->CellRect(col, r);
        return QPoint(rect.Left + 2, rect.Top + 2);
    };
    // The press sets the anchor at row and the moves carry the cursor to row + 2, so three lines
    // are marked and must stay marked after the release.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(row));
    QTest::mouseMove(viewport, at(row + 1));
    QTest::mouseMove(viewport, at(row + 2));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(row + 2));
    Application->ProcessMessages();
    EXPECT_EQ(grid->Row(), row + 2);
    EXPECT_TRUE(sheet->MultiSelectionActive());
    EXPECT_EQ(LineMarkedRows(sheet.get()), 3);
}

TEST_F(SheetEdit, ShiftClickExtendsFromTheAnchor)
{
    QWidget* viewport = GridWidget(sheet.get())->findChild<QWidget*>("qt_scrollarea_viewport");
    TRect rect = sheet->GetGrid()->CellRect(col, row + 3);
    // No click came before, so the anchor is the cell SetUp focused. Row to row + 3 gives four
    // lines.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(rect.Left + 2, rect.Top + 2));
    Application->ProcessMessages();
    EXPECT_EQ(LineMarkedRows(sheet.get()), 4);
}

// Scrolling with the editor open: the editor does not move with the cells, so
// whatever scrolls commits it for the cell it was opened on and closes it.
enum class Scroll { Wheel, ScrollBar, Resize };

struct ScrollCase {
    const char* Name;
    Scroll How;
};

// The editor open over a channel's name on a sheet that shows a few channels.
class EditingName : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.Form.SetBounds(0, 0, 700, 240);  // a few channels in view
        sheet = host.Build("GI_Sheet_MemoryCH");
        ASSERT_TRUE(FocusGrid(host, sheet.get()));
        // There must be more rows than fit, otherwise none of the scrolling tests could move the
        // cells.
        ASSERT_LT(Grid()->VisibleRowCount(), Grid()->RowCount() - Grid()->FixedRows());
        script.Answer = [](cmcCellCapsule* record) -> int8_t {
            // Enter reaches the item as the popup's Edit entry, whose shortcut it is.
            bool enter = record->Code == AC_Enter || record->Operation == CL_PMenu_Edit;
            if (record->InputKind == IM_Key && enter && record->Cell->Item == CL_Mch_Name) {
                record->Display = "NAME";
                // The whole of "NAME" is selected, so the first typed character replaces it:
                // typing "AB" leaves "AB", not "NAMEAB".
                record->SelStart = 0;
                record->SelLength = 4;
                return IR_Edit;
            }
            return record->InputKind == IM_Text ? IR_Changed : IR_None;
        };
    }
    cuiGrid* Grid() { return sheet->GetGrid(); }
    QWidget* Viewport() { return GridWidget(sheet.get())->findChild<QWidget*>("qt_scrollarea_viewport"); }
    // Enter on the name of a channel, then typing without Enter.
    TInplaceEdit* TypeInName(int number, const char* text)
    {
        int c = 0, r = 0;
        // ASSERT macros return without a value and can't be used in a function that returns a
        // pointer. The failure is therefore added by hand and null returned, which callers must
        // check.
        if (!FindCell(sheet.get(), CL_Mch_Name, number, c, r)) {
            ADD_FAILURE() << "no name cell " << number;
            return nullptr;
        }
        sheet->FocusCell(c, r);
        Key(sheet.get(), Qt::Key_Return);
        TInplaceEdit* editor = sheet->GetEditor();
        // A non-null editor may be one that has closed and is merely hidden, so visibility is
        // tested as well.
        if (!editor || !editor->Visible()) {
            ADD_FAILURE() << "no editor at " << c << "," << r << " calls " << script.Calls.size() << " rect "
                          << Grid()->CellRect(c, r).Width() << "x" << Grid()->CellRect(c, r).Height();
            return nullptr;
        }
        QTest::keyClicks(editor->Widget(), text);
        Application->ProcessMessages();
        return editor;
    }
    void Wheel(int angle)
    {
        // The event is sent straight to the viewport, so it arrives there even if the editor lies
        // under this point. One wheel notch is 120; a negative angle scrolls towards the end.
        QPoint at(Grid()->ClientWidth() / 2, Grid()->ClientHeight() / 2);
        QWheelEvent wheel(at, Viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Viewport(), &wheel);
        Application->ProcessMessages();
    }
    std::vector<ActionCall> Commits() const
    {
        // The calls are copied, so a result is a snapshot that later calls don't change.
        std::vector<ActionCall> commits;
        for (const ActionCall& call : script.Calls)
            if (call.InputKind == IM_Text)
                commits.push_back(call);
        return commits;
    }

    SheetHost host;
    ItemScript script;
    std::unique_ptr<cuiSheet> sheet;
};

class SheetEditScroll : public EditingName, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(SheetEditScroll, CommitsForTheEditedCellBeforeTheCellsMove)
{
    int number = 1;
    if (GetParam().How == Scroll::Resize) {
        // Scrolled to the end, editing a channel there; a taller window then
        // brings the first channels back into view.
        Grid()->SetTopRow(Grid()->RowCount());
        number = 19;
    }
    // Read after any scrolling above and before the editor opens. The check below makes sure that
    // focusing and typing didn't scroll, so a later difference comes from the action under test.
    const int topBefore = Grid()->TopRow();
    TInplaceEdit* editor = TypeInName(number, "AB");
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(Grid()->TopRow(), topBefore);
    ASSERT_TRUE(Commits().empty());
    int topAtCommit = -1;
    // Installed only now, because opening the editor needs the fixture's answer. It notes the top
    // row at the moment the text arrives; the initial -1 matches no real row, so a commit that
    // never came can't pass.
    script.Answer = [&](cmcCellCapsule* record) -> int8_t {
        if (record->InputKind == IM_Text)
            topAtCommit = Grid()->TopRow();
        return IR_Changed;
    };
    switch (GetParam().How) {
    case Scroll::Wheel:
        Wheel(-120);
        break;
    case Scroll::ScrollBar: {
        QScrollBar* vertical = static_cast<QAbstractScrollArea*>(GridWidget(sheet.get()))->verticalScrollBar();
        ASSERT_TRUE(vertical->isVisible());
        // Moves the bar by a page through the same slider action as a click beside its handle.
        vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
        Application->ProcessMessages();
        break;
    }
    case Scroll::Resize:
        host.Form.SetBounds(0, 0, 700, 900);
        Application->ProcessMessages();
        break;
    }
    ASSERT_NE(Grid()->TopRow(), topBefore);  // the cells did move
    const std::vector<ActionCall> commits = Commits();
    // Exactly one: closing the editor and giving the focus back to the grid must not send the text
    // a second time.
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].Item, CL_Mch_Name);
    EXPECT_EQ(commits[0].Number, number);
    EXPECT_EQ(commits[0].Input, "AB");
    EXPECT_EQ(topAtCommit, topBefore);  // committed before the scroll
    EXPECT_FALSE(editor->Visible());
    EXPECT_TRUE(Grid()->Focused());
}

INSTANTIATE_TEST_SUITE_P(Ways, SheetEditScroll,
                         ::testing::Values(ScrollCase{"Wheel", Scroll::Wheel}, ScrollCase{"ScrollBar", Scroll::ScrollBar},
                                           ScrollCase{"Resize", Scroll::Resize}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A wheel turn that moves nothing leaves the editor open over its cell.
TEST_F(SheetEditScroll, WheelAtTheTopLeavesTheEditorOpen)
{
    // A TEST_F on the parameterised fixture runs once and has no parameter, so GetParam must not
    // be used here.
    TInplaceEdit* editor = TypeInName(1, "AB");
    ASSERT_NE(editor, nullptr);
    const int top = Grid()->TopRow();
    Wheel(120);
    EXPECT_EQ(Grid()->TopRow(), top);
    EXPECT_TRUE(editor->Visible());
    EXPECT_TRUE(Commits().empty());
    // Enter shows that the editor is still live and has kept its text, not just that it is still
    // drawn.
    QTest::keyClick(editor->Widget(), Qt::Key_Return);
    Application->ProcessMessages();
    ASSERT_EQ(Commits().size(), 1u);
    EXPECT_EQ(Commits()[0].Input, "AB");
}

// The window or the cells change size with the editor open, and nothing
// scrolls: once nothing of the edited cell shows, or the cell has moved from
// under the editor, the text goes to that cell and the editor closes, so that
// what is typed next never goes into a box out of sight. A cell still partly
// in view keeps its editor, as a partly shown cell gets one.
enum class Change { Narrower, Lower, ColumnBeforeWider, RowAboveTaller, PartlyNarrower };

struct ChangeCase {
    const char* Name;
    Change How;
    // True if the change must commit the text and close the editor, false if the editor must stay
    // open with nothing sent.
    bool Closes;
};

// Found by googletest through the namespace of ChangeCase, so it has to stay beside it. Without it
// a parameter would be printed as raw bytes, the pointer included.
void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.Name;
}

class SheetEditLayout : public EditingName, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SheetEditLayout, CommitsAndClosesOnceTheCellIsOutOfSightOrMoved)
{
    int c = 0, r = 0;
    ASSERT_TRUE(FindCell(sheet.get(), CL_Mch_Name, 1, c, r));
    TInplaceEdit* editor = TypeInName(1, "AB");
    ASSERT_NE(editor, nullptr);
    const TRect cell = Grid()->CellRect(c, r);
    const int left = Grid()->LeftCol(), top = Grid()->TopRow();
    ASSERT_TRUE(Commits().empty());
    switch (GetParam().How) {
    case Change::Narrower:
        // Takes off just enough for the client area to end where the cell begins. With a client
        // width of 660 and the cell at 200, the window loses 460 and nothing of the cell is left.
        host.Form.SetWidth(host.Form.Width() - (Grid()->ClientWidth() - cell.Left));
        break;
    case Change::PartlyNarrower:
        // Leaves half of the cell: with the same 660 and 200 and a cell 100 wide, the window loses
        // 410 and the client area ends at 250, in the middle of the cell.
        host.Form.SetWidth(host.Form.Width() - (Grid()->ClientWidth() - cell.Left - cell.Width() / 2));
        break;
    case Change::Lower:
        host.Form.SetHeight(host.Form.Height() - (Grid()->ClientHeight() - cell.Top));
        break;
    case Change::ColumnBeforeWider:
        // Widening the column before by a whole client width pushes the cell past the right edge.
        Grid()->SetColWidth(c - 1, Grid()->ColWidths(c - 1) + Grid()->ClientWidth());
        break;
    case Change::RowAboveTaller:
        // Only 5 more, so the cell stays in view but no longer lies under the editor.
        Grid()->SetRowHeight(r - 1, Grid()->RowHeights(r - 1) + 5);
        break;
    }
    Application->ProcessMessages();
    // If the grid had scrolled, the commit could have come from the scrolling path and not from
    // the change of layout.
    ASSERT_EQ(Grid()->LeftCol(), left);  // nothing scrolled
    ASSERT_EQ(Grid()->TopRow(), top);
    const TRect now = Grid()->CellRect(c, r);
    // Checks that each change had the effect its case is about, before judging the editor. An
    // empty rectangle, seen as width 0, stands for a cell that doesn't show.
    switch (GetParam().How) {
    case Change::Narrower:
    case Change::Lower:
    case Change::ColumnBeforeWider:
        ASSERT_EQ(now.Width(), 0) << "the cell still shows";
        break;
    case Change::RowAboveTaller:
        ASSERT_EQ(now.Top, cell.Top + 5);
        break;
    case Change::PartlyNarrower:
        ASSERT_EQ(now.Left, cell.Left);
        ASSERT_LT(Grid()->ClientWidth(), cell.Right);
        break;
    }
    if (GetParam().Closes) {
        const std::vector<ActionCall> commits = Commits();
        ASSERT_EQ(commits.size(), 1u);
        EXPECT_EQ(commits[0].Item, CL_Mch_Name);
        EXPECT_EQ(commits[0].Number, 1);
        EXPECT_EQ(commits[0].Input, "AB");
        EXPECT_FALSE(editor->Visible());
        EXPECT_TRUE(Grid()->Focused());
    } else {
        EXPECT_TRUE(Commits().empty());
        EXPECT_TRUE(editor->Visible());
        // The caret is still behind "AB", so "C" is appended and the later commit carries "ABC".
        QTest::keyClicks(editor->Widget(), "C");
        QTest::keyClick(editor->Widget(), Qt::Key_Return);
        Application->ProcessMessages();
        ASSERT_EQ(Commits().size(), 1u);
        EXPECT_EQ(Commits()[0].Input, "ABC");
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SheetEditLayout,
                         ::testing::Values(ChangeCase{"Narrower", Change::Narrower, true},
                                           ChangeCase{"Lower", Change::Lower, true},
                                           ChangeCase{"ColumnBeforeWider", Change::ColumnBeforeWider, true},
                                           ChangeCase{"RowAboveTaller", Change::RowAboveTaller, true},
                                           ChangeCase{"PartlyNarrower", Change::PartlyNarrower, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
