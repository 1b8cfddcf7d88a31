#pragma once

#include <cstdint>

class cmcTask;

// Event types of the bus. Numbers without a sender here stay reserved.
enum : int {
    EV_ControlGone = 1,
    EV_Main_RefreshToolBar = 2,
    EV_Main_About = 3,
    EV_Main_StatusText = 4,
    EV_Main_DebugWin = 5,
    EV_Main_EeDebugWin = 6,
    EV_Main_DebugCompare = 7,
    EV_Main_SetCompareBase = 8,
    EV_Menu_Refresh = 9,
    EV_Menu_ClearSub = 10,
    EV_Menu_BuildSub = 11,
    EV_Sheet_AskPopupCell = 12,
    EV_Sheet_RedrawAll = 13,
    EV_Sheet_RedrawCategory = 14,
    EV_Sheet_RedrawItem = 15,
    EV_Sheet_RedrawNumber = 16,
    EV_Sheet_RedrawUpTo = 17,
    EV_Sheet_RedrawFrom = 18,
    EV_Sheet_CellSelected = 19,
    EV_ToolBar_Refresh = 20,
    EV_Edit_Commit = 21,
    EV_Debug_Text = 22,
    EV_EeDebug_Redraw = 23,
    EV_EeDebug_GoTo = 24,
    EV_Tree_AskSelected = 25,
    EV_Tree_Select = 26,
    EV_Data_Changed = 27,
    EV_Clone_InfoCommand = 28,
    EV_Main_ShowForm = 29,
    EV_Clone_Options = 30,
    EV_Clone_InfoDone = 33,
    EV_Main_Reload = 35,
    EV_Clone_Starting = 36,
    EV_Clone_Finished = 37,
    EV_Clone_ProgressClosed = 38,
    EV_Sheet_AskTitle = 39,
    EV_Sheet_AskPage = 40,
    EV_Sheet_AskBank = 41,
    EV_Bank_Label = 42,
    EV_Bank_Caption = 43,
};

// Delivery modes of datEvent::Mode.
enum : uint8_t { EM_Posted = 0, EM_Sent = 1, EM_Asked = 2 };

// The event a listener receives; it belongs to the bus (copy what you keep).
// P1 and P2 are pointer-sized so that an object reference survives the trip.
struct datEvent {
    uint8_t Type = 0;
    uint8_t Mode = 0;
    intptr_t P1 = 0;
    intptr_t P2 = 0;
    uint8_t* Data = nullptr;   // owned copy; null without data
    uint32_t DataLen = 0;      // for a text: its length plus the NUL
    const char* Text() const { return reinterpret_cast<const char*>(Data); }
};

// One answer to an asked event; walk Next for the others. The bus owns the
// chain until the next question asked at the same level.
class cmcEvAns {
public:
    cmcEvAns() = default;
    ~cmcEvAns();
    cmcEvAns(const cmcEvAns&) = delete;
    cmcEvAns& operator=(const cmcEvAns&) = delete;

    const char* Text = nullptr;   // stored, not copied
    int32_t Value = 0;
    uint8_t* Data = nullptr;      // owned copy
    uint32_t DataLen = 0;
    cmcEvAns* Next = nullptr;
    cmcEvAns* Prev = nullptr;
    cmcEvAns* NextOwned = nullptr;
    cmcEvAns* PrevOwner = nullptr;
    cmcEvAns* Asker = nullptr;
    cmcEvAns* Question = nullptr;
};

using cmcEvListener = void (*)(void* data, datEvent* event);

// The process-wide event bus: send (at once, newest listener first), post
// (delivered by the 10 ms tick, which runs only while there is something to
// deliver or purge) and ask (at once, answers collected).
class cmcEvMan {
public:
    cmcEvMan();
    ~cmcEvMan();
    cmcEvMan(const cmcEvMan&) = delete;
    cmcEvMan& operator=(const cmcEvMan&) = delete;

    void Subscribe(cmcEvListener function, void* data);
    void Unsubscribe(cmcEvListener function, void* data);

    void Send(int type, intptr_t p1, intptr_t p2);
    void SendText(int type, intptr_t p1, intptr_t p2, const char* text);
    void Post(int type, intptr_t p1, intptr_t p2);
    void PostText(int type, intptr_t p1, intptr_t p2, const char* text);
    void PostData(int type, const void* data, uint32_t length);
    cmcEvAns* Ask(int type, intptr_t p1, intptr_t p2);
    cmcEvAns* AskWithData(int type, intptr_t p1, intptr_t p2, const void* data, uint32_t length);

    // Only from a listener handling an asked event; each call adds one answer.
    void AnswerText(const char* text);
    void AnswerTextValue(const char* text, int32_t value);
    void AnswerData(const void* data, uint32_t length);

    // Diagnostics: entries still linked (dead ones included), queued events,
    // and whether the delivery tick is running.
    int ListenerEntryCount() const;
    int QueuedCount() const;
    bool IsTicking() const;

private:
    struct ListenerEntry {
        ListenerEntry* Next;
        ListenerEntry* Prev;
        cmcEvListener Function;
        void* Data;
        int Dead;
    };
    struct QueueEntry {
        QueueEntry* Next;
        QueueEntry* Prev;
        datEvent* Event;
        int IsNew;
        int Done;
    };

    static constexpr int TickMs = 10;

    static void OnTick(void* data, cmcTask* task);
    void DispatchQueued();
    void Wake();
    bool HasDeadListeners() const;
    static datEvent* MakeEvent(int type, uint8_t mode, intptr_t p1, intptr_t p2, const void* data,
                               uint32_t length);
    static void FreeEvent(datEvent* event);
    void Emit(datEvent* event);
    void Deliver(datEvent* event);
    void Dispatch(datEvent* event);
    void PurgeQueue();
    void PurgeListeners();
    void Answer(const char* text, int32_t value, const void* data, uint32_t length);

    QueueEntry Queue;
    cmcEvAns* AnswerRoot;
    cmcEvAns* CurAnswer;
    ListenerEntry Listeners;
    cmcTask* Task;
    int m_dispatchDepth = 0;  // walks of the listener list under way
    bool m_inTick = false;
};
