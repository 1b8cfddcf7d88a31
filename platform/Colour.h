/*
 * Defines the colour value passed around by the drawing code. A TColor is either a literal
 * blue-green-red triple or a tagged index into the desktop palette, and ColorToRGB turns the
 * second kind into the first.
 */
#pragma once

#include <cstdint>

// 0x00BBGGRR for fixed colours; 0x80000000 + index for system colours.
using TColor = uint32_t;

// Red is the low byte, the reverse of the usual web order: clNavy, 0x800000, is half blue.
// clLtGray equals clSilver and clDkGray equals clGray, so a switch cannot list both names of a
// pair.
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clLtGray = 0xC0C0C0,
                 clDkGray = 0x808080, clWhite = 0xFFFFFF;

// The top bit marks an index, so clWindow is 0x80000005. Resolve it before taking channels out of
// it.
constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clScrollBar = clSystemColor | 0, clBackground = clSystemColor | 1,
                 clActiveCaption = clSystemColor | 2, clInactiveCaption = clSystemColor | 3,
                 clMenu = clSystemColor | 4, clWindow = clSystemColor | 5,
                 clWindowFrame = clSystemColor | 6, clMenuText = clSystemColor | 7,
                 clWindowText = clSystemColor | 8, clCaptionText = clSystemColor | 9,
                 clActiveBorder = clSystemColor | 10, clInactiveBorder = clSystemColor | 11,
                 clAppWorkSpace = clSystemColor | 12, clHighlight = clSystemColor | 13,
                 clHighlightText = clSystemColor | 14, clBtnFace = clSystemColor | 15,
                 clBtnShadow = clSystemColor | 16, clGrayText = clSystemColor | 17,
                 clBtnText = clSystemColor | 18, clInactiveCaptionText = clSystemColor | 19,
                 clBtnHighlight = clSystemColor | 20;

// Resolves a system colour through the desktop palette; fixed colours pass through.
TColor ColorToRGB(TColor colour);
