// The value chooser beside a list cell, its keys, its choice and its closing;
// the information dialog.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include "core/cmcEvMan.h"
#include "platform/Button.h"
#include "platform/MenuItem.h"
#include "platform/Panel.h"
#include "platform/PopupMenu.h"
#include "platform/PopupWindow.h"
#include "platform/Screen.h"
#include "sheets/cuiFlector.h"
#include "sheets/cuiInformation.h"
#include "tests/sheets/InteractTestSupport.h"

namespace {

class Chooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        sheet = host.Build("GI_Sheet_MemoryCH");
        ASSERT_TRUE(FocusGrid(host, sheet.get()));
        cuiGrid* grid = sheet->GetGrid();
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                if (sheet->Cell(c, r)->Item == CL_Mch_Dup && sheet->Cell(c, r)->Number == 2) {
                    col = c;
                    row = r;
                }
        sheet->FocusCell(col, row);
        // Enter on a Dup cell opens its list with the cursor on the present value.
        script.Answer = [this](cmcCellCapsule* record) -> int8_t {
            bool enter = record->Code == AC_Enter || record->Operation == CL_PMenu_Edit;
            if (record->InputKind == IM_Key && enter && record->Cell->Item == CL_Mch_Dup) {
                flector = new cuiFlector(record, CL_FlexMarking, present, &GTex, "GI_Sheet_Sel_Mch_Dup");
                window = flector->GetForm()->Widget();
            }
            return record->InputKind == IM_Chosen ? IR_Changed : IR_None;
        };
    }
    void TearDown() override { ResetScreenForTest(); }
    void Open()
    {
        Key(sheet.get(), Qt::Key_Return);
        ASSERT_TRUE(window);
        ASSERT_TRUE(WaitUntil([&] { return window && window->isActiveWindow(); }));
    }
    cuiSheet* List() { return flector->GetSheet(); }
    bool Closed()
    {
        return WaitUntil([&] { return window.isNull(); });
    }
    int Choices() const
    {
        int n = 0;
        for (const ActionCall& call : script.Calls)
            n += call.InputKind == IM_Chosen;
        return n;
    }

    SheetHost host;
    ItemScript script;
    std::unique_ptr<cuiSheet> sheet;
    cuiFlector* flector = nullptr;
    QPointer<QWidget> window;
    int col = 0, row = 0;
    int present = 0;  // the Dup cell's value: the list entry the cursor starts on
};

TEST_F(Chooser, OpensBesideTheCellWithTheCursorOnThePresentValue)
{
    present = 1;  // below the first entry, which must not scroll away
    Open();
    TRect cell = sheet->GetGrid()->CellRect(col, row);
    int originX = 0, originY = 0;
    sheet->GetGrid()->ClientOrigin(originX, originY);
    TPopupWindow* form = flector->GetForm();
    EXPECT_EQ(form->Left(), originX + cell.Left + 8);
    EXPECT_EQ(form->Top(), originY + cell.Bottom);
    cuiGrid* list = List()->GetGrid();
    EXPECT_EQ(list->ScrollBars(), ssNone);
    EXPECT_EQ(list->Row(), 1);
    EXPECT_TRUE(list->Focused());
    // Exactly as large as the list needs, measured again now that it shows.
    EXPECT_EQ(form->Width(), List()->ExtraWidth());
    EXPECT_EQ(form->Height(), List()->ExtraHeight());
    EXPECT_EQ(form->Widget()->width(), form->Width());
    EXPECT_EQ(form->Widget()->height(), form->Height());
    int cellsWidth = 0, cellsHeight = 0;
    for (int c = 0; c < list->ColCount(); ++c)
        cellsWidth += list->ColWidths(c);
    for (int r = 0; r < list->RowCount(); ++r)
        cellsHeight += list->RowHeights(r);
    EXPECT_EQ(list->ClientWidth(), cellsWidth);
    EXPECT_EQ(list->ClientHeight(), cellsHeight);
    // Every entry in view.
    EXPECT_EQ(list->TopRow(), 0);
    EXPECT_EQ(list->LeftCol(), 0);
    EXPECT_EQ(list->VisibleRowCount(), list->RowCount());
    EXPECT_EQ(list->VisibleColCount(), list->ColCount());
}

