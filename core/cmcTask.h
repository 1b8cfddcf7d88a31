#pragma once

#include "platform/Timer.h"

class cmcTask;
using cmcTaskHandler = void (*)(void* data, cmcTask* task);

// A timer task on the main message loop: calls its handler every period ms,
// never re-entered (a tick that arrives while the handler runs is skipped).
// A running task is released with Clear and ReleaseLater and deletes itself on
// its next tick; deleting a task from inside its own handler is safe as well.
class cmcTask : public TTimer {
public:
    cmcTask();
    ~cmcTask() override;

    void SetHandler(cmcTaskHandler handler, void* data);
    // Negative: stop; 0 or more: run every max(ms, 1) ms. Returns Stopped.
    int SetPeriod(int ms);
    void Clear();
    void ReleaseLater();

    // The owner's way to get rid of a task: at once unless its handler is
    // running, else cleared and deleted on its next tick.
    static void Dispose(cmcTask* task);

    int GetPeriod() const { return Period; }
    int IsStopped() const { return Stopped; }
    int IsInHandler() const { return InHandler; }
    int IsDeletePending() const { return DeletePending; }

private:
    void OnTimerTick();

    cmcTaskHandler Handler = nullptr;
    void* HandlerData = nullptr;
    int Period = -1;
    int InHandler = 0;
    int DeletePending = 0;
    int Stopped = 1;
    bool* m_aliveWhileInHandler = nullptr;  // set to false by the destructor
};
