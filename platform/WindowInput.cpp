#include "platform/WindowInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

bool g_userClosing = false;

// Menus and tips come and go with the pointer; they close by themselves.
bool IsTransient(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen;
}

bool BlockedByModal(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    for (const QWidget* widget = window; widget; widget = widget->parentWidget())
        if (widget == modal)
            return false;
    return true;
}

bool TakesInput(const QWidget* window)
{
    return window->isVisible() && window->isEnabled() && !BlockedByModal(window);
}

class WindowInputWatcher : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!receiver->isWidgetType())
            return false;
        if (event->type() == QEvent::KeyPress)
            return CloseOnAltF4(static_cast<QWidget*>(receiver)->window(), static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    static bool CloseOnAltF4(QWidget* window, const QKeyEvent* key)
    {
        if (key->key() != Qt::Key_F4 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier ||
            key->isAutoRepeat() || IsTransient(window) || !TakesInput(window))
            return false;
        g_userClosing = true;
        window->close();
        g_userClosing = false;
        return true;
    }
};

}  // namespace

void WatchWindowInput()
{
    static QPointer<WindowInputWatcher> watcher;
    QCoreApplication* application = QCoreApplication::instance();
    if (watcher || !application)
        return;
    // It goes with the application object.
    watcher = new WindowInputWatcher;
    watcher->setParent(application);
    application->installEventFilter(watcher);
}

bool IsUserClose(const QEvent* event)
{
    return g_userClosing || event->spontaneous();
}
