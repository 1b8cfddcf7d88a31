#include "app/iuiSh_ColCut.h"

#include <cstring>

#include "environ/indEnviron.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"

void iuiSh_ColCut::Directive(const char* group)
{
    if (std::strncmp(group, "LoopFrom_Recall", 15) == 0) {
        LoopFrom = CurLine;
        LoopCount = Environ.OptM + 1;
        return;
    }
    cuiSheet::Directive(group);
}

void iuiSh_ColCut::FillCells(const std::string& sectionKey)
{
    cuiSheet::FillCells(sectionKey);
    const int cols = Grid->ColCount(), rows = Grid->RowCount();
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            if (!IsCutItem(Cell(c, r)))
                continue;
            Grid->SetColWidth(c, 0);
            if (c >= FirstCol)
                FirstCol = c + 1;
            break;
        }
    }
    for (int c = 0; c < cols; ++c) {
        if (Grid->ColWidths(c) != 0)
            continue;
        for (int r = 0; r < rows; ++r)
            Cell(c, r)->State &= uint8_t(~CS_Selectable);
    }
}

bool iuiSh_ColCut::IsCutItem(const cmcCellObj*)
{
    return false;
}
