/*
 * Checks cmcTask, a periodic task driven by the message loop, and cmcTick, a countdown on the tick
 * counter. The task tests set a handler and a period, then pump messages until a condition holds
 * or a time has passed. Several handlers open a scripted message box whose nested loop keeps ticks
 * coming, to show that a handler is not re-entered and its task not deleted under it. The last
 * countdown test sets the tick counter by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/cmcTask.h"
#include "core/cmcTick.h"
#include "platform/MessageBox.h"
#include "platform/Tick.h"
#include "tests/core/Pump.h"

namespace {

// Tells the test when it is deleted.
class ProbeTask : public cmcTask {
public:
    // The flag is written by the destructor, so it must outlive the task. It lives in the test and
    // can still be read once the task is gone.
    explicit ProbeTask(bool* deleted) : m_deleted(deleted) {}
    ~ProbeTask() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

// The data pointer given to SetHandler must point to an int.
void CountTick(void* data, cmcTask*)
{
    ++*static_cast<int*>(data);
}

TEST(Task, NewTaskIsStoppedWithoutHandler)
{
    cmcTask task;
    EXPECT_EQ(task.IsStopped(), 1);
    EXPECT_FALSE(task.Enabled());
    EXPECT_EQ(task.GetPeriod(), -1);
}

// SetPeriod returns the stopped state: 0 while the task runs, 1 once a negative period has stopped
// it. Period 0 is raised to an interval of 1 ms.
TEST(Task, PeriodZeroRunsEveryMillisecondAndNegativeStops)
{
    int ticks = 0;
    cmcTask task;
    task.SetHandler(&CountTick, &ticks);
    EXPECT_EQ(task.SetPeriod(0), 0);
    EXPECT_EQ(task.Interval(), 1u);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    EXPECT_EQ(task.SetPeriod(-5), 1);
    EXPECT_FALSE(task.Enabled());
    int stoppedAt = ticks;
    // At 1 ms a task still running would tick many times in 40 ms.
    PumpFor(40);
    EXPECT_EQ(ticks, stoppedAt);
}

TEST(Task, SettingTheSamePeriodAgainKeepsTheRhythm)
{
    // Were every call a restart of the count, the task would never tick.
    int ticks = 0;
    cmcTask task;
    task.SetHandler(&CountTick, &ticks);
    task.SetPeriod(30);
    // Each pass takes at least 5 ms, 4 here and 1 in PumpUntil, so SetPeriod(30) is called several
    // times within one period.
    EXPECT_TRUE(PumpUntil([&] {
        task.SetPeriod(30);
        Sleep(4);
        return ticks >= 2;
    }));
}

TEST(Task, HandlerShowingAModalBoxIsNotReentered)
{
    struct State {
        int Calls = 0;
        int Depth = 0;
        int MaxDepth = 0;
    } state;
    MessageBoxScript::Begin();
    // The box stays open for 60 ms, about twelve periods of 5 ms, so ticks fall due while the
    // first call is still inside the handler. A nested call would raise MaxDepth to 2.
    MessageBoxScript::SetNestedLoopMs(60);
    cmcTask task;
    task.SetHandler(
        [](void* data, cmcTask*) {
            auto* s = static_cast<State*>(data);
            ++s->Calls;
            ++s->Depth;
            s->MaxDepth = std::max(s->MaxDepth, s->Depth);
            // Later calls skip the box, so the log ends with one entry and the count can reach 3.
            if (s->Calls == 1)
                MessageBox(nullptr, "wait", "Mavrel", MB_OK);
            --s->Depth;
        },
        &state);
    task.SetPeriod(5);
    EXPECT_TRUE(PumpUntil([&] { return state.Calls >= 3; }));
    task.SetPeriod(-1);
    MessageBoxScript::SetNestedLoopMs(20);
    MessageBoxScript::End();
    EXPECT_EQ(state.MaxDepth, 1);
    ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
}

// A stopped task must delete itself too, though it has no period of its own running when
// ReleaseLater is called.
TEST(Task, ReleasedTaskDeletesItselfWithoutCallingItsHandler)
{
    for (bool running : {true, false}) {
        bool deleted = false;
        int ticks = 0;
        auto* task = new ProbeTask(&deleted);
        task->SetHandler(&CountTick, &ticks);
        task->SetPeriod(running ? 5 : -1);
        // From here the task owns itself; the test looks at the flag and no longer at the pointer.
        task->ReleaseLater();
        EXPECT_TRUE(PumpUntil([&] { return deleted; })) << "running " << running;
        EXPECT_EQ(ticks, 0);
    }
}

TEST(Task, ClearStopsAndForgetsTheHandler)
{
    int ticks = 0;
    cmcTask task;
    task.SetHandler(&CountTick, &ticks);
    task.SetPeriod(5);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 1; }));
    task.Clear();
    EXPECT_EQ(task.IsStopped(), 1);
    int clearedAt = ticks;
    // The task runs again but has no handler, so the count must stand still.
    task.SetPeriod(10);
    PumpFor(60);
    EXPECT_EQ(ticks, clearedAt);
    // The period of 10 set above is still in force, so a new handler is enough to make the count
    // rise.
    task.SetHandler(&CountTick, &ticks);
    EXPECT_TRUE(PumpUntil([&] { return ticks > clearedAt; }));
}

// The pending delete used to fire on a tick inside the handler's own modal box.
TEST(Task, ReleaseInsideTheHandlerWaitsUntilTheHandlerReturns)
{
    struct State {
        bool Deleted = false;
        bool DeletedWhileInHandler = false;
        int Calls = 0;
    } state;
    MessageBoxScript::Begin();
    MessageBoxScript::SetNestedLoopMs(60);
    auto* task = new ProbeTask(&state.Deleted);
    task->SetHandler(
        [](void* data, cmcTask* self) {
            auto* s = static_cast<State*>(data);
            ++s->Calls;
            self->ReleaseLater();  // period 1: ticks keep coming inside the box
            MessageBox(nullptr, "closing", "Mavrel", MB_OK);
            // The state belongs to the test, not to the task, so this read is valid even if the
            // task was deleted inside the box.
            s->DeletedWhileInHandler = s->Deleted;
        },
        &state);
    task->SetPeriod(10);
    EXPECT_TRUE(PumpUntil([&] { return state.Deleted; }));
    MessageBoxScript::SetNestedLoopMs(20);
    MessageBoxScript::End();
    EXPECT_EQ(state.Calls, 1);
    EXPECT_FALSE(state.DeletedWhileInHandler);
}

TEST(Task, OwnerMayDeleteAStoppedTaskInsideItsHandler)
{
    struct State {
        bool Deleted = false;
        int Calls = 0;
    } state;
    auto* task = new ProbeTask(&state.Deleted);
    task->SetHandler(
        [](void* data, cmcTask* self) {
            ++static_cast<State*>(data)->Calls;
            // SetPeriod(-1) returns 1, so the delete runs inside the task's own tick. Whatever
            // called the handler must not touch the task after it returns.
            if (self->SetPeriod(-1))
                delete self;
        },
        &state);
    task->SetPeriod(5);
    EXPECT_TRUE(PumpUntil([&] { return state.Deleted; }));
    // Gives a tick left over from the deleted task time to show itself as a second call.
    PumpFor(20);
    EXPECT_EQ(state.Calls, 1);
}

TEST(Task, DisposeInsideTheHandlerDefersTheDelete)
{
    struct State {
        bool Deleted = false;
        bool DeletedInHandler = false;
    } state;
    MessageBoxScript::Begin();
    MessageBoxScript::SetNestedLoopMs(60);
    auto* task = new ProbeTask(&state.Deleted);
    task->SetHandler(
        [](void* data, cmcTask* self) {
            auto* s = static_cast<State*>(data);
            // Inside the handler Dispose may only mark the task: the box that follows pumps ticks,
            // and the task must outlast them until the handler returns.
            cmcTask::Dispose(self);
            MessageBox(nullptr, "closing", "Mavrel", MB_OK);
            s->DeletedInHandler = s->Deleted;
        },
        &state);
    task->SetPeriod(5);
    EXPECT_TRUE(PumpUntil([&] { return state.Deleted; }));
    MessageBoxScript::SetNestedLoopMs(20);
    MessageBoxScript::End();
    EXPECT_FALSE(state.DeletedInHandler);

    bool idleDeleted = false;
    // Outside a handler Dispose deletes at once, so the flag is set with no message loop run.
    cmcTask::Dispose(new ProbeTask(&idleDeleted));
    EXPECT_TRUE(idleDeleted);
}

TEST(Tick, NeverStartedStopwatchHasNothingLeft)
{
    cmcTick tick;
    EXPECT_EQ(tick.Remaining(), 0u);
    tick.Start(0);
    EXPECT_EQ(tick.Remaining(), 0u);
}

TEST(Tick, CountsDownToZeroAndStaysThere)
{
    cmcTick tick;
    tick.Start(250);
    uint32_t first = tick.Remaining();
    // Some milliseconds may pass between Start and this read, so the test takes a range and not
    // exactly 250.
    EXPECT_LE(first, 250u);
    EXPECT_GT(first, 0u);
    ASSERT_TRUE(PumpUntil([&] { return tick.Remaining() == 0; }));
    EXPECT_FALSE(tick.IsRunning());
    EXPECT_EQ(tick.Remaining(), 0u);
    tick.Start(100000);
    EXPECT_GT(tick.Remaining(), 0u);
}

TEST(Tick, CountDownAcrossTheCounterWrap)
{
    cmcTick tick;
    SetTickCountForTest(0xFFFFFFFFu - 999);  // 1000 ms before the wrap
    tick.Start(5000);
    SetTickCountForTest(1000);  // 2000 ms later, past the wrap
    // Unsigned subtraction gives 1000 - (2^32 - 1000) = 2000 ms elapsed, which leaves 3000. The
    // lower bound allows for time that passes during the test.
    uint32_t left = tick.Remaining();
    EXPECT_LE(left, 3000u);
    EXPECT_GT(left, 2000u);
    SetTickCountForTest(4000);  // 5000 ms after the start
    EXPECT_EQ(tick.Remaining(), 0u);
    SetTickCountForTest(1500);  // even if the clock seemed earlier again
    // By subtraction alone 2500 ms would be left at 1500. The countdown has already reached zero
    // and must stay there.
    EXPECT_EQ(tick.Remaining(), 0u);
}

}  // namespace
