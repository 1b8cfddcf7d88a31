// The diagnostic windows over the real main window: the memory view with its
// compare base, the bit editor, the free debug window and the compare list.
#include "tests/app/ShellTestSupport.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "app/cuiDebugWin.h"
#include "app/cuiEeDebugWin.h"
#include "app/cuiFBitsR.h"
#include "core/Globals.h"
#include "core/cmcEvMan.h"
#include "platform/Button.h"
#include "platform/ImageCanvas.h"
#include "platform/InplaceEdit.h"
#include "platform/Memo.h"
#include "platform/ModalWindow.h"
#include "platform/Panel.h"
#include "platform/PopupWindow.h"
#include "platform/Screen.h"
#include "sheets/ItemNames.h"
#include "sheets/ItemProc.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "sheets/indActiveCell.h"
#include "transceiver/cmcEeprom.h"

namespace {

struct Shown {
    std::string Text;
    TColor Colour = clBlack;
};

class DiagnosticTest : public ShellTest {
protected:
    void StartShell()
    {
        Start();
        ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    }

    cuiEeDebugWin* OpenMemoryView()
    {
        const size_t before = cuiEeDebugWin::OpenWindows().size();
        EvMan.Send(EV_Main_EeDebugWin, 0, 0);
        if (cuiEeDebugWin::OpenWindows().size() != before + 1)
            return nullptr;
        return cuiEeDebugWin::OpenWindows().back();
    }

    // What a cell shows when it is drawn.
    static Shown Draw(cuiSheet* sheet, int col, int row, TItemProc procedure = &ItemProc,
                      indActiveCell* object = nullptr)
    {
        TImageCanvas canvas(40, 20);
        canvas.Font.Color = clBlack;
        cmcCellCapsule record;
        sheet->FillCapsule(col, row, &record);
        record.Canvas = &canvas;
        indActiveCell plain;
        procedure(object ? object : &plain, &record, 0);
        return {record.Display, canvas.Font.Color};
    }

    static Shown DrawByte(cuiEeDebugWin* view, int address)
    {
        return Draw(view->GetSheet(), cuiEeDebugWin::ColOf(address), cuiEeDebugWin::RowOf(address));
    }

    static bool CursorOn(cuiEeDebugWin* view, int address)
    {
        cuiGrid* grid = view->GetSheet()->GetGrid();
        return grid->Col() == cuiEeDebugWin::ColOf(address) && grid->Row() == cuiEeDebugWin::RowOf(address);
    }

    // Enter on a byte cell opens the bit editor over it.
    cuiFBitsR* OpenBitEditor(cuiEeDebugWin* view, int address)
    {
        const size_t before = cuiFBitsR::OpenEditors().size();
        view->GetSheet()->DoAction(cuiEeDebugWin::ColOf(address), cuiEeDebugWin::RowOf(address), AC_Enter, 0,
                                   nullptr);
        if (cuiFBitsR::OpenEditors().size() != before + 1)
            return nullptr;
        return cuiFBitsR::OpenEditors().back();
    }

    static bool FindBitCell(cuiFBitsR* editor, int number, int& col, int& row)
    {
        cuiSheet* sheet = editor->GetSheet();
        for (row = 0; row < sheet->GetGrid()->RowCount(); ++row)
            for (col = 0; col < sheet->GetGrid()->ColCount(); ++col) {
                const cmcCellObj* cell = sheet->Cell(col, row);
                if (cell->Item == CL_FBits && cell->Number == number)
                    return true;
            }
        return false;
    }

    static void ToggleBit(cuiFBitsR* editor, int number)
    {
        int col = 0, row = 0;
        ASSERT_TRUE(FindBitCell(editor, number, col, row));
        editor->GetSheet()->DoAction(col, row, AC_Char(' '), 0, nullptr);
    }

    static bool EditorsClosed()
    {
        return RunUntil([] { return cuiFBitsR::OpenEditors().empty(); });
    }

