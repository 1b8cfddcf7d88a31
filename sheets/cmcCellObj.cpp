#include "sheets/cmcCellObj.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "platform/CodePage.h"
#include "platform/Fatal.h"
#include "platform/Font.h"
#include "sheets/ItemNames.h"

// The models being read into a cell, innermost first, so that a model that
// names itself is caught instead of recursing without end.
struct cmcCellObj::ModelChain {
    const char* Name;
    const ModelChain* Outer;
};

namespace {

// Bytes of the character at p: 2 for a lead byte with its trail, else 1.
int CharLength(const char* p)
{
    return IsLeadByte(static_cast<unsigned char>(p[0])) && p[1] ? 2 : 1;
}

bool IsSingle(const char* p, char c)
{
    return *p == c && CharLength(p) == 1;
}

bool StartsWith(const char* text, const char* word)
{
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

// As the C library's atol reads a number (blanks, sign, digits), in 32 bits.
int32_t ReadDecimal(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    uint32_t value = 0;
    while (*p >= '0' && *p <= '9')
        value = value * 10u + static_cast<uint32_t>(*p++ - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

bool IsBlankOrControl(unsigned char c)
{
    return c <= ' ' || c == 0x7F;
}

char* CopyOrNull(const char* text)
{
    return text ? StrDup(text) : nullptr;
}

void FreeText(char*& text)
{
    std::free(text);
    text = nullptr;
}

}  // namespace

cmcCellObj::cmcCellObj()
{
    Reset();
}

cmcCellObj::~cmcCellObj()
{
    Clear();
}

const char* cmcCellObj::Parse(const char* row, int32_t* counters, cmcCellObj* model, bool countOnly)
{
    if (!row)
        row = "";
    const char* end = row;
    while (*end && !IsSingle(end, '|')) {
        if (IsSingle(end, '\\')) {
            ++end;
            if (*end)
                end += CharLength(end);
        } else {
            end += CharLength(end);
        }
    }
    const char* rest = *end ? end + 1 : end;

    Model = model;
    Reset();
    if (countOnly)
        return rest;

    // Braces switch between attribute and display text; escapes do not touch them.
    std::string attributes, display;
    bool inAttributes = false;
    for (const char* p = row; p < end;) {
        int length = CharLength(p);
        if (length == 1 && (*p == '{' || *p == '}')) {
            inAttributes = *p == '{';
            ++p;
            continue;
        }
        (inAttributes ? attributes : display).append(p, static_cast<size_t>(length));
        p += length;
    }

    Counters = counters;
    ReadAttributes(attributes.c_str(), nullptr);
    ResolveDisplayText(display.c_str());
    Counters = nullptr;
    return rest;
}

void cmcCellObj::Reset()
{
    Clear();
    Item = CL_None;
    ImageIndex = -1;
    Layout = 0;
    State = 0;
    State2 = 0;
    Color = clWindow;
    if (Model) {
        Counters = Model->Counters;
        Category = Model->Category;
        Item = Model->Item;
        Number = Model->Number;
        ImageIndex = Model->ImageIndex;
        Layout = Model->Layout;
        State = Model->State;
        State2 = Model->State2;
        Color = Model->Color;
        Value = CopyOrNull(Model->Value);
        Text = CopyOrNull(Model->Text);
    }
}

void cmcCellObj::Clear()
{
    FreeText(Value);
    FreeText(Text);
    FreeText(PopupMenu);
    delete Font;
    Font = nullptr;
}

void cmcCellObj::Assign(const cmcCellObj& source)
{
    if (this == &source)
        return;
    Clear();
    Model = source.Model;
    Counters = source.Counters;
    Category = source.Category;
    Item = source.Item;
    Number = source.Number;
    Value = CopyOrNull(source.Value);
    ImageIndex = source.ImageIndex;
    Layout = source.Layout;
    State = source.State;
    State2 = source.State2;
    Color = source.Color;
    if (source.Font) {
        Font = new TFont;
        Font->Assign(*source.Font);
    }
    PopupMenu = CopyOrNull(source.PopupMenu);
    Text = CopyOrNull(source.Text);
}

void cmcCellObj::SetText(const char* text)
{
    FreeText(Text);
    Text = StrDup(text);
}

const char* cmcCellObj::PopupMenuName() const
{
    for (const cmcCellObj* cell = this; cell; cell = cell->Model)
        if (cell->PopupMenu && *cell->PopupMenu)
            return cell->PopupMenu;
    return nullptr;
}

void cmcCellObj::GetId(clsCellId& id) const
{
    id.Category = Category;
    id.Item = Item;
    id.Number = Number;
}

void cmcCellObj::ReadAttributes(const char* text, const ModelChain* chain)
{
    bool clearNext = false;  // a '!' waits for its flag character
    for (const char* p = text; *p;) {
        int length = CharLength(p);
        if (length != 1) {
            clearNext = false;
            p += length;
            continue;
        }
        char c = *p++;
        if (c == '\\') {
            if (*p)
                p += CharLength(p);
            continue;
        }
        if (c == '!') {
            clearNext = true;
            continue;
        }
        if (c == '(') {
            std::string group;
            while (*p && !IsSingle(p, ')')) {
                if (IsSingle(p, '\\')) {
                    group += *p++;
                    if (!*p)
                        break;
                }
                int n = CharLength(p);
                group.append(p, static_cast<size_t>(n));
                p += n;
            }
            if (!*p)
                return;  // never closed: the rest is ignored
            ++p;
            clearNext = false;
            ApplyGroup(group.c_str(), chain);
            continue;
        }

        uint8_t layoutBit = 0, stateBit = 0;
        switch (c) {
        case '<': Layout = static_cast<uint8_t>((Layout & ~LY_HAlignMask) | LY_AlignLeft); break;
        case '^': Layout = static_cast<uint8_t>((Layout & ~LY_HAlignMask) | LY_AlignCentre); break;
        case '>': Layout = static_cast<uint8_t>((Layout & ~LY_HAlignMask) | LY_AlignRight); break;
        case '~': Layout = static_cast<uint8_t>((Layout & ~LY_VAlignMask) | LY_AlignTop); break;
        case '-': Layout = static_cast<uint8_t>((Layout & ~LY_VAlignMask) | LY_AlignMiddle); break;
        case '_': Layout = static_cast<uint8_t>((Layout & ~LY_VAlignMask) | LY_AlignBottom); break;
        case 'W': layoutBit = LY_Widen; break;
        case 'H': layoutBit = LY_Heighten; break;
        case '+': layoutBit = LY_Joined; break;
        case 'B': layoutBit = LY_BottomRule; break;
        case 'S': stateBit = CS_Selectable; break;
        case 'T': stateBit = CS_Tied; break;
        default: break;
        }
        if (layoutBit)
            Layout = static_cast<uint8_t>(clearNext ? Layout & ~layoutBit : Layout | layoutBit);
        if (stateBit)
            State = static_cast<uint8_t>(clearNext ? State & ~stateBit : State | stateBit);
        clearNext = false;
    }
}

void cmcCellObj::ApplyGroup(const char* group, const ModelChain* chain)
{
    const char* equals = std::strchr(group, '=');
    if (group[0] == '$') {
        ApplyModel(group + 1, chain);
    } else if (StartsWith(group, "Color") && equals) {
        ColourFromName(equals + 1, Color);
    } else if (StartsWith(group, "Font") && equals) {
        if (!Font) {
            Font = new TFont;
            if (Model && Model->Font)
                Font->Assign(*Model->Font);
        }
        ParseFontSpec(equals + 1, Font);
    } else if (group[0] == '%') {
        ApplyItemReference(group + 1);
    } else if (group[0] == '@') {
        ApplyCounterOperation(group);
    } else if (StartsWith(group, "ImageIndex") && equals) {
        ImageIndex = ReadDecimal(equals + 1);
    } else if (StartsWith(group, "PopupMenu") && equals) {
        FreeText(PopupMenu);
        PopupMenu = StrDup(equals + 1);
    } else if (StartsWith(group, "Flag") && group[4] >= '0' && group[4] <= '9' && group[5] == '='
               && (group[6] == '0' || group[6] == '1')) {
        int digit = group[4] - '0';
        bool on = group[6] != '0';
        if (digit <= 5) {
            uint8_t bit = static_cast<uint8_t>(1u << (digit + 2));
            State = static_cast<uint8_t>(on ? State | bit : State & ~bit);
        } else if (digit <= 7) {
            uint8_t bit = static_cast<uint8_t>(1u << (digit - 6));
            State2 = static_cast<uint8_t>(on ? State2 | bit : State2 & ~bit);
        }
    }
}

void cmcCellObj::ApplyModel(const char* name, const ModelChain* chain)
{
    for (const ModelChain* link = chain; link; link = link->Outer)
        if (std::strcmp(link->Name, name) == 0) {
            std::string message = "Cell model loop.\n'";
            message += name;
            message += "'";
            FatalAppError(message.c_str());
        }
    std::string line = GTex.GetLine(std::string("CellModel_") + name, 0);
    const ModelChain link{name, chain};
    ReadAttributes(line.c_str(), &link);
}

void cmcCellObj::ApplyItemReference(const char* reference)
{
    const char* p = reference;

    // Category: the text before the first '.', unless that '.' is escaped.
    const char* previous = nullptr;
    for (const char* q = reference; *q; q += CharLength(q)) {
        if (IsSingle(q, '.')) {
            if (!(previous && IsSingle(previous, '\\'))) {
                Category = CategoryIndex(std::string(reference, q).c_str());
                p = q + 1;
            }
            break;
        }
        previous = q;
    }

    const char* itemEnd = p;
    while (*itemEnd && !IsSingle(itemEnd, '[') && !IsSingle(itemEnd, ':'))
        itemEnd += CharLength(itemEnd);
    Item = ItemIndex(std::string(p, itemEnd).c_str());
    p = itemEnd;

    if (*p == '[') {
        const char* numberEnd = ++p;
        while (*numberEnd && !IsSingle(numberEnd, ']'))
            numberEnd += CharLength(numberEnd);
        std::string number(p, numberEnd);
        Number = number[0] == '@' ? CounterAt(number.c_str()) : ReadDecimal(number.c_str());
        p = *numberEnd ? numberEnd + 1 : numberEnd;
    }

    if (*p == ':') {
        std::string value;
        for (const char* q = p + 1; *q;) {
            if (IsSingle(q, '\\') && !*++q)
                break;
            int n = CharLength(q);
            value.append(q, static_cast<size_t>(n));
            q += n;
        }
        FreeText(Value);
        Value = StrDup(value.c_str());
    }
}

void cmcCellObj::ApplyCounterOperation(const char* operation)
{
    int32_t& counter = CounterAt(operation);
    const char* p = SkipBlanks(operation + 4);
    if (*p == '=')
        counter = ReadDecimal(SkipBlanks(p + 1));
    else if (p[0] == '+' && p[1] == '+')
        counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
}

int32_t& cmcCellObj::CounterAt(const char* reference) const
{
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (!Counters || !StartsWith(reference, "@ch") || !isDigit(reference[3]) || isDigit(reference[4]))
        FatalAppError("Ch No. Error");
    return Counters[reference[3] - '0'];
}

void cmcCellObj::ResolveDisplayText(const char* text)
{
    FreeText(Text);
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && IsBlankOrControl(static_cast<unsigned char>(*begin)))
        ++begin;
    while (end > begin && IsBlankOrControl(static_cast<unsigned char>(end[-1])))
        --end;
    if (begin == end)
        return;

    std::string source(begin, end), out;
    for (const char* p = source.c_str(); *p;) {
        if (!IsSingle(p, '\\')) {
            int n = CharLength(p);
            out.append(p, static_cast<size_t>(n));
            p += n;
            continue;
        }
        char next = p[1];
        if (!next)
            break;
        if (next == 'n' || next == 'N') {
            out += '\n';
            p += 2;
        } else if (next == '_') {
            out += ' ';
            p += 2;
        } else if (next == '(') {
            const char* start = p + 2;
            const char* close = start;
            while (*close && !IsSingle(close, ')'))
                close += CharLength(close);
            if (!*close)
                FatalAppError("Illegal Ch No.");
            std::string reference(start, close);
            int64_t value = CounterAt(reference.c_str());
            const char* after = SkipBlanks(reference.c_str() + 4);
            if (*after == '+')
                value += ReadDecimal(after + 1);
            std::string digits = std::to_string(value);
            if (digits.size() > 6)
                digits.resize(6);
            out += digits;
            p = close + 1;
        } else {
            ++p;
            int n = CharLength(p);
            out.append(p, static_cast<size_t>(n));
            p += n;
        }
    }
    if (!out.empty())
        Text = StrDup(out.c_str());
}
