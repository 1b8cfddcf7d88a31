#include "platform/PopupWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include "platform/AnsiText.h"
#include "platform/QtKeys.h"
#include "platform/WindowBorder.h"
#include "platform/WindowInput.h"

// Sees the application's events for the window: key preview, and a click on
// any other window, which takes the activation away on a desktop.
class PopupWindowWatcher : public QObject {
public:
    explicit PopupWindowWatcher(TPopupWindow* window) : Window(window) {}
    bool eventFilter(QObject* receiver, QEvent* event) override { return Window->AppEvent(receiver, event); }
    TPopupWindow* Window;
};

struct TPopupWindow::Impl {
    QPointer<QWidget> OwnerWindow;
    QPointer<QWidget> OwnerControl;
    std::unique_ptr<PopupWindowWatcher> Watcher;
};

namespace {

QWidget* NewWindow(TWinControl* owner, TWindowFrame frame)
{
    QWidget* ownerWindow = owner && owner->Widget() ? owner->Widget()->window() : nullptr;
    auto* window =
        new QWidget(ownerWindow, BorderWindowFlags(Qt::Dialog, frame == wfNone ? bsNone : bsSizeable, biSystemMenu));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}

// The wheel turns what has the keyboard: a turn somewhere else is handed to
// the window's focused control, as if the pointer were over it.
void WheelToFocus(QWidget* window, const QWheelEvent* wheel)
{
    QWidget* focus = window->focusWidget();
    if (!focus)
        return;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(focus))
        focus = area->viewport();
    const QPointF at = QRectF(focus->rect()).center();
    QWheelEvent moved(at, focus->mapToGlobal(at), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                      wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
    QCoreApplication::sendEvent(focus, &moved);
}

}  // namespace

TPopupWindow::TPopupWindow(TWinControl* owner, TWindowFrame frame)
    : TWinControl(owner, NewWindow(owner, frame)),
      m_impl(std::make_unique<Impl>()),
      m_borderStyle(frame == wfNone ? bsNone : bsSizeable)
{
    m_impl->OwnerWindow = Widget() ? Widget()->parentWidget() : nullptr;
    m_impl->OwnerControl = owner ? owner->Widget() : nullptr;
    Hide();
    SetBounds(0, 0, 200, 150);
    m_impl->Watcher = std::make_unique<PopupWindowWatcher>(this);
    QCoreApplication::instance()->installEventFilter(m_impl->Watcher.get());
}

TPopupWindow::~TPopupWindow()
{
    m_destroying = true;
    QCoreApplication::instance()->removeEventFilter(m_impl->Watcher.get());
    if (OnDestroy) {
        auto destroy = std::move(OnDestroy);
        destroy();
    }
    OnDeactivate = nullptr;
    // Back to the window it belongs to, when we had the activation.
    QWidget* widget = Widget();
    if (widget && widget->isActiveWindow() && m_impl->OwnerWindow)
        m_impl->OwnerWindow->activateWindow();
}

QWidget* TPopupWindow::ClientWidget() const
{
    return Widget();
}

std::string TPopupWindow::Caption() const
{
    QWidget* widget = Widget();
    return widget ? QStringToAnsi(widget->windowTitle()) : std::string();
}

void TPopupWindow::SetCaption(const std::string& caption)
{
    if (QWidget* widget = Widget())
        widget->setWindowTitle(AnsiToQString(caption));
}

void TPopupWindow::SetBorderStyle(TBorderStyle style)
{
    m_borderStyle = style;
    ApplyBorder();
}

void TPopupWindow::SetBorderIcons(TBorderIcons icons)
{
    m_borderIcons = icons;
    ApplyBorder();
}

void TPopupWindow::ApplyBorder()
{
    ApplyWindowBorder(Widget(), Qt::Dialog, m_borderStyle, m_borderIcons);
    BoundsChanged();
}

bool TPopupWindow::FixedSize() const
{
    return BorderFixesSize(m_borderStyle);
}

void TPopupWindow::ShowActive()
{
    Show();
    if (QWidget* widget = Widget()) {
        widget->raise();
        widget->activateWindow();
    }
}

void TPopupWindow::Close()
{
    if (QWidget* widget = Widget())
        widget->close();
}

void TPopupWindow::Release()
{
    if (m_releasing || m_destroying)
        return;
    m_releasing = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, window = QPointer<QWidget>(Widget())] {
        if (window)
            delete this;
    });
}

void TPopupWindow::Deactivated()
{
    if (!m_destroying && OnDeactivate)
        OnDeactivate();
}

bool TPopupWindow::AppEvent(QObject* receiver, QEvent* event)
{
    QWidget* window = Widget();
    if (!window || m_destroying || !receiver->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(receiver);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (KeyPreview && OnKeyDown && target->window() == window) {
            uint16_t key = VirtualKeyOf(static_cast<QKeyEvent*>(event));
            if (key) {
                OnKeyDown(key, ShiftStateOf(static_cast<QKeyEvent*>(event)->modifiers()));
                if (key == 0)
                    return true;
            }
        }
        break;
    case QEvent::MouseButtonPress:
        if (window->isVisible() && target->window() != window)
            Deactivated();
        break;
    case QEvent::Wheel:
        // A chooser hangs at a cell of the window under it: a wheel turned
        // anywhere else turns the chooser, and never scrolls that cell away.
        if (m_borderStyle == bsNone && window->isVisible() && target->window() != window) {
            WheelToFocus(window, static_cast<QWheelEvent*>(event));
            return true;
        }
        break;
    case QEvent::Resize:
        // The owner is resized behind the chooser's back (a window manager's
        // key, a tool) with no click that would have closed the chooser.
        if (m_borderStyle == bsNone && window->isVisible() && target == m_impl->OwnerControl)
            Deactivated();
        break;
    default:
        break;
    }
    return false;
}

bool TPopupWindow::WidgetEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        Deactivated();
        break;
    case QEvent::Hide:
        // The window it belongs to takes the activation back.
        if (m_impl->OwnerWindow && m_impl->OwnerWindow->isVisible() &&
            (!QApplication::activeWindow() || QApplication::activeWindow() == Widget()))
            m_impl->OwnerWindow->activateWindow();
        Deactivated();
        break;
    case QEvent::Close: {
        // Without the system menu only the program closes the window.
        if (!(m_borderIcons & biSystemMenu) && IsUserClose(Widget(), event)) {
            event->ignore();
            return true;
        }
        TCloseAction action = caHide;
        if (OnClose)
            OnClose(action);
        if (action == caNone) {
            event->ignore();
            return true;
        }
        event->accept();
        if (action == caFree)
            Release();
        SetVisible(false);
        return true;
    }
    default:
        break;
    }
    return TWinControl::WidgetEvent(event);
}
