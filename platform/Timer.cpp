#include "platform/Timer.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimerEvent>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/TimerHost.h"

namespace {

struct TimerSlot {
    virtual void Fire() = 0;
    virtual bool IsTicking() const = 0;
    virtual void Restart() = 0;
    virtual void Forget() = 0;  // the loop went away: the timer id is void
protected:
    ~TimerSlot() = default;
};

// Every TTimer, also those made before the application object (static
// objects); never destroyed, so that static timers may outlive it.
std::vector<TimerSlot*>& AllTimers()
{
    static auto* timers = new std::vector<TimerSlot*>;
    return *timers;
}

// One object receives the ticks of all timers and hands them on by id, so a
// timer deleted in its own handler leaves nothing of the toolkit behind.
class TimerHost : public QObject {
public:
    std::unordered_map<int, TimerSlot*> Slots;

protected:
    void timerEvent(QTimerEvent* event) override
    {
        auto found = Slots.find(event->timerId());
        if (found != Slots.end())
            found->second->Fire();
    }
};

TimerHost* g_host = nullptr;

}  // namespace

struct TTimer::Impl final : TimerSlot {
    TTimer* Owner;
    int TimerId = 0;
    bool* Deleted = nullptr;  // set while OnTimer runs; tells the caller the timer is gone

    explicit Impl(TTimer* owner) : Owner(owner) {}

    void Stop()
    {
        if (TimerId == 0)
            return;
        if (g_host) {
            g_host->killTimer(TimerId);
            g_host->Slots.erase(TimerId);
        }
        TimerId = 0;
    }

    void Restart() override
    {
        Stop();
        if (!g_host || !Owner->m_enabled || Owner->m_interval == 0)
            return;
        TimerId = g_host->startTimer(int(std::min(Owner->m_interval, 0x7FFFFFFFu)), Qt::PreciseTimer);
        if (TimerId != 0)
            g_host->Slots[TimerId] = this;
    }

    void Forget() override { TimerId = 0; }

    bool IsTicking() const override { return Owner->m_enabled && Owner->m_interval != 0; }

    void Fire() override
    {
        if (!Owner->OnTimer)
            return;
        bool deleted = false;
        bool* outer = Deleted;
        Deleted = &deleted;
        // A copy, so that the handler may delete the timer (and its OnTimer).
        std::function<void()> handler = Owner->OnTimer;
        handler();
        if (deleted) {
            if (outer)
                *outer = true;
            return;
        }
        Deleted = outer;
    }
};

void AttachTimersToLoop()
{
    if (g_host)
        return;
    g_host = new TimerHost;
    for (TimerSlot* slot : AllTimers())
        slot->Restart();
}

void DetachTimersFromLoop()
{
    for (TimerSlot* slot : AllTimers())
        slot->Forget();
    delete g_host;
    g_host = nullptr;
}

TTimer::TTimer() : m_impl(std::make_unique<Impl>(this))
{
    AllTimers().push_back(m_impl.get());
    Update();
}

TTimer::~TTimer()
{
    m_impl->Stop();
    if (m_impl->Deleted)
        *m_impl->Deleted = true;
    auto& timers = AllTimers();
    timers.erase(std::find(timers.begin(), timers.end(), m_impl.get()));
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Update();
}

void TTimer::SetInterval(unsigned ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    Update();
}

void TTimer::Update()
{
    m_impl->Restart();
}

void FireTimersForTest()
{
    if (g_host)
        return;  // the loop fires them
    const std::vector<TimerSlot*> timers = AllTimers();
    for (TimerSlot* slot : timers) {
        const auto& now = AllTimers();
        if (std::find(now.begin(), now.end(), slot) != now.end() && slot->IsTicking())
            slot->Fire();
    }
}
