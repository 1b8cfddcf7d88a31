#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "core/Globals.h"
#include "platform/Form.h"
#include "platform/MainMenu.h"
#include "platform/MenuItem.h"
#include "platform/PopupMenu.h"
#include "platform/ShortCut.h"
#include "sheets/ItemNames.h"
#include "sheets/cuiMenu.h"
#include "tests/common/X11Keys.h"

namespace {

// Builds the real main menu from GTex on a fresh form for each test. scripted is the first member,
// so it is in place before SetUp builds the menu and is destroyed after the other members.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>();
        form->SetBounds(0, 0, 500, 300);
        bar = new TMainMenu(form.get());
        // Keeps the accelerator letters as the texts give them, because the tests compare captions
        // including the ampersand.
        bar->SetAutoHotkeys(maManual);
        menu = std::make_unique<cuiMenu>(form.get(), bar->Items(), &GTex, "GI_Menu_Main");
        menu->Build();
    }
    void TearDown() override
    {
        // The menu object is released while the form and its bar still exist.
        menu.reset();
        form.reset();
    }
    // Follows positions counted from 0, separators included: {0, 5, 1} is the second entry under
    // the sixth entry of the first head, which is "&All..." under "&Print" under "&File". An empty
    // path gives the root, and once a step yields null the result stays null.
    TMenuItem* Entry(std::initializer_list<int> path) const
    {
        TMenuItem* item = bar->Items();
        for (int index : path)
            item = item ? item->Items(index) : nullptr;
        return item;
    }

    ScriptedItems scripted;
    std::unique_ptr<TForm> form;
    TMainMenu* bar = nullptr;
    std::unique_ptr<cuiMenu> menu;
};

TEST(ShortCutText, ReadsTheKeyNamesOfTheTexts)
{
    // A shortcut is a key code with the modifiers added as bits, and case does not matter. 0
    // stands for no shortcut; an unknown key gives it, and so does a modifier without a key, as in
    // "Ctrl+".
    struct Case {
        const char* Text;
        TShortCut Expected;
    } cases[] = {
        {"Ctrl+N", scCtrl | 'N'}, {"Ctrl+O", scCtrl | 'O'}, {"Alt+F4", scAlt | 0x73}, {"F12", 0x7B},
        {"F1", 0x70},             {"Enter", 0x0D},          {"Ctrl+Up", scCtrl | 0x26},
        {"Ctrl+Down", scCtrl | 0x28}, {"Del", 0x2E},        {"Ins", 0x2D},
        {"ctrl+shift+c", scCtrl | scShift | 'C'}, {"Bogus", 0}, {"Ctrl+", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToShortCut(c.Text), c.Expected) << c.Text;
        // Compares the values and not the texts, since the written form may differ from the one
        // read, for example in case. A shortcut of 0 has no text to read back and is left out.
        if (c.Expected) {
            EXPECT_EQ(TextToShortCut(ShortCutToText(c.Expected)), c.Expected) << c.Text;
        }
    }
}

