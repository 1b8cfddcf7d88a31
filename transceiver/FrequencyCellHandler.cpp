/*
 * Runs the receive and transmit frequency cells of a channel. One call first takes in a committed
 * text, then prepares the display, then lets a key open the editor, and last writes an entry into
 * the channel record. The display comes before the write because the editor starts from it; a cell
 * not being edited gets its final look at the very end, when the record is up to date. Storing the
 * record in the image is left to the caller.
 */
#include "transceiver/FrequencyCellHandler.h"

#include <cstdio>
#include <string>

#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "transceiver/CellTextHelpers.h"
#include "transceiver/ChannelRules.h"
#include "transceiver/datCh.h"

namespace {
// Characters of a typed frequency that count: "121.5125" keeps "121.512".
constexpr size_t TypedFrequencyLength = 7;

void SetHAlign(cmcCellCapsule* record, uint8_t align)
{
    if (record->Cell)
        record->Cell->Layout = static_cast<uint8_t>((record->Cell->Layout & ~LY_HAlignMask) | align);
}
}  // namespace

void FormatFrequency(uint32_t hz, char* out, int size)
{
    // Cuts off rather than rounds: 118025000 gives "118.025" and 121512500 gives "121.512".
    std::snprintf(out, static_cast<size_t>(size), "%u.%03u", hz / 1000000u, hz % 1000000u / 1000u);
}

int32_t FrequencyCellHandler(cmcCellCapsule* record, datCh* channel, int32_t receive, int8_t* result)
{
    const uint32_t low = receive ? RxFreqMin : TxFreqMin;
    uint32_t v = receive ? channel->Freq : channel->FreqT;
    // Taken before an entry changes either frequency; it decides below whether the transmit side
    // follows a newly filled channel.
    bool same = channel->Freq == channel->FreqT;
    const bool wasInUse = channel->InUse();
    // Bit 0 tells that the stored receive frequency was out of range. It is cleared first so that
    // an earlier call's finding does not linger.
    channel->EditFlags &= ~1;

    bool entry = false;
    if (record->InputKind == IM_Text) {
        std::string typed = record->Input;
        KeepCharsOf(typed, ".");
        if (typed.size() > TypedFrequencyLength)
            typed.resize(TypedFrequencyLength);
        // The half makes the later cast round to the nearest hertz instead of cutting off.
        // "121.512" becomes 121512000, which is 12000 above a step and so ends as 121.500 MHz;
        // "121.513" ends as 121.525.
        double x = DecimalValue(typed) * 1000000.0 + 0.5;
        // The limits must come before the cast, as a double too large for uint32_t or negative has
        // no defined result. FreqMax lies on the raster, so rounding cannot lift the value above
        // it.
        if (x > FreqMax + 0.5)
            x = FreqMax + 0.5;
        if (x < low)
            x = low;
        const uint32_t f = RoundTo25kHz(static_cast<uint32_t>(x));
        // A text with nothing usable left is no entry, and the record stays unchanged.
        if (!typed.empty()) {
            entry = true;
            if (receive) {
                if (channel->Freq < RxFreqMin || channel->Freq > FreqMax)
                    channel->EditFlags |= 1;
                if (!IsNavBand(f)) {
                    channel->FreqT = f;
                } else {
                    // A NAV frequency never becomes a transmit frequency.
                    if (channel->EditFlags & 1)
                        channel->FreqT = TxFreqMin;
                    // Keeps the write-back below from copying the NAV frequency into FreqT on a
                    // channel that was empty.
                    same = false;
                }
            }
            v = f;
        }
    }

    // Concerns the stored value when nothing was typed: one out of range is shown at the nearest
    // limit but not corrected in the record.
    if (v > FreqMax)
        v = FreqMax;
    if (v < low)
        v = low;

    SetHAlign(record, LY_AlignRight);
    char text[24];
    FormatFrequency(v, text, sizeof text);
    record->Display = text;
    record->SelStart = 0;
    record->SelLength = static_cast<int32_t>(record->Display.size());

    bool editing = false;
    if (record->Grid) {
        int32_t code = record->Code;
        if (code == ' ' || code == 8)
            code = AC_Enter;
        if (code == '.') {
            editing = true;
            *result = IR_Edit;
            const size_t point = record->Display.find('.');
            // Starts the selection behind the point, at index 4 in "118.025", so that typing
            // replaces the decimals.
            record->SelStart = static_cast<int32_t>(point == std::string::npos ? 0 : point + 1);
        } else if (code == '=' && !receive) {
            // Offers the receive frequency as the text to edit; the transmit frequency changes
            // only once that text is committed.
            char rx[24];
            FormatFrequency(channel->Freq, rx, sizeof rx);
            record->Display = rx;
            editing = true;
            StartEditSelectAll(record, result);
        } else if (code >= '0' && code <= '9') {
            editing = true;
            StartEditWithChar(record, code, result);
        } else if (code == AC_Enter) {
            if (!wasInUse)
                record->Display.clear();
            editing = true;
            StartEditSelectAll(record, result);
        }
    }

    // Only an entry writes back; without one the caller discards the record.
    if (entry) {
        if (receive) {
            channel->Freq = v;
            // A channel filled for the first time transmits on its receive frequency with the
            // inhibit lifted, provided both frequencies were equal before.
            if (!wasInUse && same) {
                channel->FreqT = v;
                channel->TxInhibit = 0;
            }
            channel->SetInUse(true);
        } else {
            channel->FreqT = v;
        }
    }

    if (!editing) {
        // Asks the record again instead of using wasInUse, so a channel that has just received its
        // first frequency is shown at once. A transmit entry alone does not put a channel in use.
        if (!channel->InUse()) {
            record->Display.clear();
        } else if (!receive && channel->FreqT == channel->Freq) {
            record->Display = "<-";
            SetHAlign(record, LY_AlignCentre);
            record->MarkPos = MP_Left;
        }
    }
    return entry ? 1 : 0;
}
