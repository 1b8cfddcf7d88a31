/*
 * Cuts, copies and converts text, and applies parsed text to fonts and controls. Much of the
 * parsing rests on one field splitter, which returns a new malloc'd copy for each field and null
 * past the last one; the loops over lines and styles end on that null. A font description is split
 * at commas and its style field again at plus signs, and the pieces are looked up in constant name
 * tables. Placing a control over a form computes the centre first and leaves the screen limits to
 * the clamping step.
 */
#include "core/TextHelpers.h"

#include <cstring>
#include <iterator>

#include "core/cmcGTex.h"
#include "core/cmcHash.h"
#include "platform/Canvas.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Fatal.h"
#include "platform/Font.h"
#include "platform/Screen.h"

namespace {

// Adds the terminator's byte to the length and sets it; the bytes before it are uninitialised, so
// the caller has to fill all of them.
char* AllocateText(size_t length)
{
    auto* text = static_cast<char*>(std::malloc(length + 1));
    if (!text)
        FatalAppError("Out of memory.");
    text[length] = '\0';
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Field n of the text; a byte is a separator when the predicate says so and it
// is no half of a double-byte character.
template <typename IsSeparator>
char* SplitFieldWith(const char* text, int n, IsSeparator isSeparator)
{
    if (!text || n < 0)
        return nullptr;
    const char* start = text;
    int field = 0;
    const char* p = text;
    for (;;) {
        auto byte = static_cast<unsigned char>(*p);
        // The NUL closes the last field just as a separator closes the others: "a,b" gives "b" for
        // field 1 and null for field 2, "a," gives an empty field 1, and an empty text has one
        // empty field 0.
        if (byte == '\0' || isSeparator(*p)) {
            if (field == n)
                return StrNDup(start, static_cast<int>(p - start));
            if (byte == '\0')
                return nullptr;
            ++field;
            start = ++p;
            continue;
        }
        // A double-byte character is stepped over whole, so its second byte never reaches the
        // separator test. A lead byte right before the NUL counts as one byte, otherwise p would
        // jump past the end of the text.
        if (IsLeadByte(byte) && p[1] != '\0')
            p += 2;
        else
            ++p;
    }
}

struct NamedValue {
    const char* Name;
    int Value;
};

const NamedValue CharsetNames[] = {
    {"ANSI_CHARSET", 0},         {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},         {"SHIFTJIS_CHARSET", 128},   {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},      {"GB2312_CHARSET", 134},     {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},      {"TURKISH_CHARSET", 162},    {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},     {"ARABIC_CHARSET", 178},     {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204},    {"THAI_CHARSET", 222},       {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
};

const NamedValue StyleNames[] = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut},
};

const NamedValue PitchNames[] = {
    {"fpDefault", fpDefault}, {"fpFixed", fpFixed}, {"fpVariable", fpVariable},
};

struct ColourName {
    const char* Name;
    TColor Value;
};

// Plain colours hold red in the lowest byte, then green, then blue, as clRed and clBlue show.
// Values with the top bit set are system colour numbers, not mixtures. Two names may share one
// value, as clGray and clDkGray do.
const ColourName ColourTable[] = {
    {"clAqua", 0x00FFFF00},        {"clBlack", 0x00000000},       {"clBlue", 0x00FF0000},
    {"clDkGray", 0x00808080},      {"clFuchsia", 0x00FF00FF},     {"clGray", 0x00808080},
    {"clGreen", 0x00008000},       {"clLime", 0x0000FF00},        {"clLtGray", 0x00C0C0C0},
    {"clMaroon", 0x00000080},      {"clNavy", 0x00800000},        {"clOlive", 0x00008080},
    {"clPurple", 0x00800080},      {"clRed", 0x000000FF},         {"clSilver", 0x00C0C0C0},
    {"clTeal", 0x00808000},        {"clWhite", 0x00FFFFFF},       {"clYellow", 0x0000FFFF},
    {"clBackground", 0x80000001},  {"clActiveCaption", 0x80000002}, {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},        {"clWindow", 0x80000005},      {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007},    {"clWindowText", 0x80000008},  {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A}, {"clInactiveBorder", 0x8000000B}, {"clAppWorkSpace", 0x8000000C},
    {"clHighlight", 0x8000000D},   {"clHightlightText", 0x8000000E}, {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},   {"clGrayText", 0x80000011},    {"clBtnText", 0x80000012},
    {"clInactiveCaptionText", 0x80000013}, {"clBtnHighlight", 0x80000014},
};

cmcHash& ColourNames()
{
    // The table is built on the first lookup, so it does not depend on the order in which global
    // objects are constructed.
    static cmcHash table(101);
    static bool filled = false;
    if (!filled) {
        filled = true;
        for (const ColourName& entry : ColourTable)
            table.Insert(entry.Name, static_cast<int32_t>(entry.Value));
    }
    return table;
}

// The name the field starts with, followed by nothing but blanks.
const NamedValue* MatchName(const char* field, const NamedValue* names, size_t count)
{
    // The caller skips leading blanks. "fsBold  " matches, while "fsBoldX" fails on the rest and
    // the search goes on, so a name that begins with another name cannot be mistaken for it.
    for (size_t i = 0; i < count; ++i) {
        size_t length = std::strlen(names[i].Name);
        if (std::strncmp(field, names[i].Name, length) != 0)
            continue;
        const char* rest = field + length;
        while (IsBlank(*rest))
            ++rest;
        if (*rest == '\0')
            return &names[i];
    }
    return nullptr;
}

// A height or size field: "%p" scales the current value, else a plain number; 0 = no change.
long ScaledValue(const char* field, long current)
{
    field = SkipBlanks(field);
    if (*field == '%') {
        // Multiplying before dividing keeps the precision: "%150" of 12 gives 1800 / 100 = 18. A
        // result that rounds to 0, such as "%5" of 12, becomes 1, because callers take 0 as "no
        // change". Text that is no number also yields 0 below and so changes nothing.
        long scaled = current * std::atol(field + 1) / 100;
        return scaled == 0 ? 1 : scaled;
    }
    return std::atol(field);
}

}  // namespace

