// The help window over the real main window: a page for every help context of
// the program's tables, links that lead to pages, and the one window that F1
// and the popup Help open.
#include "tests/app/ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/HelpViewer.h"
#include "platform/MenuItem.h"
#include "platform/PopupMenu.h"
#include "sheets/ItemNames.h"
#include "sheets/cuiGrid.h"
#include "sheets/cmcCellCapsule.h"
#include "texts/BuiltinTexts.h"

namespace {

// QApplication::topLevelWidgets lists hidden widgets too, so a help window that was closed but not
// destroyed still counts here. A size of 1 therefore means that one window object exists, not that
// it is showing.
std::vector<QWidget*> HelpWindows()
{
    std::vector<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "HelpWindow")
            windows.push_back(widget);
    return windows;
}

// Gives null for no window and also for two or more, so a duplicate window makes the helpers below
// fail instead of letting them work on an arbitrary one.
QWidget* TheHelpWindow()
{
    std::vector<QWidget*> windows = HelpWindows();
    return windows.size() == 1 ? windows[0] : nullptr;
}

QTextBrowser* HelpBrowser()
{
    QWidget* window = TheHelpWindow();
    return window ? window->findChild<QTextBrowser*>("HelpBrowser") : nullptr;
}

// Finds a toolbar button by its exact text, and gives null without a help window or a match.
// Callers test the pointer before they click it.
QToolButton* HelpButton(const char* caption)
{
    QWidget* window = TheHelpWindow();
    if (!window)
        return nullptr;
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

const BuiltinHelpPage* PageNamed(const std::string& name)
{
    for (int i = 0; i < HelpPageCount; ++i)
        if (name == HelpPages[i].Name)
            return &HelpPages[i];
    return nullptr;
}

// Null when no page declares the context. Tests that dereference the result at once, with 17 and
// 22, rely on the built-in pages having those contexts.
const BuiltinHelpPage* PageOfContext(int context)
{
    for (int i = 0; i < HelpPageCount; ++i)
        if (HelpPages[i].Context == context)
            return &HelpPages[i];
    return nullptr;
}

// The title a page declares, as it stands in its source.
std::string DeclaredTitle(const BuiltinHelpPage& page)
{
    const std::string html = page.Html;
    // 7 is the length of "<title>", so start lands on the first character of the title. With
    // <title>Contents</title> at the very beginning, start is 7, the closing tag is found at 15
    // and 8 characters are taken. The page has to carry both tags.
    const size_t start = html.find("<title>") + 7;
    return html.substr(start, html.find("</title>") - start);
}

// The reverse of ItemName, by a linear search from item 0. The help tables hold item names as text
// while a cell needs the number, and a name that matches no item gives CL_None.
int32_t ItemCode(const std::string& name)
{
    for (int32_t item = 0; item < ItemCount; ++item)
        if (ItemName(item) == name)
            return item;
    return CL_None;
}

// The lines of a help-table section up to its closing "#", cut at the tab.
std::vector<std::pair<std::string, std::string>> TableLines(const char* key)
{
    std::vector<std::pair<std::string, std::string>> lines;
    for (int i = 0;; ++i) {
        // The test for an empty line comes first because line[0] is read right after it. It also
        // ends the loop for a section that runs out without a "#".
        const std::string line = HelpGTex.GetLine(key, i);
        if (line.empty() || line[0] == '#')
            break;
        const size_t tab = line.find('\t');
        // A line without a tab goes whole into the first part, because substr with npos takes the
        // rest of the string, and the second part stays empty. "A\tB" gives A and B, and "A" gives
        // A and an empty string.
        lines.emplace_back(line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1));
    }
    return lines;
}

// Clicks the first link to the page as the user does, with the mouse on the link's text.
bool ClickLink(const std::string& target)
{
    QTextBrowser* browser = HelpBrowser();
    if (!browser)
        return false;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A fragment is a run of text in one character format, so a link shows up as a
            // fragment with an anchor. The href is compared whole, and a link with a "#" part does
            // not match a bare page name.
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref().toStdString() != target)
                continue;
            QTextCursor cursor(browser->document());
            // One character into the link, so that the cursor's rectangle lies within the link's
            // text and not on its leading edge, where the click could fall on the text before it.
            cursor.setPosition(fragment.position() + 1);
            browser->setTextCursor(cursor);
            // Scrolling has to come before cursorRect, which answers in viewport coordinates. A
            // rectangle taken earlier would point to the wrong place once the page moved.
            browser->ensureCursorVisible();
            const QRect rect = browser->cursorRect(cursor);
            // The click goes to the viewport because that is the widget of a scroll area that
            // receives the mouse, and the rectangle is in its coordinates. True then means that a
            // link was clicked; whether the right page opened is left to the caller.
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
            Application->ProcessMessages();
            return true;
        }
    return false;
}

