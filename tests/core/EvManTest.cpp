#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/cmcEvMan.h"
#include "platform/MessageBox.h"
#include "tests/core/Pump.h"

namespace {

struct Record {
    std::string Who;
    int Type;
    int Mode;
};

// A listener with a name that logs what it receives and may act on it.
struct Probe {
    cmcEvMan* Bus = nullptr;
    std::string Name;
    std::vector<Record>* Log = nullptr;
    std::function<void(Probe&, datEvent*)> Act;

    static void Listen(void* data, datEvent* event)
    {
        auto* self = static_cast<Probe*>(data);
        if (self->Log)
            self->Log->push_back({self->Name, event->Type, event->Mode});
        if (self->Act)
            self->Act(*self, event);
    }
    void Subscribe() { Bus->Subscribe(&Probe::Listen, this); }
    void Unsubscribe() { Bus->Unsubscribe(&Probe::Listen, this); }
};

class EvManTest : public ::testing::Test {
protected:
    Probe MakeProbe(const std::string& name) { return Probe{&bus, name, &log, nullptr}; }
    std::vector<std::string> WhoGot(int type) const
    {
        std::vector<std::string> who;
        for (const Record& r : log)
            if (r.Type == type)
                who.push_back(r.Who);
        return who;
    }

    cmcEvMan bus;
    std::vector<Record> log;
};

using Names = std::vector<std::string>;

TEST_F(EvManTest, SentEventReachesNewestListenerFirst)
{
    Probe a = MakeProbe("A"), b = MakeProbe("B"), c = MakeProbe("C");
    a.Subscribe();
    b.Subscribe();
    c.Subscribe();
    bus.Send(50, 1, 2);
    EXPECT_EQ(WhoGot(50), (Names{"C", "B", "A"}));
    EXPECT_EQ(log[0].Mode, EM_Sent);
}

TEST_F(EvManTest, SubscribingTwiceLeavesOneEntryAtTheFront)
{
    Probe a = MakeProbe("A"), b = MakeProbe("B");
    a.Subscribe();
    b.Subscribe();
    a.Subscribe();
    bus.Send(50, 0, 0);
    EXPECT_EQ(WhoGot(50), (Names{"A", "B"}));
}

TEST_F(EvManTest, SubscribeWithoutFunctionDoesNothing)
{
    bus.Subscribe(nullptr, this);
    EXPECT_EQ(bus.ListenerEntryCount(), 0);
    bus.Unsubscribe(nullptr, this);
    bus.Send(50, 0, 0);
}

TEST_F(EvManTest, ListenerThatUnsubscribesItselfGetsNoMoreEvents)
{
    Probe a = MakeProbe("A"), b = MakeProbe("B");
    a.Subscribe();
    b.Subscribe();
    b.Act = [](Probe& self, datEvent* event) {
        if (event->Type == 50) {
            self.Unsubscribe();
            self.Bus->Send(51, 0, 0);  // nested: B must not get it
        }
    };
    bus.Send(50, 0, 0);
    bus.Send(52, 0, 0);
    EXPECT_EQ(WhoGot(50), (Names{"B", "A"}));
    EXPECT_EQ(WhoGot(51), (Names{"A"}));
    EXPECT_EQ(WhoGot(52), (Names{"A"}));
    EXPECT_EQ(bus.ListenerEntryCount(), 2);  // only marked until the next tick ends
    EXPECT_TRUE(PumpUntil([&] { return bus.ListenerEntryCount() == 1; }));
}

TEST_F(EvManTest, EventTypeKeepsItsLowEightBits)
{
    Probe a = MakeProbe("A");
    a.Subscribe();
    bus.Send(300, 0, 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Type, 44);
}

TEST_F(EvManTest, TextEventsCarryTheirNul)
{
    std::vector<std::pair<std::string, uint32_t>> got;
    Probe a = MakeProbe("A");
    a.Act = [&](Probe&, datEvent* event) { got.push_back({event->Text(), event->DataLen}); };
    a.Subscribe();
    bus.SendText(EV_Main_StatusText, 1, 2, "ab");
    bus.SendText(EV_Main_StatusText, 1, 2, "");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::pair<std::string, uint32_t>{"ab", 3}));
    EXPECT_EQ(got[1], (std::pair<std::string, uint32_t>{"", 1}));
}