TEST_F(Chooser, ArrowsWrapInTheListAndEnterChooses)
{
    Open();
    Key(List(), Qt::Key_Down);
    EXPECT_EQ(List()->GetGrid()->Row(), 1);
    Key(List(), Qt::Key_Down);  // past the last entry: the first again
    EXPECT_EQ(List()->GetGrid()->Row(), 0);
    Key(List(), Qt::Key_Up);
    EXPECT_EQ(List()->GetGrid()->Row(), 1);
    Type(GridWidget(List()), "x");  // letters do nothing in a list
    EXPECT_EQ(Choices(), 0);
    Key(List(), Qt::Key_Return);
    ASSERT_EQ(Choices(), 1);
    const ActionCall& choice = script.Calls.back();
    EXPECT_EQ(choice.Item, CL_Mch_Dup);  // the opener's cell
    EXPECT_EQ(choice.Number, 2);
    EXPECT_EQ(choice.ChosenItem, CL_FlexMarking);
    EXPECT_EQ(choice.ChosenNumber, 1);
    EXPECT_TRUE(Closed());
}

TEST_F(Chooser, WithScrollBarsTheArrowsStopAtTheEnds)
{
    Open();
    List()->GetGrid()->SetScrollBars(ssBoth);
    Key(List(), Qt::Key_Down);
    Key(List(), Qt::Key_Down);
    EXPECT_EQ(List()->GetGrid()->Row(), 1);
    Key(List(), Qt::Key_PageUp);
    EXPECT_EQ(List()->GetGrid()->Row(), 0);
}

TEST_F(Chooser, EscClosesWithoutAChoice)
{
    Open();
    Key(List(), Qt::Key_Escape);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Choices(), 0);
}

TEST_F(Chooser, ClickElsewhereClosesWithoutAChoice)
{
    Open();
    QWidget* viewport = GridWidget(sheet.get())->findChild<QWidget*>("qt_scrollarea_viewport");
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Choices(), 0);
}

TEST_F(Chooser, RightClickElsewhereShowsThatCellsPopupMenu)
{
    Open();
    // A frequency cell of another channel: its popup menu has entries.
    int freqCol = -1, freqRow = -1;
    for (int r = 0; r < sheet->GetGrid()->RowCount(); ++r)
        for (int c = 0; c < sheet->GetGrid()->ColCount(); ++c)
            if (sheet->Cell(c, r)->Item == CL_Mch_Freq && sheet->Cell(c, r)->Number == 5) {
                freqCol = c;
                freqRow = r;
            }
    ASSERT_GE(freqCol, 0);
    TPopupMenu* popup = sheet->GetPopupMenu();
    int entries = -1;
    auto onPopup = popup->OnPopup;
    popup->OnPopup = [&] {
        onPopup();
        entries = popup->Items()->Count();
        QTimer::singleShot(0, [popup] { popup->CloseMenu(); });
    };
    TRect rect = sheet->GetGrid()->CellRect(freqCol, freqRow);
    QWidget* viewport = GridWidget(sheet.get())->findChild<QWidget*>("qt_scrollarea_viewport");
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(rect.Left + 2, rect.Top + 2));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(sheet->GetGrid()->Col(), freqCol);
    EXPECT_EQ(sheet->GetGrid()->Row(), freqRow);
    EXPECT_FALSE(sheet->GetMenuName().empty());
    EXPECT_GT(entries, 0);
    EXPECT_EQ(Choices(), 0);
}

TEST_F(Chooser, CommitEventClosesIt)
{
    Open();
    EvMan.Send(EV_Edit_Commit, 0, 0);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Choices(), 0);
}

TEST_F(Chooser, ReleaseOfTheLeftButtonChooses)
{
    Open();
    cuiGrid* list = List()->GetGrid();
    TRect rect = list->CellRect(0, 1);
    QWidget* viewport = GridWidget(List())->findChild<QWidget*>("qt_scrollarea_viewport");
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(rect.Left + 2, rect.Top + 2));
    ASSERT_EQ(Choices(), 1);
    EXPECT_EQ(script.Calls.back().ChosenNumber, 1);
    EXPECT_TRUE(Closed());
}

// The list's cells have no popup menu: a right click on an entry runs none,
// and the chooser still answers the next key or click.
enum class After { Esc, LeftClick };

struct RightClickCase {
    const char* Name;
    After Then;
};

class ChooserRightClick : public Chooser, public ::testing::WithParamInterface<RightClickCase> {};

