// Printing of the main controller: started by a command, advanced one step
// per 50 ms tick while Printing is 1. Not built yet: nothing starts.
#include "app/cuiMain.h"

void cuiMain::PrintStart(int32_t) {}

void cuiMain::PrintStep()
{
    Printing = 0;
}
