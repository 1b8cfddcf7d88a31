#include "platform/ModalWindow.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/PopupWindow.h"

namespace {

constexpr int ScriptCancel = 2;

std::function<void(TPopupWindow*)> ScriptHook;
bool ScriptActive = false;
int ScriptShown = 0;

// Ends the nested loop when the window stops showing.
class ModalEndWatcher : public QObject {
public:
    explicit ModalEndWatcher(QEventLoop* loop) : Loop(loop) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            Loop->quit();
        return false;
    }
    QEventLoop* Loop;
};

}  // namespace

int ShowModal(TPopupWindow* window, TWinControl* focus)
{
    if (!window || !window->Widget())
        return -1;
    QPointer<QWidget> widget = window->Widget();
    widget->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    ModalEndWatcher watcher(&loop);
    widget->installEventFilter(&watcher);
    QObject::connect(widget, &QObject::destroyed, &loop, &QEventLoop::quit);

    // The window may be destroyed inside the loop; keep only what the answer needs.
    int result = -1;
    bool gone = false;
    QObject::connect(widget, &QObject::destroyed, &loop, [&] { gone = true; });
    window->ShowActive();
    if (focus)
        focus->SetFocus();
    if (ScriptActive) {
        ++ScriptShown;
        QTimer::singleShot(0, &loop, [&] {
            if (ScriptHook && widget)
                ScriptHook(window);
            if (widget && !gone && widget->isVisible()) {
                window->ModalResult = ScriptCancel;
                window->Hide();
            }
        });
    }
    if (widget && widget->isVisible())
        loop.exec();
    if (widget && !gone) {
        widget->removeEventFilter(&watcher);
        widget->setWindowModality(Qt::NonModal);
        result = window->ModalResult;
    }
    return result;
}

namespace ModalScript {

void Begin(std::function<void(TPopupWindow* window)> hook)
{
    ScriptHook = std::move(hook);
    ScriptActive = true;
    ScriptShown = 0;
}

void End()
{
    ScriptHook = nullptr;
    ScriptActive = false;
}

bool Active()
{
    return ScriptActive;
}

int ShownCount()
{
    return ScriptShown;
}

}  // namespace ModalScript
