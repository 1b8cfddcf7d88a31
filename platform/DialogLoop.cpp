/*
 * Runs a window as a modal dialog inside a nested event loop. RunDialog hooks a filter onto the
 * widget, and its hiding or destruction quits the loop. While a script is active, zero-delay
 * timers feed its steps into that loop one at a time. The script is one shared state, so a dialog
 * opened by a step draws from the same queue.
 */
#include "platform/DialogLoop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>

#include "platform/PopupWindow.h"

namespace {

struct Script {
    bool Active = false;
    std::deque<std::function<void()>> Steps;
    int Shown = 0;
};

Script& TheScript()
{
    static Script script;
    return script;
}

// Ends the loop when the window hides.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop* loop) : m_loop(loop) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop->quit();
        return false;
    }

private:
    QEventLoop* m_loop;
};

void RunNextStep(QPointer<QWidget> window)
{
    // Queued rather than called, so the step runs from the event loop; a window hidden or
    // destroyed meanwhile drops it and leaves the remaining steps in the queue.
    QTimer::singleShot(0, QCoreApplication::instance(), [window] {
        if (!window || !window->isVisible() || !TheScript().Active)
            return;
        Script& script = TheScript();
        if (script.Steps.empty()) {
            window->close();
            return;
        }
        // Taken off the queue before it runs, because the step may open another dialog that takes
        // steps, or clear the queue.
        std::function<void()> step = std::move(script.Steps.front());
        script.Steps.pop_front();
        step();
        RunNextStep(window);
    });
}

}  // namespace

void RunDialog(TPopupWindow* window, const std::function<void()>& shown)
{
    QWidget* widget = window ? window->Widget() : nullptr;
    if (!widget)
        return;
    QPointer<QWidget> guard(widget);
    QEventLoop loop;
    HideWatcher watcher(&loop);
    QObject::connect(widget, &QObject::destroyed, &loop, &QEventLoop::quit);
    widget->setWindowModality(Qt::ApplicationModal);
    widget->installEventFilter(&watcher);
    window->ShowActive();
    if (shown)
        shown();
    if (TheScript().Active) {
        ++TheScript().Shown;
        RunNextStep(guard);
    }
    // The shown callback may already have hidden or destroyed the window. A quit sent before exec
    // is not remembered, so the loop would then wait for good.
    if (guard && guard->isVisible())
        loop.exec();
    if (guard) {
        guard->removeEventFilter(&watcher);
        if (!guard->isVisible())
            guard->setWindowModality(Qt::NonModal);
    }
}

namespace DialogScript {

void Begin()
{
    Script& script = TheScript();
    script.Active = true;
    script.Steps.clear();
    script.Shown = 0;
}

void End()
{
    Script& script = TheScript();
    script.Active = false;
    script.Steps.clear();
}

bool Active()
{
    return TheScript().Active;
}

void PushStep(std::function<void()> step)
{
    TheScript().Steps.push_back(std::move(step));
}

int ShownCount()
{
    return TheScript().Shown;
}

}  // namespace DialogScript
