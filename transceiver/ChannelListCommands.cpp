/*
 * Carries out the copy, paste, move, clear, delete and insert commands of a channel list.
 * RunChannelListCommand picks the command from the record's Operation; a and b are the first and
 * last channel of the list, both included. Each command works out its range, asks before it
 * overwrites or drops channels where that applies, and changes the image through datClipCh blocks.
 * The sheet learns the result through the record's selection and goto fields and through posted
 * events. Since the commands write to the image behind the current channel's back, that channel is
 * reloaded at the end.
 */
#include "transceiver/ChannelListCommands.h"

#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "transceiver/datCh.h"
#include "transceiver/datClipCh.h"

#include "platform/Colour.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint8_t SelActive = 0x01; // in: the sheet has a multi-selection
constexpr uint8_t SelSet = 0x02;    // out: the sheet is to select SelFirst..SelLast

void StatusText(const char* key)
{
    EvMan.SendText(EV_Main_StatusText, clWindowText, clBtnFace, GTex.GetText(key).c_str());
}

void AskToSelect(cmcCellCapsule* record, int32_t first, int32_t last)
{
    // Only the request bit is added; SelActive stays as the sheet set it.
    record->SelFlags |= SelSet;
    record->SelFirst = first;
    record->SelLast = last;
}

void GoToNumber(cmcCellCapsule* record, int32_t number)
{
    record->GotoNumber = number;
    record->Goto = 1;
}

// The selection when there is one, else the current channel alone.
void CommandRange(const cmcCellCapsule* record, const datCh* channel, int32_t& first, int32_t& last)
{
    if (record->SelFlags & SelActive) {
        first = record->SelFirst;
        last = record->SelLast;
    } else {
        first = last = channel->Index;
    }
}

// Within the list only: a selection that reaches past it (grey recall
// entries) must neither move into nor be moved out of channels it cannot show.
bool ClipToList(int32_t& first, int32_t& last, int32_t a, int32_t b)
{
    // In a list of 0 to 99 a selection of 95 to 105 becomes 95 to 99. One of 120 to 130 becomes
    // 120 to 99, which is empty and gives false.
    first = std::max(first, a);
    last = std::min(last, b);
    return first <= last;
}

// The range a clearing, deleting or inserting command works on, within its
// list; false when the list or the program cannot take such a command.
bool EditableRange(const ChannelListContext& context, const cmcCellCapsule* record, const datCh* channel,
                   int32_t a, int32_t b, int32_t& first, int32_t& last)
{
    // The default image is required because the cleared places are filled from it.
    if (!datCh::LimitFlag(channel->Kind) || !context.DefaultImage)
        return false;
    CommandRange(record, channel, first, last);
    return ClipToList(first, last, a, b);
}

// Copies channels unchanged (no model fit): moves within the same image.
void MoveRecords(uint8_t* image, uint8_t kind, int32_t from, int32_t to, int32_t count)
{
    // The whole block is read before any of it is written, so the two ranges may overlap, as they
    // do when one channel is deleted from a long list.
    datClipCh block;
    block.Fill(image, kind, from, count);
    block.PutAll(image, kind, to, count);
}

}  // namespace

// Callers go on only when the answer equals IDOK, so every other result counts as a refusal.
int32_t ConfirmBox(const char* key)
{
    const std::string text = GetSectionText(GTex, key);
    const std::string title = GTex.GetText("GI_Sys_AppTitle");
    return MessageBox(nullptr, text.c_str(), title.c_str(), MB_OKCANCEL | MB_ICONWARNING);
}

int32_t IsChannelRangeEmpty(const datCh& channel, int32_t from, int32_t to)
{
    // A separate record does the looking, so the caller's channel stays loaded with its own
    // number. An empty range counts as empty and gives 1.
    datCh probe(channel.Image);
    for (int32_t n = from; n <= to; ++n) {
        probe.Load(channel.Kind, n);
        if (probe.InUse())
            return 0;
    }
    return 1;
}

