#pragma once

#include <cstdint>

class cmcCellCapsule;
class datCh;
class datClipCh;

// What the list commands need of the main controller. The current image is
// the one the channel record passed in is bound to.
struct ChannelListContext {
    uint8_t* DefaultImage = nullptr; // bytes of the default image: the records of cleared channels
    datClipCh* ClipCh = nullptr;     // the clipboard that lives for the whole run
};

// Runs the list command of the record's Operation (Copy 71 to Insert 77) on
// the current channel or the sheet's multi-selection, within the list a..b
// that the channel belongs to, then reloads the channel record.
void RunChannelListCommand(const ChannelListContext& context, cmcCellCapsule* record, datCh* channel,
                           int32_t a, int32_t b);

void CopyChannels(const ChannelListContext& context, cmcCellCapsule* record, datCh* channel, int32_t a,
                  int32_t b);
void PasteChannels(const ChannelListContext& context, cmcCellCapsule* record, datCh* channel, int32_t a,
                   int32_t b);
void MoveChannels(cmcCellCapsule* record, datCh* channel, int32_t a, int32_t b, int32_t direction);
void ClearChannels(const ChannelListContext& context, cmcCellCapsule* record, datCh* channel, int32_t a,
                   int32_t b);
void DeleteChannels(const ChannelListContext& context, cmcCellCapsule* record, datCh* channel, int32_t a,
                    int32_t b);
void InsertChannels(const ChannelListContext& context, cmcCellCapsule* record, datCh* channel, int32_t a,
                    int32_t b);

// A warning box with OK and Cancel over the section text of the key; the
// button pressed (1 = OK).
int32_t ConfirmBox(const char* key);

// 1 when no channel from..to of the record's kind, in its image, is in use.
int32_t IsChannelRangeEmpty(const datCh& channel, int32_t from, int32_t to);

// Channels from..to take the default image's records of their own numbers,
// marked empty and fitted to the current model; the sheets redraw.
void ClearChannelRange(uint8_t* image, uint8_t* defaultImage, uint8_t kind, int32_t from, int32_t to);
