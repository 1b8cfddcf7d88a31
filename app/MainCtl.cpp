// The main controller object, in a file of its own; the last of the
// program's global objects to be made and the first to go.
#include "app/indMain.h"

__attribute__((init_priority(1050))) indMain MainCtl;