TEST_F(MainMenuTest, BarEntriesAndSubmenusFollowTheText)
{
    TMenuItem* root = bar->Items();
    std::vector<std::string> heads;
    for (int i = 0; i < root->Count(); ++i)
        heads.push_back(root->Items(i)->Caption());
    EXPECT_EQ(heads, (std::vector<std::string>{"&File", "&View", "COM &Port", "&Clone", "&Model", "&Help"}));
    // Separators are entries too and count here, so adding one to the text shifts the positions
    // used in the paths of these tests.
    EXPECT_EQ(Entry({0})->Count(), 13);
    EXPECT_EQ(Entry({0, 0})->Caption(), "&New");
    EXPECT_TRUE(Entry({0, 4})->IsLine());
    EXPECT_TRUE(Entry({0, 11})->IsLine());
    EXPECT_EQ(Entry({0, 5})->Caption(), "&Print");
    ASSERT_EQ(Entry({0, 5})->Count(), 2);
    EXPECT_EQ(Entry({0, 5, 1})->Caption(), "&All...");
    EXPECT_EQ(cuiMenu::CellOf(Entry({0, 5, 1}))->Item, CL_Menu_File_Print_All);
    EXPECT_EQ(Entry({0, 12})->Caption(), "E&xit");
    // "Font &Size" has no item and holds the five sizes by number.
    TMenuItem* sizes = Entry({1, 0});
    EXPECT_EQ(sizes->Caption(), "Font &Size");
    EXPECT_EQ(cuiMenu::CellOf(sizes)->Item, CL_None);
    ASSERT_EQ(sizes->Count(), 5);
    EXPECT_EQ(sizes->Items(0)->Caption(), "&1   60% (Small)");
    EXPECT_EQ(cuiMenu::CellOf(sizes->Items(4))->Number, 150);
    EXPECT_EQ(Entry({2})->Count(), 8);
    EXPECT_EQ(Entry({3})->Count(), 5);
    EXPECT_EQ(Entry({4})->Count(), 5);
    EXPECT_EQ(Entry({5, 2})->Caption(), "&About Mavrel");
    // The recent files fill places 7 to 10 and share one item; only their numbers, 0 to 3, tell
    // them apart.
    EXPECT_EQ(cuiMenu::CellOf(Entry({0, 7}))->Number, 0);
    EXPECT_EQ(cuiMenu::CellOf(Entry({0, 10}))->Number, 3);
}

TEST_F(MainMenuTest, ShortcutsComeFromTheValueTexts)
{
    // The key codes are 0x73 for F4, 0x7B for F12 and 0x70 for F1. An expected 0 means that the
    // entry must have no shortcut.
    struct Case {
        int32_t Item;
        TShortCut Expected;
    } cases[] = {
        {CL_Menu_File_New, scCtrl | 'N'}, {CL_Menu_File_Open, scCtrl | 'O'}, {CL_Menu_File_Save, scCtrl | 'S'},
        {CL_Menu_File_SaveAs, 0},         {CL_Menu_File_Exit, scAlt | 0x73}, {CL_Menu_Clone_Adj, 0x7B},
        {CL_Help_Contents, 0x70},         {CL_Help_About, 0},
    };
    for (const Case& c : cases) {
        // With null as the starting entry the search finds items under different heads of the bar.
        TMenuItem* item = menu->FindItemByType(nullptr, c.Item);
        ASSERT_NE(item, nullptr) << ItemName(c.Item);
        EXPECT_EQ(item->ShortCut(), c.Expected) << ItemName(c.Item);
    }
}

TEST_F(MainMenuTest, RefreshTakesTheStatesTheItemProcedureAnswers)
{
    // Plays the item procedure: it answers by setting bits in the cell it is asked about, and
    // Refresh then carries them over to the menu entry. Changing the cell's text alone has no
    // effect unless CS_CaptionSet is set too.
    ItemScript() = [](cmcCellCapsule* record) {
        cmcCellObj* cell = record->Cell;
        if (cell->Item == CL_Menu_File_Recent && cell->Number == 2)
            cell->State |= CS_Hidden;
        if (cell->Item == CL_Model && cell->Number == 1)
            cell->State |= CS_Checked;
        if (cell->Item == CL_Menu_Clone_Write)
            cell->State |= CS_Disabled;
        if (cell->Item == CL_Menu_File_Recent && cell->Number == 0) {
            cell->SetText("&1 first.zcf");
            cell->State |= CS_CaptionSet;
        }
        if (cell->Item == CL_Menu_File_Recent && cell->Number == 1)
            cell->SetText("not asked for");  // no CS_CaptionSet: the caption stays
    };
    menu->Refresh(bar->Items());
    EXPECT_FALSE(Entry({0, 9})->Visible());
    EXPECT_TRUE(Entry({4, 1})->Checked());
    EXPECT_FALSE(Entry({4, 0})->Checked());
    EXPECT_FALSE(Entry({3, 1})->Enabled());
    EXPECT_EQ(Entry({0, 7})->Caption(), "&1 first.zcf");
    EXPECT_EQ(Entry({0, 8})->Caption(), "Recent File");
    // The refresh asked about every entry, bar entries and separators too.
    EXPECT_EQ(RecordedCalls().size(), 50u);
    // A refresh only asks; it must not run anything.
    EXPECT_TRUE(ActionCalls().empty());
    for (const RecordedCall& call : RecordedCalls())
        EXPECT_EQ(call.BaseItem, -1);  // no sheet answers for the main menu

    // The bits are cleared before every question; a set caption stays.
    ItemScript() = nullptr;
    menu->Refresh(bar->Items());
    EXPECT_TRUE(Entry({0, 9})->Visible());
    EXPECT_FALSE(Entry({4, 1})->Checked());
    EXPECT_TRUE(Entry({3, 1})->Enabled());
    EXPECT_EQ(Entry({0, 7})->Caption(), "&1 first.zcf");
}