TEST_F(EvManTest, PointerParametersSurviveTheTrip)
{
    intptr_t p1 = 0, p2 = 0;
    Probe a = MakeProbe("A");
    a.Act = [&](Probe&, datEvent* event) {
        p1 = event->P1;
        p2 = event->P2;
    };
    a.Subscribe();
    bus.Send(EV_ControlGone, reinterpret_cast<intptr_t>(&a), reinterpret_cast<intptr_t>(this));
    EXPECT_EQ(reinterpret_cast<Probe*>(p1), &a);
    EXPECT_EQ(reinterpret_cast<EvManTest*>(p2), this);
}

TEST_F(EvManTest, PostedEventsArriveInOrderOnTheSameTick)
{
    // The queue holds delivered entries until the tick's end, so the count seen
    // by a listener tells which tick delivers it.
    int queuedAt61 = -1, queuedAt62 = -1;
    Probe a = MakeProbe("A");
    a.Act = [&](Probe& self, datEvent* event) {
        EXPECT_EQ(event->Mode, EM_Posted);
        if (event->Type == 60)
            self.Bus->Post(62, 0, 0);
        if (event->Type == 61)
            queuedAt61 = self.Bus->QueuedCount();
        if (event->Type == 62)
            queuedAt62 = self.Bus->QueuedCount();
    };
    a.Subscribe();
    bus.Post(60, 0, 0);
    bus.Post(61, 0, 0);
    EXPECT_TRUE(log.empty());  // nothing happens in the poster's call
    ASSERT_TRUE(PumpUntil([&] { return WhoGot(62).size() == 1; }));
    std::vector<int> types;
    for (const Record& r : log)
        types.push_back(r.Type);
    EXPECT_EQ(types, (std::vector<int>{60, 61, 62}));
    EXPECT_EQ(queuedAt61, 3);  // 60, 61 and the new 62: one tick for 60 and 61
    EXPECT_EQ(queuedAt62, 1);  // 62 alone: a later tick
    EXPECT_TRUE(PumpUntil([&] { return bus.QueuedCount() == 0; }));
}

TEST_F(EvManTest, DeliveryTickRunsOnlyWhileThereIsWork)
{
    Probe a = MakeProbe("A");
    a.Subscribe();
    EXPECT_FALSE(bus.IsTicking());  // nothing queued, nothing to purge
    PumpFor(30);
    EXPECT_FALSE(bus.IsTicking());

    bus.Post(63, 0, 0);
    EXPECT_TRUE(bus.IsTicking());
    ASSERT_TRUE(PumpUntil([&] { return WhoGot(63).size() == 1; }));
    EXPECT_TRUE(PumpUntil([&] { return !bus.IsTicking(); }));
    EXPECT_EQ(bus.QueuedCount(), 0);

    // A dead entry wakes it too, until the entry is purged.
    a.Unsubscribe();
    EXPECT_TRUE(bus.IsTicking());
    EXPECT_TRUE(PumpUntil([&] { return bus.ListenerEntryCount() == 0; }));
    EXPECT_TRUE(PumpUntil([&] { return !bus.IsTicking(); }));
}

TEST_F(EvManTest, PostDataWithoutLengthHasNoData)
{
    bool seen = false;
    Probe a = MakeProbe("A");
    a.Act = [&](Probe&, datEvent* event) {
        seen = true;
        EXPECT_EQ(event->Data, nullptr);
        EXPECT_EQ(event->DataLen, 0u);
        EXPECT_EQ(event->P1, 0);
        EXPECT_EQ(event->P2, 0);
    };
    a.Subscribe();
    const char block[] = "xyz";
    bus.PostData(EV_Sheet_CellSelected, block, 0);
    ASSERT_TRUE(PumpUntil([&] { return seen; }));
}

TEST_F(EvManTest, PostedBlockIsACopy)
{
    std::string got;
    Probe a = MakeProbe("A");
    a.Act = [&](Probe&, datEvent* event) { got.assign(event->Text(), event->DataLen); };
    a.Subscribe();
    char block[] = {'q', 'r', 's'};
    bus.PostData(EV_Sheet_CellSelected, block, 3);
    block[0] = 'X';
    ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "qrs");
}

TEST_F(EvManTest, AskWithoutAnswersGivesNone)
{
    Probe a = MakeProbe("A");
    a.Subscribe();
    EXPECT_EQ(bus.Ask(EV_Sheet_AskPopupCell, 0, 0), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Mode, EM_Asked);
}

