// Text typed into a cell and not yet entered goes into the data before a
// command builds the sheet again: it is never dropped unseen.
#include "tests/app/ShellTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>

#include "platform/InplaceEdit.h"
#include "platform/Panel.h"
#include "platform/Splitter.h"
#include "sheets/ItemNames.h"
#include "sheets/cuiGrid.h"
#include "transceiver/MemoryMap.h"

namespace {

// Serves both as the value that finds the tree node and as the key of the sheet that opens for it.
const char* const Bank3 = "[St_ColCut]GI_Sheet_MemoryCH,3,60";
constexpr int Channel = 61;  // in use in the default data

// Fixture that brings the program to the channel sheet with an active window, ready for typing
// into a cell.
class EditCommitTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Start();
        ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
        Form->Widget()->activateWindow();
        // Qt gives keyboard focus only inside the active window, and the editor needs real focus
        // for these tests.
        ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == Form->Widget(); }));
        Main->GetTree()->TreeView()->SetSelected(NodeByValue(Bank3));
        ASSERT_TRUE(WaitForSheet(Bank3));
    }

    // Reads the six name bytes at offset 10 of the channel's record, straight from the image. Text
    // that is still only in the editor does not show up here. The field is padded with blanks and
    // has no terminator, so the length is given.
    std::string StoredName() const
    {
        const uint8_t* image = Main->CurrentImageData();
        return std::string(reinterpret_cast<const char*>(image) + Channel * MemoryMap::ChannelRecordSize + 10, 6);
    }

    // Enter on the channel's name, then letters without Enter.
    TInplaceEdit* TypeInName(const char* text)
    {
        cuiSheet* sheet = Main->GetSheet();
        cuiGrid* grid = sheet->GetGrid();
        // Looks the cell up by what it stands for, since its row and column depend on how the
        // sheet is laid out.
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                if (sheet->Cell(c, r)->IsSelectable() && sheet->Cell(c, r)->Item == CL_Mch_Name &&
                    sheet->Cell(c, r)->Number == Channel) {
                    grid->SetFocus();
                    sheet->FocusCell(c, r);
                }
        // If the search found nothing, the focus is still on some other cell. Null tells the
        // caller that nothing was typed.
        if (sheet->Cell(grid->Col(), grid->Row())->Item != CL_Mch_Name)
            return nullptr;
        QTest::keyClick(grid->Widget(), Qt::Key_Return);
        Application->ProcessMessages();
        TInplaceEdit* editor = sheet->GetEditor();
        if (!editor || !editor->Visible())
            return nullptr;
        // Selects the name already in the editor, so that the typed letters replace it.
        QTest::keyClick(editor->Widget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor->Widget(), text);
        Application->ProcessMessages();
        return editor;
    }
};

TEST_F(EditCommitTest, FontSizeChangeStoresTheTypedNameFirst)
{
    for (int percentage : {120, 80, 150}) {
        const std::string typed = "N" + std::to_string(percentage);
        ASSERT_NE(TypeInName(typed.c_str()), nullptr) << percentage;
        // Makes sure that the name is not in the data yet; otherwise the check after the command
        // would prove nothing.
        ASSERT_NE(StoredName().substr(0, typed.size()), typed);
        // The rebuilt sheet has the same key as the old one, so WaitForSheet alone could be
        // satisfied by the old sheet. The serial number tells them apart.
        const int64_t before = Main->GetSheet()->GetSerial();
        Main->SetFontSize(percentage);
        // Checked before any further events run, so the name must have been stored within the
        // call. "N120" is stored as those four characters and two blanks.
        EXPECT_EQ(StoredName(), typed + std::string(6 - typed.size(), ' ')) << percentage;
        EXPECT_EQ(Main->GetModified(), 1);
        ASSERT_TRUE(RunUntil([&] { return Main->GetSheet() && Main->GetSheet()->GetSerial() != before; }));
        ASSERT_TRUE(WaitForSheet(Bank3));
    }
}

