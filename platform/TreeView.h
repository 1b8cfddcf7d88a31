#pragma once

#include <functional>
#include <memory>

#include "platform/BuiltinIcons.h"
#include "platform/Colour.h"
#include "platform/Font.h"
#include "platform/WinControl.h"

class TImageList;
class TTreeNode;
class TTreeNodes;

// A tree of captioned nodes with images. Caption editing is never offered.
// The selection-change event can wait a while, so that stepping quickly
// through the nodes reports only where the user stops.
class TTreeView : public TWinControl {
public:
    explicit TTreeView(TWinControl* owner);
    ~TTreeView() override;

    TTreeNodes* Items() const { return m_nodes.get(); }

    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* images);
    // Without an image list, the program's own icons of that set.
    void SetBuiltinIcons(TBuiltinIconSet set);
    // Overlay index 0 to 3 shows that image of the list over a node's image.
    void SetOverlay(int overlayIndex, int imageIndex);
    int OverlayImage(int overlayIndex) const;

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Off: the selection stays highlighted when the view loses the focus.
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool hide);

    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* node);

    int ChangeDelay() const { return m_changeDelay; }
    void SetChangeDelay(int ms) { m_changeDelay = ms; }

    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);
    TColor Color() const { return m_color; }
    void SetColor(TColor colour);

    std::function<void(TTreeNode* node)> OnChange;  // after ChangeDelay
    std::function<void(TTreeNode* node)> OnExpanded;
    std::function<void(TTreeNode* node)> OnCollapsed;

    // Platform-internal.
    void UpdateNodeIcon(TTreeNode* node);

private:
    void UpdateAllIcons();
    const QImage* ImageAt(int index) const;
    void SelectionChanged();
    void FireChange();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<TTreeNodes> m_nodes;
    TImageList* m_images = nullptr;
    TBuiltinIconSet m_builtinIcons = bisNone;
    int m_overlays[4] = {-1, -1, -1, -1};
    bool m_readOnly = true;
    bool m_hideSelection = true;
    int m_changeDelay = 0;
    TFont m_font;
    TColor m_color = clWindow;
};
