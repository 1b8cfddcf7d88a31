#pragma once

#include <cstdint>
#include <string>

class cmcCellCapsule;
class cmcFCache;

// Value-list cells. A value list is the "<key>_Cells" section of the text
// database; its options are the cells of the option item (Flex0 for all lists
// but the Dup list, CL_FlexMarking): value = the cell's number, text = its
// value text after ':' when it has one, else its display text.

// Shows the current value's text; Space and Backspace step to the next and
// previous option (by columns, wrapping); Enter opens the value chooser; a
// value chosen in it arrives with IM_Chosen. Returns 1 when the value changed.
int32_t ListCellCore(cmcCellCapsule* record, const char* listKey, int32_t* value, int32_t current,
                     int32_t optionItem, int8_t* result);
// The core over *value with the options of item Flex0.
int32_t ListCellHandlerDefault(cmcCellCapsule* record, const char* listKey, int32_t* value, int8_t* result);
// The core over *value with the given option item.
int32_t ListCellHandlerOfType(cmcCellCapsule* record, const char* listKey, int32_t* value, int32_t optionItem,
                              int8_t* result);
// Also takes a typed text: the first option (row by row) whose text begins
// with it, ignoring case, is chosen; a printable key opens the editor.
int32_t ListCellHandler(cmcCellCapsule* record, const char* listKey, int32_t* value, int32_t optionItem,
                        int8_t* result);

// The text of the first option holding the value, in row order; empty when none.
std::string ListOptionText(const char* listKey, int32_t optionItem, int32_t value);
// 1 with the option `step` places on from the value's option in column order,
// wrapping; a value not in the list gives the first option (forwards) or the
// last (backwards). 0 when the list has no option.
int ListStep(const char* listKey, int32_t optionItem, int32_t value, int32_t step, int32_t& next);

// The value-list cache the handlers read: the main controller installs its
// own; until then the handlers keep one of their own. Null takes it away.
void SetValueListCache(cmcFCache* cache);
cmcFCache& ValueListCache();

// Opens the value chooser beside the record's cell for the list, the option
// item and the current value; the choice comes back later as an IM_Chosen
// call. Installed by the program, so that the handlers need no window.
using TValueChooserOpener = void (*)(cmcCellCapsule* record, const char* listKey, int32_t optionItem,
                                     int32_t current);
void SetValueChooserOpener(TValueChooserOpener opener);
