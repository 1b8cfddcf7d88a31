#pragma once

#include <cstdint>
#include <string>

class cmcHash2;

// Value lists read once from the text database, per list and item code:
// sorted by value to show a stored value's text, in layout order to step
// through the values without building a sheet.
class cmcFCache {
public:
    cmcFCache();
    ~cmcFCache();
    cmcFCache(const cmcFCache&) = delete;
    cmcFCache& operator=(const cmcFCache&) = delete;

    // The text of a value, building the list on first use; "error" for a value
    // the list does not hold, empty when nothing can be found.
    std::string GetText(const char* listKey, int32_t item, int32_t value);
    // 1 with the value's text ("error" when no entry holds it) once the list
    // is built; 0, text untouched, for no key or a list not built yet.
    int TextOf(const char* listKey, int32_t item, int32_t value, std::string& text);
    // 1 with the value `step` places on in layout order, wrapping; a value the
    // list does not hold gives its first entry. 0 for no key, a list not built
    // yet or a list without entries. Never builds.
    int Step(const char* listKey, int32_t item, int32_t value, int32_t step, int32_t& result);
    // Reads one list into a new record.
    void Build(const char* listKey, int32_t item);

private:
    struct Entry {
        int32_t Row;
        int32_t Column;
        int32_t Value;
        const char* Text;  // into Texts of its record
    };
    struct Record {
        int32_t Count = 0;
        Entry* ByValue = nullptr;
        Entry* ByPosition = nullptr;
        Record* Next = nullptr;
        char** Texts = nullptr;
    };

    static std::string RecordKey(const char* listKey, int32_t item);
    Record* FindRecord(const char* listKey, int32_t item) const;
    static void SortByValue(Record& record);
    static void SortByPosition(Record& record, int32_t lineCount);
    static const Entry* Search(const Record& record, int32_t value);

    cmcHash2* Index;
    Record* Records;  // head without entries; built records follow it, newest first
};
