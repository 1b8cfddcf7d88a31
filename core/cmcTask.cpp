#include "core/cmcTask.h"

cmcTask::cmcTask()
{
    OnTimer = [this] { OnTimerTick(); };
    SetPeriod(-1);
}

cmcTask::~cmcTask()
{
    // Deleted from inside its own handler: tell OnTimerTick not to touch us.
    if (m_aliveWhileInHandler)
        *m_aliveWhileInHandler = false;
    SetEnabled(false);
}

void cmcTask::SetHandler(cmcTaskHandler handler, void* data)
{
    Handler = handler;
    HandlerData = data;
}

int cmcTask::SetPeriod(int ms)
{
    Period = ms;
    if (ms < 0) {
        SetEnabled(false);
    } else {
        SetInterval(static_cast<unsigned>(ms < 1 ? 1 : ms));
        SetEnabled(true);
    }
    Stopped = Enabled() ? 0 : 1;
    return Stopped;
}

void cmcTask::Clear()
{
    Handler = nullptr;
    HandlerData = nullptr;
    SetPeriod(-1);
}

void cmcTask::ReleaseLater()
{
    DeletePending = 1;
    SetPeriod(1);
}

void cmcTask::Dispose(cmcTask* task)
{
    if (!task)
        return;
    if (task->InHandler) {
        task->Clear();
        task->ReleaseLater();
    } else {
        delete task;
    }
}

void cmcTask::OnTimerTick()
{
    if (DeletePending) {
        // A tick inside the handler's nested loop must not free the handler's task.
        if (!InHandler)
            delete this;
        return;
    }
    if (InHandler || !Handler)
        return;
    InHandler = 1;
    bool alive = true;
    m_aliveWhileInHandler = &alive;
    Handler(HandlerData, this);
    if (!alive)
        return;
    m_aliveWhileInHandler = nullptr;
    InHandler = 0;
}
