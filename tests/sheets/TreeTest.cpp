/*
 * Builds trees from text lines and checks nodes, selection, marks, the delayed change event and
 * the end of a tree. A node leads to its cell through CellOf, and the cell's Value is what
 * NodeWithValue and MarkNodes find nodes by. MarkNodes puts overlay numbers on nodes and leaves
 * earlier ones in place, so ClearOverlays comes before a fresh round. A tree listens for
 * EV_ControlGone and deletes itself once its parent is named, which decides who may delete it.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "core/Globals.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/TreeNode.h"
#include "platform/TreeNodes.h"
#include "platform/TreeView.h"
#include "sheets/ItemNames.h"
#include "sheets/cuiTree.h"

namespace {

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>();
        // The form owns the panel, so TearDown does not delete it itself.
        panel = new TWinControl(form.get());
        panel->SetParent(form.get());
        images.AddMarkImages();
        tree = new cuiTree(panel, &GTex, "GI_Tree_Main", &images);
        tree->Build();
    }
    void TearDown() override
    {
        // Before the form, which holds the tree's parent. After a test that set tree to null this
        // does nothing.
        delete tree;
        form.reset();
    }
    TTreeNode* NodeWithValue(const std::string& value) const
    {
        for (TTreeNode* node = tree->TreeNodes()->GetFirstNode(); node; node = node->GetNext()) {
            cmcCellObj* cell = cuiTree::CellOf(node);
            // A null Value must be ruled out first, as a std::string cannot be compared with a
            // null pointer.
            if (cell && cell->Value && value == cell->Value)
                return node;
        }
        return nullptr;
    }

    ScriptedItems scripted;
    std::unique_ptr<TForm> form;
    TWinControl* panel = nullptr;
    TImageList images;
    cuiTree* tree = nullptr;
};

const std::string Bank3 = "[St_ColCut]GI_Sheet_MemoryCH,3,60";

TEST_F(TreeTest, BuiltinTreeHasTheModelPageAndItsSheets)
{
    TTreeNodes* nodes = tree->TreeNodes();
    // One root, five pages below it and 11 nodes under the first page, so Recall follows at index
    // 2 + 11 = 13.
    ASSERT_EQ(nodes->Count(), 17);
    TTreeNode* root = nodes->GetFirstNode();
    EXPECT_EQ(root->Text(), "ZK-M31");
    EXPECT_EQ(root->Level(), 0);
    EXPECT_TRUE(root->Expanded());
    EXPECT_EQ(root->ImageIndex(), 0);
    std::vector<std::string> below;
    for (int i = 0; i < root->Count(); ++i)
        below.push_back(root->Item(i)->Text());
    EXPECT_EQ(below, (std::vector<std::string>{"Memory CH", "Recall", "WX CH", "Common Setting", "EXPERT"}));
    TTreeNode* memory = root->Item(0);
    EXPECT_EQ(memory->ImageIndex(), 1);
    ASSERT_EQ(memory->Count(), 11);
    EXPECT_EQ(memory->Item(0)->Text(), "Bank Name");
    // Bank Name comes first, so bank 3 is child 4.
    EXPECT_EQ(memory->Item(4)->Text(), "3:");
    EXPECT_EQ(memory->Item(4)->Level(), 2);
    EXPECT_EQ(memory->Item(4)->SelectedIndex(), 2);
    cmcCellObj* bank3 = cuiTree::CellOf(memory->Item(4));
    EXPECT_EQ(bank3->Item, CallSheet);
    EXPECT_STREQ(bank3->Value, Bank3.c_str());
    EXPECT_EQ(nodes->Item(13)->Text(), "Recall");
    EXPECT_EQ(nodes->Item(16)->Text(), "EXPERT");
    EXPECT_EQ(cuiTree::CellOf(root->Item(2))->State & CS_Hidden, CS_Hidden);
    EXPECT_EQ(cuiTree::CellOf(root->Item(4))->State & CS_Checked, CS_Checked);
    EXPECT_EQ(cuiTree::CellOf(root->Item(3))->State & (CS_Checked | CS_Hidden), 0);
}

TEST_F(TreeTest, SelectedCellFollowsTheSelection)
{
    EXPECT_EQ(tree->SelectedCell(), nullptr);
    TTreeNode* node = NodeWithValue(Bank3);
    ASSERT_NE(node, nullptr);
    tree->TreeView()->SetSelected(node);
    EXPECT_EQ(tree->SelectedCell(), cuiTree::CellOf(node));
    EXPECT_TRUE(ActionCalls().empty());  // the tree runs nothing itself
}

TEST_F(TreeTest, CollapsedParentShowsItsChildsMark)
{
    TTreeNode* memory = tree->TreeNodes()->GetFirstNode()->Item(0);
    TTreeNode* bank3 = NodeWithValue(Bank3);
    TTreeNode* root = tree->TreeNodes()->GetFirstNode();
    ASSERT_FALSE(memory->Expanded());
    // The result is 1 here and in the second round, though here two nodes carry the mark: the
    // collapsed parent does not raise it.
    EXPECT_EQ(tree->MarkNodes(root, {Bank3}, 1), 1);
    EXPECT_EQ(memory->OverlayIndex(), 1);
    EXPECT_EQ(bank3->OverlayIndex(), 1);
    EXPECT_EQ(root->OverlayIndex(), -1);  // expanded: its children show their own marks

    tree->ClearOverlays(root);
    memory->Expand(false);
    EXPECT_EQ(tree->MarkNodes(root, {Bank3}, 1), 1);
    EXPECT_EQ(memory->OverlayIndex(), -1);
    EXPECT_EQ(bank3->OverlayIndex(), 1);
}

TEST_F(TreeTest, ErrorBeatsWarningAndClearingRemovesEveryMark)
{
    TTreeNode* root = tree->TreeNodes()->GetFirstNode();
    TTreeNode* bank3 = NodeWithValue(Bank3);
    TTreeNode* recall = NodeWithValue("[St_ColCut]GI_Sheet_Recall,10,200");
    tree->ClearOverlays(root);
    tree->MarkNodes(root, {Bank3, "[St_ColCut]GI_Sheet_Recall,10,200"}, 1);
    // The second call puts 0 over bank3's 1. Recall is not in its list and keeps its 1.
    tree->MarkNodes(root, {Bank3}, 0);
    EXPECT_EQ(bank3->OverlayIndex(), 0);
    EXPECT_EQ(recall->OverlayIndex(), 1);
    EXPECT_EQ(tree->TreeView()->OverlayImage(0), 5);
    EXPECT_EQ(tree->TreeView()->OverlayImage(1), 4);
    tree->ClearOverlays(root);
    EXPECT_EQ(tree->MarkNodes(root, {"GI_Sheet_Nowhere"}, 1), 0);
    for (TTreeNode* node = root; node; node = node->GetNext())
        EXPECT_EQ(node->OverlayIndex(), -1) << node->Text();
}

TEST_F(TreeTest, ChangeEventWaitsForTheLastSelection)
{
    TTreeView* view = tree->TreeView();
    std::vector<TTreeNode*> changes;
    view->OnChange = [&](TTreeNode* node) { changes.push_back(node); };
    // With no delay the event comes inside SetSelected.
    view->SetChangeDelay(0);
    TTreeNode* first = view->Items()->Item(2);
    view->SetSelected(first);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], first);

    changes.clear();
    view->SetChangeDelay(200);
    // This selection is overtaken within the 200 ms, so it must give no event of its own.
    view->SetSelected(view->Items()->Item(3));
    TTreeNode* last = view->Items()->Item(4);
    view->SetSelected(last);
    EXPECT_TRUE(changes.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.empty(); }, 5000));
    // Lets waiting events run, so that a second change would show in the count below.
    QTest::qWait(0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], last);
}

// An owner that keeps a plain pointer to its tree. The callback clears it only if the tree that
// goes is the one held.
struct GoneNotice {
    cuiTree* Tree = nullptr;
    static void OnGone(void* data, cuiTree* tree)
    {
        auto* owner = static_cast<GoneNotice*>(data);
        if (owner->Tree == tree)
            owner->Tree = nullptr;
    }
};

TEST_F(TreeTest, TreeGoingWithItsParentTellsItsOwner)
{
    GoneNotice owner;
    owner.Tree = tree;
    tree->SetOnGone(&GoneNotice::OnGone, &owner);
    EvMan.Send(EV_ControlGone, 0, reinterpret_cast<intptr_t>(form.get()));  // not its parent
    EXPECT_EQ(owner.Tree, tree);
    // The event carries the control's address as a number. On a match with its parent the tree
    // calls OnGone with the data given to SetOnGone.
    EvMan.Send(EV_ControlGone, 0, reinterpret_cast<intptr_t>(panel));
    EXPECT_EQ(owner.Tree, nullptr);
    // Otherwise TearDown would delete it a second time.
    tree = nullptr;  // it deleted itself
}

TEST(TreeLevels, DepthsOpenLevelsUnderTheLastNode)
{
    ScriptedItems scripted;
    // The blanks before '+' give the depth: R is 0, A and B are 1, A1 and A2 are 2.
    const char* lines[] = {"#T_BasicCell", "{}", "", "#T_Body", "+R", " +A", "  +A1", "  +A2", " +B",
                           "#", "#U_BasicCell", "{}", "", "#U_Body", "+X", "   ", "#", "#End_Of_Ovl"};
    cmcGTex texts;
    texts.SetLineArray(lines, static_cast<int>(std::size(lines)));
    TForm form;
    {
        cuiTree tree(&form, &texts, "T", nullptr);
        tree.Build();
        TTreeNodes* nodes = tree.TreeNodes();
        ASSERT_EQ(nodes->Count(), 5);
        TTreeNode* root = nodes->GetFirstNode();
        EXPECT_EQ(root->GetNextSibling(), nullptr);
        ASSERT_EQ(root->Count(), 2);
        EXPECT_EQ(root->Item(0)->Count(), 2);
        EXPECT_EQ(root->Item(0)->Item(1)->Text(), "A2");
        EXPECT_EQ(root->Item(1)->Text(), "B");
    }
    {
        // A line without '+' is as deep as it is long.
        cuiTree tree(&form, &texts, "U", nullptr);
        tree.Build();
        TTreeNode* root = tree.TreeNodes()->GetFirstNode();
        ASSERT_EQ(root->Count(), 1);
        // Three blanks mean depth 3, but the last node, X, is at level 0, so the line becomes its
        // child at level 1.
        EXPECT_EQ(root->Item(0)->Level(), 1);
    }
}

}  // namespace
