/*
 * Gives node-style access to a QTreeWidgetItem. Text, expansion and position are read from the
 * item on each call, while the image indexes are kept in the node and passed on through the tree
 * view's icon update. The owner's NodeOf turns related Qt items back into nodes, and the
 * depth-first walk is built from those child, sibling and parent steps.
 */
#include "platform/TreeNode.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "platform/AnsiText.h"
#include "platform/TreeNodes.h"
#include "platform/TreeView.h"

TTreeNode::TTreeNode(TTreeNodes* owner, QTreeWidgetItem* item) : m_owner(owner), m_item(item) {}

TTreeView* TTreeNode::TreeView() const
{
    return m_owner->Owner();
}

std::string TTreeNode::Text() const
{
    return QStringToAnsi(m_item->text(0));
}

void TTreeNode::SetText(const std::string& text)
{
    m_item->setText(0, AnsiToQString(text));
}

void TTreeNode::SetImageIndex(int index)
{
    m_imageIndex = index;
    UpdateIcon();
}

void TTreeNode::SetSelectedIndex(int index)
{
    m_selectedIndex = index;
    UpdateIcon();
}

void TTreeNode::SetOverlayIndex(int index)
{
    if (index == m_overlayIndex)
        return;
    m_overlayIndex = index;
    UpdateIcon();
}

void TTreeNode::UpdateIcon()
{
    TreeView()->UpdateNodeIcon(this);
}

bool TTreeNode::Expanded() const
{
    return m_item->isExpanded();
}

void TTreeNode::SetExpanded(bool expanded)
{
    m_item->setExpanded(expanded);
}

void TTreeNode::Expand(bool recurse)
{
    SetExpanded(true);
    if (recurse) {
        for (int i = 0; i < Count(); ++i)
            Item(i)->Expand(true);
    }
}

void TTreeNode::Collapse(bool recurse)
{
    SetExpanded(false);
    if (recurse) {
        for (int i = 0; i < Count(); ++i)
            Item(i)->Collapse(true);
    }
}

bool TTreeNode::Selected() const
{
    return TreeView()->Selected() == this;
}

void TTreeNode::SetSelected(bool selected)
{
    // Deselecting acts only when this node is the selected one, so it leaves another node's
    // selection alone.
    if (selected)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

TTreeNode* TTreeNode::Parent() const
{
    return m_owner->NodeOf(m_item->parent());
}

int TTreeNode::Level() const
{
    int level = 0;
    for (QTreeWidgetItem* up = m_item->parent(); up; up = up->parent())
        ++level;
    return level;
}

int TTreeNode::Index() const
{
    if (QTreeWidgetItem* parent = m_item->parent())
        return parent->indexOfChild(m_item);
    // A top-level item has no parent item, so the tree widget supplies its position; an item in no
    // tree reports 0.
    QTreeWidget* tree = m_item->treeWidget();
    return tree ? tree->indexOfTopLevelItem(m_item) : 0;
}

int TTreeNode::AbsoluteIndex() const
{
    int index = 0;
    // Walks from the first node and counts the steps, so the cost grows with the position; calling
    // this for each node of a large tree takes quadratic time.
    for (TTreeNode* node = m_owner->GetFirstNode(); node && node != this; node = node->GetNext())
        ++index;
    return index;
}

int TTreeNode::Count() const
{
    return m_item->childCount();
}

TTreeNode* TTreeNode::Item(int index) const
{
    return m_owner->NodeOf(m_item->child(index));
}

TTreeNode* TTreeNode::GetNextSibling() const
{
    // For the last sibling the index is one past the end, where Qt returns a null item.
    if (QTreeWidgetItem* parent = m_item->parent())
        return m_owner->NodeOf(parent->child(parent->indexOfChild(m_item) + 1));
    QTreeWidget* tree = m_item->treeWidget();
    return tree ? m_owner->NodeOf(tree->topLevelItem(tree->indexOfTopLevelItem(m_item) + 1)) : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const
{
    int index = Index();
    if (index <= 0)
        return nullptr;
    if (QTreeWidgetItem* parent = m_item->parent())
        return m_owner->NodeOf(parent->child(index - 1));
    QTreeWidget* tree = m_item->treeWidget();
    return tree ? m_owner->NodeOf(tree->topLevelItem(index - 1)) : nullptr;
}

TTreeNode* TTreeNode::GetNext() const
{
    // Children come first, then the next sibling of this node or of its nearest ancestor that has
    // one. With A holding A1 and A2, followed by B, the order is A, A1, A2, B: from A2 the climb
    // reaches A, whose sibling is B.
    if (TTreeNode* child = GetFirstChild())
        return child;
    for (const TTreeNode* node = this; node; node = node->Parent()) {
        if (TTreeNode* sibling = node->GetNextSibling())
            return sibling;
    }
    return nullptr;
}

void TTreeNode::Delete()
{
    m_owner->Delete(this);
}

void TTreeNode::DeleteChildren()
{
    // The count is read anew each time, so the loop relies on Delete taking the item out of its
    // parent. Going from the last child leaves the indexes of the others unchanged.
    while (Count() > 0)
        Item(Count() - 1)->Delete();
}
