#include "transceiver/ModelOptions.h"

#include "transceiver/MemoryMap.h"

#include "environ/indEnviron.h"

int CurrentModelType()
{
    return Environ.ModelType;
}

bool RadioOptionU()
{
    return Environ.OptU != 0;
}

bool RadioOptionK()
{
    return Environ.OptK != 0;
}

int ClampRecallLast(int32_t m)
{
    if (m < 0)
        return 0;
    return m > MemoryMap::UsableRecallMax ? MemoryMap::UsableRecallMax : m;
}

int UsableRecallLast()
{
    return ClampRecallLast(Environ.OptM);
}

void SetRadioOptions(bool u, bool k, int32_t m)
{
    Environ.OptU = u ? 1 : 0;
    Environ.OptK = k ? 1 : 0;
    Environ.OptM = ClampRecallLast(m);
}

bool IsWithinUsableRecall(int32_t index)
{
    return index < MemoryMap::RecallFirstIndex || index - MemoryMap::RecallFirstIndex <= UsableRecallLast();
}
