/*
 * Owns the root item of a menu tree and walks that tree to find shortcuts and refresh images. A
 * derived class passes its widget to AttachRoot to tie the root to it. The image list is only
 * pointed to and is not deleted here.
 */
#include "platform/Menu.h"

#include "platform/MenuItem.h"

namespace {

TMenuItem* FindIn(TMenuItem* item, TShortCut shortCut)
{
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* sub = item->Items(i);
        // Skips the whole branch, so entries below a hidden or disabled one are not found either.
        if (!sub->Visible() || !sub->Enabled())
            continue;
        if (sub->ShortCut() == shortCut)
            return sub;
        if (TMenuItem* found = FindIn(sub, shortCut))
            return found;
    }
    return nullptr;
}

void UpdateImages(TMenuItem* item)
{
    item->UpdateImage();
    for (int i = 0; i < item->Count(); ++i)
        UpdateImages(item->Items(i));
}

}  // namespace

TMenu::TMenu() : m_items(new TMenuItem) {}

TMenu::~TMenu()
{
    delete m_items;
}

void TMenu::AttachRoot(QWidget* container)
{
    m_items->MakeRoot(this, container);
}

void TMenu::SetImages(TImageList* images)
{
    // Set before the walk, so entries that ask for Images() meanwhile get the new list.
    m_images = images;
    UpdateImages(m_items);
}

TMenuItem* TMenu::FindShortCut(TShortCut shortCut) const
{
    // A shortcut of 0 finds nothing, so it cannot match an entry whose ShortCut() is 0.
    return shortCut ? FindIn(m_items, shortCut) : nullptr;
}

bool TMenu::IsShortCut(TShortCut shortCut)
{
    TMenuItem* item = FindShortCut(shortCut);
    if (!item)
        return false;
    item->Click();
    return true;
}
