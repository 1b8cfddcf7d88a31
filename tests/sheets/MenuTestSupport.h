#pragma once

// A scripted item procedure for the menu, tool-bar and tree tests: it records
// every call and lets a test set the state bits and captions it answers.
#include <functional>
#include <vector>

#include "core/Globals.h"
#include "sheets/ItemProc.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"

struct RecordedCall {
    int32_t Category;
    int32_t Item;
    int32_t Number;
    int32_t Code;
    TWinControl* Owner;
    int32_t BaseItem;  // the linked record's cell item, -1 without one
};

inline std::vector<RecordedCall>& RecordedCalls()
{
    static std::vector<RecordedCall> calls;
    return calls;
}

inline std::function<void(cmcCellCapsule*)>& ItemScript()
{
    static std::function<void(cmcCellCapsule*)> script;
    return script;
}

inline int8_t ScriptedItemProc(indActiveCell*, cmcCellCapsule* record, int32_t)
{
    cmcCellObj* cell = record->Cell;
    RecordedCalls().push_back({cell ? cell->Category : -1, cell ? cell->Item : -1, cell ? cell->Number : -1,
                               record->Code, record->Owner,
                               record->Base && record->Base->Cell ? record->Base->Cell->Item : -1});
    if (ItemScript() && cell)
        ItemScript()(record);
    return IR_None;
}

// Installs the scripted procedure for one test and takes it away after.
class ScriptedItems {
public:
    ScriptedItems()
    {
        AttachBuiltinTexts();
        RecordedCalls().clear();
        ItemScript() = nullptr;
        SetItemProcImplementation(&ScriptedItemProc);
    }
    ~ScriptedItems()
    {
        SetItemProcImplementation(nullptr);
        ItemScript() = nullptr;
        RecordedCalls().clear();
    }
    ScriptedItems(const ScriptedItems&) = delete;
    ScriptedItems& operator=(const ScriptedItems&) = delete;
};

// Calls with an action, leaving out the refresh questions.
inline std::vector<RecordedCall> ActionCalls()
{
    std::vector<RecordedCall> actions;
    for (const RecordedCall& call : RecordedCalls()) {
        if (call.Code != 0)
            actions.push_back(call);
    }
    return actions;
}
