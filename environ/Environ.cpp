// The program's environment object, in a file of its own so that a tool which
// builds its own indEnviron does not take the program's lock and settings.
#include "environ/indEnviron.h"

// First of the program's globals to be made and last to go: the others read
// and write its fields until the end.
__attribute__((init_priority(1010))) indEnviron Environ("Zelk Mavrel APP Exclusive Mutex", "Software\\Zelk\\Mavrel");
