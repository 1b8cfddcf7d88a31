#pragma once

#include "sheets/cuiSheet.h"

// A sheet that also opens the recall list's loop, with ten usable entries,
// as the model sheets do; everything else is the plain sheet.
class DemoSheet : public cuiSheet {
public:
    using cuiSheet::cuiSheet;

protected:
    void Directive(const char* group) override;
};