// Runs the real main window in expert mode and shown on screen, since focus, activation and mouse
// clicks need a visible window. The tests call up help in three ways: through ShowContext, through
// the popup menu and with F1.
class HelpWindow : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Start({"mavrel", "/expert"});
        MessageBoxScript::Begin();
        Form->Widget()->show();
        // A fatal failure in SetUp keeps the test body from running, so the bodies can count on
        // the top page being open.
        ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    }

    // Asks the controller for a context directly, with no key or menu in between, and then handles
    // the waiting events so that the window has settled before the probe reads it.
    void ShowContext(int32_t context)
    {
        Main->ShowHelp(context);
        Application->ProcessMessages();
    }

    // The popup menu's Help entry on the cursor cell, clicked.
    void PopupHelp(cuiSheet* sheet)
    {
        TMenuItem* items = sheet->GetPopupMenu()->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->Caption() == "Help") {
                items->Items(i)->Click();
                Application->ProcessMessages();
                return;
            }
        // This failure is not fatal, so the caller goes on and its page checks report as well.
        ADD_FAILURE() << "no Help entry in the popup menu of " << sheet->GetKey();
    }

    // Opens a sheet the way a user does, by selecting its tree node, and gives null when a step
    // fails, so callers assert on the result. The main window is activated before the grid takes
    // the focus, because a help window opened earlier may be the active one.
    cuiSheet* OpenSheetOfNode(const std::string& value)
    {
        TTreeNode* node = NodeByValue(value);
        if (!node)
            return nullptr;
        Main->GetTree()->TreeView()->SetSelected(node);
        if (!WaitForSheet(value))
            return nullptr;
        Form->Widget()->activateWindow();
        if (!QTest::qWaitForWindowActive(Form->Widget()))
            return nullptr;
        Main->GetSheet()->GetGrid()->SetFocus();
        Application->ProcessMessages();
        return Main->GetSheet();
    }
};

TEST_F(HelpWindow, EveryContextOfTheTablesOpensAPageOfItsOwnWithItsTitle)
{
    // Holds the contexts that no item has reached yet. It is filled from the second column of the
    // two context tables, and the loop below strikes out what it meets, so anything left at the
    // end is a context without an item.
    std::set<std::string> tableContexts;
    for (const char* key : {"GI_AppItem_Context_ID", "GI_AppItem_Context_ID_Recall"})
        for (const auto& [topic, context] : TableLines(key))
            tableContexts.insert(context);
    EXPECT_EQ(tableContexts.size(), 33u);

    std::map<int32_t, std::string> pageOfContext;
    std::set<std::string> titles;
    for (const auto& [key, recall] : {std::pair{"GI_AppItem_Topic_ID", false}, {"GI_AppItem_Topic_ID_Recall", true}})
        for (const auto& [name, topic] : TableLines(key)) {
            cmcCellObj cell;
            cell.Category = CT_Conv;
            cell.Item = ItemCode(name);
            // The channel number chooses the set of tables: 5 is a memory channel and 203 a recall
            // channel, which start at 200. With the wrong range, the recall topics would be looked
            // up in the memory tables.
            cell.Number = recall ? 203 : 5;
            cmcCellCapsule record;
            // The record just points to the cell, so the cell has to outlive the look-up. Both are
            // made afresh for each line and nothing carries over from the item before.
            record.Cell = &cell;
            const int32_t context = Main->HelpContextOf(&record);
            ASSERT_NE(context, 0) << name;
            tableContexts.erase(std::to_string(context));
            ShowContext(context);
            SCOPED_TRACE(name + " " + topic + " context " + std::to_string(context));
            ASSERT_TRUE(HelpWindowProbe::IsOpen());
            const BuiltinHelpPage* page = PageOfContext(context);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(HelpWindowProbe::Page(), page->Name);
            EXPECT_NE(HelpWindowProbe::Page(), cuiMain::HelpContentsPage);
            EXPECT_FALSE(HelpWindowProbe::PageTitle().empty());
            EXPECT_EQ(HelpWindowProbe::PageTitle(), DeclaredTitle(*page));
            EXPECT_EQ(HelpWindowProbe::WindowTitle(), "Mavrel Help - " + HelpWindowProbe::PageTitle());
            // The page shows its text, not just a title.
            EXPECT_GT(HelpBrowser()->toPlainText().size(), 200);
            // Several items may share a context, so the title is tested for uniqueness just the
            // first time a context comes up. Without this condition the second item of a context
            // would be reported as a repeated title. Later items must still land on the page noted
            // here.
            if (!pageOfContext.count(context)) {
                pageOfContext[context] = HelpWindowProbe::Page();
                EXPECT_TRUE(titles.insert(HelpWindowProbe::PageTitle()).second) << "title twice";
            }
            EXPECT_EQ(pageOfContext[context], HelpWindowProbe::Page());
        }
    // Every context of the tables was reached through an item, each with a page of its own.
    EXPECT_TRUE(tableContexts.empty());
    std::set<std::string> pages;
    for (const auto& [context, page] : pageOfContext)
        pages.insert(page);
    // Two contexts that shared a page would make this set smaller than the map: 33 contexts with
    // one shared page would give 32 names.
    EXPECT_EQ(pages.size(), pageOfContext.size());
    EXPECT_EQ(HelpWindows().size(), 1u);
}

