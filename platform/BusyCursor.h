#pragma once

// The hourglass over the whole application while it lives: a long command
// makes one on the stack, and every way out of the command gives the normal
// cursor back.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

    // How many busy cursors are in force now.
    static int Depth();
};
