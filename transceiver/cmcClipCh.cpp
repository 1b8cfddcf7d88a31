/*
 * Loads whole channel records from a memory image and stores them back from another starting
 * number. Kind and Count describe what is held, and PutAll does nothing unless the kind matches.
 */
#include "transceiver/cmcClipCh.h"

void cmcClipCh::Clear()
{
    Records.clear();
    Kind = 0;
    First = 0;
    Count = 0;
}

void cmcClipCh::Fill(uint8_t* image, uint8_t kind, int32_t first, int32_t count)
{
    Clear();
    // Clear has already run, so a count of zero or less leaves an empty clipboard that accepts no
    // kind.
    if (count <= 0)
        return;
    Records.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        LoadOne(image, kind, first + i, Records[static_cast<size_t>(i)]);
    Kind = kind;
    First = first;
    Count = count;
}

void cmcClipCh::LoadOne(uint8_t* image, uint8_t kind, int32_t number, datCh& record)
{
    record.SetImage(image);
    record.Load(kind, number);
}

bool cmcClipCh::AcceptsKind(uint8_t kind) const
{
    return Count > 0 && Kind == kind;
}

void cmcClipCh::PutAll(uint8_t* image, uint8_t kind, int32_t first, int32_t count)
{
    if (!AcceptsKind(kind))
        return;
    for (int32_t i = 0; i < Count && i < count; ++i)
        PutOne(image, kind, first + i, Records[static_cast<size_t>(i)]);
}

void cmcClipCh::PutOne(uint8_t* image, uint8_t kind, int32_t number, datCh& record)
{
    // The target may be another image than the one the record was loaded from, so it is set before
    // storing.
    record.SetImage(image);
    record.Store(kind, number);
}