TEST_P(ChooserRightClick, RunsNoMenuAndLeavesTheChooserItsInput)
{
    present = 1;
    Open();
    cuiGrid* list = List()->GetGrid();
    QWidget* viewport = GridWidget(List())->findChild<QWidget*>("qt_scrollarea_viewport");
    bool menuRan = false;
    QTimer::singleShot(300, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            menuRan = true;
            menu->close();
        }
    });
    TRect first = list->CellRect(0, 0);
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(first.Left + 2, first.Top + 2));
    Application->ProcessMessages();
    EXPECT_FALSE(menuRan);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(list->Row(), 0);  // the right click put the cursor on the entry
    EXPECT_EQ(Choices(), 0);
    if (GetParam().Then == After::Esc) {
        Key(List(), Qt::Key_Escape);
        EXPECT_TRUE(Closed());
        EXPECT_EQ(Choices(), 0);
    } else {
        TRect second = list->CellRect(0, 1);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(second.Left + 2, second.Top + 2));
        ASSERT_EQ(Choices(), 1);
        EXPECT_EQ(script.Calls.back().ChosenNumber, 1);
        EXPECT_TRUE(Closed());
        // The opener's cursor stays on the cell the chooser was opened from.
        EXPECT_EQ(sheet->GetGrid()->Col(), col);
        EXPECT_EQ(sheet->GetGrid()->Row(), row);
    }
}

INSTANTIATE_TEST_SUITE_P(Then, ChooserRightClick,
                         ::testing::Values(RightClickCase{"EscClosesIt", After::Esc},
                                           RightClickCase{"LeftClickChooses", After::LeftClick}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A turn of the wheel over a grid's viewport, as X11 brings it to the window under the pointer.
void Wheel(cuiSheet* over, int notches)
{
    QWidget* viewport = GridWidget(over)->findChild<QWidget*>("qt_scrollarea_viewport");
    const QPointF at(viewport->width() / 2, viewport->height() / 2);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    Application->ProcessMessages();
}

// The wheel over the sheet under the chooser turns the chooser, which has the
// keyboard: the sheet keeps its place, so the cell the chooser hangs at stays
// in view, and the choice that follows lands in it.
TEST_F(Chooser, WheelOverTheSheetLeavesItInPlace)
{
    host.Form.SetBounds(0, 0, 700, 240);  // a few channels in view: the sheet could scroll
    Application->ProcessMessages();
    cuiGrid* grid = sheet->GetGrid();
    ASSERT_GT(grid->CellRect(col, row).Width(), 0);
    Open();
    const int top = grid->TopRow();
    Wheel(sheet.get(), -3);
    EXPECT_EQ(grid->TopRow(), top);
    EXPECT_GT(grid->CellRect(col, row).Width(), 0);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Choices(), 0);
    Key(List(), Qt::Key_Down);
    Key(List(), Qt::Key_Return);
    ASSERT_EQ(Choices(), 1);
    EXPECT_EQ(script.Calls.back().Item, CL_Mch_Dup);
    EXPECT_EQ(script.Calls.back().Number, 2);
    EXPECT_TRUE(Closed());
    Wheel(sheet.get(), -3);  // with the chooser gone the sheet scrolls again
    EXPECT_GT(grid->TopRow(), top);
}

// A list with scroll bars, turned by the wheel over the sheet under it.
TEST_F(Chooser, WheelOverTheSheetTurnsTheList)
{
    Open();
    cuiGrid* list = List()->GetGrid();
    list->SetScrollBars(ssBoth);
    flector->GetForm()->SetHeight(list->RowHeights(0) + 4);  // one entry in view
    Application->ProcessMessages();
    ASSERT_EQ(list->TopRow(), 0);
    const int top = sheet->GetGrid()->TopRow();
    Wheel(sheet.get(), -1);
    EXPECT_EQ(list->TopRow(), 1);
    EXPECT_EQ(sheet->GetGrid()->TopRow(), top);
}

// The sheet under the chooser resized with no click on it (a window
// manager's key, a tool): the chooser closes without a choice.
TEST_F(Chooser, OpenerResizedClosesItWithoutAChoice)
{
    Open();
    host.Form.SetWidth(300);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Choices(), 0);
}

TEST_F(Chooser, OpenerSheetGoingClosesIt)
{
    Open();
    sheet.reset();
    EXPECT_TRUE(Closed());
}

// Placement against a work area set around the grid's own origin.
struct PlaceCase {
    const char* Name;
    TRect Work;      // relative to the grid's client origin
    TRect Cell;      // in the grid
    int Left, Top;   // expected, relative to the origin
};

const PlaceCase PlaceCases[] = {
    {"BelowTheCellEightPixelsIn", {0, 0, 1000, 700}, {100, 100, 150, 120}, 108, 120},
    {"AboveTheCellWhenBelowIsTooLow", {0, 0, 1000, 600}, {100, 550, 150, 570}, 108, 470},
    {"BottomAlignedAndLeftOfTheCellNearTheCorner", {0, 0, 1000, 150}, {950, 60, 990, 80}, 850, 70},
    {"RightEdgeWithoutBottomAlignment", {0, 0, 1000, 700}, {950, 100, 990, 120}, 900, 120},
    {"KeptInsideWhenTheCellIsLeftOfTheWorkArea", {200, 50, 1000, 700}, {20, 100, 60, 120}, 200, 120},
    {"KeptInsideWhenTheCellIsAboveTheWorkArea", {0, 300, 1000, 700}, {100, 10, 150, 30}, 108, 300},
};

class ChooserPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ChooserPlacement, StaysBesideTheCellAndOnScreen)
{
    SheetHost host;
    auto sheet = host.Build("GI_Sheet_MemoryCH");
    int ox = 0, oy = 0;
    sheet->GetGrid()->ClientOrigin(ox, oy);
    const PlaceCase& c = GetParam();
    SetWorkAreaForTest(TRect{ox + c.Work.Left, oy + c.Work.Top, ox + c.Work.Right, oy + c.Work.Bottom});
    TPopupWindow window(sheet->GetGrid(), wfNone);
    window.SetBounds(0, 0, 100, 80);
    TRect cell = c.Cell;
    cmcCellCapsule record;
    record.Owner = sheet->GetGrid();
    record.CellRect = &cell;
    cuiFlector::PlaceAtCell(&record, &window);
    ResetScreenForTest();
    EXPECT_EQ(window.Left() - ox, c.Left);
    EXPECT_EQ(window.Top() - oy, c.Top);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChooserPlacement, ::testing::ValuesIn(PlaceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The sheet sits in a raised outer bevel, a border of 8 and a lowered inner
// bevel, each bevel 2 pixels wide, and fills what is inside them.
TEST(Information, SheetPanelHasARaisedOuterAndALoweredInnerBevel)
{
    SheetHost host;
    ItemScript script;
    auto* dialog = new cuiInformation(&host.Form, "Clone Information", &InteractTexts(), "T_Info", &host.Marks);
    QPointer<QWidget> window = dialog->GetForm()->Widget();
    TPanel* panel = dialog->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->BevelOuter(), bvRaised);
    EXPECT_EQ(panel->BevelInner(), bvLowered);
    EXPECT_EQ(panel->BevelWidth(), 2);
    EXPECT_EQ(panel->BorderWidth(), 8);
    EXPECT_EQ(panel->ClientWidth(), panel->Width() - 2 * (2 + 8 + 2));
    EXPECT_EQ(panel->ClientHeight(), dialog->GetSheet()->ExtraHeight());

    const QImage shot = panel->Widget()->grab().toImage();
    const QPalette& palette = panel->Widget()->palette();
    const QRgb light = palette.color(QPalette::Light).rgb(), dark = palette.color(QPalette::Dark).rgb();
    const int x = panel->Width() / 2, y = panel->Height() / 2;
    EXPECT_EQ(shot.pixel(0, y), light);                      // outer, raised
    EXPECT_EQ(shot.pixel(panel->Width() - 1, y), dark);
    EXPECT_EQ(shot.pixel(10, y), dark);                      // inner, lowered
    EXPECT_EQ(shot.pixel(x, 11), dark);
    EXPECT_EQ(shot.pixel(panel->Width() - 11, y), light);
    EXPECT_EQ(shot.pixel(x, panel->Height() - 11), light);
    dialog->GetButton()->Click();
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
}

TEST(Information, OwnerTakesNoInputUntilOkAnswersEnterOrEsc)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SheetHost host;
        ItemScript script;
        auto* dialog = new cuiInformation(&host.Form, "Clone Information", &InteractTexts(), "T_Info", &host.Marks);
        QPointer<QWidget> window = dialog->GetForm()->Widget();
        EXPECT_FALSE(host.Form.Enabled());
        EXPECT_EQ(dialog->GetButton()->Caption(), "OK");
        EXPECT_EQ(dialog->GetForm()->Caption(), "Clone Information");
        ASSERT_TRUE(WaitUntil([&] { return dialog->GetButton()->Focused(); }));
        TButton* button = dialog->GetButton();
        EXPECT_EQ(button->Left() + button->Width(), dialog->GetForm()->ClientWidth() - 5);
        EXPECT_EQ(button->Top() + button->Height(), dialog->GetForm()->ClientHeight() - 5);
        // A dialog border: the window system is told one size, the smallest and the largest.
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        EXPECT_EQ(window->minimumSize(), window->size());
        QTest::keyClick(button->Widget(), key);
        EXPECT_TRUE(WaitUntil([&] { return window.isNull(); })) << key;
        EXPECT_TRUE(host.Form.Enabled());
    }
}

}  // namespace
