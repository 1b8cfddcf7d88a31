#pragma once

#include <string>

class QTreeWidget;
class QTreeWidgetItem;
class TTreeNode;
class TTreeView;

// The nodes of a tree view, in depth-first order for the absolute index.
class TTreeNodes {
public:
    explicit TTreeNodes(TTreeView* owner);
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    TTreeView* Owner() const { return m_owner; }
    int Count() const;
    TTreeNode* Item(int absoluteIndex) const;
    TTreeNode* GetFirstNode() const;

    // A node as the last one of its sibling's level; a top-level one without a sibling.
    TTreeNode* Add(TTreeNode* sibling, const std::string& text);
    // A node as the last child of the parent; the last top-level one without a parent.
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
    void Delete(TTreeNode* node);
    void Clear();

    // Platform-internal.
    TTreeNode* NodeOf(const QTreeWidgetItem* item) const;
    void FreeNodes(QTreeWidgetItem* item);  // the wrappers of a subtree, not its items

private:
    QTreeWidget* Widget() const;

    TTreeView* m_owner;
};
