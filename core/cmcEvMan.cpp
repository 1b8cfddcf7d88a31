#include "core/cmcEvMan.h"

#include <cstdlib>
#include <cstring>

#include "core/cmcTask.h"
#include "platform/Fatal.h"

namespace {

uint8_t* CopyBlock(const void* data, uint32_t length)
{
    auto* copy = static_cast<uint8_t*>(std::malloc(length));
    if (!copy)
        FatalAppError("Out of memory.");
    std::memcpy(copy, data, length);
    return copy;
}

}  // namespace

cmcEvAns::~cmcEvAns()
{
    if (PrevOwner) {
        PrevOwner->NextOwned = nullptr;
        PrevOwner->Next = nullptr;
    }
    if (Asker)
        Asker->Question = nullptr;
    delete NextOwned;
    delete Question;
    std::free(Data);
}

cmcEvMan::cmcEvMan()
    : Queue{&Queue, &Queue, nullptr, 0, 0},
      AnswerRoot(new cmcEvAns),
      CurAnswer(AnswerRoot),
      Listeners{&Listeners, &Listeners, nullptr, nullptr, 0},
      Task(new cmcTask)
{
    Task->SetHandler(&cmcEvMan::OnTick, this);
    Task->SetPeriod(-1);
}

cmcEvMan::~cmcEvMan()
{
    cmcTask::Dispose(Task);
    Task = nullptr;
    for (QueueEntry* entry = Queue.Next; entry != &Queue;) {
        QueueEntry* next = entry->Next;
        FreeEvent(entry->Event);
        delete entry;
        entry = next;
    }
    for (ListenerEntry* entry = Listeners.Next; entry != &Listeners;) {
        ListenerEntry* next = entry->Next;
        delete entry;
        entry = next;
    }
    delete AnswerRoot;
}

void cmcEvMan::Subscribe(cmcEvListener function, void* data)
{
    if (!function)
        return;
    Unsubscribe(function, data);
    auto* entry = new ListenerEntry{Listeners.Next, &Listeners, function, data, 0};
    Listeners.Next->Prev = entry;
    Listeners.Next = entry;
}

void cmcEvMan::Unsubscribe(cmcEvListener function, void* data)
{
    if (!function)
        return;
    for (ListenerEntry* entry = Listeners.Next; entry != &Listeners; entry = entry->Next)
        if (entry->Function == function && entry->Data == data) {
            entry->Dead = 1;
            Wake();
        }
}

datEvent* cmcEvMan::MakeEvent(int type, uint8_t mode, intptr_t p1, intptr_t p2, const void* data,
                              uint32_t length)
{
    auto* event = new datEvent;
    event->Type = static_cast<uint8_t>(type & 0xFF);
    event->Mode = mode;
    event->P1 = p1;
    event->P2 = p2;
    if (data && length > 0) {
        event->Data = CopyBlock(data, length);
        event->DataLen = length;
    }
    return event;
}

void cmcEvMan::FreeEvent(datEvent* event)
{
    if (!event)
        return;
    std::free(event->Data);
    delete event;
}

void cmcEvMan::Send(int type, intptr_t p1, intptr_t p2)
{
    Emit(MakeEvent(type, EM_Sent, p1, p2, nullptr, 0));
}

void cmcEvMan::SendText(int type, intptr_t p1, intptr_t p2, const char* text)
{
    uint32_t length = text ? static_cast<uint32_t>(std::strlen(text) + 1) : 0;
    Emit(MakeEvent(type, EM_Sent, p1, p2, text, length));
}

void cmcEvMan::Post(int type, intptr_t p1, intptr_t p2)
{
    Emit(MakeEvent(type, EM_Posted, p1, p2, nullptr, 0));
}

void cmcEvMan::PostText(int type, intptr_t p1, intptr_t p2, const char* text)
{
    uint32_t length = text ? static_cast<uint32_t>(std::strlen(text) + 1) : 0;
    Emit(MakeEvent(type, EM_Posted, p1, p2, text, length));
}

void cmcEvMan::PostData(int type, const void* data, uint32_t length)
{
    Emit(MakeEvent(type, EM_Posted, 0, 0, data, length));
}

cmcEvAns* cmcEvMan::Ask(int type, intptr_t p1, intptr_t p2)
{
    return AskWithData(type, p1, p2, nullptr, 0);
}

cmcEvAns* cmcEvMan::AskWithData(int type, intptr_t p1, intptr_t p2, const void* data, uint32_t length)
{
    cmcEvAns* asker = CurAnswer;
    delete asker->Question;  // the earlier answers at this level
    auto* question = new cmcEvAns;
    asker->Question = question;
    question->Asker = asker;
    CurAnswer = question;

    Emit(MakeEvent(type, EM_Asked, p1, p2, data, length));

    cmcEvAns* first = CurAnswer;
    while (first->PrevOwner)
        first = first->PrevOwner;
    cmcEvAns* last = CurAnswer;
    CurAnswer = first->Asker;
    delete last;  // the empty node the last answer opened (or the question itself)
    return CurAnswer->Question;
}