    uint8_t ImageByte(int address) { return Main->CurrentImage().GetByte(address); }
    uint8_t BaseByte(int address) { return Main->CompareBaseBytes()[address]; }
};

TEST_F(DiagnosticTest, MemoryViewShowsEveryImageByteAndMarksDifferencesRed)
{
    StartShell();
    Main->CurrentImage().SetByte(0x123, uint8_t(BaseByte(0x123) ^ 0x5A));
    Main->CurrentImage().SetByte(0xFFF, 0x05);
    cuiEeDebugWin* view = OpenMemoryView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetForm()->Caption(), "Mavrel");
    EXPECT_TRUE(view->GetForm()->Visible());

    cuiSheet* sheet = view->GetSheet();
    ASSERT_EQ(sheet->GetGrid()->RowCount(), cuiEeDebugWin::FirstDataRow + cuiEeDebugWin::DataRows);
    EXPECT_EQ(sheet->GetGrid()->ColCount(), cuiEeDebugWin::FirstByteCol + 32);
    EXPECT_EQ(std::string(sheet->Cell(1, 1)->GetText()), "Adr");
    EXPECT_EQ(std::string(sheet->Cell(cuiEeDebugWin::ColOf(0xA), 1)->GetText()), "A");
    EXPECT_EQ(Draw(sheet, 1, cuiEeDebugWin::RowOf(0x120)).Text, " 120");
    EXPECT_EQ(Draw(sheet, 1, cuiEeDebugWin::RowOf(0xFF0)).Text, " FF0");

    char expected[8];
    std::snprintf(expected, sizeof expected, "%02X", ImageByte(0x123));
    const Shown changed = DrawByte(view, 0x123);
    EXPECT_EQ(changed.Text, expected);
    EXPECT_EQ(changed.Colour, clRed);
    const Shown same = DrawByte(view, 0x124);
    std::snprintf(expected, sizeof expected, "%02X", ImageByte(0x124));
    EXPECT_EQ(same.Text, expected);
    EXPECT_NE(same.Colour, clRed);
    EXPECT_EQ(DrawByte(view, 0xFFF).Text, "05");

    // The window holds the whole width of the sheet and at most half the screen's height of it.
    EXPECT_GE(view->GetSheet()->GetParent()->ClientWidth() + 1, sheet->ExtraWidth() - 16);
    EXPECT_LE(view->GetSheet()->GetParent()->Height(), ScreenHeight() / 2 + 40);
}

TEST_F(DiagnosticTest, F3AndF4MoveToTheNextAndPreviousDifference)
{
    StartShell();
    for (int address : {0x045, 0x1A3, 0x3F0})
        Main->CurrentImage().SetByte(address, uint8_t(BaseByte(address) ^ 0xFF));
    cuiEeDebugWin* view = OpenMemoryView();
    ASSERT_NE(view, nullptr);
    cuiSheet* sheet = view->GetSheet();
    sheet->FocusCell(cuiEeDebugWin::ColOf(0x100), cuiEeDebugWin::RowOf(0x100));

    struct Step {
        int32_t Code;
        int Expected;
    };
    for (const Step& step : {Step{AC_F3, 0x1A3}, Step{AC_F3, 0x3F0}, Step{AC_F4, 0x1A3}, Step{AC_F4, 0x045}}) {
        cuiGrid* grid = sheet->GetGrid();
        sheet->DoAction(grid->Col(), grid->Row(), step.Code, 0, nullptr);
        EXPECT_TRUE(RunUntil([&] { return CursorOn(view, step.Expected); }))
            << std::hex << "code " << step.Code << " expected " << step.Expected;
    }
}

TEST_F(DiagnosticTest, GoToEventPutsTheCursorOnTheAddressAndIgnoresAddressesPastTheView)
{
    StartShell();
    cuiEeDebugWin* view = OpenMemoryView();
    ASSERT_NE(view, nullptr);
    EvMan.Post(EV_EeDebug_GoTo, 0, 0x1A3);
    ASSERT_TRUE(RunUntil([&] { return CursorOn(view, 0x1A3); }));
    EXPECT_EQ(view->GetSheet()->GetGrid()->Col(), 9);
    EXPECT_EQ(view->GetSheet()->GetGrid()->Row(), 29);

    // The image is longer than the 4096 bytes on view; a difference beyond them has no cell.
    for (intptr_t address : {intptr_t(0x1005), intptr_t(-1)})
        EvMan.Send(EV_EeDebug_GoTo, 0, address);
    EXPECT_TRUE(CursorOn(view, 0x1A3));
}