void ClearChannelRange(uint8_t* image, uint8_t* defaultImage, uint8_t kind, int32_t from, int32_t to)
{
    if (from <= to) {
        datClipCh empties;
        empties.Fill(defaultImage, kind, from, to - from + 1);
        // The records are marked unused whatever the default image holds at these numbers, so a
        // cleared channel never comes back as one in use.
        for (datCh& record : empties.Records)
            record.SetInUse(false);
        empties.Paste(image, kind, from, to - from + 1);
    }
    EvMan.Post(EV_Sheet_RedrawAll, 0, 0);
}

void CopyChannels(const ChannelListContext& context, cmcCellCapsule* record, datCh* channel, int32_t a,
                  int32_t b)
{
    if (!context.ClipCh)
        return;
    int32_t first, last;
    CommandRange(record, channel, first, last);
    first = std::max(first, a);
    last = std::min(last, b);
    const int32_t c = channel->Index;
    // The current channel must lie in this list even when the selection does; otherwise nothing is
    // copied.
    if (c < a || c > b || first > last)
        return;
    context.ClipCh->Fill(channel->Image, channel->Kind, first, last - first + 1);
    AskToSelect(record, first, last);
    StatusText("GI_AppMess_S_Copy");
}

void PasteChannels(const ChannelListContext& context, cmcCellCapsule* record, datCh* channel, int32_t a,
                   int32_t b)
{
    datClipCh* clip = context.ClipCh;
    const int32_t c = channel->Index;
    if (!clip || c < a || c > b || !clip->AcceptsKind(channel->Kind))
        return;
    // Pasting starts at the current channel. With the list ending at 99 and the current channel 95
    // there is room for 5, so a clipboard of 8 asks first and then only its first 5 go in.
    const int32_t room = b - c + 1;
    if (room < clip->Count && ConfirmBox("GI_AppMess_Conv_Overflow_Paste") != IDOK)
        return;
    const int32_t n = std::min(clip->Count, room);
    // The second question comes only when a target channel is in use. Nothing is written before
    // both questions are settled, so a refusal leaves the image as it was.
    if (!IsChannelRangeEmpty(*channel, c, c + n - 1) && ConfirmBox("GI_AppMess_Conv_Overwrite") != IDOK)
        return;
    clip->Paste(channel->Image, channel->Kind, c, n);
    if (n == 1)
        EvMan.Post(EV_Sheet_RedrawNumber, 0, c);
    else
        EvMan.Post(EV_Sheet_RedrawAll, 0, 0);
    // The paste may have replaced the current channel in the image, so its loaded copy is brought
    // up to date.
    channel->Reload();
    AskToSelect(record, c, c + n - 1);
    EvMan.Post(EV_Sheet_RedrawAll, 0, 0);
    StatusText("GI_AppMess_S_Paste");
}

// Moves the range one place, with direction -1 for up and +1 for down, by swapping it with the
// neighbour it passes.
void MoveChannels(cmcCellCapsule* record, datCh* channel, int32_t a, int32_t b, int32_t direction)
{
    int32_t first, last;
    CommandRange(record, channel, first, last);
    if (!ClipToList(first, last, a, b))
        return;
    // A range already at the edge in that direction stays where it is, since its neighbour would
    // lie outside the list.
    if (direction < 0 ? first <= a : last >= b)
        return;
    uint8_t* image = channel->Image;
    const uint8_t kind = channel->Kind;
    const int32_t count = last - first + 1;
    const int32_t neighbour = direction < 0 ? first - 1 : last + 1;

    datClipCh displaced;
    datClipCh block;
    // Both blocks are read before either is written, because their places overlap. Moving 3 to 5
    // up reads channel 2 and the block, writes the block to 2 to 4 and puts the old channel 2 at
    // 5.
    displaced.Fill(image, kind, neighbour, 1);
    block.Fill(image, kind, first, count);
    block.PutAll(image, kind, first + direction, count);
    displaced.PutAll(image, kind, direction < 0 ? last : first, 1);

    AskToSelect(record, first + direction, last + direction);
    // Goes to the leading end of the moved range: 2 when 3 to 5 move up, 6 when they move down.
    GoToNumber(record, direction < 0 ? first + direction : last + direction);
}