TEST_F(HelpWindow, ZeroAndAContextWithoutAPageOpenTheContents)
{
    for (int32_t context : {0, 27, 48, 50, 1000, -3}) {
        // Opens a real topic first, so that the contents seen below come from the call under test
        // and are not left over from the round before.
        ShowContext(17);
        ShowContext(context);
        EXPECT_EQ(HelpWindowProbe::Page(), cuiMain::HelpContentsPage) << context;
        EXPECT_EQ(HelpWindowProbe::WindowTitle(), "Mavrel Help - Contents");
    }
    // No help file is looked for, so nothing is reported.
    EXPECT_TRUE(MessageBoxScript::Log().empty());
}

// Walks the pages breadth first, starting at the contents. A page enters the queue when a link
// first leads to it, and each link found on a queued page is opened and checked on the way.
TEST_F(HelpWindow, EveryLinkLeadsToItsPageAndEveryPageIsReachedFromTheContents)
{
    ShowContext(0);
    QTextBrowser* browser = HelpBrowser();
    ASSERT_NE(browser, nullptr);
    std::set<std::string> reached{cuiMain::HelpContentsPage};
    std::deque<std::string> queue{cuiMain::HelpContentsPage};
    int links = 0;
    while (!queue.empty()) {
        const std::string from = queue.front();
        queue.pop_front();
        browser->setSource(QUrl(QString::fromStdString(from)));
        for (const std::string& link : HelpWindowProbe::Links()) {
            // Cuts off the place within the page, so "a.html#b" gives "a.html". Without a "#",
            // find gives npos and the whole link is kept. The full link is what gets opened below,
            // while the probe is expected to name the bare page.
            const std::string target = link.substr(0, link.find('#'));
            SCOPED_TRACE(from + " -> " + link);
            const BuiltinHelpPage* page = PageNamed(target);
            ASSERT_NE(page, nullptr);
            browser->setSource(QUrl(QString::fromStdString(link)));
            EXPECT_EQ(HelpWindowProbe::Page(), target);
            EXPECT_EQ(HelpWindowProbe::PageTitle(), DeclaredTitle(*page));
            ++links;
            // insert reports true just for a page not seen before. This is what ends the walk,
            // since pages may link back to one another in circles.
            if (reached.insert(target).second)
                queue.push_back(target);
            // Goes back to the page being walked, so that the next of its links is opened from the
            // page it stands on.
            browser->setSource(QUrl(QString::fromStdString(from)));
        }
    }
    EXPECT_GT(links, HelpPageCount);
    // The names collected are those of built-in pages, as the assertion above ensures for each
    // link, so equal counts mean that no page is out of reach.
    EXPECT_EQ(reached.size(), size_t(HelpPageCount));
}