TEST_F(DiagnosticTest, TypedHexByteChangesTheImage)
{
    StartShell();
    cuiEeDebugWin* view = OpenMemoryView();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* Typed;
        int Expected;
    };
    const int address = 0x2B7;
    for (const Case& c : {Case{"3c", 0x3C}, Case{"a", 0x0A}, Case{"F1", 0xF1}, Case{"zz", 0xF1}}) {
        const std::string text = c.Typed;
        view->GetSheet()->DoAction(cuiEeDebugWin::ColOf(address), cuiEeDebugWin::RowOf(address), 0, 0, &text);
        EXPECT_EQ(ImageByte(address), c.Expected) << c.Typed;
    }
    EXPECT_EQ(Main->GetModified(), 1);
    EXPECT_EQ(DrawByte(view, address).Text, "F1");
}

TEST_F(DiagnosticTest, SetCompMakesTheCompareBaseTheCurrentImage)
{
    StartShell();
    Main->CurrentImage().SetByte(0x310, uint8_t(BaseByte(0x310) ^ 0x01));
    cuiEeDebugWin* view = OpenMemoryView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(DrawByte(view, 0x310).Colour, clRed);

    view->GetSetCompButton()->Click();
    EXPECT_EQ(BaseByte(0x310), ImageByte(0x310));
    EXPECT_NE(DrawByte(view, 0x310).Colour, clRed);
    // No difference left: F3 goes nowhere.
    view->GetSheet()->FocusCell(cuiEeDebugWin::ColOf(0), cuiEeDebugWin::RowOf(0));
    view->GetSheet()->DoAction(cuiEeDebugWin::ColOf(0), cuiEeDebugWin::RowOf(0), AC_F3, 0, nullptr);
    ASSERT_TRUE(RunUntil([] { return EvMan.QueuedCount() == 0; }));
    EXPECT_TRUE(CursorOn(view, 0));
}

TEST_F(DiagnosticTest, OkButtonClosesTheMemoryView)
{
    StartShell();
    cuiEeDebugWin* view = OpenMemoryView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetOkButton()->Cancel());
    EXPECT_FALSE(view->GetOkButton()->Default());
    view->GetOkButton()->Click();
    EXPECT_TRUE(RunUntil([] { return cuiEeDebugWin::OpenWindows().empty(); }));
}

TEST_F(DiagnosticTest, BitEditorShowsTheSetBitsOfTheByte)
{
    StartShell();
    Main->CurrentImage().SetByte(0x050, 0x81);
    cuiEeDebugWin* view = OpenMemoryView();
    ASSERT_NE(view, nullptr);
    cuiFBitsR* editor = OpenBitEditor(view, 0x050);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Value(), 0x81 << 18);
    EXPECT_TRUE(editor->GetForm()->Visible());

    cuiSheet* sheet = editor->GetSheet();
    std::vector<std::string> labels, marks;
    for (int n = 1; n <= 8; ++n) {
        int col = 0, row = 0;
        ASSERT_TRUE(FindBitCell(editor, n, col, row)) << n;
        labels.push_back(sheet->Cell(col, 1)->GetText());
        marks.push_back(Draw(sheet, col, row, &cuiFBitsR::CellHandler, editor).Text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"B7", "B6", "B5", "B4", "B3", "B2", "B1", "B0"}));
    EXPECT_EQ(marks, (std::vector<std::string>{"o", "", "", "", "", "", "", "o"}));

    // The window is tall enough for the whole bit row.
    int col = 0, row = 0;
    ASSERT_TRUE(FindBitCell(editor, 1, col, row));
    int needed = 0;
    for (int r = 0; r <= row; ++r)
        needed += sheet->GetGrid()->RowHeights(r);
    EXPECT_GE(sheet->GetGrid()->ClientHeight(), needed);
}

