#pragma once

#include <cstdint>

#include "sheets/cuiSheet.h"

// The sheet of the common settings (page 0) and of the expert page (page 1):
// its title per page, and rows left out for some pages and models.
class iuiSh_Common : public cuiSheet {
public:
    using cuiSheet::cuiSheet;
    ~iuiSh_Common() override = default;

    const char* SetParamText(const char* text) override;
    int32_t GetPage() const { return Page; }

protected:
    void StyleKey(const char* group) override;
    void Directive(const char* group) override;

    int32_t Page = 0;
};