TEST_F(HelpWindow, ClickedLinksBackForwardAndContentsMoveThroughThePages)
{
    ShowContext(17);
    ASSERT_TRUE(ClickLink("editing.html"));
    EXPECT_EQ(HelpWindowProbe::Page(), "editing.html");
    EXPECT_EQ(HelpWindowProbe::WindowTitle(), "Mavrel Help - Editing sheets");
    ASSERT_TRUE(ClickLink("channel-lists.html"));
    EXPECT_EQ(HelpWindowProbe::Page(), "channel-lists.html");

    QToolButton* back = HelpButton("Back");
    QToolButton* forward = HelpButton("Forward");
    QToolButton* contents = HelpButton("Contents");
    ASSERT_TRUE(back && forward && contents);
    // The page just reached by a link is the newest in the history, so there is nothing to go
    // forward to yet.
    EXPECT_FALSE(forward->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(HelpWindowProbe::Page(), "editing.html");
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(HelpWindowProbe::Page(), PageOfContext(17)->Name);
    EXPECT_TRUE(forward->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(HelpWindowProbe::Page(), "editing.html");
    QTest::mouseClick(contents, Qt::LeftButton);
    EXPECT_EQ(HelpWindowProbe::Page(), cuiMain::HelpContentsPage);
    // Contents was opened as a new step after editing.html, not as a jump back to the start of the
    // history, so one step back returns to editing.html.
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(HelpWindowProbe::Page(), "editing.html");
}

TEST_F(HelpWindow, F1AndPopupHelpOpenAndReuseTheOneWindowBesideTheMainWindow)
{
    EXPECT_TRUE(HelpWindows().empty());
    cuiSheet* sheet = OpenSheetOfNode("[St_ColCut]GI_Sheet_MemoryCH,0,0");
    ASSERT_NE(sheet, nullptr);
    // F1 is meant to work while the grid holds the keyboard, so the focus is made sure of before
    // the key is sent.
    ASSERT_TRUE(sheet->GetGrid()->Focused());

    // F1 while a cell has the keyboard focus: Help > Contents.
    QTest::keyClick(Form->Widget()->windowHandle(), Qt::Key_F1);
    ASSERT_TRUE(RunUntil([] { return HelpWindowProbe::IsOpen(); }));
    EXPECT_EQ(HelpWindowProbe::Page(), cuiMain::HelpContentsPage);
    ASSERT_EQ(HelpWindows().size(), 1u);
    EXPECT_TRUE(RunUntil([] { return TheHelpWindow()->isActiveWindow(); }));
    // The program's font.
    EXPECT_EQ(HelpBrowser()->document()->defaultFont().family().toStdString(), TFont().Name);
    // It blocks nothing.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Form->Enabled());

    // Popup Help on the receive frequency of channel 1 (in use by default).
    sheet->GotoItem(CT_Conv, CL_Mch_Freq, 1);
    // Makes sure that the cursor really reached the cell. Otherwise the popup would answer for
    // another item, and a wrong page below would be blamed on the help look-up.
    ASSERT_EQ(sheet->Cell(sheet->GetGrid()->Col(), sheet->GetGrid()->Row())->Item, CL_Mch_Freq);
    Form->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form->Widget()));
    PopupHelp(sheet);
    EXPECT_EQ(HelpWindowProbe::Page(), PageOfContext(17)->Name);
    ASSERT_EQ(HelpWindows().size(), 1u);
    EXPECT_TRUE(RunUntil([] { return TheHelpWindow()->isActiveWindow(); }));

    // And on the name of an empty channel, which stays on its cell.
    sheet->GotoItem(CT_Conv, CL_Mch_Name, 7);
    Form->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form->Widget()));
    PopupHelp(sheet);
    EXPECT_EQ(HelpWindowProbe::Page(), PageOfContext(22)->Name);
    EXPECT_EQ(sheet->Cell(sheet->GetGrid()->Col(), sheet->GetGrid()->Row())->Item, CL_Mch_Name);

    // The same window all along: its history holds every page it showed.
    ASSERT_EQ(HelpWindows().size(), 1u);
    QToolButton* back = HelpButton("Back");
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(HelpWindowProbe::Page(), PageOfContext(17)->Name);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(HelpWindowProbe::Page(), cuiMain::HelpContentsPage);

    // A window closed by the user comes back on the next F1.
    TheHelpWindow()->close();
    EXPECT_FALSE(HelpWindowProbe::IsOpen());
    // The key is sent to the main window, so that one has to be active again after the help window
    // has closed.
    Form->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form->Widget()));
    QTest::keyClick(Form->Widget()->windowHandle(), Qt::Key_F1);
    ASSERT_TRUE(RunUntil([] { return HelpWindowProbe::IsOpen(); }));
    EXPECT_EQ(HelpWindows().size(), 1u);

    // It goes with the program.
    Form.reset();
    Main.reset();
    Application->ProcessMessages();
    EXPECT_TRUE(HelpWindows().empty());
    EXPECT_FALSE(HelpWindowProbe::IsOpen());
}

