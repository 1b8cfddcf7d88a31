/*
 * Checks how colours and fonts of the platform layer turn into Qt's. System colours are compared
 * with the application's current palette, fixed ones with plain numbers. Font tests cover the
 * arithmetic between points and pixel heights, then the QFont that comes out, measured through Qt
 * where the result depends on the installed fonts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>

#include "platform/Colour.h"
#include "platform/Font.h"
#include "platform/QtBridge.h"

namespace {

// Packs red into the lowest byte and blue into the third, the reverse of the usual hex notation:
// QColor(0x12, 0x34, 0x56) becomes 0x563412.
TColor Rgb(const QColor& colour)
{
    return TColor(colour.red()) | TColor(colour.green()) << 8 | TColor(colour.blue()) << 16;
}

TEST(ColorToRGB, FixedColoursPassThrough)
{
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
    EXPECT_EQ(ColorToRGB(clOlive), 0x008080u);
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
}

TEST(ColorToRGB, SystemColoursComeFromTheDesktopPalette)
{
    const QPalette palette = QApplication::palette();
    struct Case {
        TColor Colour;
        QPalette::ColorGroup Group;
        QPalette::ColorRole Role;
    } const cases[] = {
        {clBtnFace, QPalette::Active, QPalette::Button},
        {clWindow, QPalette::Active, QPalette::Base},
        {clWindowText, QPalette::Active, QPalette::Text},
        {clHighlight, QPalette::Active, QPalette::Highlight},
        {clHighlightText, QPalette::Active, QPalette::HighlightedText},
        {clBtnText, QPalette::Active, QPalette::ButtonText},
        {clGrayText, QPalette::Disabled, QPalette::Text},
        {clBtnShadow, QPalette::Active, QPalette::Dark},
        {clBtnHighlight, QPalette::Active, QPalette::Light},
        {clMenuText, QPalette::Active, QPalette::WindowText},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToRGB(c.Colour), Rgb(palette.color(c.Group, c.Role))) << std::hex << c.Colour;
}

TEST(ColorToRGB, EverySystemColourResolvesToAFixedOne)
{
    // A resolved colour has an empty top byte. If the system mark were still set there, the index
    // would have come back unresolved.
    for (TColor index = 0; index <= 20; ++index)
        EXPECT_EQ(ColorToRGB(clSystemColor | index) & 0xFF000000u, 0u) << index;
    EXPECT_NE(ColorToRGB(clWindow), ColorToRGB(clWindowText));
    EXPECT_NE(ColorToRGB(clHighlight), ColorToRGB(clHighlightText));
}

TEST(ColorToRGB, FollowsAPaletteChange)
{
    // The palette belongs to the whole application, so it is put back below; otherwise later tests
    // in this process would see the changed button colour.
    const QPalette saved = QApplication::palette();
    QPalette changed = saved;
    changed.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(changed);
    EXPECT_EQ(ColorToRGB(clBtnFace), 0x563412u);
    QApplication::setPalette(saved);
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
}

TEST(Font, SizeAndHeightConvertThroughPixelsPerInch)
{
    TFont font;
    EXPECT_EQ(font.Height(), -13);
    EXPECT_EQ(font.Size(), 10);  // 9.75 rounds up
    // The height is minus points * ppi / 72, rounded to the nearest pixel: 8 points at 96 give
    // 10.67, so -11, and 10 points at 1200 give 166.67, so -167. Size must then bring back the
    // same points.
    const struct {
        int Ppi, Points, Height;
    } cases[] = {{96, 8, -11}, {96, 9, -12}, {96, 12, -16}, {96, 10, -13}, {1200, 10, -167}, {600, 9, -75}};
    for (const auto& c : cases) {
        font.SetPixelsPerInch(c.Ppi);
        font.SetSize(c.Points);
        EXPECT_EQ(font.Height(), c.Height) << c.Ppi << " " << c.Points;
        EXPECT_EQ(font.Size(), c.Points);
    }
    font.SetPixelsPerInch(96);
    font.SetHeight(16);  // a cell height gives a negative size, as it always did
    // 16 * 72 / 96 is 12, with the sign turned round.
    EXPECT_EQ(font.Size(), -12);
}

TEST(Font, NegativeHeightIsTheCharacterHeight)
{
    TFont font;
    font.SetHeight(-20);
    EXPECT_EQ(ToQFont(font).pixelSize(), 20);
}

TEST(Font, PositiveHeightIsTheCellHeight)
{
    TFont font;
    font.SetHeight(20);
    QFont qfont = ToQFont(font);
    int cell = QFontMetrics(qfont).height();
    // The cell holds ascent and descent, so the character height has to be smaller than the 20
    // asked for. The cell may fall up to three pixels short, as a font need not have a size that
    // fills it exactly.
    EXPECT_LE(cell, 20);
    EXPECT_GE(cell, 17);
    EXPECT_LT(qfont.pixelSize(), 20);
}

TEST(Font, StyleAndPitchAndFaceCarryOver)
{
    TFont font;
    font.Name = "DejaVu Sans Mono";
    font.Style = fsBold | fsItalic | fsUnderline;
    QFont qfont = ToQFont(font);
    // QFontInfo tells which font was really matched, while QFont only repeats the requested name,
    // so this needs the face to be installed.
    EXPECT_EQ(QFontInfo(qfont).family(), "DejaVu Sans Mono");
    EXPECT_TRUE(qfont.bold());
    EXPECT_TRUE(qfont.italic());
    EXPECT_TRUE(qfont.underline());
    EXPECT_FALSE(qfont.strikeOut());
}

TEST(Font, UnknownFaceFallsBackToTheDefaultFamily)
{
    TFont font;
    font.Name = "MS Sans Serif";
    EXPECT_EQ(ToQFont(font).family(), QApplication::font().family());
    font.Pitch = fpFixed;
    QFontMetrics metrics(ToQFont(font));
    // Equal widths for the narrowest and the widest letters show that the pitch still counts when
    // the face is unknown.
    EXPECT_EQ(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("WWWW"));
}

}  // namespace
