/*
 * Keeps a tree of menu entries in step with Qt: an item other than a root holds a QAction, and its
 * QMenu is made for the first sub-entry and dropped after the last. Setters store a value and push
 * it out through UpdateAction or UpdateImage, so the fields here are the truth and the toolkit
 * mirrors them. Items are linked both by owner and by parent, and the destructor leaves both
 * before it frees what lies below. ClickDepth, shared by all items, decides whether Qt objects are
 * freed at once or later.
 */
#include "platform/MenuItem.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QPixmap>

#include <algorithm>

#include "platform/AnsiText.h"
#include "platform/ImageList.h"
#include "platform/Menu.h"

namespace {

// Clicks under way: an action freed inside its own trigger goes on the next loop pass.
int ClickDepth = 0;

void Erase(std::vector<TMenuItem*>& list, const TMenuItem* item)
{
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

}  // namespace

TMenuItem::TMenuItem(TMenuItem* owner) : m_owner(owner)
{
    if (owner)
        owner->m_owned.push_back(this);
    m_action = new QAction;
    QObject::connect(m_action, &QAction::triggered, [this] {
        m_action->setChecked(m_checked);  // the state is ours, not the toolkit's toggle
        Click();
    });
    UpdateAction();
}

TMenuItem::~TMenuItem()
{
    // The token goes first, so that an aboutToShow raised during the teardown no longer reaches
    // Click.
    m_life.reset();
    if (m_parent)
        m_parent->Remove(this);
    if (m_owner)
        Erase(m_owner->m_owned, this);
    m_owner = nullptr;
    // Sub-entries first: one that is also owned here erases itself from m_owned as it dies, so the
    // loop below does not free it twice.
    Clear();
    while (!m_owned.empty())
        delete m_owned.back();
    if (m_submenu) {
        m_submenu->hide();
        if (ClickDepth > 0)
            m_submenu->deleteLater();
        else
            delete m_submenu;
        m_submenu = nullptr;
    }
    if (m_action) {
        m_action->disconnect();
        if (ClickDepth > 0)
            m_action->deleteLater();
        else
            delete m_action;
    }
}

TMenu* TMenuItem::Menu() const
{
    // MakeRoot sets m_menu on the root alone, so a tree without such a root gives null.
    const TMenuItem* item = this;
    while (item->m_parent)
        item = item->m_parent;
    return item->m_menu;
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item || item == this || item->m_menu)
        return;
    if (item->m_parent)
        item->m_parent->Remove(item);
    // Clamped after the removal, which may have shortened this very list: moving the first of
    // three entries to index 3 finds Count() at 2 and lands at 2, the end.
    index = std::clamp(index, 0, Count());
    m_items.insert(m_items.begin() + index, item);
    item->m_parent = this;
    // With no next entry this is null, and Qt then appends the action.
    QAction* before = index + 1 < Count() ? m_items[static_cast<size_t>(index) + 1]->m_action : nullptr;
    if (QWidget* container = Container())
        container->insertAction(before, item->m_action);
    item->UpdateImage();
}

void TMenuItem::Remove(TMenuItem* item)
{
    int index = IndexOf(item);
    if (index < 0)
        return;
    m_items.erase(m_items.begin() + index);
    item->m_parent = nullptr;
    // Not Container(), which could create a submenu just to take an action out of it.
    QWidget* container = m_menu ? m_rootContainer : m_submenu;
    if (container && item->m_action)
        container->removeAction(item->m_action);
    DropSubmenuWhenEmpty();
}

void TMenuItem::Delete(int index)
{
    delete Items(index);
}

void TMenuItem::Clear()
{
    // Each destructor calls Remove on its parent, which shortens m_items and so ends the loop.
    while (!m_items.empty())
        delete m_items.back();
}

void TMenuItem::SetCaption(const std::string& caption)
{
    m_caption = caption;
    UpdateAction();
}

void TMenuItem::SetShortCut(TShortCut shortCut)
{
    m_shortCut = shortCut;
    UpdateAction();
}

void TMenuItem::SetChecked(bool checked)
{
    m_checked = checked;
    UpdateAction();
}

void TMenuItem::SetVisible(bool visible)
{
    m_visible = visible;
    UpdateAction();
}

void TMenuItem::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    UpdateAction();
}

void TMenuItem::SetImageIndex(int index)
{
    m_imageIndex = index;
    UpdateImage();
}

void TMenuItem::Click()
{
    if (!OnClick)
        return;
    // A copy: the handler may free this item, and its handler with it.
    auto handler = OnClick;
    // A counter, since a handler may set off another click. Once the handler returns, only this
    // file-level counter is touched, as the item itself may be gone.
    ++ClickDepth;
    handler(this);
    --ClickDepth;
}

void TMenuItem::MakeRoot(TMenu* menu, QWidget* container)
{
    m_menu = menu;
    m_rootContainer = container;
    // A root is not shown as an entry; with a null action UpdateAction and UpdateImage return
    // early.
    delete m_action;
    m_action = nullptr;
}

QWidget* TMenuItem::Container()
{
    if (m_menu)
        return m_rootContainer;
    if (!m_submenu && m_action) {
        m_submenu = new QMenu;
        m_action->setMenu(m_submenu);
        // The platform's custom: a submenu's head entry is clicked as it opens.
        std::weak_ptr<int> alive = m_life;
        QObject::connect(m_submenu, &QMenu::aboutToShow, [this, alive] {
            if (!alive.expired())
                Click();
        });
    }
    return m_submenu;
}

void TMenuItem::DropSubmenuWhenEmpty()
{
    if (m_menu || !m_submenu || !m_items.empty())
        return;
    m_action->setMenu(static_cast<QMenu*>(nullptr));
    m_submenu->hide();
    m_submenu->disconnect();
    // The last sub-entry may be removed from within its own click, while Qt is still working in
    // this menu.
    if (ClickDepth > 0)
        m_submenu->deleteLater();
    else
        delete m_submenu;
    m_submenu = nullptr;
}

void TMenuItem::UpdateAction()
{
    if (!m_action)
        return;
    m_action->setSeparator(IsLine());
    QString text = AnsiToQString(m_caption);
    std::string keyText = ShortCutToText(m_shortCut);
    if (!keyText.empty())
        text += QLatin1Char('\t') + AnsiToQString(keyText);  // shown with the platform's key names
    // A separator with a text would be drawn as a titled section.
    m_action->setText(IsLine() ? QString() : text);
    int key = ShortCutToQtKey(m_shortCut);
    m_action->setShortcut(key ? QKeySequence(key) : QKeySequence());
    // Checkable only while checked. Qt unticks a checked entry when it is clicked, and the
    // triggered handler puts the tick back from m_checked.
    m_action->setCheckable(m_checked);
    m_action->setChecked(m_checked);
    m_action->setVisible(m_visible);
    m_action->setEnabled(m_enabled);
}

void TMenuItem::UpdateImage()
{
    if (!m_action)
        return;
    TMenu* menu = Menu();
    const QImage* image = menu && menu->Images() ? menu->Images()->ImageAt(m_imageIndex) : nullptr;
    m_action->setIcon(image ? QIcon(QPixmap::fromImage(*image)) : QIcon());
}
