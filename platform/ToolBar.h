#pragma once

#include <cstdint>
#include <vector>

#include "platform/BuiltinIcons.h"
#include "platform/WinControl.h"

class TImageList;
class TToolButton;

enum : uint8_t { ebLeft = 1, ebTop = 2, ebRight = 4, ebBottom = 8 };
using TEdgeBorders = uint8_t;

// A row of image buttons along the top of its parent. Buttons and gaps stand
// left to right from the indent; with AutoSize the bar is as high as its rows.
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TWinControl* owner);
    ~TToolBar() override;

    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    TToolButton* Buttons(int index) const;

    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* images);
    // Without an image list, the program's own icons of that set.
    void SetBuiltinIcons(TBuiltinIconSet set);
    TBuiltinIconSet BuiltinIcons() const { return m_builtinIcons; }
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);
    int Indent() const { return m_indent; }
    void SetIndent(int indent);
    TEdgeBorders EdgeBorders() const { return m_edgeBorders; }
    void SetEdgeBorders(TEdgeBorders borders);
    // On: a row that runs out of width goes on in the next one.
    bool Wrapable() const { return m_wrapable; }
    void SetWrapable(bool wrapable);
    int ButtonWidth() const { return m_buttonWidth; }
    int ButtonHeight() const { return m_buttonHeight; }

    // Platform-internal: buttons join and leave, and ask for a new layout.
    void InsertButton(TToolButton* button);
    void RemoveButton(TToolButton* button);
    void LayoutButtons();

protected:
    bool WidgetEvent(QEvent* event) override;

private:
    std::vector<TToolButton*> m_buttons;
    TImageList* m_images = nullptr;
    TBuiltinIconSet m_builtinIcons = bisNone;
    bool m_autoSize = false;
    bool m_flat = false;
    int m_indent = 0;
    TEdgeBorders m_edgeBorders = ebTop;
    bool m_wrapable = true;
    int m_buttonWidth = 23;
    int m_buttonHeight = 22;
    bool m_destroying = false;
};
