#pragma once

#include "platform/WinControl.h"

// A picture on a window. Auto-sized: it takes the size of what it shows.
class TImage : public TWinControl {
public:
    explicit TImage(TWinControl* owner = nullptr);

    // The program's own icon, 32 by 32 pixels.
    void ShowApplicationIcon();
    bool Empty() const;
};
