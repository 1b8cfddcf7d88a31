/*
 * Serves the cells of a hexadecimal view of the raw image, sixteen bytes to a row behind an
 * address column. F3 and F4 look for the next or previous byte that differs from the compare base
 * and post an event with its address instead of moving the view themselves. An edited byte goes
 * straight into the image, followed by a redraw of the sheets.
 */
#include "transceiver/ItemCases.h"

#include <cstdio>

#include "core/Globals.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "transceiver/HexByteCellHandler.h"
#include "transceiver/ItemCall.h"
#include "transceiver/MainAccess.h"

namespace {

constexpr int32_t SearchSpan = 0x2000;  // addresses 0x0000 to 0x1FFF
constexpr int32_t BitEditorFirst = 1;
constexpr int32_t BitEditorLast = 8;

bool Differs(const uint8_t* image, const uint8_t* base, int32_t a)
{
    return image[a] != base[a];
}

// The next differing byte after a, wrapping at the end of the span.
void GoToNextDifference(const uint8_t* image, const uint8_t* base, int32_t size, int32_t a)
{
    // From 0x1FFF the first address tried is 0x2000 % 0x2000 = 0. The size test keeps a smaller
    // image from being read past its end.
    for (int32_t i = 1; i < SearchSpan; ++i) {
        const int32_t at = (a + i) % SearchSpan;
        if (at < size && Differs(image, base, at)) {
            EvMan.Post(EV_EeDebug_GoTo, 0, at);
            return;
        }
    }
}

void GoToPreviousDifference(const uint8_t* image, const uint8_t* base, int32_t size, int32_t a)
{
    // Unlike the forward search this one does not wrap, so from address 0 nothing is posted.
    for (int32_t at = a - 1; at >= 0; --at)
        if (at < size && Differs(image, base, at)) {
            EvMan.Post(EV_EeDebug_GoTo, 0, at);
            return;
        }
}

}  // namespace

void RunMemoryViewItem(ItemCall& call)
{
    cmcCellCapsule* record = call.Record;
    const int32_t row = call.Cell->Number;
    if (call.Cell->Item == CL_EeDebugWin_Adr) {
        char text[16];
        // Padded with blanks to four places: row 18 gives 288, shown as " 120".
        std::snprintf(text, sizeof text, "%4X", static_cast<unsigned>(16 * row));
        record->Display = text;
        return;
    }
    const int32_t size = call.Main.ImageSize();
    // Relies on the byte columns having consecutive item numbers: row 2, column 5 is address 37,
    // or 0x25.
    const int32_t a = 16 * row + (call.Cell->Item - CL_EeDebugWin_0);
    if (a < 0 || a >= size)
        return;
    uint8_t* image = call.Image;
    const uint8_t* base = call.Main.CompareBaseBytes();
    if (base && record->Code == AC_F3)
        GoToNextDifference(image, base, size, a);
    else if (base && record->Code == AC_F4)
        GoToPreviousDifference(image, base, size, a);
    int32_t value = image[a];
    // Without a compare base the byte is its own reference, so it never counts as different.
    const int32_t reference = base ? base[a] : value;
    if (HexByteCellHandler(record, &value, reference, BitEditorFirst, BitEditorLast, call.ResultByte())) {
        image[a] = static_cast<uint8_t>(value);
        EvMan.Post(EV_Sheet_RedrawAll, 0, 0);
    }
}
