/*
 * Translates between TColor and QColor. A TColor is either a plain value with red in the lowest
 * byte, or a system colour number marked by clSystemColor, which ColorToRGB looks up in a table of
 * palette roles. ToQColor resolves through ColorToRGB first, so it takes both kinds.
 */
#include "platform/Colour.h"

#include <QApplication>
#include <QPalette>

#include "platform/QtBridge.h"

namespace {

struct SystemRole {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
    TColor Classic;  // used while there is no application palette
};

// Indexed by the system colour number.
const SystemRole kSystemRoles[] = {
    {QPalette::Active, QPalette::Button, 0xC8C8C8},              // clScrollBar
    {QPalette::Active, QPalette::Dark, 0x808000},                // clBackground
    {QPalette::Active, QPalette::Highlight, 0x6A240A},           // clActiveCaption
    {QPalette::Active, QPalette::Mid, 0x808080},                 // clInactiveCaption
    {QPalette::Active, QPalette::Window, 0xC8D0D4},              // clMenu
    {QPalette::Active, QPalette::Base, 0xFFFFFF},                // clWindow
    {QPalette::Active, QPalette::Shadow, 0x000000},              // clWindowFrame
    {QPalette::Active, QPalette::WindowText, 0x000000},          // clMenuText
    {QPalette::Active, QPalette::Text, 0x000000},                // clWindowText
    {QPalette::Active, QPalette::HighlightedText, 0xFFFFFF},     // clCaptionText
    {QPalette::Active, QPalette::Window, 0xC8D0D4},              // clActiveBorder
    {QPalette::Active, QPalette::Window, 0xC8D0D4},              // clInactiveBorder
    {QPalette::Active, QPalette::Mid, 0x808080},                 // clAppWorkSpace
    {QPalette::Active, QPalette::Highlight, 0x6A240A},           // clHighlight
    {QPalette::Active, QPalette::HighlightedText, 0xFFFFFF},     // clHighlightText
    {QPalette::Active, QPalette::Button, 0xC8D0D4},              // clBtnFace
    {QPalette::Active, QPalette::Dark, 0x808080},                // clBtnShadow
    {QPalette::Disabled, QPalette::Text, 0x808080},              // clGrayText
    {QPalette::Active, QPalette::ButtonText, 0x000000},          // clBtnText
    {QPalette::Disabled, QPalette::HighlightedText, 0xC8D0D4},   // clInactiveCaptionText
    {QPalette::Active, QPalette::Light, 0xFFFFFF},               // clBtnHighlight
};

// Taken from the table itself, so the range check follows when a row is added; rows must stay in
// number order.
constexpr int kSystemCount = int(sizeof kSystemRoles / sizeof kSystemRoles[0]);

}  // namespace

TColor FromQColor(const QColor& colour)
{
    // Red goes lowest and blue highest: red 0x0A, green 0x24, blue 0x6A give 0x6A240A.
    return TColor(colour.red()) | TColor(colour.green()) << 8 | TColor(colour.blue()) << 16;
}

TColor ColorToRGB(TColor colour)
{
    if (!(colour & clSystemColor))
        return colour;
    // The low byte is the row number; one past the table gives black instead of reading beyond it.
    int index = int(colour & 0xFF);
    if (index >= kSystemCount)
        return clBlack;
    const SystemRole& role = kSystemRoles[index];
    // A palette needs a QApplication; without one the fixed Classic value serves.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return role.Classic;
    // Read afresh on each call, so a changed application palette shows at the next lookup.
    return FromQColor(QApplication::palette().color(role.Group, role.Role));
}

QColor ToQColor(TColor colour)
{
    TColor rgb = ColorToRGB(colour);
    return QColor(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF));
}
