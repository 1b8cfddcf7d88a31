#include "platform/PopupMenu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include "platform/MenuItem.h"
#include "platform/WinControl.h"

// Lives on the owner's window and frees the menu with it.
class PopupKeeper : public QObject {
public:
    PopupKeeper(QObject* window, TPopupMenu* menu) : QObject(window), Menu(menu) {}
    ~PopupKeeper() override
    {
        // The menu sees a keeper without menu and leaves it alone.
        auto* menu = Menu;
        Menu = nullptr;
        delete menu;
    }
    TPopupMenu* Menu;
};

// Watches the attached control for context-menu requests and shortcut keys.
class PopupControlFilter : public QObject {
public:
    explicit PopupControlFilter(TPopupMenu* menu) : Menu(menu) {}
    bool eventFilter(QObject*, QEvent* event) override { return Menu->ControlEvent(event); }
    TPopupMenu* Menu;
};

struct TPopupMenu::Impl {
    QPointer<QMenu> Menu;
    QPointer<PopupKeeper> Keeper;
    QPointer<QWidget> ControlWidget;
    std::unique_ptr<PopupControlFilter> Filter;
    // The context-menu key's request waits for the key's release, so that the
    // control's key-up handler runs first, as on the desktop this mirrors.
    bool KeyRequestPending = false;
    QPoint KeyRequestAt;
};

TPopupMenu::TPopupMenu(TWinControl* owner) : m_impl(std::make_unique<Impl>()), m_owner(owner)
{
    if (owner && owner->Widget())
        m_impl->Keeper = new PopupKeeper(owner->Widget(), this);
    m_impl->Menu = new QMenu;
    AttachRoot(m_impl->Menu);
    m_impl->Filter = std::make_unique<PopupControlFilter>(this);
}

TPopupMenu::~TPopupMenu()
{
    if (m_impl->Keeper && m_impl->Keeper->Menu) {
        m_impl->Keeper->Menu = nullptr;
        delete m_impl->Keeper.data();
    }
    if (m_impl->ControlWidget)
        m_impl->ControlWidget->removeEventFilter(m_impl->Filter.get());
    if (m_impl->Menu)
        m_impl->Menu->hide();
    Items()->Clear();
    // Not from inside its own loop: the next loop pass frees it.
    if (m_impl->Menu && m_impl->Menu->isVisible())
        m_impl->Menu->deleteLater();
    else
        delete m_impl->Menu.data();
}

void TPopupMenu::AttachTo(TWinControl* control)
{
    if (m_impl->ControlWidget)
        m_impl->ControlWidget->removeEventFilter(m_impl->Filter.get());
    m_control = control;
    m_impl->ControlWidget = control ? control->Widget() : nullptr;
    if (m_impl->ControlWidget)
        m_impl->ControlWidget->installEventFilter(m_impl->Filter.get());
}

void TPopupMenu::Popup(int x, int y)
{
    if (OnPopup)
        OnPopup();
    if (!m_impl->Menu)
        return;
    // A menu with nothing to show is never run: the toolkit would wait in its
    // loop, unseen, for the next key or click and swallow it.
    const QList<QAction*> entries = m_impl->Menu->actions();
    if (std::none_of(entries.begin(), entries.end(), [](const QAction* entry) { return entry->isVisible(); }))
        return;
    m_impl->Menu->exec(QPoint(x, y));
}

bool TPopupMenu::IsOpen() const
{
    return m_impl->Menu && m_impl->Menu->isVisible();
}

void TPopupMenu::CloseMenu()
{
    if (m_impl->Menu)
        m_impl->Menu->close();
}

bool TPopupMenu::ControlEvent(void* rawEvent)
{
    auto* event = static_cast<QEvent*>(rawEvent);
    switch (event->type()) {
    case QEvent::ContextMenu: {
        auto* request = static_cast<QContextMenuEvent*>(event);
        QPoint at = request->globalPos();
        bool keyboard = request->reason() == QContextMenuEvent::Keyboard;
        if (keyboard && !m_autoPopup) {
            m_impl->KeyRequestPending = true;
            m_impl->KeyRequestAt = at;
            return true;
        }
        if (m_autoPopup) {
            Popup(at.x(), at.y());
            return true;
        }
        if (OnContextRequest) {
            OnContextRequest(at.x(), at.y(), keyboard);
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!m_impl->KeyRequestPending || key->isAutoRepeat())
            return false;
        m_impl->KeyRequestPending = false;
        const QPoint at = m_impl->KeyRequestAt;
        // After the control has handled the release.
        QTimer::singleShot(0, m_impl->Filter.get(), [this, at] {
            if (m_autoPopup)
                Popup(at.x(), at.y());
            else if (OnContextRequest)
                OnContextRequest(at.x(), at.y(), true);
        });
        return false;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        TShortCut shortCut = ShortCutFromQtKey(key->key(), static_cast<int>(key->modifiers()));
        if (!FindShortCut(shortCut))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // the key comes to the control, where we take it
            return true;
        }
        IsShortCut(shortCut);
        return true;
    }
    default:
        return false;
    }
}
