#pragma once

#include <string>

#include "platform/Font.h"
#include "platform/Screen.h"

class TImageList;

struct TPoint {
    int X = 0, Y = 0;
};

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

// A drawing surface: the same interface on a widget, an image and a printer.
// Texts are 8-bit ANSI. This is the part every surface has; drawing calls
// grow here as the sheets need them.
class TCanvas {
public:
    TFont Font;

    virtual ~TCanvas() = default;
    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight(const std::string& text) = 0;

    // Drawing; a canvas that only measures draws nothing. Rectangles take in
    // Left and Top, not Right and Bottom.
    TBrush Brush;
    TPen Pen;
    virtual void FillRect(const TRect&) {}
    virtual void MoveTo(int x, int y) { m_penX = x, m_penY = y; }
    virtual void LineTo(int x, int y) { m_penX = x, m_penY = y; }
    // The text in the font's colour; the background only with a solid brush.
    virtual void TextOut(int, int, const std::string&) {}
    // Outlined with the pen, filled with the brush unless it is clear.
    virtual void Polygon(const TPoint*, int) {}
    virtual void DrawImage(int, int, const TImageList&, int) {}
    // Later drawing goes only inside the rectangle; an empty one lifts the limit.
    virtual void SetClipRect(const TRect&) {}

protected:
    int m_penX = 0, m_penY = 0;
};

// A canvas that only measures, with the screen's font metrics.
class TMeasureCanvas : public TCanvas {
public:
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
};
