/*
 * Resolves a list cell's keys, typed text and chooser answers to one of the options in a section
 * of the text database. The handlers differ in what they accept first and then hand over to
 * ListCellCore, which shows the text and steps or opens the chooser. Lists of item Flex0 are shown
 * and stepped through the value-list cache, while other items are parsed afresh by ReadOptions on
 * each call. The installed cache and the chooser opener are shared by all cells, and either may be
 * null.
 */
#include "transceiver/ListCellHandler.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/Globals.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cmcFCache.h"
#include "transceiver/CellTextHelpers.h"

namespace {
cmcFCache* InstalledCache = nullptr;
TValueChooserOpener ChooserOpener = nullptr;

struct ListOption {
    int32_t Row;
    int32_t Column;
    int32_t Value;
    std::string Text;
};

// The options of a list in row order: row by row, cells left to right.
std::vector<ListOption> ReadOptions(const char* listKey, int32_t optionItem)
{
    std::vector<ListOption> options;
    if (!listKey)
        return options;
    const std::string section = std::string(listKey) + "_Cells";
    cmcCellObj cell;
    int32_t counters[CellCounterCount] = {};
    // Only a line starting with '#' ends the section. An empty line has no cells and reading goes
    // on.
    for (int32_t row = 0;; ++row) {
        const std::string line = GTex.GetLine(section, row);
        if (line[0] == '#')
            break;
        // Counts all cells of the line, not just the options, so that ListStep can sort by the
        // real place in the line.
        int32_t column = 0;
        for (const char* p = line.c_str(); *p; ++column) {
            p = cell.Parse(p, counters, nullptr);
            if (cell.Item == optionItem)
                options.push_back({row, column, cell.Number, cell.Value ? cell.Value : cell.GetText()});
        }
    }
    return options;
}

std::string UpperCase(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

void SetValueListCache(cmcFCache* cache)
{
    InstalledCache = cache;
}

cmcFCache& ValueListCache()
{
    // Built on first use, so callers get a cache even before one is installed.
    static cmcFCache own;
    return InstalledCache ? *InstalledCache : own;
}

void SetValueChooserOpener(TValueChooserOpener opener)
{
    ChooserOpener = opener;
}

std::string ListOptionText(const char* listKey, int32_t optionItem, int32_t value)
{
    for (const ListOption& option : ReadOptions(listKey, optionItem))
        if (option.Value == value)
            return option.Text;
    return std::string();
}

int ListStep(const char* listKey, int32_t optionItem, int32_t value, int32_t step, int32_t& next)
{
    std::vector<ListOption> options = ReadOptions(listKey, optionItem);
    if (options.empty())
        return 0;
    // Rows "A B" and "C D" are read as A, B, C, D but stepped through as A, C, B, D.
    std::stable_sort(options.begin(), options.end(), [](const ListOption& a, const ListOption& b) {
        return a.Column != b.Column ? a.Column < b.Column : a.Row < b.Row;
    });
    const auto n = static_cast<int32_t>(options.size());
    int32_t i = 0;
    while (i < n && options[static_cast<size_t>(i)].Value != value)
        ++i;
    if (i == n) {
        i = step >= 0 ? 0 : n - 1;
    } else {
        // Adding n keeps the remainder from going negative: with n = 5, i = 0 and step = -1 the
        // sum is 4, the last option.
        i = (i + step % n + n) % n;
    }
    next = options[static_cast<size_t>(i)].Value;
    return 1;
}

int32_t ListCellCore(cmcCellCapsule* record, const char* listKey, int32_t* value, int32_t current,
                     int32_t optionItem, int8_t* result)
{
    if (record->Base) {
        // The record carries the answer of the value chooser.
        const cmcCellObj* chosen = record->Base->Cell;
        // A choice made for another option item is ignored, and a call with Base set reaches
        // neither the display nor the keys below.
        if (record->InputKind == IM_Chosen && chosen && chosen->Item == optionItem) {
            *value = chosen->Number;
            return 1;
        }
        return 0;
    }

    // Set from the value before any key is handled, so after a step Display still holds the old
    // text until the next call.
    if (optionItem == Flex0)
        record->Display = listKey ? ValueListCache().GetText(listKey, optionItem, current) : std::string();
    else
        record->Display = ListOptionText(listKey, optionItem, current);

    if (!record->Grid)
        return 0;
    const int32_t code = record->Code;
    if (code == ' ' || code == 8) {
        const int32_t step = code == ' ' ? 1 : -1;
        int32_t next = current;
        const int found = optionItem == Flex0 ? ValueListCache().Step(listKey, optionItem, current, step, next)
                                              : ListStep(listKey, optionItem, current, step, next);
        if (!found)
            return 0;
        *value = next;
        return 1;
    }
    // Returns 0 although the result says changed: *value stays as it is until the choice arrives
    // in a later call.
    if (code == AC_Enter && ChooserOpener) {
        ChooserOpener(record, listKey, optionItem, current);
        *result = IR_Changed;
    }
    return 0;
}

int32_t ListCellHandlerDefault(cmcCellCapsule* record, const char* listKey, int32_t* value, int8_t* result)
{
    return ListCellCore(record, listKey, value, *value, Flex0, result);
}

int32_t ListCellHandlerOfType(cmcCellCapsule* record, const char* listKey, int32_t* value, int32_t optionItem,
                              int8_t* result)
{
    return ListCellCore(record, listKey, value, *value, optionItem, result);
}

int32_t ListCellHandler(cmcCellCapsule* record, const char* listKey, int32_t* value, int32_t optionItem,
                        int8_t* result)
{
    int32_t changed = 0;
    // Typed text counts only while the result is still IR_None.
    if (*result == IR_None && record->InputKind == IM_Text) {
        std::string typed = record->Input;
        const size_t first = typed.find_first_not_of(" \t");
        // " ab " becomes "ab". Blanks alone become an empty text, which matches the first option.
        typed = first == std::string::npos ? std::string() : typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
        typed = UpperCase(typed);
        for (const ListOption& option : ReadOptions(listKey, optionItem)) {
            // Typed "lo" finds "Low", but "lower" does not, because substr stops at the end of the
            // shorter option text.
            if (UpperCase(option.Text.substr(0, typed.size())) == typed) {
                *value = option.Value;
                changed = 1;
                break;
            }
        }
    }
    // The range starts after the space, so Space still reaches the core as a step key.
    if (record->Grid && record->Code >= '!' && record->Code <= '~') {
        StartEditWithChar(record, record->Code, result);
        return changed;
    }
    // Runs after the match, so the core already works with the newly typed value; the OR keeps
    // that change reported when the core itself returns 0.
    return ListCellHandlerOfType(record, listKey, value, optionItem, result) | changed;
}
