#pragma once

// Platform-internal: our colour and font values as the toolkit's.
#include <QColor>
#include <QFont>

#include "platform/Colour.h"
#include "platform/Font.h"

QColor ToQColor(TColor colour);            // system colours through the palette
TColor FromQColor(const QColor& colour);
QFont ToQFont(const TFont& font);
