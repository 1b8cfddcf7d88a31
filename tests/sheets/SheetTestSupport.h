/*
 * Builds sheets in a shown form for tests and finds their cells by item and number.
 */
#pragma once

#include <memory>
#include <string>

#include "environ/indEnviron.h"
#include "core/Globals.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "sheets/ItemProc.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cuiGrid.h"
#include "sheets/cuiSheet.h"

// A window to build sheets in, the built-in texts and the usual font size.
struct SheetHost {
    SheetHost()
    {
        AttachBuiltinTexts();
        Environ.FontSizePercentage = 100;
        Marks.AddMarkImages();
        Form.SetBounds(0, 0, 800, 700);
        Form.Show();
    }
    // Takes out the item proc a test may have installed, so that it does not answer in the next
    // test.
    ~SheetHost() { SetItemProcImplementation(nullptr); }

    std::unique_ptr<cuiSheet> Build(const char* key, cmcGTex* texts = &GTex)
    {
        // The sheet gets the addresses of Form and Marks, so it must go before the host does.
        auto sheet = std::make_unique<cuiSheet>(&Form, nullptr, 0, 0, texts, key, &Marks);
        sheet->Rebuild();
        Application->ProcessMessages();
        return sheet;
    }

    TImageList Marks;
    TForm Form;
};

// The selectable cell of an item and number.
inline bool FindCell(cuiSheet* sheet, int32_t item, int32_t number, int& col, int& row)
{
    cuiGrid* grid = sheet->GetGrid();
    for (row = 0; row < grid->RowCount(); ++row)
        for (col = 0; col < grid->ColCount(); ++col) {
            const cmcCellObj* cell = sheet->Cell(col, row);
            if (cell->IsSelectable() && cell->Item == item && cell->Number == number)
                return true;
        }
    // Without a match row equals RowCount(), so col and row name no cell then.
    return false;
}
