#pragma once

#include <memory>
#include <string>

#include "environ/indEnviron.h"
#include "core/Globals.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "sheets/ItemProc.h"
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
    ~SheetHost() { SetItemProcImplementation(nullptr); }

    std::unique_ptr<cuiSheet> Build(const char* key, cmcGTex* texts = &GTex)
    {
        auto sheet = std::make_unique<cuiSheet>(&Form, nullptr, 0, 0, texts, key, &Marks);
        sheet->Rebuild();
        Application->ProcessMessages();
        return sheet;
    }

    TImageList Marks;
    TForm Form;
};