TEST_F(DiagnosticTest, BitEditorOkCommitsTheToggledByte)
{
    StartShell();
    Main->CurrentImage().SetByte(0x050, 0x81);
    cuiEeDebugWin* view = OpenMemoryView();
    ASSERT_NE(view, nullptr);
    cuiFBitsR* editor = OpenBitEditor(view, 0x050);
    ASSERT_NE(editor, nullptr);
    ToggleBit(editor, 8);  // B0
    EXPECT_EQ(editor->Value(), 0x80 << 18);
    ToggleBit(editor, 2);  // B6
    EXPECT_EQ(editor->Value(), 0xC0 << 18);
    EXPECT_EQ(ImageByte(0x050), 0x81);  // nothing reaches the image before OK

    editor->GetOkButton()->Click();
    EXPECT_EQ(ImageByte(0x050), 0xC0);
    EXPECT_TRUE(EditorsClosed());
    EXPECT_EQ(Main->GetModified(), 1);
}

TEST_F(DiagnosticTest, BitEditorCommitsOnDeactivationAndOnceOnly)
{
    StartShell();
    Main->CurrentImage().SetByte(0x051, 0x00);
    cuiEeDebugWin* view = OpenMemoryView();
    ASSERT_NE(view, nullptr);
    cuiFBitsR* editor = OpenBitEditor(view, 0x051);
    ASSERT_NE(editor, nullptr);
    ToggleBit(editor, 1);  // B7
    editor->GetForm()->Hide();
    EXPECT_EQ(ImageByte(0x051), 0x80);
    ASSERT_TRUE(EditorsClosed());

    // A later change of the byte is not undone by a second commit of the closed editor.
    Main->CurrentImage().SetByte(0x051, 0x11);
    Application->ProcessMessages();
    EXPECT_EQ(ImageByte(0x051), 0x11);
}

TEST_F(DiagnosticTest, BitEditorCancelAndTheOpenerGoingAwayKeepTheByte)
{
    StartShell();
    Main->CurrentImage().SetByte(0x052, 0x0F);
    cuiEeDebugWin* view = OpenMemoryView();
    ASSERT_NE(view, nullptr);
    cuiFBitsR* editor = OpenBitEditor(view, 0x052);
    ASSERT_NE(editor, nullptr);
    ToggleBit(editor, 5);
    editor->GetCancelButton()->Click();
    ASSERT_TRUE(EditorsClosed());
    EXPECT_EQ(ImageByte(0x052), 0x0F);

    editor = OpenBitEditor(view, 0x052);
    ASSERT_NE(editor, nullptr);
    ToggleBit(editor, 5);
    view->GetForm()->Close();  // takes the opener's grid with it
    EXPECT_TRUE(RunUntil([] { return cuiEeDebugWin::OpenWindows().empty(); }));
    EXPECT_TRUE(EditorsClosed());
    EXPECT_EQ(ImageByte(0x052), 0x0F);
}