TEST_F(EditCommitTest, ModelChangeStoresTheTypedNameBeforeItAsks)
{
    MessageBoxScript::Begin();
    // Cancel keeps the model; OK changes it and builds the tree again.
    for (int answer : {IDCANCEL, IDOK}) {
        // CANCEL fills all six places and OKAY needs two blanks. The two differ, so the second
        // pass cannot succeed on the name left by the first.
        const std::string typed = answer == IDOK ? "OKAY" : "CANCEL";
        ASSERT_NE(TypeInName(typed.c_str()), nullptr) << typed;
        ASSERT_NE(StoredName().substr(0, typed.size()), typed);
        MessageBoxScript::PushAnswer(answer);
        Main->SetModel(1, 1);
        // The name is stored for either answer: Cancel refuses the change of model, not the text
        // that was typed.
        EXPECT_EQ(StoredName(), typed + std::string(6 - typed.size(), ' ')) << typed;
        EXPECT_EQ(Main->GetModified(), 1) << typed;
        if (answer == IDOK)
            break;
        // Returns to the channel sheet for the next pass.
        Main->GetTree()->TreeView()->SetSelected(NodeByValue(Bank3));
        ASSERT_TRUE(WaitForSheet(Bank3));
    }
    EXPECT_EQ(MessageBoxScript::Log().size(), 2u);
    MessageBoxScript::End();
}

// The name's column goes out of sight while its editor is open: by a window
// made narrower or by the splitter dragged over it. The typed text is stored
// then, and what is typed after it, out of sight, goes into no cell.
enum class Hide { NarrowerWindow, SplitterDrag };

struct HideCase {
    const char* Name;
    Hide How;
};

// GoogleTest finds this function through the type's namespace and prints the case by its name
// instead of as raw bytes.
void PrintTo(const HideCase& c, std::ostream* out)
{
    *out << c.Name;
}

class EditCommitHidden : public EditCommitTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(EditCommitHidden, StoresTheTypedNameAndTakesNoMoreInOutOfSight)
{
    TInplaceEdit* editor = TypeInName("AB");
    ASSERT_NE(editor, nullptr);
    cuiSheet* sheet = Main->GetSheet();
    cuiGrid* grid = sheet->GetGrid();
    // Remembered now, because the keys sent later may move the grid's current cell, while the
    // checks are about this one.
    const int col = grid->Col(), row = grid->Row();
    const int width = Form->Width(), splitter = Main->GetLeftPanel()->Width();
    if (GetParam().How == Hide::NarrowerWindow)
        Form->SetWidth(400);
    else
        Main->GetSplitter()->DragBy(Form->ClientWidth());  // as far as it goes
    // A cell outside the visible part of the grid has a rectangle of width 0.
    ASSERT_TRUE(RunUntil([&] { return grid->CellRect(col, row).Width() == 0; })) << "the name still shows";
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(StoredName(), "AB    ");
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The keys go to whatever has the focus, as they would from a real keyboard. Sending them to
    // the hidden editor would not show where a user's typing ends up.
    QTest::keyClicks(focus, "ZZ");
    // The focus is asked for again, since the letters before may have moved it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Application->ProcessMessages();
    // Brings the column back into view. DragBy takes a distance, so the splitter moves by the old
    // width minus the present one: from 700 back to 200 is -500.
    if (GetParam().How == Hide::NarrowerWindow)
        Form->SetWidth(width);
    else
        Main->GetSplitter()->DragBy(splitter - Main->GetLeftPanel()->Width());
    ASSERT_TRUE(RunUntil([&] { return grid->CellRect(col, row).Width() > 0; }));
    // Neither the letters nor the Enter typed out of sight may have changed the stored name.
    EXPECT_EQ(StoredName(), "AB    ");
    EXPECT_EQ(Main->GetModified(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, EditCommitHidden,
                         ::testing::Values(HideCase{"NarrowerWindow", Hide::NarrowerWindow},
                                           HideCase{"SplitterDrag", Hide::SplitterDrag}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
