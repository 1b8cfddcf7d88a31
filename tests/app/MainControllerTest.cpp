// The main window with its controller: parts, sheets from the tree, title and
// modified state, the save question on close, the model change, expert mode.
#include "tests/app/ShellTestSupport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <ostream>

#include "app/iuiSh_ColCutM31.h"
#include "core/Globals.h"
#include "core/cmcTask.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "platform/Panel.h"
#include "platform/MenuItem.h"
#include "platform/Screen.h"
#include "platform/Splitter.h"
#include "platform/StatusBar.h"
#include "platform/ToolBar.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiMenu.h"
#include "sheets/cuiToolBar.h"
#include "transceiver/MainAccess.h"
#include "transceiver/MemoryMap.h"

namespace {

TEST_F(ShellTest, WindowHasMenuToolBarTreeAndStatusLine)
{
    Start();
    ASSERT_TRUE(Form->Visible());
    EXPECT_EQ(Form->Caption(), "Untitled - Mavrel");
    EXPECT_EQ(Main->GetModified(), 0);
    EXPECT_EQ(MainAccessor, Main.get());

    TMenuItem* root = Main->GetMainMenu()->RootItem();
    std::vector<std::string> captions;
    for (int i = 0; i < root->Count(); ++i)
        captions.push_back(root->Items(i)->Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"&File", "&View", "COM &Port", "&Clone", "&Model", "&Help"}));

    std::vector<int32_t> buttons;
    TToolBar* bar = Main->GetToolBar()->ToolBar();
    for (int i = 0; i < bar->ButtonCount(); ++i) {
        // Not every button has to carry a command: those without a cell, or with CL_None or
        // CL_Null as the item, are passed over.
        cmcCellObj* cell = cuiToolBar::CellOf(bar->Buttons(i));
        if (cell && cell->Item != CL_None && cell->Item != CL_Null)
            buttons.push_back(cell->Item);
    }
    // The order of the buttons on the bar is not what is tested. Sorting makes the comparison
    // independent of it, and the expected list has to stand in ascending order of the item codes
    // for the same reason.
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<int32_t>{CL_Menu_File_New, CL_Menu_File_Open, CL_Menu_File_Save,
                                             CL_Menu_Clone_Read, CL_Menu_Clone_Write, CL_Menu_Clone_Info}));
    EXPECT_TRUE(Main->GetToolBar()->ToolBar()->Visible());

    TTreeNodes* nodes = Main->GetTree()->TreeNodes();
    EXPECT_EQ(nodes->Item(0)->Text(), "ZK-M31(WX)");
    EXPECT_NE(NodeByText("WX CH"), nullptr);
    EXPECT_EQ(NodeByText("EXPERT"), nullptr);  // outside expert mode
    EXPECT_NE(NodeByValue("[St_ColCut]GI_Sheet_MemoryCH,9,180"), nullptr);

    EXPECT_EQ(Main->GetStatusBar()->PanelCount(), 2);
    EXPECT_EQ(Main->GetLeftPanel()->Width(), 180);
    EXPECT_GE(Form->Width(), 400);
    EXPECT_EQ(Form->TreeImages()->Count(), TForm1::TreeIconCount);
    EXPECT_EQ(Form->BarImages()->Count(), TForm1::BarIconCount);
}

// Start leaves the window without a sheet. The sheet is opened by the controller's task on its
// tick, so tests that need one wait for the top page first.
TEST_F(ShellTest, FirstTickOpensTheTopPage)
{
    Start();
    EXPECT_EQ(Main->GetSheet(), nullptr);
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
}

TEST_F(ShellTest, TickSleepsWhileASheetIsOpenAndNothingWaits)
{
    Start();
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    // The tick is a task that stops itself when it has nothing to do, and IsStopped gives 1 while
    // it sleeps.
    auto asleep = [&] { return Main->GetTask()->IsStopped() == 1; };
    EXPECT_TRUE(RunUntil(asleep));

    // A deferred check wakes it; the check runs and it sleeps again.
    Main->ScheduleCheck();
    // Checked before any event is handled: ScheduleCheck itself has to wake the task. If the wake
    // were left to a later event, this line would fail.
    EXPECT_FALSE(asleep());
    EXPECT_TRUE(RunUntil([&] { return !Main->IsCheckPending() && asleep(); }));

    // A closed sheet wakes it, and the tick opens the sheet again.
    Main->RebuildSheet();
    // RebuildSheet just closes the sheet, at once. The reopening is the work of the next tick,
    // which is why the test has to wait for the sheet afterwards.
    EXPECT_EQ(Main->GetSheet(), nullptr);
    EXPECT_FALSE(asleep());
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    EXPECT_TRUE(RunUntil(asleep));
}

