/*
 * Runs the cells of a channel sheet, one function for each kind of cell. RunChannelItem picks the
 * function by the cell's item; the function hands the current value to a cell handler and, when
 * that returns true, puts the new value into the working channel and stores it. Frequency, duplex
 * and transmit-inhibit cells then set their grey or warning state from the channel as it now
 * stands. The tag of a WX channel is the exception: it is a bit in the image and needs no working
 * channel.
 */
#include "transceiver/ItemCases.h"

#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "transceiver/ChannelRules.h"
#include "transceiver/FrequencyCellHandler.h"
#include "transceiver/ItemCall.h"
#include "transceiver/ListCellHandler.h"
#include "transceiver/MainAccess.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/ModelOptions.h"
#include "transceiver/ModelTypes.h"
#include "transceiver/TextCellHandler.h"

namespace {

// The WxCh value of a channel that follows no WX channel.
constexpr uint32_t NoWxLink = 255;
constexpr int32_t WxChannelCount = 10;

// A channel coming into use starts from the built-in template, whatever the
// current image holds at the template's place.
void TakeTemplate(ItemCall& call, datCh& channel)
{
    // The template is loaded through a separate record on the default image, so the working
    // channel stays bound to its own image and only takes the values.
    datCh templ(call.Main.DefaultImageBytes());
    templ.Load(DK_Template, 0);
    channel.TakeValues(templ);
}

// W: the channel follows a WX channel, so its own frequencies do not count.
bool FollowsWx(const datCh& channel)
{
    // A stored link counts only while the current model has WX channels; on other models the
    // channel's own frequencies stay in force.
    return channel.WxCh != NoWxLink && HasWxChannels(CurrentModelType());
}

// N: a NAV receive frequency without duplex: there is nothing to transmit on.
bool IsReceiveOnlyNav(const datCh& channel)
{
    // Duplex lifts the restriction only together with RadioOptionU; without that option a NAV
    // frequency is receive-only even with Dup set.
    return IsNavBand(channel.Freq) && !(channel.Dup && RadioOptionU());
}

void ReceiveCell(ItemCall& call)
{
    datCh& channel = call.Working;
    if (FrequencyCellHandler(call.Record, &channel, 1, call.ResultByte())) {
        // Bit 0 of EditFlags calls for the template. Taking it replaces the channel's values, so
        // both frequencies are saved first and put back afterwards; without that the frequency
        // just entered would be lost.
        if (channel.EditFlags & 1) {
            const uint32_t freq = channel.Freq;
            const uint32_t freqT = channel.FreqT;
            TakeTemplate(call, channel);
            channel.Freq = freq;
            channel.FreqT = freqT;
        }
        channel.StoreAndReload();
        // The frequency decides the grey and warning state of other cells too, so more than this
        // cell is redrawn.
        call.Redraw |= RF_AllItems;
    }
    // This part runs on every call, not only after an edit, so the cell's look follows changes
    // made through other cells.
    if (FollowsWx(channel))
        call.Grey();
    bool warning = IsNavOnSmallModel(channel);
    // Only entries from RecallFirstIndex up are compared for duplicates; ordinary memory channels
    // may share a frequency.
    if (call.Number >= MemoryMap::RecallFirstIndex)
        warning = warning || IsRecallDuplicate(call.Image, channel);
    call.Warn(warning);
}

void TransmitCell(ItemCall& call)
{
    datCh& channel = call.Working;
    if (FrequencyCellHandler(call.Record, &channel, 0, call.ResultByte())) {
        channel.StoreAndReload();
        call.Redraw |= RF_AllItems;
    }
    // Any one of three conditions greys the cell: the WX channel sets the frequency, the NAV band
    // allows no transmission, or transmitting is inhibited.
    if (FollowsWx(channel) || IsReceiveOnlyNav(channel) || channel.TxInhibit == 1)
        call.Grey();
}

void DupCell(ItemCall& call)
{
    datCh& channel = call.Working;
    // The list handler works on a copy, so the channel changes only when the handler returns true.
    int32_t value = channel.Dup;
    if (ListCellHandler(call.Record, "GI_Sheet_Sel_Mch_Dup", &value, CL_FlexMarking, call.ResultByte())) {
        channel.Dup = value;
        channel.StoreAndReload();
        call.Redraw |= RF_AllItems;
    }
    if (FollowsWx(channel))
        call.Grey();
    call.Warn(IsFlagOnComFreq(channel));
}

void TxInhibitCell(ItemCall& call)
{
    datCh& channel = call.Working;
    int32_t value = channel.TxInhibit;
    if (ListCellHandlerDefault(call.Record, "GI_Sheet_Sel_Mch_Tx_Inhibit", &value, call.ResultByte())) {
        channel.TxInhibit = value;
        channel.StoreAndReload();
    }
    if (FollowsWx(channel) || IsReceiveOnlyNav(channel))
        call.Grey();
}

void NameCell(ItemCall& call)
{
    datCh& channel = call.Working;
    if (TextCellHandler(call.Record, channel.Name, MemoryMap::NameSize, call.ResultByte())) {
        NormaliseNameField(channel.Name, MemoryMap::NameSize, true, false);
        channel.StoreAndReload();
    }
}

void WxChannelCell(ItemCall& call)
{
    datCh& channel = call.Working;
    int32_t value = static_cast<int32_t>(channel.WxCh);
    if (ListCellHandler(call.Record, "GI_Sheet_Sel_Mch_WxCH", &value, Flex0, call.ResultByte())) {
        // The template must come before the new link is set, as it would otherwise overwrite it. A
        // channel already in use keeps its other values.
        if (!channel.InUse())
            TakeTemplate(call, channel);
        channel.WxCh = static_cast<uint32_t>(value);
        channel.StoreAndReload();
    }
}

void TagCell(ItemCall& call)
{
    datCh& channel = call.Working;
    int32_t value = channel.Tag;
    if (ListCellHandlerDefault(call.Record, "GI_Sheet_Sel_Mch_Tag", &value, call.ResultByte())) {
        channel.Tag = value;
        channel.StoreAndReload();
    }
}

void WxTagCell(ItemCall& call)
{
    const int32_t n = call.Cell->Number;
    // Only the ten WX channels have a tag byte.
    if (n < 0 || n >= WxChannelCount)
        return;
    // The tag is bit 7 and the lower seven bits must survive an edit: 0x25 with the tag set
    // becomes 0xA5, and clearing it gives 0x25 again.
    uint8_t& byte = call.Image[MemoryMap::WxChannelBytes + n];
    int32_t value = byte >> 7;
    if (ListCellHandlerDefault(call.Record, "GI_Sheet_Sel_Mch_Tag", &value, call.ResultByte()))
        byte = static_cast<uint8_t>((byte & 0x7F) | ((value & 1) << 7));
}

// A channel cell outside a channel sheet has no record to work on.
bool HasChannel(const ItemCall& call)
{
    return call.Kind == DK_Channel && call.Number >= 0 && call.Number <= MemoryMap::LastChannelIndex;
}

}  // namespace

void RunChannelItem(ItemCall& call)
{
    const int32_t item = call.Cell->Item;
    // Handled before the channel test, because this cell works straight on the image and is valid
    // without a channel record.
    if (item == CL_WxCh_Tag) {
        WxTagCell(call);
        return;
    }
    if (!HasChannel(call))
        return;
    switch (item) {
    case CL_Mch_Freq:
    case CL_Mch_FreqRT:
        ReceiveCell(call);
        break;
    case CL_Mch_FreqT:
        TransmitCell(call);
        break;
    case CL_Mch_Dup:
        DupCell(call);
        break;
    case CL_Mch_Tx_Inhibit:
        TxInhibitCell(call);
        break;
    case CL_Mch_Name:
        NameCell(call);
        break;
    case CL_Mch_WxCh:
        WxChannelCell(call);
        break;
    case CL_Mch_Tag:
        TagCell(call);
        break;
    default:
        break;
    }
}