TEST_F(DiagnosticTest, KeysOnTheMemoryViewAndTheBitEditor)
{
    StartShell();
    Main->CurrentImage().SetByte(0x0A0, uint8_t(BaseByte(0x0A0) ^ 0x01));
    Main->CurrentImage().SetByte(0x0A1, 0x81);
    cuiEeDebugWin* view = OpenMemoryView();
    ASSERT_NE(view, nullptr);
    QWidget* grid = view->GetSheet()->GetGrid()->Widget();
    QTest::keyClick(grid, Qt::Key_F3);
    ASSERT_TRUE(RunUntil([&] { return CursorOn(view, 0x0A0); }));
    QTest::keyClick(grid, Qt::Key_Right);
    ASSERT_TRUE(CursorOn(view, 0x0A1));

    // Enter opens the editor, Space toggles the bit under its cursor (B7), Enter is OK.
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(cuiFBitsR::OpenEditors().size(), 1u);
    cuiFBitsR* editor = cuiFBitsR::OpenEditors().back();
    QWidget* bits = editor->GetSheet()->GetGrid()->Widget();
    QTest::keyClick(bits, Qt::Key_Space);
    EXPECT_EQ(editor->Value(), 0x01 << 18);
    QTest::keyClick(bits, Qt::Key_Return);
    ASSERT_TRUE(EditorsClosed());
    EXPECT_EQ(ImageByte(0x0A1), 0x01);

    // Esc cancels.
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(cuiFBitsR::OpenEditors().size(), 1u);
    editor = cuiFBitsR::OpenEditors().back();
    bits = editor->GetSheet()->GetGrid()->Widget();
    QTest::keyClick(bits, Qt::Key_Space);
    QTest::keyClick(bits, Qt::Key_Escape);
    ASSERT_TRUE(EditorsClosed());
    EXPECT_EQ(ImageByte(0x0A1), 0x01);

    // Esc while a byte is typed drops the typing and keeps the window.
    QTest::keyClick(grid, Qt::Key_7);
    TInplaceEdit* typing = view->GetSheet()->GetEditor();
    ASSERT_TRUE(typing && typing->Visible());
    QTest::keyClick(typing->Widget(), Qt::Key_Escape);
    EXPECT_FALSE(typing->Visible());
    EXPECT_EQ(cuiEeDebugWin::OpenWindows().size(), 1u);
    EXPECT_EQ(ImageByte(0x0A1), 0x01);
    grid->setFocus();

    // Esc on the memory view presses its OK button, which closes it.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_TRUE(RunUntil([] { return cuiEeDebugWin::OpenWindows().empty(); }));
}

TEST_F(DiagnosticTest, BitEditorLabelStylesAndGeneratedLines)
{
    StartShell();  // the generated lines copy the cell models from the main texts
    struct Case {
        uint8_t Style;
        int32_t Bit;
        const char* Label;
    };
    for (const Case& c : {Case{cuiFBitsR::LS_Decimal, 12, "12"}, Case{cuiFBitsR::LS_Hex, 12, "C"},
                          Case{cuiFBitsR::LS_DecimalTenAsZero, 10, "0"}, Case{cuiFBitsR::LS_DecimalTenAsZero, 9, "9"},
                          Case{cuiFBitsR::LS_Letter, 1, "A"}, Case{cuiFBitsR::LS_ByteBit, 1, "B7"},
                          Case{cuiFBitsR::LS_ByteBit, 8, "B0"}})
        EXPECT_EQ(cuiFBitsR::Label(c.Bit, 8, c.Style), c.Label) << int(c.Style) << " " << c.Bit;

    const std::vector<std::string> lines = cuiFBitsR::GeneratedLines(1, 8, cuiFBitsR::LS_ByteBit);
    EXPECT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[8].rfind("|{($eWh)^(%CL_FBits[1])}9|{($iQp)}|", 0), 0u);
    EXPECT_EQ(lines[8].substr(lines[8].size() - 26), "|{($eWh)^(%CL_FBits[8])}9|");
}

TEST_F(DiagnosticTest, FreeDebugWindowShowsPostedTextsUnlessTextIsSelected)
{
    StartShell();
    EvMan.Send(EV_Main_DebugWin, 0, 0);
    ASSERT_EQ(cuiDebugWin::OpenWindows().size(), 1u);
    cuiDebugWin* window = cuiDebugWin::OpenWindows().back();
    EXPECT_EQ(window->GetForm()->Caption(), "Free Debug Window");
    EXPECT_EQ(window->GetForm()->Height(), std::max(int(0.8 * Form->Height()), 100));

    EvMan.PostText(EV_Debug_Text, 0, 0, "first");
    EvMan.PostText(EV_Debug_Text, 0, 0, "second");
    ASSERT_TRUE(RunUntil([&] { return window->GetMemo()->LineCount() == 2; }));
    EXPECT_EQ(window->GetMemo()->Line(0), "first");
    EXPECT_EQ(window->GetMemo()->Line(1), "second");

    window->GetMemo()->Select(0, 3);
    EvMan.PostText(EV_Debug_Text, 0, 0, "dropped");
    ASSERT_TRUE(RunUntil([] { return EvMan.QueuedCount() == 0; }));
    EXPECT_EQ(window->GetMemo()->LineCount(), 2);

    window->GetForm()->Close();
    EXPECT_TRUE(RunUntil([] { return cuiDebugWin::OpenWindows().empty(); }));
    EvMan.PostText(EV_Debug_Text, 0, 0, "after");
    EXPECT_TRUE(RunUntil([] { return EvMan.QueuedCount() == 0; }));
}

