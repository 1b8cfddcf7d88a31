#pragma once

#include <string>

#include "platform/Font.h"

// A drawing surface: the same interface on a widget, an image and a printer.
// Texts are 8-bit ANSI. This is the part every surface has; drawing calls
// grow here as the sheets need them.
class TCanvas {
public:
    TFont Font;

    virtual ~TCanvas() = default;
    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight(const std::string& text) = 0;
};

// A canvas that only measures, with the screen's font metrics.
class TMeasureCanvas : public TCanvas {
public:
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
};
