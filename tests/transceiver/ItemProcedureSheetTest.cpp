/*
 * Builds whole sheets in a SheetHost with the item procedure installed and checks what they paint,
 * edit and pop up. Painting is watched by a wrapper set over the item procedure: it passes each
 * call on and notes every cell handled with a canvas in Drawn, which the tests search by item and
 * number. Other checks drive the sheet through DoAction, key presses or mouse events, then look at
 * the memory image, the visible windows or the open menu. A cell is found by scanning the grid for
 * its item and number, so the tests don't depend on the layout.
 */
#include "ItemProcedureTestSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "core/cmcEvMan.h"

#include "platform/PopupMenu.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiSheet.h"
#include "tests/sheets/InteractTestSupport.h"
#include "tests/sheets/SheetTestSupport.h"

namespace {

struct DrawnText {
    int32_t Item;
    int32_t Number;
    std::string Display;
};

// Global because the wrapper is a plain function and can't reach the fixture; SetUp and TearDown
// clear it so no test sees another's paints.
std::vector<DrawnText> Drawn;

// The installed item procedure, watched while the sheet paints.
int8_t WatchedItemProcedure(indActiveCell* object, cmcCellCapsule* record, int32_t notify)
{
    // The real procedure has to run first, as it fills in the Display text noted below. Calls
    // without a canvas, such as keys, are passed on but not noted.
    const int8_t result = RunItemProcedure(object, record, notify);
    if (record->Canvas)
        Drawn.push_back({record->Cell->Item, record->Cell->Number, record->Display});
    return result;
}

class ItemProcedureSheet : public ItemProcedureFixture {
protected:
    void SetUp() override
    {
        ItemProcedureFixture::SetUp();
        Drawn.clear();
    }
    void TearDown() override
    {
        Drawn.clear();
        ItemProcedureFixture::TearDown();
    }

    // Where the bank name cell of a bank lies in the sheet.
    static bool FindBankCell(cuiSheet& sheet, int32_t bank, int& col, int& row)
    {
        cuiGrid* grid = sheet.GetGrid();
        for (row = 0; row < grid->RowCount(); ++row)
            for (col = 0; col < grid->ColCount(); ++col) {
                const cmcCellObj* cell = sheet.Cell(col, row);
                if (cell->Item == CL_Bank_Name && cell->Number == bank)
                    return true;
            }
        return false;
    }

    // The loop runs on after a match, so the latest paint of a cell wins. The starting text tells
    // a cell that was never painted from one painted empty.
    std::string DrawnBankName(int32_t bank)
    {
        std::string text = "(not drawn)";
        for (const DrawnText& d : Drawn)
            if (d.Item == CL_Bank_Name && d.Number == bank)
                text = d.Display;
        return text;
    }

    SheetHost Host;
};

TEST_F(ItemProcedureSheet, BankNameSheetDrawsAndEditsTheImage)
{
    // Names lie six bytes apart, so bank 2 starts at offset 12. The two padding spaces are stored
    // but not shown, hence "APPR" below.
    PutText(Main.Current, MemoryMap::BankNames + 6 * 2, "APPR  ");
    InstallItemProcedure();
    auto sheet = Host.Build("GI_Sheet_BankName");
    // Set after InstallItemProcedure, so that the wrapper is the one in place when the grid
    // paints.
    SetItemProcImplementation(&WatchedItemProcedure);
    cuiGrid* grid = sheet->GetGrid();
    grid->PaintNow();
    EXPECT_EQ(DrawnBankName(2), "APPR");

    int col = 0, row = 0;
    ASSERT_TRUE(FindBankCell(*sheet, 5, col, row));
    const std::string typed = "tower";
    sheet->DoAction(col, row, AC_Enter, 0, &typed);
    // The typed "tower" is stored in capitals and padded to six bytes, at offset 30 for bank 5.
    EXPECT_EQ(TextAt(Main.Current, MemoryMap::BankNames + 6 * 5, 6), "TOWER ");
    EXPECT_EQ(Main.Checks, 1);
    // Without this, a paint from before the edit could answer for the second one.
    Drawn.clear();
    grid->PaintNow();
    EXPECT_EQ(DrawnBankName(5), "TOWER");
    Drain();
    const std::vector<SeenEvent> labels = EventsOf(EV_Bank_Label);
    ASSERT_EQ(labels.size(), 1u);
    // The event carries the stored six characters with their padding, unlike the painted text.
    EXPECT_EQ(labels[0].Text, "5: TOWER ");
}

// Enter on a value-list cell of a bank pops the value chooser up; the commit
// before a file command closes it again.
TEST_F(ItemProcedureSheet, EnterOnAListCellOpensTheValueChooser)
{
    PutChannel(3, 121500000, 121500000);
    InstallItemProcedure();
    auto sheet = Host.Build("GI_Sheet_MemoryCH");
    cuiGrid* grid = sheet->GetGrid();
    int col = -1, row = -1;
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
            if (sheet->Cell(c, r)->Item == CL_Mch_Tx_Inhibit && sheet->Cell(c, r)->Number == 3) {
                col = c;
                row = r;
            }
    ASSERT_GE(col, 0);
    // The chooser is recognised as the visible top-level window that was not in this list.
    const QWidgetList before = QApplication::topLevelWidgets();
    sheet->DoAction(col, row, AC_Enter, 0, nullptr);
    // A QPointer turns null when its widget is destroyed, so the last check proves deletion and
    // not mere hiding.
    QPointer<QWidget> chooser;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w) && w->isVisible())
            chooser = w;
    ASSERT_TRUE(chooser);
    EvMan.Send(EV_Edit_Commit, 0, 0);
    for (int i = 0; i < 20 && chooser; ++i) {
        // Plain event processing leaves deferred deletes waiting for the event loop, so they are
        // asked for by type.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Application->ProcessMessages();
    }
    EXPECT_TRUE(chooser.isNull());
}