TEST_F(DiagnosticTest, DebugCompareListsTheChangedBytesUntilClosed)
{
    StartShell();
    const uint8_t was = BaseByte(0x0C4);
    Main->CurrentImage().SetByte(0x0C4, uint8_t(was ^ 0x33));
    char expected[32];
    std::snprintf(expected, sizeof expected, "00C4 : %02X -> %02X", was, uint8_t(was ^ 0x33));

    // A person reads the list and presses Close.
    QString listed;
    bool closed = false;
    std::function<void()> look = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(10, look);
            return;
        }
        if (auto* memo = modal->findChild<QPlainTextEdit*>())
            listed = memo->toPlainText();
        for (QPushButton* button : modal->findChildren<QPushButton*>())
            if (button->text() == "Close") {
                button->click();
                closed = true;
            }
    };
    QTimer::singleShot(10, look);
    EvMan.Send(EV_Main_DebugCompare, 0, 0);
    EXPECT_TRUE(closed);
    EXPECT_EQ(listed.toStdString(), expected);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The compare base is the image now: a second compare lists nothing.
    listed = "unchanged";
    closed = false;
    QTimer::singleShot(10, look);
    EvMan.Send(EV_Main_DebugCompare, 0, 0);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(listed.isEmpty());
}

TEST(DebugCompareLines, ListChangedBytesOrSizeMismatch)
{
    cmcEeprom base, current;
    base.SetSize(0x20);
    current.SetSize(0x20);
    EXPECT_TRUE(cuiMain::CompareLines(base, current).empty());
    current.SetByte(0x03, 0xA5);
    current.SetByte(0x1F, 0x01);
    base.SetByte(0x10, 0x7E);
    EXPECT_EQ(cuiMain::CompareLines(base, current),
              (std::vector<std::string>{"0003 : 00 -> A5", "0010 : 7E -> 00", "001F : 00 -> 01"}));
    current.SetSize(0x21);
    EXPECT_EQ(cuiMain::CompareLines(base, current), (std::vector<std::string>{"Not match size !"}));
}

TEST_F(DiagnosticTest, DebugCompareShowsModallyOverTheTreeAndTakesTheImageAsBase)
{
    StartShell();
    Main->CurrentImage().SetByte(0x222, uint8_t(BaseByte(0x222) ^ 0x10));
    std::string caption;
    int left = 0, top = 0, width = 0, height = 0;
    ModalScript::Begin([&](TPopupWindow* window) {
        caption = window->Caption();
        left = window->Left(), top = window->Top(), width = window->Width(), height = window->Height();
    });
    EvMan.Send(EV_Main_DebugCompare, 0, 0);
    EXPECT_EQ(ModalScript::ShownCount(), 1);
    ModalScript::End();
    EXPECT_EQ(caption, "Debug compare");
    int treeLeft = 0, treeTop = 0;
    Main->GetLeftPanel()->ClientOrigin(treeLeft, treeTop);
    EXPECT_EQ(left, treeLeft);
    EXPECT_EQ(top, treeTop);
    EXPECT_EQ(width, Main->GetLeftPanel()->Width());
    EXPECT_EQ(height, Main->GetLeftPanel()->Height());
    EXPECT_EQ(BaseByte(0x222), ImageByte(0x222));
    EXPECT_TRUE(cuiMain::CompareLines(Main->CurrentImage(), Main->CurrentImage()).empty());
}

}  // namespace
