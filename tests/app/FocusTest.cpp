// Where the keyboard focus goes when a sheet is closed and built again: back
// to the tree when the form kept its focus there, through question boxes,
// the about box and runs that disable the form.
#include "tests/app/ShellTestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "core/Globals.h"
#include "core/cmcEvMan.h"
#include "platform/Form.h"
#include "platform/PopupWindow.h"
#include "sheets/cuiGrid.h"

namespace {

const char* const Bank3 = "[St_ColCut]GI_Sheet_MemoryCH,3,60";
const char* const Bank5 = "[St_ColCut]GI_Sheet_MemoryCH,5,100";

class FocusTest : public ShellTest {
protected:
    // The main window as a person finds it: shown, active, on bank 3.
    void StartOnBank3()
    {
        Start();
        ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
        Form->Widget()->activateWindow();
        ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == Form->Widget(); }));
        View()->SetSelected(NodeByValue(Bank3));
        ASSERT_TRUE(WaitForSheet(Bank3));
    }

    TTreeView* View() { return Main->GetTree()->TreeView(); }
    cuiGrid* Grid() { return Main->GetSheet()->GetGrid(); }

    // Waits until the closed sheet is built again by the tick.
    bool WaitForRebuild(int64_t before)
    {
        return RunUntil([&] { return Main->GetSheet() && Main->GetSheet()->GetSerial() != before; });
    }

    // The key goes where the form keeps its focus, as a person's next key would.
    void PressDown()
    {
        QWidget* target = Form->Widget()->focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_Down);
    }
};

// Answers the next real question box with No, as a person would.
void AnswerNextBoxNo()
{
    QTimer::singleShot(20, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            AnswerNextBoxNo();
            return;
        }
        box->button(QMessageBox::No)->click();
    });
}

TEST_F(FocusTest, TreeKeepsTheFocusThroughTheSaveQuestion)
{
    StartOnBank3();
    View()->SetFocus();
    ASSERT_TRUE(Form->IsActiveControl(View()));
    Main->MarkModified();  // the edit of a cell
    int64_t before = Main->GetSheet()->GetSerial();
    const int row = Grid()->Row();

    AnswerNextBoxNo();
    Main->FileNew();
    ASSERT_EQ(Main->GetModified(), 0);  // No: the new data came
    ASSERT_TRUE(WaitForRebuild(before));
    EXPECT_EQ(std::string(Main->GetSheet()->GetKey()), Bank3);
    EXPECT_TRUE(Form->IsActiveControl(View()));
    EXPECT_FALSE(Form->IsActiveControl(Grid()));

    // Down moves through the tree, not the grid's cursor.
    PressDown();
    ASSERT_NE(View()->Selected(), nullptr);
    EXPECT_EQ(std::string(cuiTree::CellOf(View()->Selected())->Value), "[St_ColCut]GI_Sheet_MemoryCH,4,80");
    EXPECT_EQ(Grid()->Row(), row);
}

// A new font size rebuilds the sheet with the focus where it was: in the
// grid, or in the tree after a click there, also when the about box came
// and went in between.
TEST_F(FocusTest, FontSizeRebuildLeavesTheFocusWhereItWas)
{
    StartOnBank3();
    Grid()->SetFocus();
    ASSERT_TRUE(Form->IsActiveControl(Grid()));
    int64_t before = Main->GetSheet()->GetSerial();
    Main->SetFontSize(120);
    ASSERT_TRUE(WaitForRebuild(before));
    EXPECT_TRUE(Form->IsActiveControl(Grid()));
    EXPECT_TRUE(Grid()->Focused());

    View()->SetFocus();
    ASSERT_TRUE(Form->IsActiveControl(View()));
    Main->ShowAbout();
    TPopupWindow* box = Main->GetAboutForm();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(Form->Enabled());
    auto* ok = box->Widget()->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    ok->click();
    ASSERT_TRUE(RunUntil([&] { return Main->GetAboutForm() == nullptr; }));
    EXPECT_TRUE(Form->Enabled());
    EXPECT_TRUE(Form->IsActiveControl(View()));
    // The form's focus goes back to the tree, so the next key moves through it.
    EXPECT_TRUE(RunUntil([&] { return View()->Focused(); }));

    before = Main->GetSheet()->GetSerial();
    Main->SetFontSize(100);
    ASSERT_TRUE(WaitForRebuild(before));
    EXPECT_TRUE(Form->IsActiveControl(View()));
    EXPECT_FALSE(Form->IsActiveControl(Grid()));
}

// While the form is disabled (a clone run) or hidden, opening a sheet moves
// no focus, and the sheet built after the run leaves it on the tree.
TEST_F(FocusTest, DisabledOrHiddenFormOpensSheetsWithoutMovingTheFocus)
{
    StartOnBank3();
    View()->SetFocus();
    ASSERT_TRUE(Form->IsActiveControl(View()));

    EvMan.Send(EV_Clone_Starting, 0, 0);
    ASSERT_FALSE(Form->Enabled());
    Main->OpenSheet(Bank5);
    EXPECT_FALSE(Form->IsActiveControl(Grid()));
    EXPECT_TRUE(Form->IsActiveControl(View()));
    EvMan.Send(EV_Clone_Finished, 0, 0);
    ASSERT_TRUE(Form->Enabled());

    int64_t before = Main->GetSheet()->GetSerial();
    Main->RebuildSheet();  // what the end of a read does
    ASSERT_TRUE(WaitForRebuild(before));
    EXPECT_TRUE(Form->IsActiveControl(View()));
    EXPECT_FALSE(Form->IsActiveControl(Grid()));

    Form->Hide();
    Main->OpenSheet(Bank3);
    EXPECT_FALSE(Form->IsActiveControl(Grid()));
    EXPECT_TRUE(Form->IsActiveControl(View()));
    Form->Show();
}

}  // namespace