TEST_F(MainMenuTest, ClickRunsTheEntryWithEnterAndRefreshesOnce)
{
    Entry({0, 2})->Click();
    std::vector<RecordedCall> actions = ActionCalls();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].Item, CL_Menu_File_Save);
    EXPECT_EQ(actions[0].Code, AC_Enter);
    EXPECT_EQ(actions[0].Owner, form.get());
    // One action and then one full round of questions, 1 + 50. A second refresh after the click
    // would make it 101. The 50 is the number of entries in the main menu's text and changes with
    // it.
    EXPECT_EQ(RecordedCalls().size(), 1u + 50u);
}

TEST_F(MainMenuTest, ShortcutKeyOnTheFormReachesTheItem)
{
    form->Show();
    QWidget* window = form->Widget();
    // Qt delivers menu shortcuts only in the active window, so the test waits for activation
    // before it sends keys.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_F12);
    // Each click is followed by a refresh that records its own questions; ActionCalls leaves those
    // out, so exactly the two key presses remain.
    std::vector<RecordedCall> actions = ActionCalls();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].Item, CL_Menu_File_Save);
    EXPECT_EQ(actions[0].Code, AC_Enter);
    EXPECT_EQ(actions[1].Item, CL_Menu_Clone_Adj);
}

TEST_F(MainMenuTest, DisabledEntryTakesNoShortcut)
{
    ItemScript() = [](cmcCellCapsule* record) {
        if (record->Cell->Item == CL_Menu_File_Save)
            record->Cell->State |= CS_Disabled;
    };
    menu->Refresh(bar->Items());
    // Drops what the refresh recorded, so that what follows stems from the two shortcuts. The
    // script stays in place and keeps the entry disabled in later refreshes.
    RecordedCalls().clear();
    // The disabled entry does not take the key and reports false; Ctrl+N shows that the other
    // shortcuts still work.
    EXPECT_FALSE(bar->IsShortCut(scCtrl | 'S'));
    EXPECT_TRUE(bar->IsShortCut(scCtrl | 'N'));
    ASSERT_EQ(ActionCalls().size(), 1u);
    EXPECT_EQ(ActionCalls()[0].Item, CL_Menu_File_New);
}

TEST_F(MainMenuTest, OpeningASubmenuClicksItsHeadEntry)
{
    // Sends the signal by hand, which runs the head entry as opening the menu would, without
    // putting a menu window on the screen.
    QMenu* file = Entry({0})->Action()->menu();
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    std::vector<RecordedCall> actions = ActionCalls();
    ASSERT_EQ(actions.size(), 1u);
    // The head has a cell of its own with CL_Null, so opening "&File" counts as an action like any
    // other click.
    EXPECT_EQ(actions[0].Item, CL_Null);
    EXPECT_EQ(actions[0].Code, AC_Enter);
}

