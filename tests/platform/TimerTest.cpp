/*
 * Checks when TTimer calls OnTimer: while a message loop runs, nested ones included, and only when
 * enabled with an interval above zero. Most tests count ticks in a handler while RunLoopFor turns
 * the loop, its step callback changing the timer between passes. The scripted message box supplies
 * a nested loop of a set length, which shows whether a handler can be entered again while it is
 * still busy. Tick bounds are loose, since a loaded machine delivers fewer.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>

#include <functional>

#include "platform/MessageBox.h"
#include "platform/Tick.h"
#include "platform/Timer.h"

namespace {

// Runs the message loop for about `ms`, calling `step` after each short pass.
void RunLoopFor(unsigned ms, const std::function<void()>& step = {})
{
    // The unsigned difference stays right even if the tick count wraps during the wait.
    uint32_t start = GetTickCount();
    while (GetTickCount() - start < ms) {
        QTest::qWait(5);
        if (step)
            step();
    }
}

TEST(Timer, EnabledTimerTicksOnTheMessageLoop)
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetInterval(10);
    // Setting the interval is enough; a new timer is already enabled.
    EXPECT_TRUE(timer.Enabled());
    RunLoopFor(500);
    EXPECT_GT(ticks, 3);
}

TEST(Timer, DoesNotTickOutsideTheLoopNorWhenDisabled)
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetInterval(10);
    Sleep(50);  // no loop runs: nothing may arrive
    EXPECT_EQ(ticks, 0);
    // The interval ran out during the Sleep, so a tick already due must be dropped as well.
    timer.SetEnabled(false);
    RunLoopFor(200);
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    RunLoopFor(300);
    EXPECT_GT(ticks, 0);
}

TEST(Timer, IntervalZeroDoesNotTick)
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetInterval(0);
    RunLoopFor(100);
    EXPECT_EQ(ticks, 0);
}

// Setting the value a running timer already has must keep its rhythm.
TEST(Timer, SettingTheSameIntervalOrEnabledDoesNotRestartTheCount)
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetInterval(60);
    // The step comes about every 5 ms, far more often than the 60 ms interval. Undisturbed, 1200
    // ms has room for about 20 ticks.
    RunLoopFor(1200, [&] {
        timer.SetInterval(60);
        timer.SetEnabled(true);
    });
    // A restart on every pass would give no tick at all.
    EXPECT_GT(ticks, 3);
}

TEST(Timer, ChangingTheIntervalRestartsTheCount)
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    bool flip = false;
    timer.SetInterval(400);
    RunLoopFor(1200, [&] {
        flip = !flip;
        // Alternating 401 and 400 makes each call a real change. With passes of about 5 ms the
        // count never reaches its end, while a timer that kept its rhythm would tick at about 400
        // and 800 ms.
        timer.SetInterval(flip ? 401 : 400);
    });
    EXPECT_EQ(ticks, 0);
}

TEST(Timer, ReEnablingRestartsTheCount)
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetInterval(400);
    RunLoopFor(1200, [&] {
        timer.SetEnabled(false);
        timer.SetEnabled(true);
    });
    EXPECT_EQ(ticks, 0);
}

TEST(Timer, MayBeDeletedFromItsOwnHandler)
{
    auto* timer = new TTimer;
    int ticks = 0;
    timer->SetInterval(5);
    // The handler goes on using its captures after the delete.
    timer->OnTimer = [&ticks, &timer] {
        // This destroys OnTimer while it runs. TTimer must therefore keep the running handler
        // alive outside itself and touch none of its members afterwards, or the next two lines
        // would use freed captures.
        delete timer;
        timer = nullptr;
        ++ticks;
    };
    RunLoopFor(200);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer, nullptr);
}

TEST(Timer, TimersTickInOrderOfTheirIntervals)
{
    TTimer fast, slow;
    std::vector<char> order;
    fast.SetInterval(20);
    slow.SetInterval(300);
    fast.OnTimer = [&] {
        order.push_back('f');
        // Each handler stops its own timer, so each letter can appear only once.
        fast.SetEnabled(false);
    };
    slow.OnTimer = [&] {
        order.push_back('s');
        slow.SetEnabled(false);
    };
    RunLoopFor(600);
    EXPECT_EQ(order, (std::vector<char>{'f', 's'}));
}

class TimerInScriptedBox : public ::testing::Test {
protected:
    void SetUp() override { MessageBoxScript::Begin(); }
    void TearDown() override
    {
        // The loop time outlives a test, so it is put back for the next one.
        MessageBoxScript::SetNestedLoopMs(20);
        MessageBoxScript::End();
    }
};

TEST_F(TimerInScriptedBox, TicksInsideTheBoxsNestedLoop)
{
    MessageBoxScript::SetNestedLoopMs(300);
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetInterval(10);
    // The call returns only after the 300 ms nested loop, so all ticks counted here came while the
    // box was up.
    EXPECT_EQ(MessageBox(nullptr, "Wait", "Mavrel", MB_OK), IDOK);
    EXPECT_GT(ticks, 3);
}

TEST_F(TimerInScriptedBox, HandlerShowingABoxIsNotEnteredAgainByItsOwnTicks)
{
    MessageBoxScript::SetNestedLoopMs(200);
    TTimer timer, other;
    int depth = 0, deepest = 0, calls = 0, otherTicks = 0;
    timer.SetInterval(5);
    timer.OnTimer = [&] {
        ++calls;
        // A tick that entered the handler during the box would raise depth to 2, and deepest keeps
        // that after depth falls again.
        deepest = std::max(deepest, ++depth);
        // Only the first call shows a box. It takes 200 of the 400 ms, which leaves time for the
        // later calls checked below.
        if (calls == 1)
            MessageBox(nullptr, "Busy", "Mavrel", MB_OK);
        --depth;
    };
    other.SetInterval(5);
    other.OnTimer = [&] { ++otherTicks; };
    RunLoopFor(400);
    EXPECT_EQ(deepest, 1);
    EXPECT_GT(calls, 1);       // ticks again after the box
    EXPECT_GT(otherTicks, 3);  // other timers go on meanwhile
}

TEST(Timer, TicksInsideANestedEventLoop)
{
    TTimer timer;
    int ticks = 0;
    QEventLoop loop;
    timer.SetInterval(10);
    timer.OnTimer = [&] {
        if (++ticks == 5)
            loop.quit();
    };
    TTimer guard;  // ends the loop should the ticks never come
    guard.SetInterval(5000);
    guard.OnTimer = [&] { loop.quit(); };
    loop.exec();
    // Had the guard ended the loop, the count would be below 5; a tick after quit would take it
    // above.
    EXPECT_EQ(ticks, 5);
}

}  // namespace