TEST_F(ShellTest, SelectingATreeNodeOpensItsSheet)
{
    Start();
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    // The reference carries the bank and the number of its first channel: bank 3 of 20 channels
    // each starts at 3 * 20 = 60. The checks below read both back from the sheet.
    const std::string bank3 = "[St_ColCut]GI_Sheet_MemoryCH,3,60";
    TTreeNode* node = NodeByValue(bank3);
    ASSERT_NE(node, nullptr);
    Main->GetTree()->TreeView()->SetSelected(node);
    ASSERT_TRUE(WaitForSheet(bank3));
    auto* sheet = dynamic_cast<iuiSh_ColCutM31*>(Main->GetSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetBank(), 3);
    EXPECT_EQ(sheet->GetNumberOffset(), 60);

    // Choosing the open sheet's node again leaves the sheet as it is.
    const int64_t open = Main->GetSheet()->GetSerial();
    // The selection leaves the node and returns to it with no event handled in between, so the
    // delayed change finds the sheet it wants already open.
    Main->GetTree()->TreeView()->SetSelected(Main->GetTree()->TreeNodes()->Item(0));
    Main->GetTree()->TreeView()->SetSelected(node);
    // The condition is never true, so this handles events for the whole 400 milliseconds and gives
    // an unwanted reopening the time to happen.
    RunUntil([] { return false; }, 400);
    ASSERT_NE(Main->GetSheet(), nullptr);
    EXPECT_EQ(Main->GetSheet()->GetSerial(), open);
}

struct CollapseCase {
    const char* Selected;   // the node selected before the collapse
    const char* Collapsed;  // caption of the node collapsed
    const char* Opened;     // the sheet open afterwards, of the node then selected
};

// GoogleTest calls this to describe the parameter in its messages; without it the struct would be
// printed as raw bytes.
void PrintTo(const CollapseCase& c, std::ostream* out)
{
    *out << c.Collapsed << " over " << c.Selected;
}

class CollapseTest : public ShellTest, public ::testing::WithParamInterface<CollapseCase> {};

// A collapse that hides the selected node moves the selection to the
// collapsed node, whose page then opens; one that hides nothing selected
// leaves the selection alone.
TEST_P(CollapseTest, SelectionHiddenByACollapseMovesToTheCollapsedNode)
{
    const CollapseCase& c = GetParam();
    Start();
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    TTreeView* view = Main->GetTree()->TreeView();
    view->SetSelected(NodeByValue(c.Selected));
    ASSERT_TRUE(WaitForSheet(c.Selected));

    int changes = 0;
    // The tree's own handler is kept and called from the counting one. If it were merely replaced,
    // the selection would move but no sheet would follow it.
    auto change = view->OnChange;
    view->OnChange = [&](TTreeNode* node) {
        ++changes;
        change(node);
    };
    NodeByText(c.Collapsed)->Collapse(false);
    EXPECT_FALSE(NodeByText(c.Collapsed)->Expanded());
    ASSERT_TRUE(WaitForSheet(c.Opened));
    ASSERT_NE(view->Selected(), nullptr);
    EXPECT_EQ(std::string(cuiTree::CellOf(view->Selected())->Value), c.Opened);
    RunUntil([] { return false; }, 300);  // the change delay runs out
    // When the sheet stays the same, the selection was not hidden and no change may be reported.
    // Otherwise exactly one is expected, so a collapse that reported the move twice would fail
    // here.
    EXPECT_EQ(changes, std::string(c.Selected) == c.Opened ? 0 : 1);
}

// The first two cases hide a node below Memory CH, and the third collapses the first node of the
// tree over a bank. Recall does not lie below Memory CH, so the last case expects the selection to
// stay.
INSTANTIATE_TEST_SUITE_P(
    Nodes, CollapseTest,
    ::testing::Values(CollapseCase{"[St_ColCut]GI_Sheet_MemoryCH,3,60", "Memory CH", "GI_Sheet_TreeTop"},
                      CollapseCase{"GI_Sheet_BankName", "Memory CH", "GI_Sheet_TreeTop"},
                      CollapseCase{"[St_ColCut]GI_Sheet_MemoryCH,9,180", "ZK-M31(WX)", "GI_Sheet_TopPage"},
                      CollapseCase{"[St_ColCut]GI_Sheet_Recall,10,200", "Memory CH",
                                   "[St_ColCut]GI_Sheet_Recall,10,200"}));

