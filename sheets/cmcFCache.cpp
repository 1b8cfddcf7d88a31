#include "sheets/cmcFCache.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/cmcHash.h"
#include "sheets/cmcCellObj.h"

cmcFCache::cmcFCache()
    : Index(new cmcHash2(1031)), Records(new Record)
{
}

cmcFCache::~cmcFCache()
{
    for (Record* record = Records; record;) {
        Record* next = record->Next;
        for (int32_t i = 0; i < record->Count; ++i)
            std::free(record->Texts[i]);
        delete[] record->Texts;
        delete[] record->ByValue;
        delete[] record->ByPosition;
        delete record;
        record = next;
    }
    delete Index;
}

std::string cmcFCache::RecordKey(const char* listKey, int32_t item)
{
    int size = std::snprintf(nullptr, 0, "%s#%d", listKey, static_cast<int>(item));
    std::string key(static_cast<size_t>(size), '\0');
    std::snprintf(key.data(), key.size() + 1, "%s#%d", listKey, static_cast<int>(item));
    return key;
}

cmcFCache::Record* cmcFCache::FindRecord(const char* listKey, int32_t item) const
{
    if (!listKey)
        return nullptr;
    auto* node = Index->Find(RecordKey(listKey, item).c_str());
    return node ? static_cast<Record*>(node->Value) : nullptr;
}

std::string cmcFCache::GetText(const char* listKey, int32_t item, int32_t value)
{
    std::string text;
    if (TextOf(listKey, item, value, text))
        return text;
    if (!listKey)
        return {};
    Build(listKey, item);
    if (TextOf(listKey, item, value, text))
        return text;
    return {};
}

int cmcFCache::TextOf(const char* listKey, int32_t item, int32_t value, std::string& text)
{
    Record* record = FindRecord(listKey, item);
    if (!record)
        return 0;
    const Entry* entry = Search(*record, value);
    text = entry ? entry->Text : "error";
    return 1;
}

int cmcFCache::Step(const char* listKey, int32_t item, int32_t value, int32_t step, int32_t& result)
{
    Record* record = FindRecord(listKey, item);
    if (!record || record->Count == 0)
        return 0;
    int32_t n = record->Count;
    int32_t i = 0;
    while (i < n && record->ByPosition[i].Value != value)
        ++i;
    if (i == n) {
        result = record->ByPosition[0].Value;
        return 1;
    }
    i += step;
    if (i >= n)
        i = 0;
    if (i < 0)
        i = n - 1;
    result = record->ByPosition[i].Value;
    return 1;
}

void cmcFCache::Build(const char* listKey, int32_t item)
{
    cmcCellObj cell;
    int32_t counters[CellCounterCount] = {};
    auto* record = new Record;
    record->Next = Records->Next;
    Records->Next = record;
    Index->Insert(RecordKey(listKey, item).c_str(), record);

    const std::string section = std::string(listKey) + "_Cells";
    int32_t lineCount = 0;
    int32_t count = 0;
    for (;; ++lineCount) {
        std::string line = GTex.GetLine(section, lineCount);
        if (line[0] == '#')
            break;
        for (const char* p = line.c_str(); *p;) {
            p = cell.Parse(p, counters, nullptr);
            if (cell.Item == item)
                ++count;
        }
    }

    record->ByValue = new Entry[static_cast<size_t>(count)];
    record->Texts = new char*[static_cast<size_t>(count)];
    // The end line is read again; it yields nothing unless an item-less cell
    // was asked for, which must not run past the counted entries.
    for (int32_t row = 0; row <= lineCount && record->Count < count; ++row) {
        std::string line = GTex.GetLine(section, row);
        int32_t column = 0;
        for (const char* p = line.c_str(); *p && record->Count < count; ++column) {
            p = cell.Parse(p, counters, nullptr);
            if (cell.Item != item)
                continue;
            char* text = StrDup(cell.Value ? cell.Value : cell.GetText());
            record->Texts[record->Count] = text;
            record->ByValue[record->Count] = Entry{row, column, cell.Number, text};
            ++record->Count;
        }
    }

    SortByValue(*record);
    record->ByPosition = new Entry[static_cast<size_t>(record->Count)];
    for (int32_t i = 0; i < record->Count; ++i)
        record->ByPosition[i] = record->ByValue[i];
    SortByPosition(*record, lineCount);
}

void cmcFCache::SortByValue(Record& record)
{
    Entry* entries = record.ByValue;
    for (int32_t i = 0; i + 1 < record.Count; ++i)
        for (int32_t j = 0; j + 1 < record.Count - i; ++j)
            if (entries[j].Value > entries[j + 1].Value)
                std::swap(entries[j], entries[j + 1]);
}

void cmcFCache::SortByPosition(Record& record, int32_t lineCount)
{
    // Column by column, each from top to bottom.
    auto key = [lineCount](const Entry& e) {
        return static_cast<int64_t>(e.Row) + static_cast<int64_t>(lineCount) * e.Column;
    };
    Entry* entries = record.ByPosition;
    for (int32_t i = 0; i + 1 < record.Count; ++i)
        for (int32_t j = 0; j + 1 < record.Count - i; ++j)
            if (key(entries[j]) > key(entries[j + 1]))
                std::swap(entries[j], entries[j + 1]);
}

const cmcFCache::Entry* cmcFCache::Search(const Record& record, int32_t value)
{
    const Entry* entries = record.ByValue;
    int32_t lo = 0, hi = record.Count - 1;
    while (lo <= hi && value <= entries[hi].Value && value >= entries[lo].Value) {
        int32_t mid = (lo + hi) / 2;
        if (value > entries[mid].Value)
            lo = mid + 1;
        else if (value < entries[mid].Value)
            hi = mid - 1;
        else
            return &entries[mid];
    }
    return nullptr;
}
