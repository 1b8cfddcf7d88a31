/*
 * Measures text with metrics rebuilt from Font on each call; the height ignores the text given.
 */
#include "platform/Canvas.h"

#include <QFontMetrics>

#include "platform/AnsiText.h"
#include "platform/QtBridge.h"

int TMeasureCanvas::TextWidth(const std::string& text)
{
    return QFontMetrics(ToQFont(Font)).horizontalAdvance(AnsiToQString(text));
}

int TMeasureCanvas::TextHeight(const std::string&)
{
    return QFontMetrics(ToQFont(Font)).height();
}
