/*
 * Converts font heights between pixels and points and builds the toolkit's font from a TFont
 * value. Only the pixel height is stored, so a point size is rounded on the way in and again on
 * the way out. ToQFont settles the family first, then the style, then the pixel size, because the
 * final fitting measures the font with those already set.
 */
#include "platform/Font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

#include <cmath>
#include <cstdlib>

#include "platform/AnsiText.h"
#include "platform/QtBridge.h"

namespace {

// a * b / c rounded half away from zero, as the original platform computes sizes.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // Widened before multiplying, so the product of two large ints cannot overflow.
    long long product = (long long)a * b;
    long long half = std::llabs((long long)c) / 2;
    long long result = ((product < 0) != (c < 0)) ? -((std::llabs(product) + half) / std::llabs((long long)c))
                                                  : (std::llabs(product) + half) / std::llabs((long long)c);
    return int(result);
}

}  // namespace

int TFont::Size() const
{
    // The default height of -13 at 96 pixels per inch gives 9.75, so 10 points; a positive cell
    // height gives a negative size.
    return -MulDiv(m_height, 72, m_pixelsPerInch);
}

void TFont::SetSize(int points)
{
    m_height = -MulDiv(points, m_pixelsPerInch, 72);
}

QFont ToQFont(const TFont& font)
{
    QFont result;
    const bool haveGui = QGuiApplication::instance() != nullptr;
    QString family = AnsiToQString(font.Name);
    // Without a GUI application the font database cannot be asked, so the name goes through
    // unchecked.
    if (haveGui && (family.isEmpty() || !QFontDatabase::hasFamily(family))) {
        if (font.Pitch != fpFixed)
            family = QGuiApplication::font().family();
        else if (QFontDatabase::hasFamily("DejaVu Sans Mono"))
            family = "DejaVu Sans Mono";  // surely fixed; the generic alias may not be
        else
            family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }
    if (!family.isEmpty())
        result.setFamily(family);
    if (font.Pitch == fpFixed) {
        result.setFixedPitch(true);
        result.setStyleHint(QFont::Monospace);
    }
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    result.setStrikeOut(font.Style & fsStrikeOut);

    int height = font.Height();
    if (height == 0)
        height = -13;
    if (height < 0) {
        // The character height is the em size.
        result.setPixelSize(-height);
    } else {
        // The cell height includes the leading: shrink until the line fits.
        result.setPixelSize(height);
        if (haveGui) {
            int cell = QFontMetrics(result).height();
            if (cell > height) {
                // Scales by the measured excess: height 16 with a cell of 19 gives 13; the loop
                // then corrects what rounding leaves.
                int pixels = std::max(1, int(std::lround(double(height) * height / cell)));
                result.setPixelSize(pixels);
                while (pixels > 1 && QFontMetrics(result).height() > height)
                    result.setPixelSize(--pixels);
            }
        }
    }
    return result;
}