// A right click on another channel of a bank shows that channel's entries,
// as X11 brings the click: the press (the menu opens in it), the release and
// then the context-menu request.
struct RightClickCase {
    const char* Name;
    int32_t From, To;
    const char* Entry;
    bool Enabled;
};

// In each pair the two channels give opposite answers, so a menu built for the focused channel
// instead of the clicked one fails. Channels 0 to 19 form one bank: 0 can't go up and 19 can't go
// down.
const RightClickCase RightClickCases[] = {
    {"UpOnTheSecondChannelFromTheFirst", 0, 1, "Up", true},
    {"UpOnTheFirstChannelFromTheSecond", 1, 0, "Up", false},
    {"DownOnTheLastChannelFromTheOneAbove", 18, 19, "Down", false},
    {"DownOnTheChannelAboveTheLastFromTheLast", 19, 18, "Down", true},
};

TEST_F(ItemProcedureSheet, RightClickOnAnotherChannelShowsThatChannelsEntries)
{
    InstallItemProcedure();
    for (const RightClickCase& c : RightClickCases) {
        SCOPED_TRACE(c.Name);
        auto sheet = Host.Build("GI_Sheet_MemoryCH");
        cuiGrid* grid = sheet->GetGrid();
        auto freqCell = [&](int32_t channel, int& col, int& row) {
            for (row = 0; row < grid->RowCount(); ++row)
                for (col = 0; col < grid->ColCount(); ++col)
                    if (sheet->Cell(col, row)->Item == CL_Mch_Freq && sheet->Cell(col, row)->Number == channel)
                        return true;
            return false;
        };
        int fromCol = -1, fromRow = -1, toCol = -1, toRow = -1;
        ASSERT_TRUE(freqCell(c.From, fromCol, fromRow));
        ASSERT_TRUE(freqCell(c.To, toCol, toRow));
        ASSERT_TRUE(FocusGrid(Host, sheet.get()));
        sheet->FocusCell(fromCol, fromRow);

        // What the open menu shows, read while it is open.
        TPopupMenu* popup = sheet->GetPopupMenu();
        int opened = 0, found = 0;
        // Starts as the wrong answer, so an entry that is never found can't pass.
        bool enabled = !c.Enabled;
        auto onPopup = popup->OnPopup;
        // The sheet's own handler still runs, first, so the entries are as the sheet sets them.
        popup->OnPopup = [&] {
            onPopup();
            ++opened;
            // Reading waits for a zero timer because activePopupWidget finds the menu only once it
            // is open. CloseMenu then lets the test go on.
            QTimer::singleShot(0, [&] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                    for (QAction* action : menu->actions())
                        if (action->text().section(QLatin1Char('\t'), 0, 0) == QLatin1String(c.Entry)) {
                            ++found;
                            enabled = action->isEnabled();
                        }
                popup->CloseMenu();
            });
        };
        QWidget* viewport = GridWidget(sheet.get())->findChild<QWidget*>("qt_scrollarea_viewport");
        ASSERT_NE(viewport, nullptr);
        const TRect rect = grid->CellRect(toCol, toRow);
        // Two pixels inside the corner keeps the click off the cell's border.
        const QPoint at(rect.Left + 2, rect.Top + 2);
        QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &request);
        Application->ProcessMessages();

        EXPECT_EQ(grid->Col(), toCol);
        EXPECT_EQ(grid->Row(), toRow);
        // Press and context-menu request together may open the menu only once.
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(found, 1);
        EXPECT_EQ(enabled, c.Enabled);
    }
}

// The entries' shortcuts follow the cursor at once: Ctrl+Up right after Down
// from the first channel carries the second one up.
TEST_F(ItemProcedureSheet, CtrlUpRightAfterAMoveDownCarriesThatChannelUp)
{
    PutChannel(1, 118000000, 118000000);
    InstallItemProcedure();
    auto sheet = Host.Build("GI_Sheet_MemoryCH");
    cuiGrid* grid = sheet->GetGrid();
    int col = -1, row = -1;
    // Both loops stop at the first hit through the test on col.
    for (int r = 0; r < grid->RowCount() && col < 0; ++r)
        for (int c = 0; c < grid->ColCount() && col < 0; ++c)
            if (sheet->Cell(c, r)->Item == CL_Mch_Freq && sheet->Cell(c, r)->Number == 0) {
                col = c;
                row = r;
            }
    ASSERT_GE(col, 0);
    ASSERT_TRUE(FocusGrid(Host, sheet.get()));
    sheet->FocusCell(col, row);
    ::Key(sheet.get(), Qt::Key_Down);
    // If the cursor had not reached channel 1, the Ctrl+Up below would prove nothing.
    ASSERT_EQ(sheet->Cell(grid->Col(), grid->Row())->Number, 1);
    ::Key(sheet.get(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_TRUE(Channel(0).InUse());
    EXPECT_EQ(Channel(0).Freq, 118000000u);
    // The record is moved, not copied, so channel 1 is left empty.
    EXPECT_FALSE(Channel(1).InUse());
}

}  // namespace
