#pragma once

#include "platform/FileDialog.h"

// Asks for the name of a file to read.
class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(TWinControl* owner) : TFileDialog(dkOpen, owner) {}
};
