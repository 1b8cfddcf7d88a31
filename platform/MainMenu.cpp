#include "platform/MainMenu.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

#include "platform/Form.h"
#include "platform/MenuItem.h"

namespace {

// Lives on the form's window and frees the menu with it.
class MenuKeeper : public QObject {
public:
    MenuKeeper(QObject* window, TMainMenu* menu) : QObject(window), Menu(menu) {}
    ~MenuKeeper() override
    {
        // The menu sees a keeper without menu and leaves it alone.
        auto* menu = Menu;
        Menu = nullptr;
        delete menu;
    }
    TMainMenu* Menu;
};

}  // namespace

struct TMainMenu::Impl {
    QPointer<QMenuBar> Bar;
    QPointer<MenuKeeper> Keeper;
};

TMainMenu::TMainMenu(TForm* owner) : m_impl(std::make_unique<Impl>()), m_owner(owner)
{
    auto* window = owner ? qobject_cast<QMainWindow*>(owner->Widget()) : nullptr;
    // The keeper comes first among the window's children, so the menu goes
    // while its bar is still there.
    if (window)
        m_impl->Keeper = new MenuKeeper(window, this);
    m_impl->Bar = new QMenuBar;
    // The desktop's menu font, whatever the form's: the menu is the system's.
    QFont desktop = QApplication::font(m_impl->Bar);
    desktop.setResolveMask(QFont::AllPropertiesResolved);
    m_impl->Bar->setFont(desktop);
    AttachRoot(m_impl->Bar);
    if (window)
        window->setMenuBar(m_impl->Bar);
}

TMainMenu::~TMainMenu()
{
    if (m_impl->Keeper && m_impl->Keeper->Menu) {
        m_impl->Keeper->Menu = nullptr;
        delete m_impl->Keeper.data();
    }
    Items()->Clear();
    delete m_impl->Bar.data();
}
