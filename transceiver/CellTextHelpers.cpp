/*
 * Filters typed cell text, turns it into numbers and sets up the cell editor's starting state.
 * TextToRoundedInt chains the steps: it filters, cuts, parses with DecimalValue and then rounds.
 */
#include "transceiver/CellTextHelpers.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "sheets/cmcCellCapsule.h"

namespace {
bool IsKept(char c, const char* allowed)
{
    if (c >= '0' && c <= '9')
        return true;
    // strchr also finds the terminating zero of allowed, so a zero character has to be ruled out
    // first.
    return allowed && c != '\0' && std::strchr(allowed, c) != nullptr;
}
}  // namespace

char* KeepChars(char* text, const char* allowed)
{
    if (!text)
        return text;
    // The write position never passes the read position, so the text can be filtered in its own
    // buffer.
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (IsKept(*in, allowed))
            *out++ = *in;
    *out = '\0';
    return text;
}

void KeepCharsOf(std::string& text, const char* allowed)
{
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (IsKept(c, allowed))
            kept += c;
    text.swap(kept);
}

double DecimalValue(const std::string& text)
{
    // atof follows LC_NUMERIC, which the GUI library sets from the user's
    // locale; a decimal comma there would read "121.5" as 121.
    double value = 0.0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars skips neither blanks nor a plus sign, so both are stepped over here.
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    if (first < last && *first == '+')
        ++first;
    auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    // Text after the number is ignored: "121.5x" gives 121.5.
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    (void)end;
    return value;
}

int32_t TextToRoundedInt(const std::string& text)
{
    std::string kept = text;
    KeepCharsOf(kept, ".-");
    if (kept.size() > 9)
        kept.resize(9);
    // Nine characters hold at most 999999999, which fits.
    const double value = DecimalValue(kept);
    // Half is added away from zero before the cut: -2.5 becomes -3.0 and gives -3, -2.4 becomes
    // -2.9 and gives -2.
    return static_cast<int32_t>(std::trunc(value >= 0 ? value + 0.5 : value - 0.5));
}

void StartEditWithChar(cmcCellCapsule* record, int32_t code, int8_t* result)
{
    *result = IR_Edit;
    record->Display.assign(1, static_cast<char>(code));
    record->SelStart = 1;
    record->SelLength = 0;
}

void StartEditSelectAll(cmcCellCapsule* record, int8_t* result)
{
    *result = IR_Edit;
    record->SelStart = 0;
    record->SelLength = static_cast<int32_t>(record->Display.size());
}
