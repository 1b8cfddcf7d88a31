// A tree's selection under the mouse and the keys: a selected node stays
// selected whatever the user clicks; clicks on other nodes and the arrows
// move the selection as before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/TreeNode.h"
#include "platform/TreeNodes.h"
#include "platform/TreeView.h"

namespace {

// A shown form filled by a tree with an expanded root and two children, with helpers to click
// nodes by their text and a record of each selection change reported.
struct TreeHost {
    TreeHost() : View(new TTreeView(&Form))
    {
        Form.SetBounds(0, 0, 240, 320);
        View->SetParent(&Form);
        View->SetAlign(alClient);
        TTreeNode* root = View->Items()->Add(nullptr, "Root");
        View->Items()->AddChild(root, "First");
        View->Items()->AddChild(root, "Second");
        root->Expand(false);
        // Set after the nodes are added, so building them records nothing. The handler holds this,
        // so a TreeHost must not be copied or moved.
        View->OnChange = [this](TTreeNode* node) { Changes.push_back(node ? node->Text() : "(none)"); };
        Form.Show();
        // Lets the form show and lay itself out first, since At depends on the real item
        // positions.
        Application->ProcessMessages();
        View->SetFocus();
        Application->ProcessMessages();
    }
    QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(View->Widget()); }
    QWidget* Viewport() const { return Tree()->viewport(); }
    // Gives the first node with that text, or null. At and the tests use the result unchecked, so
    // ask only for texts the constructor added.
    TTreeNode* Node(const std::string& text) const
    {
        for (int i = 0; i < View->Items()->Count(); ++i)
            if (View->Items()->Item(i)->Text() == text)
                return View->Items()->Item(i);
        return nullptr;
    }
    // visualItemRect gives viewport coordinates, which is what Click needs. The item must be
    // visible, hence the expanded root.
    QPoint At(const std::string& text) const { return Tree()->visualItemRect(Node(text)->QtItem()).center(); }
    std::string Selected() const { return View->Selected() ? View->Selected()->Text() : "(none)"; }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Qt's scroll areas take mouse events on the viewport, while the tests send keys to the
        // tree itself.
        QTest::mouseClick(Viewport(), Qt::LeftButton, modifiers, at);
        Application->ProcessMessages();
    }

    // Must stay declared before View: members are built in this order, and View's initializer
    // passes the form's address.
    TForm Form;
    TTreeView* View;
    std::vector<std::string> Changes;
};

enum class Gesture { BelowTheLastNode, CtrlClickOnTheSelected, CtrlSpace };

struct KeepCase {
    const char* Name;
    Gesture What;
};

class TreeKeepsItsSelection : public ::testing::TestWithParam<KeepCase> {};

TEST_P(TreeKeepsItsSelection, TheSelectedNodeStaysSelected)
{
    TreeHost host;
    host.View->SetSelected(host.Node("First"));
    Application->ProcessMessages();
    ASSERT_EQ(host.Selected(), "First");
    // Drops the change made by the set-up, so the check at the end sees only what the gesture
    // caused.
    host.Changes.clear();
    switch (GetParam().What) {
    case Gesture::BelowTheLastNode: {
        // Three row heights below the middle of the last node; the assertion makes sure that this
        // spot is empty.
        QPoint below = host.At("Second") + QPoint(0, 3 * host.Tree()->visualItemRect(host.Node("Second")->QtItem()).height());
        ASSERT_FALSE(host.Tree()->itemAt(below));
        host.Click(below);
        host.Click(below, Qt::ControlModifier);
        break;
    }
    case Gesture::CtrlClickOnTheSelected:
        host.Click(host.At("First"), Qt::ControlModifier);
        break;
    case Gesture::CtrlSpace:
        QTest::keyClick(host.Tree(), Qt::Key_Space, Qt::ControlModifier);
        Application->ProcessMessages();
        break;
    }
    EXPECT_EQ(host.Selected(), "First");
    // The wrapper's answer and Qt's own selection must agree, so both are checked.
    EXPECT_TRUE(host.Node("First")->QtItem()->isSelected());
    EXPECT_EQ(host.Tree()->selectedItems().size(), 1);
    // Catches a selection that was cleared for a moment and then restored, which the final state
    // alone would not show.
    for (const std::string& change : host.Changes)
        EXPECT_NE(change, "(none)");
}

INSTANTIATE_TEST_SUITE_P(Gestures, TreeKeepsItsSelection,
                         ::testing::Values(KeepCase{"ClickBelowTheLastNode", Gesture::BelowTheLastNode},
                                           KeepCase{"CtrlClickOnTheSelectedNode", Gesture::CtrlClickOnTheSelected},
                                           KeepCase{"CtrlSpace", Gesture::CtrlSpace}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TreeSelection, ClicksOnOtherNodesAndTheArrowsStillMoveIt)
{
    TreeHost host;
    host.View->SetSelected(host.Node("First"));
    Application->ProcessMessages();
    host.Click(host.At("Second"));
    EXPECT_EQ(host.Selected(), "Second");
    host.Click(host.At("First"), Qt::ControlModifier);  // Ctrl on another node selects it
    EXPECT_EQ(host.Selected(), "First");
    QTest::keyClick(host.Tree(), Qt::Key_Down);
    Application->ProcessMessages();
    EXPECT_EQ(host.Selected(), "Second");
    // Two steps up: from Second to First, then to Root.
    QTest::keyClick(host.Tree(), Qt::Key_Up);
    QTest::keyClick(host.Tree(), Qt::Key_Up);
    Application->ProcessMessages();
    EXPECT_EQ(host.Selected(), "Root");
    EXPECT_EQ(host.Tree()->selectedItems().size(), 1);
    // The program itself may still clear it.
    host.View->SetSelected(nullptr);
    EXPECT_EQ(host.Selected(), "(none)");
}

}  // namespace