TEST_F(ShellTest, ReopenedSheetGetsItsCursorAndScrollBack)
{
    Environ.Height = 300;  // short enough that bank rows scroll
    Start();
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    const std::string bank0 = "[St_ColCut]GI_Sheet_MemoryCH,0,0";
    const std::string bank1 = "[St_ColCut]GI_Sheet_MemoryCH,1,20";
    Main->OpenSheet(bank0.c_str());
    cuiGrid* grid = Main->GetSheet()->GetGrid();
    int col = grid->Col();
    // Near the end of the bank, so that in this low window the grid must scroll to show the row.
    // Otherwise the top row would be the same before and after and would prove nothing.
    int row = grid->RowCount() - 3;
    Main->GetSheet()->FocusCell(col, row);
    int topRow = grid->TopRow();
    ASSERT_EQ(grid->Row(), row);

    Main->OpenSheet(bank1.c_str());
    EXPECT_NE(Main->GetSheet()->GetGrid()->Row(), row);
    Main->OpenSheet(bank0.c_str());
    // The grid is fetched again because the first one went with its sheet when bank 1 was opened.
    // The position must come from the history, not from a surviving grid.
    grid = Main->GetSheet()->GetGrid();
    EXPECT_EQ(grid->Col(), col);
    EXPECT_EQ(grid->Row(), row);
    EXPECT_EQ(grid->TopRow(), topRow);

    int32_t c, r, l, t;
    EXPECT_TRUE(Main->FindHistory(bank1.c_str(), c, r, l, t));
    EXPECT_TRUE(Main->FindHistory(bank0.c_str(), c, r, l, t));
    EXPECT_EQ(r, row);
    // One entry per reference: the top page, bank 0 and bank 1.
    EXPECT_EQ(Main->HistoryCount(), 3);
    // Keys are compared exactly.
    std::string upper = bank0;
    upper[12] = 'g';
    EXPECT_FALSE(Main->FindHistory(upper.c_str(), c, r, l, t));
    // The outputs still held the position of bank 0 from the look-up before, with a row above
    // zero, so zeros here mean that a failed look-up clears them.
    EXPECT_EQ(c + r + l + t, 0);
}

// A main window just too narrow for a bank sheet beside its vertical scroll
// bar: the sheet scrolls sideways, and the TAG column that the bar cuts comes
// into view when the cursor moves there.
TEST_F(ShellTest, NarrowWindowScrollsTheBankSheetSideways)
{
    // The sizes are set before Start because the form takes its bounds from the settings when it
    // is made.
    Environ.Width = 720;
    Environ.Height = 600;
    Environ.SplitterV = 200;
    Start();
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    const std::string bank0 = "[St_ColCut]GI_Sheet_MemoryCH,0,0";
    Main->GetTree()->TreeView()->SetSelected(NodeByValue(bank0));
    ASSERT_TRUE(WaitForSheet(bank0));
    cuiSheet* sheet = Main->GetSheet();
    cuiGrid* grid = sheet->GetGrid();
    auto* area = qobject_cast<QAbstractScrollArea*>(grid->Widget());
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    // The viewport's width leaves out the vertical scroll bar, so it is the room the columns
    // really have.
    const int viewWidth = area->viewport()->width();
    const int row = grid->FixedRows();
    int tagCol = -1, total = 0;
    for (int c = 0; c < grid->ColCount(); ++c) {
        total += grid->ColWidths(c);
        if (sheet->Cell(c, row)->Item == CL_Mch_Tag)
            tagCol = c;
    }
    ASSERT_GE(tagCol, 0);
    // The premise of the test: the columns together must be wider than the view. If they all
    // fitted, there would be nothing to scroll and the checks below would be empty.
    ASSERT_GT(total, viewWidth);
    EXPECT_EQ(grid->ClientWidth(), viewWidth);
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    sheet->FocusCell(tagCol, row);
    Application->ProcessMessages();
    ASSERT_EQ(grid->Col(), tagCol);
    TRect tag = grid->CellRect(tagCol, row);
    EXPECT_GT(tag.Width(), 0);
    EXPECT_LE(tag.Right, viewWidth);
    // The first scrolling column is no longer the first one after the fixed columns, so the view
    // moved. The cut column was not merely made narrower to fit.
    EXPECT_GT(grid->LeftCol(), grid->FixedCols());
}

TEST_F(ShellTest, FontSizeRebuildsTheSheetOnTheSameCell)
{
    Start();
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    const std::string bank2 = "[St_ColCut]GI_Sheet_MemoryCH,2,40";
    Main->GetTree()->TreeView()->SetSelected(NodeByValue(bank2));
    ASSERT_TRUE(WaitForSheet(bank2));
    cuiGrid* grid = Main->GetSheet()->GetGrid();
    Main->GetSheet()->FocusCell(grid->Col(), 7);
    grid->SetFocus();
    const int64_t before = Main->GetSheet()->GetSerial();
    Main->SetFontSize(150);
    // The old sheet goes at once and the new one comes with a later tick, so pointers to the sheet
    // or its grid taken before the change must not be used after it.
    EXPECT_EQ(Main->GetSheet(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Main->GetSheet() != nullptr; }));
    EXPECT_GT(Main->GetSheet()->GetSerial(), before);
    EXPECT_EQ(Main->GetSheet()->GetKey(), bank2);
    EXPECT_EQ(Main->GetSheet()->GetGrid()->Row(), 7);
}

// One look-up with its expected help context. A context of 0 means that the tables have no help
// for the cell.
struct HelpCase {
    int32_t Item;
    int32_t Number;
    int32_t Context;
};

