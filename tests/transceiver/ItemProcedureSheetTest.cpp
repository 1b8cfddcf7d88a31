#include "ItemProcedureTestSupport.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "core/cmcEvMan.h"

#include "sheets/cuiGrid.h"
#include "sheets/cuiSheet.h"
#include "tests/sheets/SheetTestSupport.h"

namespace {

struct DrawnText {
    int32_t Item;
    int32_t Number;
    std::string Display;
};

std::vector<DrawnText> Drawn;

// The installed item procedure, watched while the sheet paints.
int8_t WatchedItemProcedure(indActiveCell* object, cmcCellCapsule* record, int32_t notify)
{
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
    PutText(Main.Current, MemoryMap::BankNames + 6 * 2, "APPR  ");
    InstallItemProcedure();
    auto sheet = Host.Build("GI_Sheet_BankName");
    SetItemProcImplementation(&WatchedItemProcedure);
    cuiGrid* grid = sheet->GetGrid();
    grid->PaintNow();
    EXPECT_EQ(DrawnBankName(2), "APPR");

    int col = 0, row = 0;
    ASSERT_TRUE(FindBankCell(*sheet, 5, col, row));
    const std::string typed = "tower";
    sheet->DoAction(col, row, AC_Enter, 0, &typed);
    EXPECT_EQ(TextAt(Main.Current, MemoryMap::BankNames + 6 * 5, 6), "TOWER ");
    EXPECT_EQ(Main.Checks, 1);
    Drawn.clear();
    grid->PaintNow();
    EXPECT_EQ(DrawnBankName(5), "TOWER");
    Drain();
    const std::vector<SeenEvent> labels = EventsOf(EV_Bank_Label);
    ASSERT_EQ(labels.size(), 1u);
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
    const QWidgetList before = QApplication::topLevelWidgets();
    sheet->DoAction(col, row, AC_Enter, 0, nullptr);
    QPointer<QWidget> chooser;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w) && w->isVisible())
            chooser = w;
    ASSERT_TRUE(chooser);
    EvMan.Send(EV_Edit_Commit, 0, 0);
    for (int i = 0; i < 20 && chooser; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Application->ProcessMessages();
    }
    EXPECT_TRUE(chooser.isNull());
}

}  // namespace