void ClearChannels(const ChannelListContext& context, cmcCellCapsule* record, datCh* channel, int32_t a,
                   int32_t b)
{
    int32_t first, last;
    if (!EditableRange(context, record, channel, a, b, first, last))
        return;
    // Clearing asks every time, even for an empty range, unlike deleting.
    if (ConfirmBox("GI_AppMess_Conv_Clear") != IDOK)
        return;
    ClearChannelRange(channel->Image, context.DefaultImage, channel->Kind, first, last);
    StatusText("GI_AppMess_S_Clear");
}

void DeleteChannels(const ChannelListContext& context, cmcCellCapsule* record, datCh* channel, int32_t a,
                    int32_t b)
{
    int32_t first, last;
    if (!EditableRange(context, record, channel, a, b, first, last))
        return;
    const int32_t n = last - first + 1;
    if (!IsChannelRangeEmpty(*channel, first, last) && ConfirmBox("GI_AppMess_Conv_Delete") != IDOK)
        return;
    // The channels behind the range close the gap and the freed places at the end are cleared.
    // Deleting 3 to 4 from a list of 0 to 9 moves 5 to 9 down to 3 to 7 and clears 8 to 9. When
    // the range ends the list there is nothing to move.
    if (last < b)
        MoveRecords(channel->Image, channel->Kind, last + 1, first, b - last);
    ClearChannelRange(channel->Image, context.DefaultImage, channel->Kind, b - n + 1, b);
    // No new selection is asked for, as the deleted range now holds the channels that moved up.
    record->SelFlags &= static_cast<uint8_t>(~SelSet);
    GoToNumber(record, first);
    EvMan.Post(EV_Sheet_RedrawAll, 0, 0);
    StatusText("GI_AppMess_S_Delete");
}

void InsertChannels(const ChannelListContext& context, cmcCellCapsule* record, datCh* channel, int32_t a,
                    int32_t b)
{
    int32_t first, last;
    if (!EditableRange(context, record, channel, a, b, first, last))
        return;
    const int32_t n = last - first + 1;
    // Inserting n places pushes the last n channels out of the list, so the question is about
    // those and not about the selected ones.
    if (!IsChannelRangeEmpty(*channel, b - n + 1, b) && ConfirmBox("GI_AppMess_Conv_Overflow") != IDOK)
        return;
    // Makes room by moving the range and what follows: inserting at 3 to 4 in a list of 0 to 9
    // moves 3 to 7 to 5 to 9, and the old 8 and 9 are lost. Only then may 3 to 4 be cleared.
    if (last < b)
        MoveRecords(channel->Image, channel->Kind, first, last + 1, b - last);
    ClearChannelRange(channel->Image, context.DefaultImage, channel->Kind, first, last);
    EvMan.Post(EV_Sheet_RedrawAll, 0, 0);
    AskToSelect(record, first, last);
    StatusText("GI_AppMess_S_Insert");
}

void RunChannelListCommand(const ChannelListContext& context, cmcCellCapsule* record, datCh* channel,
                           int32_t a, int32_t b)
{
    if (!record || !channel || !channel->Image)
        return;
    switch (record->Operation) {
    case CL_PMenu_Copy: CopyChannels(context, record, channel, a, b); break;
    case CL_PMenu_Paste: PasteChannels(context, record, channel, a, b); break;
    case CL_PMenu_CarryUp: MoveChannels(record, channel, a, b, -1); break;
    case CL_PMenu_CarryDown: MoveChannels(record, channel, a, b, +1); break;
    case CL_PMenu_Clear: ClearChannels(context, record, channel, a, b); break;
    case CL_PMenu_Delete: DeleteChannels(context, record, channel, a, b); break;
    case CL_PMenu_Insert: InsertChannels(context, record, channel, a, b); break;
    default: break;
    }
    // Runs after every command, also a refused or unknown one, so the record matches the image
    // again.
    channel->Reload();
}