TEST(MenuLevels, DeeperLinesOpenSubmenus)
{
    ScriptedItems scripted;
    // The blanks before the plus sign give the depth. B lies under A, C under B; D has one blank
    // again and returns to A's level of children, and E returns to the top.
    const char* lines[] = {"#T_BasicCell", "{}", "", "#T_Body", "+A", " +B", "  +C", " +D", "+E", "#", "#End_Of_Ovl"};
    cmcGTex texts;
    texts.SetLineArray(lines, static_cast<int>(std::size(lines)));
    TForm form;
    TMainMenu* bar = new TMainMenu(&form);
    {
        // The inner block ends the menu object while the bar lives on, so that the check after it
        // can see what is left in the bar.
        cuiMenu menu(&form, bar->Items(), &texts, "T");
        menu.Build();
        TMenuItem* root = bar->Items();
        ASSERT_EQ(root->Count(), 2);
        EXPECT_EQ(root->Items(0)->Caption(), "A");
        EXPECT_EQ(root->Items(1)->Caption(), "E");
        ASSERT_EQ(root->Items(0)->Count(), 2);
        EXPECT_EQ(root->Items(0)->Items(1)->Caption(), "D");
        ASSERT_EQ(root->Items(0)->Items(0)->Count(), 1);
        EXPECT_EQ(root->Items(0)->Items(0)->Items(0)->Caption(), "C");
        EXPECT_EQ(root->Items(1)->Count(), 0);
        // A second build starts again from nothing.
        menu.Build();
        EXPECT_EQ(root->Count(), 2);
    }
    // The entries went with their cells.
    EXPECT_EQ(bar->Items()->Count(), 0);
}

// A sheet stand-in: answers the popup-cell question for its own popup only.
struct FakeSheet {
    TMenuItem* PopupRoot = nullptr;
    cmcCellObj Current;
    int Questions = 0;
    static void OnEvent(void* data, datEvent* event)
    {
        // The subscription passes the sheet itself as data. Questions counts each popup question,
        // also one for a foreign popup, but only a matching root in P1 gets an answer. Without an
        // answer the asking menu has no base cell from this sheet.
        auto* sheet = static_cast<FakeSheet*>(data);
        if (event->Type != EV_Sheet_AskPopupCell)
            return;
        ++sheet->Questions;
        if (event->P1 == reinterpret_cast<intptr_t>(sheet->PopupRoot))
            EvMan.AnswerData(&sheet->Current, sizeof(cmcCellObj));
    }
};

// Receives the clicks of the popup's entries in place of the item procedure and notes each entry's
// item, read from the cell tied to it, in the order of the clicks.
struct PopupClicks {
    std::vector<int32_t> Items;
    static void OnClick(void* data, TMenuItem* item)
    {
        static_cast<PopupClicks*>(data)->Items.push_back(cuiMenu::CellOf(item)->Item);
    }
};

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>();
        form->SetBounds(0, 0, 400, 300);
        grid = new TWinControl(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 200, 100);
        popup = new TPopupMenu(grid);
        popup->SetAutoPopup(false);
        popup->AttachTo(grid);
        sheet.PopupRoot = popup->Items();
        sheet.Current.Item = CL_Mch_Freq;
        sheet.Current.Number = 7;
        // Registers the fixture's own sheet by address. It happens before the menu is created, so
        // a question raised while building would already find its sheet, with PopupRoot and
        // Current filled in above.
        EvMan.Subscribe(&FakeSheet::OnEvent, &sheet);
        menu = std::make_unique<cuiMenu>(grid, popup->Items(), &GTex, "GI_PMenu_Channel_NO_TX",
                                         &PopupClicks::OnClick, &clicks);
        menu->Build();
    }
    void TearDown() override
    {
        menu.reset();
        // The event manager is shared by all tests and would otherwise keep a pointer to a sheet
        // that ends with this fixture. The menu goes before this, while the sheet can still
        // answer.
        EvMan.Unsubscribe(&FakeSheet::OnEvent, &sheet);
        form.reset();
    }

    ScriptedItems scripted;
    std::unique_ptr<TForm> form;
    TWinControl* grid = nullptr;
    TPopupMenu* popup = nullptr;
    FakeSheet sheet;
    PopupClicks clicks;
    std::unique_ptr<cuiMenu> menu;
};