void cmcEvMan::AnswerText(const char* text)
{
    Answer(text, 0, nullptr, 0);
}

void cmcEvMan::AnswerTextValue(const char* text, int32_t value)
{
    Answer(text, value, nullptr, 0);
}

void cmcEvMan::AnswerData(const void* data, uint32_t length)
{
    Answer(nullptr, 0, data, length);
}

void cmcEvMan::Answer(const char* text, int32_t value, const void* data, uint32_t length)
{
    // Outside a question there is no chain to answer into.
    if (CurAnswer == AnswerRoot)
        return;
    cmcEvAns* node = CurAnswer;
    node->Text = text;
    node->Value = value;
    if (data) {
        std::free(node->Data);
        node->Data = length > 0 ? CopyBlock(data, length) : nullptr;
        node->DataLen = node->Data ? length : 0;
    }
    delete node->NextOwned;
    auto* next = new cmcEvAns;
    node->Next = node->NextOwned = next;
    next->Prev = next->PrevOwner = node;
    CurAnswer = next;
}

void cmcEvMan::Emit(datEvent* event)
{
    Deliver(event);
}

void cmcEvMan::Deliver(datEvent* event)
{
    if (event->Mode == EM_Posted) {
        auto* entry = new QueueEntry{&Queue, Queue.Prev, event, 1, 0};
        Queue.Prev->Next = entry;
        Queue.Prev = entry;
        Wake();
        return;
    }
    Dispatch(event);
    FreeEvent(event);
}

void cmcEvMan::Dispatch(datEvent* event)
{
    ++m_dispatchDepth;
    for (ListenerEntry* entry = Listeners.Next; entry != &Listeners; entry = entry->Next)
        if (!entry->Dead)
            entry->Function(entry->Data, event);
    --m_dispatchDepth;
}

void cmcEvMan::OnTick(void* data, cmcTask*)
{
    static_cast<cmcEvMan*>(data)->DispatchQueued();
}

void cmcEvMan::DispatchQueued()
{
    if (m_inTick)
        return;
    m_inTick = true;
    for (QueueEntry* entry = Queue.Next; entry != &Queue; entry = entry->Next)
        entry->IsNew = 0;
    for (QueueEntry* entry = Queue.Next; entry != &Queue; entry = entry->Next) {
        if (entry->Done || entry->IsNew)
            continue;
        Dispatch(entry->Event);
        entry->Done = 1;
    }
    PurgeQueue();
    PurgeListeners();
    m_inTick = false;
    // Asleep until the next post or unsubscribe; events posted during this
    // delivery, and entries a running walk still stands on, keep it awake.
    if (Queue.Next == &Queue && !HasDeadListeners())
        Task->SetPeriod(-1);
}

void cmcEvMan::Wake()
{
    // A running tick keeps its pace: only a sleeping task is started.
    if (Task && Task->IsStopped())
        Task->SetPeriod(TickMs);
}

bool cmcEvMan::HasDeadListeners() const
{
    for (const ListenerEntry* entry = Listeners.Next; entry != &Listeners; entry = entry->Next)
        if (entry->Dead)
            return true;
    return false;
}

void cmcEvMan::PurgeQueue()
{
    for (QueueEntry* entry = Queue.Next; entry != &Queue;) {
        QueueEntry* next = entry->Next;
        if (entry->Done) {
            entry->Prev->Next = entry->Next;
            entry->Next->Prev = entry->Prev;
            FreeEvent(entry->Event);
            delete entry;
        }
        entry = next;
    }
}

void cmcEvMan::PurgeListeners()
{
    // A tick inside a listener's nested loop: the outer walk stands on an entry.
    if (m_dispatchDepth > 0)
        return;
    for (ListenerEntry* entry = Listeners.Next; entry != &Listeners;) {
        ListenerEntry* next = entry->Next;
        if (entry->Dead) {
            entry->Prev->Next = entry->Next;
            entry->Next->Prev = entry->Prev;
            delete entry;
        }
        entry = next;
    }
}

int cmcEvMan::ListenerEntryCount() const
{
    int count = 0;
    for (const ListenerEntry* entry = Listeners.Next; entry != &Listeners; entry = entry->Next)
        ++count;
    return count;
}

int cmcEvMan::QueuedCount() const
{
    int count = 0;
    for (const QueueEntry* entry = Queue.Next; entry != &Queue; entry = entry->Next)
        ++count;
    return count;
}

bool cmcEvMan::IsTicking() const
{
    return Task && !Task->IsStopped();
}
