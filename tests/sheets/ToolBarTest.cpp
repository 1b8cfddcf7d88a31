/*
 * Builds tool bars from text lines and checks the resulting buttons, their states and their
 * clicks. The fixture makes a bar from the text in GTex, while ScriptedItems records the calls to
 * items and ItemScript() can answer them by setting state bits on the cell. A refresh asks once
 * for each button that has a cell and carries the bits over to the button; a click runs the item
 * of its cell. The last test brings its own text lines to reach an empty body and a line break.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>

#include "MenuTestSupport.h"
#include "core/Globals.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/ToolBar.h"
#include "platform/ToolButton.h"
#include "sheets/ItemNames.h"
#include "sheets/cuiToolBar.h"

namespace {

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>();
        form->SetBounds(0, 0, 500, 300);
        bar = std::make_unique<cuiToolBar>(form.get(), &GTex, "GI_ToolBar_Main", &images);
        bar->Build();
    }
    void TearDown() override
    {
        // The bar stands on the form and so goes first.
        bar.reset();
        form.reset();
    }
    TToolButton* Button(int index) const { return bar->ToolBar()->Buttons(index); }

    ScriptedItems scripted;
    std::unique_ptr<TForm> form;
    TImageList images;
    std::unique_ptr<cuiToolBar> bar;
};

TEST_F(ToolBarTest, ButtonsStandInTheOrderOfTheText)
{
    TToolBar* platformBar = bar->ToolBar();
    ASSERT_EQ(platformBar->ButtonCount(), 17);
    EXPECT_EQ(bar->Count(), 17);
    struct Case {
        int Index;
        const char* Hint;
        int Image;
        int32_t Item;
    } cases[] = {
        {0, "New", 0, CL_Menu_File_New},          {1, "Open", 1, CL_Menu_File_Open},
        {2, "Save", 2, CL_Menu_File_Save},        {4, "Clone Read", 7, CL_Menu_Clone_Read},
        {5, "Clone Write", 8, CL_Menu_Clone_Write}, {6, "Clone Info.", 9, CL_Menu_Clone_Info},
    };
    for (const Case& c : cases) {
        TToolButton* button = Button(c.Index);
        EXPECT_EQ(button->Hint(), c.Hint);
        EXPECT_TRUE(button->ShowHint());
        EXPECT_EQ(button->ImageIndex(), c.Image) << c.Hint;
        ASSERT_NE(cuiToolBar::CellOf(button), nullptr) << c.Hint;
        EXPECT_EQ(cuiToolBar::CellOf(button)->Item, c.Item) << c.Hint;
    }
    // The remaining 11 of the 17 buttons are gaps 8 wide, with no cell behind them.
    for (int i : {3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) {
        EXPECT_TRUE(Button(i)->IsSeparator()) << i;
        EXPECT_EQ(Button(i)->Width(), 8) << i;
        EXPECT_EQ(cuiToolBar::CellOf(Button(i)), nullptr) << i;
    }
    // Left to right on screen as in the text.
    EXPECT_LT(Button(0)->Widget()->x(), Button(1)->Widget()->x());
    EXPECT_EQ(Button(0)->Widget()->x(), 4);
    // Three buttons of 23 and one gap of 8 stand before it: 4 + 69 + 8 = 81.
    EXPECT_EQ(Button(4)->Widget()->x(), 4 + 3 * 23 + 8);
}

TEST_F(ToolBarTest, RefreshTakesDownAndEnabledAndKeepsBits)
{
    // Bits go into the cell's State, from which Refresh sets the button.
    ItemScript() = [](cmcCellCapsule* record) {
        if (record->Cell->Item == CL_Menu_File_Save)
            record->Cell->State |= CS_Checked;
        if (record->Cell->Item == CL_Menu_Clone_Write)
            record->Cell->State |= CS_Disabled;
    };
    bar->Refresh();
    EXPECT_EQ(RecordedCalls().size(), 6u);  // separators have no cell to ask about
    EXPECT_EQ(Button(2)->Style(), tbsCheck);
    EXPECT_TRUE(Button(2)->Down());
    EXPECT_FALSE(Button(5)->Enabled());
    EXPECT_TRUE(Button(0)->Enabled());
    EXPECT_FALSE(Button(0)->Down());
    EXPECT_TRUE(Button(3)->IsSeparator());

    // The tool bar does not clear the bits: what was set stays set.
    ItemScript() = nullptr;
    // No script answers now, so the state comes from the bits left in the cells.
    bar->Refresh();
    EXPECT_TRUE(Button(2)->Down());
    EXPECT_FALSE(Button(5)->Enabled());
}

TEST_F(ToolBarTest, ClickRunsTheItemWithEnterAndNothingElse)
{
    form->Show();
    QTest::mouseClick(Button(2)->Widget(), Qt::LeftButton);
    Button(3)->Click();  // a gap does nothing
    // Exactly one call: neither building the bar nor the gap has run an item.
    ASSERT_EQ(RecordedCalls().size(), 1u);
    EXPECT_EQ(RecordedCalls()[0].Item, CL_Menu_File_Save);
    EXPECT_EQ(RecordedCalls()[0].Code, AC_Enter);
    EXPECT_EQ(RecordedCalls()[0].Owner, form.get());
}

TEST_F(ToolBarTest, RefreshEventAsksAgain)
{
    EvMan.Send(EV_ToolBar_Refresh, 0, 0);
    // Six again, one for each button with a cell, without a direct call of Refresh.
    EXPECT_EQ(RecordedCalls().size(), 6u);
}

TEST(ToolBarBody, EmptyBodyAndWrappingGap)
{
    ScriptedItems scripted;
    // Body E has no lines; body W has a "/" between A and B.
    const char* lines[] = {"#E_BasicCell", "{}", "", "#E_Body", "#", "#W_BasicCell", "{}", "", "#W_Body",
                           "A\t{(ImageIndex=0)(%CL_Menu_File_New)}", "/", "B\t{(%CL_Menu_File_Open)}", "#",
                           "#End_Of_Ovl"};
    cmcGTex texts;
    texts.SetLineArray(lines, static_cast<int>(std::size(lines)));
    TForm form;
    form.SetBounds(0, 0, 400, 200);
    {
        cuiToolBar empty(&form, &texts, "E", nullptr);
        empty.Build();
        EXPECT_EQ(empty.ToolBar()->ButtonCount(), 0);
    }
    cuiToolBar bar(&form, &texts, "W", nullptr);
    bar.Build();
    TToolBar* platformBar = bar.ToolBar();
    ASSERT_EQ(platformBar->ButtonCount(), 3);
    // The "/" became button 1, a gap that ends the row. With Wrapable off, B stands lower because
    // of this gap alone.
    EXPECT_TRUE(platformBar->Buttons(1)->Wrap());
    EXPECT_EQ(platformBar->Buttons(1)->Width(), 1);
    EXPECT_FALSE(platformBar->Wrapable());
    EXPECT_GT(platformBar->Buttons(2)->Widget()->y(), platformBar->Buttons(0)->Widget()->y());
    EXPECT_EQ(platformBar->Buttons(2)->Hint(), "B");
}

}  // namespace
