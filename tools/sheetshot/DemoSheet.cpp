/*
 * Handles the recall loop's directive itself and passes other groups to cuiSheet.
 */
#include "tools/sheetshot/DemoSheet.h"

#include <cstring>

void DemoSheet::Directive(const char* group)
{
    if (std::strcmp(group, "LoopFrom_Recall") == 0) {
        LoopFrom = CurLine;
        LoopCount = 10;
        return;
    }
    cuiSheet::Directive(group);
}
