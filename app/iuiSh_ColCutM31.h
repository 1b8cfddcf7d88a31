#pragma once

#include <cstdint>

#include "app/iuiSh_ColCut.h"

// The channel sheet of one bank (0 to 9) or of the recall list (10): its
// channel numbers, its title from the bank's name, and the channel columns
// the model and the radio options show.
class iuiSh_ColCutM31 : public iuiSh_ColCut {
public:
    using iuiSh_ColCut::iuiSh_ColCut;
    ~iuiSh_ColCutM31() override = default;

    const char* SetParamText(const char* text) override;
    int32_t GetBank() const { return Bank; }
    int32_t GetNumberOffset() const { return NumberOffset; }

protected:
    void StyleKey(const char* group) override;
    bool IsCutItem(const cmcCellObj* cell) override;

    int32_t Bank = 0;
};