// The program's own look-up over the built-in help tables: a channel item
// stands twice in the topic list, and a recall cell reads the recall lists.
TEST_F(ShellTest, HelpForAFrequencyCellOfMemoryAndRecall)
{
    // A controller on its own, without Start or a form: the look-up needs just the tables and the
    // cell.
    indMain main(std::vector<std::string>{"mavrel"});
    // 199 and 200 are the two sides of the border between memory and recall: the same frequency
    // item gives 17 on the first and 24 on the second. The name item has no entry in the recall
    // lists, so channel 203 gives 0.
    const HelpCase cases[] = {
        {CL_Mch_Freq, 0, 17},   {CL_Mch_Freq, 199, 17}, {CL_Mch_Freq, 200, 24}, {CL_Mch_Freq, 209, 24},
        {CL_Mch_FreqT, 5, 18},  {CL_Mch_FreqT, 203, 25}, {CL_Mch_Dup, 20, 21},  {CL_Mch_Dup, 201, 28},
        {CL_Mch_Name, 203, 0},  {CL_Bank_Name, 3, 49},
    };
    for (const HelpCase& c : cases) {
        cmcCellObj cell;
        // A bank name belongs to no channel, so its cell has the category CT_None and its number
        // is the bank.
        cell.Category = c.Item == CL_Bank_Name ? CT_None : CT_Conv;
        cell.Item = c.Item;
        cell.Number = c.Number;
        cmcCellCapsule record;
        record.Cell = &cell;
        EXPECT_EQ(main.HelpContextOf(&record), c.Context) << ItemName(c.Item) << " " << c.Number;
    }
}

TEST_F(ShellTest, ModifiedStateFollowsTheImageAndStays)
{
    Start();
    EXPECT_EQ(Main->IsModified(), 0);
    uint8_t* image = Main->CurrentImageData();
    uint8_t old = image[MemoryMap::BankNames];
    image[MemoryMap::BankNames] = uint8_t(old ^ 0x01);
    // This call is part of the sequence and not just a check. The change has to be noticed while
    // the byte differs, because the next line restores it and the state must hold from then on.
    EXPECT_EQ(Main->IsModified(), 1);
    image[MemoryMap::BankNames] = old;  // edited back: still modified
    EXPECT_EQ(Main->IsModified(), 1);
    EXPECT_EQ(Form->Caption(), "Untitled - Mavrel");
    // Saving is what clears the state. The image as it stands now becomes the one that later
    // changes are measured against.
    Main->MarkSaved();
    EXPECT_EQ(Main->IsModified(), 0);
    Main->SetFileName("/home/pilot/club/tower.zcf");
    EXPECT_EQ(Form->Caption(), "tower.zcf - Mavrel");
    EXPECT_EQ(Application->Title, "tower.zcf - Mavrel");
}

TEST_F(ShellTest, UntitledNameLiesInTheLastFolder)
{
    // The folder is given with and without a closing slash, and both must give the same path, with
    // one separator and not two.
    for (const char* folder : {"/tmp/radios", "/tmp/radios/"}) {
        Environ.CurrentDirectory = folder;
        indMain main(std::vector<std::string>{"mavrel"});
        EXPECT_EQ(main.GetFileName(), "/tmp/radios/Untitled") << folder;
    }
}

TEST_F(ShellTest, CloseAsksToSaveAndCancelKeepsTheWindow)
{
    Start();
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    // Flipping a bit changes the byte whatever its value was, so the image is sure to differ from
    // the saved one.
    Main->CurrentImageData()[MemoryMap::Comment] ^= 0x20;
    ASSERT_EQ(Main->IsModified(), 1);

    MessageBoxScript::Begin();
    // Answers are queued ahead, since the message box is answered within Close. Each Close in this
    // test uses one answer and adds one entry to the log, which makes 3 by the end.
    MessageBoxScript::PushAnswer(IDCANCEL);
    Form->Close();
    ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
    const auto& box = MessageBoxScript::Log()[0];
    EXPECT_EQ(box.Text, "Save changes to Untitled?");
    EXPECT_EQ(box.Title, "Mavrel");
    EXPECT_EQ(box.Flags, unsigned(MB_YESNOCANCEL | MB_ICONWARNING));
    EXPECT_TRUE(Form->Visible());
    EXPECT_NE(Main->GetTree(), nullptr);

    // Yes on an untitled image that cannot be saved keeps the window as well.
    MessageBoxScript::PushAnswer(IDYES);
    Form->Close();
    EXPECT_TRUE(Form->Visible());

    // Cleared so that the check after the close can tell that closing wrote the width back; the
    // old value could have matched by chance.
    Environ.Width = 0;
    MessageBoxScript::PushAnswer(IDNO);
    Form->Close();
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(MessageBoxScript::Log().size(), 3u);
    EXPECT_EQ(Main->GetTree(), nullptr);
    EXPECT_EQ(Main->GetSheet(), nullptr);
    // The task must be stopped along with the tree and the sheet, or a later tick would work on a
    // window that has already been taken down.
    EXPECT_EQ(Main->GetTask()->IsStopped(), 1);
    EXPECT_EQ(Environ.Width, Form->Width());
    EXPECT_EQ(Environ.SplitterV, 180);
}