TEST_F(EvManTest, AnswersComeNewestListenerFirst)
{
    Probe older = MakeProbe("older"), newer = MakeProbe("newer");
    older.Act = [](Probe& self, datEvent*) { self.Bus->AnswerTextValue("old", 1); };
    newer.Act = [](Probe& self, datEvent*) {
        const int cell[3] = {2, 7, 9};
        self.Bus->AnswerData(cell, sizeof cell);
    };
    older.Subscribe();
    newer.Subscribe();
    cmcEvAns* first = bus.Ask(EV_Sheet_AskPopupCell, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->DataLen, 3 * sizeof(int));
    EXPECT_EQ(reinterpret_cast<const int*>(first->Data)[1], 7);
    EXPECT_EQ(first->Text, nullptr);
    ASSERT_NE(first->Next, nullptr);
    EXPECT_STREQ(first->Next->Text, "old");
    EXPECT_EQ(first->Next->Value, 1);
    EXPECT_EQ(first->Next->Next, nullptr);

    // A second question at the same level drops these answers.
    older.Act = [](Probe& self, datEvent*) { self.Bus->AnswerText("again"); };
    newer.Act = nullptr;
    cmcEvAns* second = bus.Ask(EV_Sheet_AskPopupCell, 0, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->Text, "again");
    EXPECT_EQ(second->Next, nullptr);
}

TEST_F(EvManTest, NestedAskGetsItsOwnAnswersAndTheOuterChainGoesOn)
{
    static std::string innerText;
    Probe outer = MakeProbe("outer"), inner = MakeProbe("inner"), other = MakeProbe("other");
    other.Act = [](Probe& self, datEvent* event) {
        if (event->Type == 80)
            self.Bus->AnswerText("other");
    };
    inner.Act = [](Probe& self, datEvent* event) {
        if (event->Type == 81)
            self.Bus->AnswerText("inner");
    };
    outer.Act = [](Probe& self, datEvent* event) {
        if (event->Type != 80)
            return;
        cmcEvAns* answers = self.Bus->Ask(81, 0, 0);
        ASSERT_NE(answers, nullptr);
        innerText = answers->Text;
        EXPECT_EQ(answers->Next, nullptr);
        self.Bus->AnswerText("outer");
    };
    other.Subscribe();
    inner.Subscribe();
    outer.Subscribe();
    cmcEvAns* first = bus.Ask(80, 0, 0);
    EXPECT_EQ(innerText, "inner");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Text, "outer");
    ASSERT_NE(first->Next, nullptr);
    EXPECT_STREQ(first->Next->Text, "other");
    EXPECT_EQ(first->Next->Next, nullptr);
}

TEST_F(EvManTest, AnswerOutsideAQuestionIsIgnored)
{
    bus.AnswerText("stray");
    Probe a = MakeProbe("A");
    a.Act = [](Probe& self, datEvent*) { self.Bus->AnswerText("ok"); };
    a.Subscribe();
    cmcEvAns* first = bus.Ask(70, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Text, "ok");
    EXPECT_EQ(first->Next, nullptr);
}

// A listener that shows a modal box inside a sent event: the bus's tick runs
// inside the box and must not free the entry that the outer walk stands on.
TEST_F(EvManTest, TickInsideAListenersModalBoxKeepsTheWalkSound)
{
    MessageBoxScript::Begin();
    MessageBoxScript::SetNestedLoopMs(60);
    bool inBox = false;
    bool postedInsideBox = false;
    Probe a = MakeProbe("A"), b = MakeProbe("B"), c = MakeProbe("C");
    b.Act = [&](Probe& self, datEvent* event) {
        if (event->Type == 90) {
            self.Unsubscribe();
            self.Bus->Post(91, 0, 0);
            inBox = true;
            MessageBox(nullptr, "busy", "Mavrel", MB_OK);
            inBox = false;
        }
    };
    c.Act = [&](Probe&, datEvent* event) {
        if (event->Type == 91 && inBox)
            postedInsideBox = true;
    };
    a.Subscribe();
    b.Subscribe();
    c.Subscribe();
    bus.Send(90, 0, 0);
    MessageBoxScript::SetNestedLoopMs(20);
    MessageBoxScript::End();

    EXPECT_TRUE(postedInsideBox);  // the tick did run inside the box
    EXPECT_EQ(WhoGot(90), (Names{"C", "B", "A"}));
    EXPECT_EQ(WhoGot(91), (Names{"C", "A"}));
    EXPECT_EQ(bus.ListenerEntryCount(), 3);
    EXPECT_TRUE(PumpUntil([&] { return bus.ListenerEntryCount() == 2; }));
}

TEST_F(EvManTest, QueuedEventsAreDroppedWithTheBus)
{
    auto* other = new cmcEvMan;
    other->PostText(EV_Bank_Label, 0, 3, "Bank");
    other->Post(EV_Sheet_RedrawAll, 0, 0);
    EXPECT_EQ(other->QueuedCount(), 2);
    delete other;  // leak-free under the sanitizer
}

}  // namespace
