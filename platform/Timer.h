#pragma once

#include <functional>
#include <memory>

// A timer on the main thread's message loop, also ticking inside nested modal
// loops. It may be made and enabled before the application object exists; it
// then starts ticking once the message loop runs. Setting Enabled or Interval
// to the value it already has changes nothing; a real change restarts the count.
class TTimer {
public:
    TTimer();
    virtual ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return m_interval; }
    void SetInterval(unsigned ms);

    std::function<void()> OnTimer;

private:
    void Update();
    bool m_enabled = true;
    unsigned m_interval = 1000;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Test seam for a process without a message loop (the fuzz targets): fires
// every enabled timer once, as one turn of a loop would after their intervals
// have passed. A timer a handler deletes is skipped; one it makes waits for
// the next call.
void FireTimersForTest();
