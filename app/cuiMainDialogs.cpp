// The small windows of the main controller: COM port dialog, about box and
// help. Not built yet: each command shows nothing.
#include "app/cuiMain.h"

void cuiMain::ComPortDialog() {}

void cuiMain::ShowAbout() {}

void cuiMain::ShowHelp(int32_t) {}
