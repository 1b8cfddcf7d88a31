#include "platform/Keys.h"
#include "platform/QtKeys.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>

namespace {

// Remembers where the latest mouse event happened, in screen pixels. Events
// that tests or automation inject never move the pointer itself, so this is
// the position the program reacted to.
class MouseWatcher : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
            X = int(at.x());
            Y = int(at.y());
            Seen = true;
            break;
        }
        default:
            break;
        }
        return false;
    }
    bool Seen = false;
    int X = 0, Y = 0;
};

QPointer<MouseWatcher> g_watcher;

}  // namespace

TShiftState GetShiftState()
{
    TShiftState shift = 0;
    Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

void WatchMousePosition()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (g_watcher || !app)
        return;
    g_watcher = new MouseWatcher;
    g_watcher->setParent(app);
    app->installEventFilter(g_watcher);
}

void GetMouseScreenPos(int& x, int& y)
{
    if (g_watcher && g_watcher->Seen) {
        x = g_watcher->X;
        y = g_watcher->Y;
        return;
    }
    QPoint at = QCursor::pos();
    x = at.x();
    y = at.y();
}

uint16_t VirtualKeyOf(const QKeyEvent* event)
{
    int key = event->key();
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Menu: return VK_APPS;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return uint16_t(VK_F1 + (key - Qt::Key_F1));
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return uint16_t(key);
    return 0;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    return shift;
}
