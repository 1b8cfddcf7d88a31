/*
 * Turns category and item names into their table positions and back. Both lookups share one hash,
 * each adding its own names on first use, and an unknown name ends in FatalAppError.
 */
#include "sheets/ItemNames.h"

#include <string>
#include <string_view>

#include "platform/Fatal.h"

cmcHash ItemNames(1031);

namespace {

#define MAVREL_NAME(name) #name,
const char* const CategoryNames[] = {MAVREL_CATEGORIES(MAVREL_NAME)};
const char* const ItemNameTable[] = {MAVREL_ITEMS(MAVREL_NAME)};
#undef MAVREL_NAME

static_assert(sizeof CategoryNames / sizeof CategoryNames[0] == CategoryCount);
// A change in the number of items stops the build here until this count is changed too.
static_assert(sizeof ItemNameTable / sizeof ItemNameTable[0] == 121);

bool CategoriesRegistered = false;
bool ItemsRegistered = false;

// The hash may return the other set's value, so the name is compared again: CT_Conv is stored as
// 2, which is in range for items, but names[2] is FlexSpace, so ItemIndex rejects it.
int32_t Lookup(const char* name, const char* const* names, int32_t count, bool& registered,
               int32_t none, const char* message)
{
    if (!registered) {
        for (int32_t i = 0; i < count; ++i)
            ItemNames.Insert(names[i], i);
        registered = true;
    }
    if (!name || !*name)
        return none;
    // Both sets share one table: a name of the other set is as unknown here.
    if (auto* node = ItemNames.Find(name))
        if (node->Value >= 0 && node->Value < count && std::string_view(names[node->Value]) == name)
            return node->Value;
    std::string text = message;
    text += "\n'";
    text += name;
    text += "'";
    FatalAppError(text.c_str());
}

}  // namespace

int32_t CategoryIndex(const char* name)
{
    return Lookup(name, CategoryNames, CategoryCount, CategoriesRegistered, CT_None,
                  "Cannot use the specified category.");
}

int32_t ItemIndex(const char* name)
{
    return Lookup(name, ItemNameTable, ItemCount, ItemsRegistered, CL_None, "Cannot use the specified cell.");
}

std::string ItemName(int32_t index)
{
    if (index < 0 || index >= ItemCount)
        return {};
    return ItemNameTable[index];
}