TEST_F(ShellTest, UnmodifiedCloseAsksNothingAndDisabledFormRefuses)
{
    Start();
    MessageBoxScript::Begin();
    // A disabled form ignores Close and stays visible. That state is also the one a clone run puts
    // the form in, so the window cannot be closed in the middle of one.
    Form->SetEnabled(false);
    Form->Close();
    EXPECT_TRUE(Form->Visible());
    Form->SetEnabled(true);
    Form->Close();
    EXPECT_FALSE(Form->Visible());
    EXPECT_TRUE(MessageBoxScript::Log().empty());
}

TEST_F(ShellTest, ModelChangeAsksAndRebuildsTheTree)
{
    Start();
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    MessageBoxScript::Begin();

    Main->SetModel(3, 1);  // the current model: no question
    EXPECT_TRUE(MessageBoxScript::Log().empty());

    // The address is kept for comparison: after Cancel the tree must be the same object, which
    // shows that it was not rebuilt with equal contents.
    iuiTreeM31* tree = Main->GetTree();
    MessageBoxScript::PushAnswer(IDCANCEL);
    Main->SetModel(1, 1);
    ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
    EXPECT_EQ(MessageBoxScript::Log()[0].Text, "Change model.");
    EXPECT_EQ(MessageBoxScript::Log()[0].Flags, unsigned(MB_OKCANCEL | MB_ICONWARNING));
    EXPECT_EQ(Environ.ModelType, 3);
    EXPECT_EQ(Main->GetTree(), tree);

    // A copy, because the pointer leads to the live image. It is compared after the change to show
    // that a new model alters the tree and the sheets but not a byte of the data.
    std::vector<uint8_t> before(Main->CurrentImageData(), Main->CurrentImageData() + Main->ImageSize());
    MessageBoxScript::PushAnswer(IDOK);
    Main->SetModel(1, 1);
    EXPECT_EQ(Environ.ModelType, 1);
    EXPECT_EQ(Main->GetTree()->TreeNodes()->Item(0)->Text(), "ZK-M31");
    EXPECT_EQ(NodeByText("WX CH"), nullptr);
    EXPECT_EQ(Main->GetModified(), 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Main->CurrentImageData()));
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));

    MessageBoxScript::PushAnswer(IDOK);
    Main->SetModel(2, 1);
    EXPECT_EQ(Main->GetTree()->TreeNodes()->Item(0)->Text(), "ZK-M5(WX)");
    EXPECT_NE(NodeByText("WX CH"), nullptr);
}

TEST_F(ShellTest, BankLabelsRenameTheBankNodes)
{
    Start();
    uint8_t* image = Main->CurrentImageData();
    // The names lie one after another in fields of BankNameSize bytes, so bank 3 starts three
    // fields in. Six bytes are written without a terminator, as the field has a fixed length.
    std::memcpy(image + MemoryMap::BankNames + 3 * MemoryMap::BankNameSize, "TOWER1", 6);
    EvMan.Send(EV_Data_Changed, 0, 0);
    // The same node is watched throughout, so the new name has to be set on the existing node. The
    // bank's number stays in front of the name, as in "3: TOWER1".
    TTreeNode* node = NodeByValue("[St_ColCut]GI_Sheet_MemoryCH,3,60");
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(RunUntil([&] { return node->Text() == "3: TOWER1"; }));
    EXPECT_EQ(NodeByValue("[St_ColCut]GI_Sheet_Recall,10,200")->Text(), "Recall");
}

struct ExpertCase {
    std::vector<std::string> Arguments;
    int32_t Expert;
    const char* PanelText;
};

void PrintTo(const ExpertCase& c, std::ostream* out)
{
    for (const std::string& argument : c.Arguments)
        *out << argument << ' ';
}

class ExpertSwitchTest : public ShellTest, public ::testing::WithParamInterface<ExpertCase> {};

// No window is started: the controller reads the switches as it is made. The model code and the
// map revision are the same in all cases, so the switch must not affect them.
TEST_P(ExpertSwitchTest, CommandLineGivesExpertMode)
{
    indMain main(GetParam().Arguments);
    EXPECT_EQ(main.IsExpertMode(), GetParam().Expert);
    EXPECT_EQ(main.GetPanelText(), GetParam().PanelText);
    EXPECT_EQ(main.GetModelCode(), 0x4638);
    EXPECT_EQ(main.GetMapRevision(), 1);
}

// The switch must match as a whole, in any case, with a slash: "/expertx" and "-expert" do not
// count. It is accepted as the first argument too. Given twice, it adds its panel text twice while
// the mode stays 1.
INSTANTIATE_TEST_SUITE_P(Switches, ExpertSwitchTest,
                         ::testing::Values(ExpertCase{{"mavrel"}, 0, ""},
                                           ExpertCase{{"mavrel", "/expert"}, 1, "[ EXPERT ]"},
                                           ExpertCase{{"mavrel", "/EXPERT"}, 1, "[ EXPERT ]"},
                                           ExpertCase{{"/ExPeRt"}, 1, "[ EXPERT ]"},
                                           ExpertCase{{"mavrel", "/expertx"}, 0, ""},
                                           ExpertCase{{"mavrel", "-expert"}, 0, ""},
                                           ExpertCase{{"mavrel", "/expert", "/expert"}, 1, "[ EXPERT ][ EXPERT ]"}));

