#pragma once

#include "platform/ShortCut.h"

class QWidget;
class TImageList;
class TMenuItem;

enum TMenuAutoFlag { maAutomatic, maManual, maParent };

// What main menus and popup menus share: the root item whose sub-entries are
// the menu, and the images the entries show by index.
class TMenu {
public:
    virtual ~TMenu();
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;

    TMenuItem* Items() const { return m_items; }
    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* images);
    // Accelerators are only those the captions mark; no letters are made up.
    TMenuAutoFlag AutoHotkeys() const { return m_autoHotkeys; }
    void SetAutoHotkeys(TMenuAutoFlag flag) { m_autoHotkeys = flag; }

    // The first visible, enabled entry with this shortcut, depth first.
    TMenuItem* FindShortCut(TShortCut shortCut) const;
    // Clicks the entry of that shortcut; false when there is none.
    bool IsShortCut(TShortCut shortCut);

protected:
    TMenu();
    void AttachRoot(QWidget* container);

private:
    TMenuItem* m_items;
    TImageList* m_images = nullptr;
    TMenuAutoFlag m_autoHotkeys = maAutomatic;
};
