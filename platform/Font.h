#pragma once

#include <cstdint>
#include <string>

#include "platform/Colour.h"

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;  // a set of TFontStyle bits
enum TFontPitch : uint8_t { fpDefault, fpFixed, fpVariable };

// A font value. Height is in pixels: negative is the character height, positive
// the cell height, as the original platform had it. Size in points is derived
// from Height through PixelsPerInch (96 on screen, the device's on a printer).
class TFont {
public:
    int Charset = 1;  // DEFAULT_CHARSET
    std::string Name = "DejaVu Sans";
    TColor Color = clWindowText;
    TFontStyles Style = 0;
    TFontPitch Pitch = fpDefault;

    int Height() const { return m_height; }
    void SetHeight(int height) { m_height = height; }
    int Size() const;           // -Height * 72 / PixelsPerInch, rounded
    void SetSize(int points);   // Height := -points * PixelsPerInch / 72, rounded
    int PixelsPerInch() const { return m_pixelsPerInch; }
    void SetPixelsPerInch(int ppi) { m_pixelsPerInch = ppi; }

    void Assign(const TFont& other) { *this = other; }

private:
    int m_height = -13;
    int m_pixelsPerInch = 96;
};
