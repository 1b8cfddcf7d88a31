/*
 * Pairs each item of the view's QTreeWidget with a TTreeNode wrapper: the item stores the
 * wrapper's address under a data role, and the wrapper points back at its item. The toolkit's tree
 * holds the order and nesting, so counts and indexes come from walking its items. Wrappers are
 * reached through the items, so FreeNodes has to run before the items are removed.
 */
#include "platform/TreeNodes.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

#include "platform/AnsiText.h"
#include "platform/TreeNode.h"
#include "platform/TreeView.h"

namespace {
constexpr int NodeRole = Qt::UserRole + 1;
}

TTreeNodes::TTreeNodes(TTreeView* owner) : m_owner(owner) {}

// Needs the widget alive, so the view's destructor ends this object before its base class deletes
// the widget.
TTreeNodes::~TTreeNodes()
{
    // The items go with the widget; their nodes go here.
    if (QTreeWidget* tree = Widget()) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            FreeNodes(tree->topLevelItem(i));
    }
}

QTreeWidget* TTreeNodes::Widget() const
{
    return static_cast<QTreeWidget*>(m_owner->Widget());
}

TTreeNode* TTreeNodes::NodeOf(const QTreeWidgetItem* item) const
{
    return item ? reinterpret_cast<TTreeNode*>(item->data(0, NodeRole).value<quintptr>()) : nullptr;
}

void TTreeNodes::FreeNodes(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        FreeNodes(item->child(i));
    delete NodeOf(item);
    // Removing the items later can raise signals that look them up; with 0 stored, NodeOf answers
    // null instead of a freed address.
    item->setData(0, NodeRole, QVariant::fromValue<quintptr>(0));
}

int TTreeNodes::Count() const
{
    QTreeWidget* tree = Widget();
    if (!tree)
        return 0;
    int count = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++count;
    return count;
}

TTreeNode* TTreeNodes::Item(int absoluteIndex) const
{
    QTreeWidget* tree = Widget();
    if (!tree || absoluteIndex < 0)
        return nullptr;
    int index = 0;
    // With top-level A and C and a child B under A, index 1 gives B and 2 gives C; 3 runs off the
    // end and gives null. Each call walks from the first item.
    for (QTreeWidgetItemIterator it(tree); *it; ++it, ++index) {
        if (index == absoluteIndex)
            return NodeOf(*it);
    }
    return nullptr;
}

TTreeNode* TTreeNodes::GetFirstNode() const
{
    QTreeWidget* tree = Widget();
    return tree ? NodeOf(tree->topLevelItem(0)) : nullptr;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text)
{
    return AddChild(sibling ? sibling->Parent() : nullptr, text);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text)
{
    return AddChildObject(parent, text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data)
{
    QTreeWidget* tree = Widget();
    if (!tree)
        return nullptr;
    auto* item = new QTreeWidgetItem;
    item->setText(0, AnsiToQString(text));
    auto* node = new TTreeNode(this, item);
    node->SetData(data);
    item->setData(0, NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    if (parent)
        parent->QtItem()->addChild(item);
    else
        tree->addTopLevelItem(item);
    return node;
}

void TTreeNodes::Delete(TTreeNode* node)
{
    if (!node)
        return;
    QTreeWidgetItem* item = node->QtItem();
    FreeNodes(item);
    delete item;
}

void TTreeNodes::Clear()
{
    QTreeWidget* tree = Widget();
    if (!tree)
        return;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        FreeNodes(tree->topLevelItem(i));
    tree->clear();
}
