#include "platform/WindowInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// The window that Alt+F4 is closing, while its close event goes out.
const QWidget* g_closingByUser = nullptr;

// Menus and tips come and go with the pointer; they are nobody's input window.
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
        auto* widget = static_cast<QWidget*>(receiver);
        switch (event->type()) {
        case QEvent::KeyPress:
            return CloseOnAltF4(widget->window(), static_cast<QKeyEvent*>(event));
        case QEvent::Show:
            if (widget->isWindow() && !IsTransient(widget))
                Remember(widget);
            break;
        case QEvent::WindowActivate:
            if (widget->isWindow() && !IsTransient(widget))
                Activated(widget);
            break;
        case QEvent::MouseButtonPress:
            // A click on a disabled window that is the active one already.
            if (event->spontaneous() && !IsTransient(widget->window()) && !TakesInput(widget->window()))
                HandOn(widget->window());
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool CloseOnAltF4(QWidget* window, const QKeyEvent* key)
    {
        if (key->key() != Qt::Key_F4 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier ||
            key->isAutoRepeat() || IsTransient(window) || !TakesInput(window))
            return false;
        // A close may ask a question first, where Alt+F4 closes the box.
        const QWidget* outer = g_closingByUser;
        g_closingByUser = window;
        window->close();
        g_closingByUser = outer;
        return true;
    }

    void Remember(QWidget* window)
    {
        m_recent.erase(std::remove_if(m_recent.begin(), m_recent.end(),
                                      [window](const QPointer<QWidget>& seen) { return !seen || seen == window; }),
                       m_recent.end());
        m_recent.insert(m_recent.begin(), window);
    }

    void Activated(QWidget* window)
    {
        if (TakesInput(window))
            Remember(window);
        else
            HandOn(window);
    }

    // Once the activation or click is through: a window enabled meanwhile, or
    // one the activation has left, keeps what it has.
    void HandOn(QWidget* window)
    {
        // A click comes by every widget up to the window.
        if (m_handing)
            return;
        m_handing = true;
        QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(window)] {
            m_handing = false;
            if (!window || QApplication::activeWindow() != window || TakesInput(window))
                return;
            QWidget* holder = InputWindow(window);
            if (!holder)
                return;
            if (holder->isMinimized())
                holder->showNormal();
            holder->raise();
            holder->activateWindow();
        });
    }

    // Of the windows active or shown since the blocked one last took input,
    // the latest that takes it: a window older than that has nothing to do
    // with the block.
    QWidget* InputWindow(const QWidget* blocked) const
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible())
            return modal;
        for (const QPointer<QWidget>& seen : m_recent) {
            if (seen == blocked)
                break;
            if (seen && !IsTransient(seen) && TakesInput(seen))
                return seen;
        }
        return nullptr;
    }

    std::vector<QPointer<QWidget>> m_recent;  // the last one first
    bool m_handing = false;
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

bool IsUserClose(const QObject* window, const QEvent* event)
{
    return event->spontaneous() || (window && window == g_closingByUser);
}