char* StrDup(const char* text)
{
    if (!text)
        return AllocateText(0);
    size_t length = std::strlen(text);
    char* copy = AllocateText(length);
    std::memcpy(copy, text, length);
    return copy;
}

char* StrNDup(const char* text, int n)
{
    if (!text || n <= 0)
        return AllocateText(0);
    size_t length = 0;
    // The count is tested before the byte, so the text needs no NUL as long as n bytes can be
    // read.
    while (length < static_cast<size_t>(n) && text[length] != '\0')
        ++length;
    char* copy = AllocateText(length);
    std::memcpy(copy, text, length);
    return copy;
}

char* SplitField(const char* text, char separator, int n)
{
    return SplitFieldWith(text, n, [separator](char c) { return c == separator; });
}

char* SplitFieldBySet(const char* text, const char* separators, int n)
{
    return SplitFieldWith(text, n, [separators](char c) {
        // strchr also finds the set's own terminator, hence the test for NUL. With a null set
        // nothing separates, and the whole text is field 0.
        return separators && c != '\0' && std::strchr(separators, c) != nullptr;
    });
}

const char* SkipBlanks(const char* text)
{
    // Null passes through, so callers may skip blanks before they check the pointer.
    if (!text)
        return text;
    while (IsBlank(*text))
        ++text;
    return text;
}

char* SkipBlanks(char* text)
{
    return const_cast<char*>(SkipBlanks(static_cast<const char*>(text)));
}

// Works inside the given buffer and returns the same pointer, so a malloc'd text can still be
// freed through it. "  ab \t" first moves down to "ab \t", then is cut at index 2.
char* TrimBlanks(char* text)
{
    if (!text || !*text)
        return text;
    char* first = SkipBlanks(text);
    // The two ranges overlap, which memmove allows and memcpy does not; the extra byte takes the
    // terminator along.
    if (first != text)
        std::memmove(text, first, std::strlen(first) + 1);
    size_t length = std::strlen(text);
    size_t end = length;
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    // The cut is made only where the first byte to go is a character of its own, so that no
    // double-byte character is split.
    if (end < length && StrByteType(text, static_cast<int>(end)) == mbSingleByte)
        text[end] = '\0';
    return text;
}

char* RemoveBlanks(char* text)
{
    if (!text)
        return text;
    // The write position never overtakes the read position, so no unread byte is overwritten.
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (!IsBlank(*in))
            *out++ = *in;
    *out = '\0';
    return text;
}

std::string GetSectionText(cmcGTex& database, const std::string& key)
{
    std::string text;
    // Nothing but a line starting with "#" ends this loop, so the database has to deliver one
    // after the section's last line.
    for (int n = 0;; ++n) {
        std::string line = database.GetLine(key, n);
        if (!line.empty() && line[0] == '#')
            break;
        // The newline goes in front of each line but the first, so empty lines are kept and the
        // text has no newline at its end.
        if (n > 0)
            text += '\n';
        text += line;
    }
    return text;
}

