#pragma once

#include <string>

class QTreeWidgetItem;
class TTreeNodes;
class TTreeView;

// One node of a tree view. Its node collection makes and frees it; Delete
// frees it with its subtree.
class TTreeNode {
public:
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    TTreeNodes* Owner() const { return m_owner; }
    TTreeView* TreeView() const;

    std::string Text() const;  // ANSI
    void SetText(const std::string& text);
    void* Data() const { return m_data; }
    void SetData(void* data) { m_data = data; }

    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    int SelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int index);
    // The mark drawn over the image: an overlay index of the view, -1 none.
    int OverlayIndex() const { return m_overlayIndex; }
    void SetOverlayIndex(int index);

    bool Expanded() const;
    void SetExpanded(bool expanded);
    void Expand(bool recurse);
    void Collapse(bool recurse);
    bool Selected() const;
    void SetSelected(bool selected);

    TTreeNode* Parent() const;
    int Level() const;          // 0 for a top-level node
    int Index() const;          // among its siblings
    int AbsoluteIndex() const;  // in the collection's depth-first order
    bool HasChildren() const { return Count() > 0; }
    int Count() const;
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstChild() const { return Item(0); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    TTreeNode* GetNext() const;  // depth first, across levels

    void Delete();
    void DeleteChildren();

    // Platform-internal.
    QTreeWidgetItem* QtItem() const { return m_item; }

private:
    friend class TTreeNodes;
    TTreeNode(TTreeNodes* owner, QTreeWidgetItem* item);
    ~TTreeNode() = default;
    void UpdateIcon();

    TTreeNodes* m_owner;
    QTreeWidgetItem* m_item;
    void* m_data = nullptr;
    int m_imageIndex = -1;
    int m_selectedIndex = -1;
    int m_overlayIndex = -1;
};
