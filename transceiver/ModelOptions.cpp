/*
 * Reads the model and the radio options from Environ on each call, so a change there takes effect
 * at once.
 */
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

static_assert(indEnviron::RecallLastMax == MemoryMap::UsableRecallMax);

int UsableRecallLast()
{
    return Environ.OptM;
}

bool IsWithinUsableRecall(int32_t index)
{
    // With option m at 3, index 203 passes and 204 does not; memory channels pass whatever m is.
    return index < MemoryMap::RecallFirstIndex || index - MemoryMap::RecallFirstIndex <= UsableRecallLast();
}
