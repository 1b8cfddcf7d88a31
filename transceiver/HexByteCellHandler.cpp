/*
 * Shows and edits one byte as two hexadecimal digits. A committed text or the bit editor's answer
 * first updates the value, then the display and its colour are made from the new value, and a key
 * may then open an editor. The bit editor is reached through a function pointer that
 * SetBitEditorOpener must have set; until then Enter has no effect.
 */
#include "transceiver/HexByteCellHandler.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "platform/Canvas.h"
#include "sheets/cmcCellCapsule.h"
#include "transceiver/CellTextHelpers.h"

namespace {
constexpr int BitEditorShift = 18;
TBitEditorOpener BitEditorOpener = nullptr;

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // The negative value marks a character that is no digit; the key test below relies on it.
    return -1;
}
}  // namespace

void SetBitEditorOpener(TBitEditorOpener opener)
{
    BitEditorOpener = opener;
}

int32_t HexByteCellHandler(cmcCellCapsule* record, int32_t* value, int32_t reference, int32_t first,
                           int32_t second, int8_t* result)
{
    int32_t changed = 0;
    if (record->InputKind == IM_Chosen) {
        const std::string& input = record->Input;
        const size_t start = input.find_first_not_of(" \t");
        int64_t bits = 0;
        // from_chars does not skip leading blanks, hence the search above. If no number can be
        // read, bits stays 0 and the byte becomes 0.
        if (start != std::string::npos)
            std::from_chars(input.data() + start, input.data() + input.size(), bits);
        *value = static_cast<int32_t>(bits >> BitEditorShift);
        changed = 1;
    } else if (record->InputKind == IM_Text) {
        std::string typed = record->Input;
        KeepCharsOf(typed, "abcdefABCDEF");
        // "a5f" gives 0xA5 and a lone "5" gives 5. An empty text leaves the value alone and
        // reports no change.
        if (typed.size() >= 2) {
            *value = HexDigitValue(typed[0]) << 4 | HexDigitValue(typed[1]);
            changed = 1;
        } else if (typed.size() == 1) {
            *value = HexDigitValue(typed[0]);
            changed = 1;
        }
    }

    char text[16];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(*value));
    record->Display = text;
    record->SelStart = 0;
    record->SelLength = static_cast<int32_t>(record->Display.size());
    if (record->Canvas && *value != reference)
        record->Canvas->Font.Color = clRed;

    if (record->Grid) {
        const int32_t code = record->Code;
        if (code == AC_Enter) {
            if (BitEditorOpener) {
                // Shifts as unsigned, so a large value cannot overflow a signed integer.
                BitEditorOpener(record, static_cast<int32_t>(static_cast<uint32_t>(*value) << BitEditorShift), first,
                                second);
                *result = IR_Changed;
            }
        } else if (code >= 0 && code < 128 && HexDigitValue(static_cast<char>(code)) >= 0) {
            // The range test before the cast matters: code 353 would shrink to 97 and pass for the
            // letter a.
            StartEditWithChar(record, code, result);
        }
    }
    return changed;
}