TEST_F(PopupMenuTest, ChannelPopupEntriesInOrder)
{
    TMenuItem* root = popup->Items();
    std::vector<std::string> captions;
    for (int i = 0; i < root->Count(); ++i)
        captions.push_back(root->Items(i)->Caption());
    // Separators show up with the caption "-", so the list fixes their places too. The indexes
    // below count them: "Copy" is 2, "Down" 6, "Clear" 8 and "Insert" 10.
    EXPECT_EQ(captions, (std::vector<std::string>{"Edit...", "-", "Copy", "Paste", "-", "Up", "Down", "-", "Clear",
                                                  "Delete", "Insert", "-", "Help"}));
    EXPECT_EQ(root->Items(0)->ShortCut(), TextToShortCut("Enter"));
    EXPECT_EQ(root->Items(2)->ShortCut(), scCtrl | 'C');
    EXPECT_EQ(root->Items(6)->ShortCut(), scCtrl | 0x28);
    EXPECT_EQ(root->Items(8)->ShortCut(), 0);
    EXPECT_EQ(root->Items(10)->ShortCut(), 0x2D);
    EXPECT_EQ(cuiMenu::CellOf(root->Items(9))->Item, CL_PMenu_Delete);
    EXPECT_EQ(cuiMenu::CellOf(root->Items(9))->Category, CT_PopupMenu);
}

TEST_F(PopupMenuTest, RefreshLinksTheSheetsCurrentCell)
{
    // Setting up the fixture may have asked already; only the questions of this refresh are to
    // count.
    sheet.Questions = 0;
    menu->Refresh(popup->Items());
    EXPECT_EQ(sheet.Questions, 1);  // one owner change: the popup's root
    ASSERT_FALSE(RecordedCalls().empty());
    for (const RecordedCall& call : RecordedCalls()) {
        // The sheet's answer becomes the base of every question, so the item procedure can tell
        // which cell the popup was opened for. In the main menu the same field is -1.
        EXPECT_EQ(call.BaseItem, CL_Mch_Freq);
        EXPECT_EQ(call.Owner, grid);
    }
}

TEST_F(PopupMenuTest, ShortcutWorksOnTheControl)
{
    X11KeyClick(grid->Widget(), Qt::Key_Delete);
    X11KeyClick(grid->Widget(), Qt::Key_C, Qt::ControlModifier);
    X11KeyClick(grid->Widget(), Qt::Key_X);  // no entry has it
    // Both keys arrive in the order they were pressed, and the key without an entry leaves no
    // trace.
    EXPECT_EQ(clicks.Items, (std::vector<int32_t>{CL_PMenu_Delete, CL_PMenu_Copy}));
}

TEST_F(PopupMenuTest, EntriesGoWithTheirCells)
{
    TMenuItem* root = popup->Items();
    ASSERT_EQ(root->Count(), 13);
    menu.reset();
    EXPECT_EQ(root->Count(), 0);
    // 0x2E is the Delete key, which worked as a shortcut while the entries existed. The popup
    // itself is still there but has nothing left to match.
    EXPECT_FALSE(popup->IsShortCut(0x2E));
    EXPECT_TRUE(clicks.Items.empty());
}

TEST_F(PopupMenuTest, MenuObjectMayOutliveThePlatformPopup)
{
    // Here the platform side goes first and takes its entries along, the reverse of the test
    // above. The menu object must notice this and forget them.
    delete popup;
    RecordedCalls().clear();
    // A refresh sent as an event reaches the menu object without a direct call, so any entry it
    // still held would be asked about and recorded.
    EvMan.Send(EV_Menu_Refresh, 0, 0);  // no entries left to ask about
    EXPECT_TRUE(RecordedCalls().empty());
    menu.reset();  // and nothing freed is touched
    EXPECT_TRUE(RecordedCalls().empty());
}

}  // namespace
