#pragma once

#include "sheets/cuiSheet.h"

class cmcCellObj;

// A sheet that can cut whole columns: a column with a cell for which
// IsCutItem holds gets no width and no cursor. It also knows a row loop as
// long as the usable recall list.
class iuiSh_ColCut : public cuiSheet {
public:
    using cuiSheet::cuiSheet;
    ~iuiSh_ColCut() override = default;

protected:
    void Directive(const char* group) override;
    void FillCells(const std::string& sectionKey) override;
    virtual bool IsCutItem(const cmcCellObj* cell);
};