cmcBuff HexTextToBuff(const char* text)
{
    cmcBuff buffer;
    if (!text)
        return buffer;
    // Holds the first digit of a pair, or -1 when none is waiting. "1A 2" gives 1A and 20. A
    // prefix gets no special treatment: in "0x12" the x is skipped and the digits 0, 1, 2 give 01
    // and 20.
    int high = -1;
    for (const char* p = text; *p; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            continue;
        if (high < 0) {
            high = digit;
        } else {
            buffer.PushBack(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0)
        buffer.PushBack(static_cast<uint8_t>(high << 4));
    return buffer;
}

void MultiLineTextExtent(TCanvas* canvas, const std::string& text, int& width, int& height)
{
    // Both results are set before the canvas is checked, so a null canvas reports 0 by 0. An empty
    // text still counts as one line, because field 0 exists.
    width = 0;
    height = 0;
    if (!canvas)
        return;
    for (int n = 0;; ++n) {
        CStr line(SplitField(text.c_str(), '\n', n));
        if (!line)
            break;
        int lineWidth = canvas->TextWidth(line.get());
        if (lineWidth > width)
            width = lineWidth;
        height += canvas->TextHeight(line.get());
    }
}

int IsPrintable(int code)
{
    return code >= 32 && code <= 126 ? 1 : 0;
}

void CopyFont(TFont* destination, const TFont* source)
{
    if (!destination || !source)
        return;
    // The destination keeps its device's resolution; the height in pixels is what counts.
    int pixelsPerInch = destination->PixelsPerInch();
    destination->Assign(*source);
    destination->SetPixelsPerInch(pixelsPerInch);
    destination->SetHeight(source->Height());
}

int ColourFromName(const char* name, TColor& colour)
{
    if (!name)
        return 1;
    // Only a hit writes to the colour, so a caller can pass in its current value and keep it when
    // the name is unknown.
    const cmcHash::Node* node = ColourNames().Find(name);
    if (!node)
        return 1;
    colour = static_cast<TColor>(node->Value);
    return 0;
}

// Applies the fields from left to right and stops at the first missing one; an empty or unknown
// field leaves its attribute alone. For example, ",Arial,clRed,,%150" keeps charset and height,
// sets name and colour, and enlarges the size by half.
void ParseFontSpec(const char* fontText, TFont* font)
{
    if (!fontText || !font)
        return;
    for (int n = 0; n < 7; ++n) {
        CStr field(SplitField(fontText, ',', n));
        if (!field)
            return;
        if (field.get()[0] == '\0')
            continue;
        const char* value = SkipBlanks(field.get());
        switch (n) {
        case 0:
            if (const NamedValue* match = MatchName(value, CharsetNames, std::size(CharsetNames)))
                font->Charset = match->Value;
            break;
        case 1:
            // A field of blanks gets past the empty test above but is empty here; the font then
            // keeps its name.
            if (*value)
                font->Name = value;
            break;
        case 2: {
            TColor colour = font->Color;
            if (ColourFromName(field.get(), colour) == 0)
                font->Color = colour;
            break;
        }
        case 3:
            if (long height = ScaledValue(value, font->Height()))
                font->SetHeight(static_cast<int>(height));
            break;
        case 4:
            // A percentage refers to the font's size at this moment, after any change made by the
            // height field.
            if (long size = ScaledValue(value, font->Size()))
                font->SetSize(static_cast<int>(size));
            break;
        case 5: {
            bool matched = false;
            for (int part = 0;; ++part) {
                CStr style(SplitField(field.get(), '+', part));
                if (!style)
                    break;
                const NamedValue* match = MatchName(SkipBlanks(style.get()), StyleNames, std::size(StyleNames));
                if (!match)
                    continue;
                // The old style is dropped only at the first known name. "fsBold+fsItalic"
                // therefore replaces it with both, while a field of unknown names leaves it
                // untouched.
                if (!matched)
                    font->Style = 0;
                matched = true;
                font->Style = static_cast<TFontStyles>(font->Style | match->Value);
            }
            break;
        }
        case 6:
            if (const NamedValue* match = MatchName(value, PitchNames, std::size(PitchNames)))
                font->Pitch = static_cast<TFontPitch>(match->Value);
            break;
        }
    }
}

void CentreOverForm(TControl* control, TControl* form)
{
    if (!control || !form)
        return;
    // With a form at 100 that is 400 wide and a control 200 wide, left becomes 100 + 200 / 2 =
    // 200. A control larger than the form gets a negative offset and sticks out evenly on both
    // sides.
    control->SetBounds(form->Left() + (form->Width() - control->Width()) / 2,
                       form->Top() + (form->Height() - control->Height()) / 2, control->Width(),
                       control->Height());
    ClampToWorkArea(control);
}

void ClampToWorkArea(TControl* control)
{
    if (!control)
        return;
    TRect area = GetWorkArea();
    int left = control->Left();
    int top = control->Top();
    // The right edge is handled before the left, and the bottom before the top, so a control too
    // big for the area keeps its top left corner visible. In an area from 0 to 1024, a width of
    // 1200 first gives left = -176, then 0.
    if (left + control->Width() > area.Right)
        left = area.Right - control->Width();
    if (left < area.Left)
        left = area.Left;
    if (top + control->Height() > area.Bottom)
        top = area.Bottom - control->Height();
    if (top < area.Top)
        top = area.Top;
    control->SetBounds(left, top, control->Width(), control->Height());
}
