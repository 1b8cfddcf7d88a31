#pragma once

#include "platform/FileDialog.h"

// Asks for the name of a file to write.
class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(TWinControl* owner) : TFileDialog(dkSave, owner) {}
};