TEST_F(ShellTest, ExpertModeShowsItsPanelAndPage)
{
    Start({"mavrel", "/Expert"});
    TStatusBar* bar = Main->GetStatusBar();
    ASSERT_EQ(bar->PanelCount(), 3);
    // In expert mode the program's own panel stands between the status text and the last panel,
    // which makes three panels where the plain window has two.
    EXPECT_EQ(bar->Panel(1), Main->GetOwnPanel());
    EXPECT_GT(Main->GetOwnPanel()->Width, 0);
    EXPECT_NE(NodeByText("EXPERT"), nullptr);
    TTreeNode* expert = NodeByValue("[St_Common]GI_Sheet_Expert,1");
    ASSERT_NE(expert, nullptr);
    Main->GetTree()->TreeView()->SetSelected(expert);
    ASSERT_TRUE(WaitForSheet("[St_Common]GI_Sheet_Expert,1"));
}

// The panel is measured in the font its text is drawn in, the form's, so the
// whole text shows with room on both sides.
TEST_F(ShellTest, ExpertPanelFitsItsTextInTheStatusLineFont)
{
    Start({"mavrel", "/expert"});
    TStatusBar* bar = Main->GetStatusBar();
    TMeasureCanvas measure;
    measure.Font = Form->Font();
    // A negative height gives the size of the characters in pixels, here 17. The widths below
    // depend on it, so a different font stops the test at this point.
    ASSERT_EQ(measure.Font.Height(), -17);
    const std::string text = Main->GetPanelText();
    // The two extra letters are the margin, about the width of one X on either side of the text.
    EXPECT_EQ(Main->GetOwnPanel()->Width, measure.TextWidth(text) + measure.TextWidth("XX"));

    ASSERT_TRUE(RunUntil([&] { return bar->Showing(); }));
    const QImage shot = bar->Widget()->grab().toImage();
    const TRect panel = bar->PanelRect(bar->IndexOf(Main->GetOwnPanel()));
    int left = -1, right = -1;
    // Goes through the panel column by column from the left. The first column with a bright pixel
    // becomes left and the latest one becomes right. One such pixel settles a column, so the inner
    // loop stops there.
    for (int x = panel.Left; x < panel.Right && x < shot.width(); ++x)
        for (int y = panel.Top; y < panel.Bottom && y < shot.height(); ++y)
            if (qGray(shot.pixel(x, y)) > 250) {  // white ink on teal, not the bar's face
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    ASSERT_GE(left, 0);
    // The brackets are drawn, and neither is cut by the panel's edge.
    EXPECT_GE(right - left + 1, measure.TextWidth(text) - 4);
    EXPECT_GE(left - panel.Left, 4);
    // Right is the first pixel outside the panel, so the last one inside is Right - 1. With Right
    // at 200 and the last ink at 195, the margin is exactly 4.
    EXPECT_GE(panel.Right - 1 - right, 4);
}

TEST_F(ShellTest, StatusTextEventsReachPanelZero)
{
    Start();
    EvMan.SendText(EV_Main_StatusText, clYellow, clMaroon, " Edit is restricted.");
    EXPECT_EQ(Main->GetStatusText(), " Edit is restricted.");
    EXPECT_EQ(Main->GetStatusTextColor(), clYellow);
    EXPECT_EQ(Main->GetStatusBackColor(), clMaroon);
    // The event without a text empties the line, and the two numbers are again the text and
    // background colours.
    EvMan.Send(EV_Main_StatusText, clWindowText, clBtnFace);
    EXPECT_EQ(Main->GetStatusText(), "");
    // Panel 0 takes what the others leave, never under 100 pixels.
    TStatusBar* bar = Main->GetStatusBar();
    // A bar 900 pixels wide with 200 taken by the other panel would leave 700 for the text.
    EXPECT_EQ(bar->Panel(0)->Width, std::max(100, bar->Width() - bar->Panel(1)->Width));
    bar->Panel(1)->Width = bar->Width() - 10;
    // The handler is called directly because changing a panel's width does not resize the bar.
    // Just 10 pixels would be left, so the lower limit of 100 applies.
    Main->StatusBarResize(bar);
    EXPECT_EQ(bar->Panel(0)->Width, 100);
}

// The form takes the font of its basic cell (17-pixel characters); the
// status line, which has none of its own, shows it and is high enough for
// it; the menu bar keeps the desktop's menu font.
TEST_F(ShellTest, MainFormFontReachesTheStatusLineButNotTheMenu)
{
    Start();
    EXPECT_EQ(Form->Font().Height(), -17);
    EXPECT_EQ(Form->Font().Color, clWindowText);

    TStatusBar* bar = Main->GetStatusBar();
    EXPECT_EQ(bar->InheritedFont().Height(), -17);
    const QFont shown = bar->Widget()->font();
    EXPECT_EQ(shown.pixelSize(), 17);
    EXPECT_GE(bar->Height(), QFontMetrics(shown).height() + 6);

    EvMan.SendText(EV_Main_StatusText, clWindowText, clBtnFace, "Inserted");
    const QImage shot = bar->Widget()->grab().toImage();
    const TRect panel = bar->PanelRect(0);
    // The same kind of scan as for the expert panel, but row by row and for dark ink: top is the
    // first row with a dark pixel and bottom the last. Their distance is the height of the drawn
    // text.
    int top = -1, bottom = -1;
    for (int y = panel.Top; y < panel.Bottom && y < shot.height(); ++y)
        for (int x = panel.Left; x < panel.Right && x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 96) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    ASSERT_GE(top, 0);
    // The ink of the text is as tall as the form's font draws it.
    EXPECT_NEAR(bottom - top + 1, QFontMetrics(shown).tightBoundingRect("Inserted").height(), 1);

    QMenuBar* menuBar = static_cast<QMainWindow*>(Form->Widget())->menuBar();
    ASSERT_NE(menuBar, nullptr);
    // Compared with the font that Qt itself gives to menu bars, so the test does not depend on the
    // desktop it runs on. The next check makes sure that this font is not by chance the form's
    // size.
    EXPECT_EQ(menuBar->font(), QApplication::font(menuBar));
    EXPECT_NE(menuBar->font().pixelSize(), 17);
}

// Two events can end a run, the finish and the closing of the progress window, and either must
// enable the form by itself. The run is therefore started twice, once for each.
TEST_F(ShellTest, CloneRunDisablesTheWindowUntilItEnds)
{
    Start();
    EvMan.Send(EV_Clone_Starting, 0, 0);
    EXPECT_FALSE(Form->Enabled());
    EvMan.Send(EV_Clone_Finished, 0, 0);  // a failed run as well
    EXPECT_TRUE(Form->Enabled());
    EvMan.Send(EV_Clone_Starting, 0, 0);
    EvMan.Send(EV_Clone_ProgressClosed, 0, 0);
    EXPECT_TRUE(Form->Enabled());
}

// Models run from 0 to 3, so a stored 7 is brought down to 3 when the program starts, and the
// corrected value goes back into the settings.
TEST_F(ShellTest, StoredModelOutOfRangeBecomesTheLastModel)
{
    Environ.ModelType = 7;
    Start();
    EXPECT_EQ(Environ.ModelType, 3);
}

// A strip of 16 pixels must stay in reach. On the right and at the bottom the limits are 1280 - 16
// = 1264 and 1024 - 16 = 1008. On the left, a window 600 wide may go to 16 - 600 = -584. At the
// top it may not leave the area at all, so -50 becomes 0.
TEST(MainFormBounds, FourClampsKeepTheWindowReachable)
{
    const TRect area{0, 0, 1280, 1024};
    struct Case {
        int Left, Top, Width, WantLeft, WantTop;
    } cases[] = {
        {5000, 5000, 600, 1264, 1008},
        {-900, -50, 600, -584, 0},
        {1264, 100, 600, 1264, 100},
        {100, 100, 600, 100, 100},
    };
    for (const Case& c : cases) {
        // The function changes its arguments in place, so it works on copies and the case keeps
        // its input for the message.
        int left = c.Left, top = c.Top;
        TForm1::ClampToWorkArea(left, top, c.Width, area);
        EXPECT_EQ(left, c.WantLeft) << c.Left << "," << c.Top;
        EXPECT_EQ(top, c.WantTop) << c.Left << "," << c.Top;
    }
}

// On a first start the settings come before the screen: the window's default
// bounds are worked out again against the real screen when the form is made.
struct FirstStartScreen {
    int ScreenWidth, ScreenHeight, Left, Top, Width, Height;
};

void PrintTo(const FirstStartScreen& c, std::ostream* out)
{
    *out << c.ScreenWidth << "x" << c.ScreenHeight;
}

class FirstStartBounds : public ShellTest, public ::testing::WithParamInterface<FirstStartScreen> {
protected:
    void TearDown() override
    {
        // The base class takes the window down first, while the test's screen is still set. The
        // screen is global state and is then reset so that later tests do not inherit it.
        ShellTest::TearDown();
        ResetScreenForTest();
    }
};

TEST_P(FirstStartBounds, DefaultsFollowTheRealScreen)
{
    const FirstStartScreen& c = GetParam();
    // What the settings gave before any screen existed.
    SetScreenSizeForTest(1024, 768);
    Environ.SetDefaultWindowBounds();
    // The premise: the settings now hold bounds worked out for 1024 by 768. On the other screens
    // the values expected below differ from these, so keeping them would fail.
    ASSERT_EQ(Environ.Left, 112);
    ASSERT_EQ(Environ.Top, 50);

    SetScreenSizeForTest(c.ScreenWidth, c.ScreenHeight);
    SetWorkAreaForTest(TRect{0, 0, c.ScreenWidth, c.ScreenHeight});
    Start();
    EXPECT_EQ(Environ.Left, c.Left);
    EXPECT_EQ(Environ.Top, c.Top);
    EXPECT_EQ(Environ.Width, c.Width);
    EXPECT_EQ(Environ.Height, c.Height);
    EXPECT_EQ(Form->Width(), c.Width);
    EXPECT_EQ(Form->Height(), c.Height);
    // Once the real bounds are worked out the mark is cleared, and from then on they count as
    // ordinary stored bounds.
    EXPECT_FALSE(Environ.WindowBoundsDefault);
}

// The size is 90 percent of the screen, at most 800 by 600: an 800 by 600 screen gives 720 by 540.
// Half of the free width goes to the left and three tenths of the free height to the top, rounded
// down: on 1280 by 1024, 480 / 2 = 240 and 424 * 0.3 = 127.
INSTANTIATE_TEST_SUITE_P(Screens, FirstStartBounds,
                         ::testing::Values(FirstStartScreen{1280, 1024, 240, 127, 800, 600},
                                           FirstStartScreen{800, 600, 40, 18, 720, 540},
                                           FirstStartScreen{1024, 768, 112, 50, 800, 600}));

TEST_F(ShellTest, StoredBoundsStayAsTheyAreWhateverTheScreen)
{
    SetScreenSizeForTest(1280, 1024);
    SetWorkAreaForTest(TRect{0, 0, 1280, 1024});
    Start();
    ResetScreenForTest();
    // These numbers are the ones the fixture puts into the settings. They are not marked as
    // defaults, so the larger screen must not cause them to be worked out again.
    EXPECT_EQ(Environ.Left, 40);
    EXPECT_EQ(Environ.Top, 30);
    EXPECT_EQ(Environ.Width, 900);
    EXPECT_EQ(Environ.Height, 640);
    EXPECT_EQ(Form->Width(), 900);
    EXPECT_EQ(Form->Height(), 640);
}

TEST(MainFormBounds, TheSizeFitsTheWorkArea)
{
    // The area starts at 30, so its height is 1024 - 30 = 994 and not 1024. A limit taken from the
    // bottom edge alone would fail in the first case.
    const TRect area{0, 30, 1280, 1024};
    struct Case {
        int Width, Height, WantWidth, WantHeight;
    } cases[] = {
        {30000, 30000, 1280, 994},
        {0x7FFFFFFF, 600, 1280, 600},
        {1280, 994, 1280, 994},
        {800, 600, 800, 600},
        {-5, int(0x80000000), 0, 0},  // the form's minimum size raises these
    };
    for (const Case& c : cases) {
        int width = c.Width, height = c.Height;
        TForm1::FitToWorkArea(width, height, area);
        EXPECT_EQ(width, c.WantWidth) << c.Width << "x" << c.Height;
        EXPECT_EQ(height, c.WantHeight) << c.Width << "x" << c.Height;
    }
    // The most negative position with a negative size: no sum overflows.
    int left = int(0x80000000), top = int(0x80000000), width = -1, height = -1;
    // The size is fitted before the position, because the left limit depends on the width. The
    // width of -1 first becomes 0, and the limit is then 16 - 0 = 16. The top goes to the upper
    // edge of the area, 30.
    TForm1::FitToWorkArea(width, height, area);
    TForm1::ClampToWorkArea(left, top, width, area);
    EXPECT_EQ(left, 16);
    EXPECT_EQ(top, 30);
}

// Stored values that no window of this screen could show: the form keeps
// them within the work area and the tree leaves the sheet its room.
TEST_F(ShellTest, StoredSizesBeyondTheScreenAreBoundedAndSavedBounded)
{
    SetScreenSizeForTest(1280, 1024);
    SetWorkAreaForTest(TRect{0, 0, 1280, 1024});
    Environ.Left = 0, Environ.Top = 0, Environ.Width = 30000, Environ.Height = 30000;
    Environ.SplitterV = 30000;
    Start();
    ResetScreenForTest();
    EXPECT_EQ(Form->Width(), 1280);
    EXPECT_EQ(Form->Height(), 1024);
    TPanel* tree = Main->GetLeftPanel();
    EXPECT_GT(tree->Width(), 1200) << "as wide as the window allows";
    EXPECT_GT(Main->GetRightPanel()->Width(), 0) << "the sheets keep room";
    TSplitter* splitter = Main->GetSplitter();
    EXPECT_LE(splitter->Left() + splitter->Width(), Form->ClientWidth()) << "the splitter stays in reach";

    Form->Close();
    ASSERT_FALSE(Form->Visible());
    EXPECT_EQ(Environ.Width, 1280);
    EXPECT_EQ(Environ.Height, 1024);
    // What is saved is the width the tree really had and not the stored 30000, so the next start
    // begins with a value that fits.
    EXPECT_EQ(Environ.SplitterV, tree->Width());
}

TEST_F(ShellTest, AStoredTreeWidthBelowTheSplittersMinimumTakesTheMinimum)
{
    Environ.SplitterV = -40;
    Start();
    // Compared with the splitter's own minimum and not with a number, so the test still holds if
    // that minimum is changed.
    EXPECT_EQ(Main->GetLeftPanel()->Width(), Main->GetSplitter()->MinSize());
}

}  // namespace