// Popup Help on every cell that takes the cursor, on every sheet of the tree,
// on the larger WX model (every column but RX/TX) and on the smaller one
// without WX (RX/TX), in expert mode (every row).
TEST_F(HelpWindow, PopupHelpOnEveryEditableCellOfEverySheetAnswersWithItsPage)
{
    int cells = 0;
    std::set<std::string> pages;
    for (int8_t model : {3, 0}) {
        Main->SetModel(model, 0);
        ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
        for (const char* value : {"GI_Sheet_BankName", "[St_ColCut]GI_Sheet_MemoryCH,0,0",
                                  "[St_ColCut]GI_Sheet_Recall,10,200", "GI_Sheet_WxCH",
                                  "[St_Common]GI_Sheet_Common,0", "[St_Common]GI_Sheet_Expert,1"}) {
            const std::string reference = value;
            // The smaller model has no WX channels, so its tree must lack this node. The absence
            // is checked and the sheet is passed over.
            if (model == 0 && reference == "GI_Sheet_WxCH") {
                EXPECT_EQ(NodeByValue(reference), nullptr);
                continue;
            }
            cuiSheet* sheet = OpenSheetOfNode(reference);
            ASSERT_NE(sheet, nullptr) << reference;
            cuiGrid* grid = sheet->GetGrid();
            for (int row = 0; row < grid->RowCount(); ++row)
                for (int col = 0; col < grid->ColCount(); ++col) {
                    cmcCellObj* cell = sheet->Cell(col, row);
                    // Cells that cannot take the cursor and columns of zero width are left out. Of
                    // the memory channels that remain, the next condition keeps those whose number
                    // modulo 20 is 0 or 1: 20 and 21 are tried, 22 to 39 are not. Recall channels,
                    // from 200 up, are all tried.
                    if (!cell || !cell->IsSelectable() || grid->ColWidths(col) == 0)
                        continue;
                    // The first rows of a bank stand for the rest.
                    if (cell->Category == CT_Conv && cell->Number % 20 > 1 && cell->Number < 200)
                        continue;
                    SCOPED_TRACE(reference + " model " + std::to_string(model) + " " + ItemName(cell->Item) + " " +
                                 std::to_string(cell->Number));
                    // Without this step the page left by the previous cell could pass for the
                    // answer to this one, and a popup that did nothing would go unnoticed.
                    ShowContext(0);  // from the contents each time
                    Form->Widget()->activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(Form->Widget()));
                    grid->SetFocus();
                    sheet->FocusCell(col, row);
                    Application->ProcessMessages();
                    PopupHelp(sheet);
                    EXPECT_NE(HelpWindowProbe::Page(), cuiMain::HelpContentsPage);
                    const BuiltinHelpPage* page = PageNamed(HelpWindowProbe::Page());
                    ASSERT_NE(page, nullptr);
                    EXPECT_NE(page->Context, 0);
                    pages.insert(page->Name);
                    ++cells;
                }
        }
    }
    // A lower bound that fails when the filters above, or a sheet without cells, leave too little
    // tested.
    EXPECT_GT(cells, 60);
    // The same 33 as the distinct contexts in the tables, so popup Help on real cells reaches as
    // many pages as the tables have contexts.
    EXPECT_EQ(pages.size(), 33u);
    EXPECT_EQ(HelpWindows().size(), 1u);
}

}  // namespace
