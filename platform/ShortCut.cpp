/*
 * Converts shortcuts between text, the program's own value (a virtual-key code in the low byte,
 * modifier flags above it) and the toolkit's key codes. Letters and digits keep their ASCII codes,
 * function keys are computed, and the remaining keys come from one table used in all directions.
 * Zero or empty text stands for a key that has no counterpart.
 */
#include "platform/ShortCut.h"

#include <Qt>

#include <cctype>
#include <cstdio>

namespace {

struct KeyName {
    uint8_t VirtualKey;
    const char* Name;
    Qt::Key QtKey;
};

// Named keys; letters, digits and function keys are made in code.
constexpr KeyName NamedKeys[] = {
    {0x08, "BkSp", Qt::Key_Backspace}, {0x09, "Tab", Qt::Key_Tab},     {0x0D, "Enter", Qt::Key_Return},
    {0x1B, "Esc", Qt::Key_Escape},     {0x20, "Space", Qt::Key_Space}, {0x21, "PgUp", Qt::Key_PageUp},
    {0x22, "PgDn", Qt::Key_PageDown},  {0x23, "End", Qt::Key_End},     {0x24, "Home", Qt::Key_Home},
    {0x25, "Left", Qt::Key_Left},      {0x26, "Up", Qt::Key_Up},       {0x27, "Right", Qt::Key_Right},
    {0x28, "Down", Qt::Key_Down},      {0x2D, "Ins", Qt::Key_Insert},  {0x2E, "Del", Qt::Key_Delete},
};

bool SameIgnoringCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    // Both must end together, or "F1" would match "F12".
    return i == a.size() && !b[i];
}

// Removes the prefix from text only on a match, so a failed try leaves it intact for the next one.
bool TakePrefix(std::string& text, const char* prefix)
{
    size_t length = std::char_traits<char>::length(prefix);
    if (text.size() < length || !SameIgnoringCase(text.substr(0, length), prefix))
        return false;
    text.erase(0, length);
    return true;
}

std::string KeyText(uint8_t key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    // Codes 0x70 to 0x87 are F1 to F24: 0x7B gives 0x7B - 0x70 + 1 = 12, so "F12".
    if (key >= 0x70 && key <= 0x87) {
        char text[8];
        std::snprintf(text, sizeof text, "F%d", key - 0x70 + 1);
        return text;
    }
    for (const KeyName& named : NamedKeys) {
        if (named.VirtualKey == key)
            return named.Name;
    }
    return {};
}

}  // namespace

TShortCut TextToShortCut(const std::string& source)
{
    std::string text = source;
    TShortCut modifiers = 0;
    // Modifiers are taken in any order and case, until none is left at the front.
    for (;;) {
        if (TakePrefix(text, "Shift+"))
            modifiers |= scShift;
        else if (TakePrefix(text, "Ctrl+"))
            modifiers |= scCtrl;
        else if (TakePrefix(text, "Alt+"))
            modifiers |= scAlt;
        else
            break;
    }
    // Modifiers alone, such as "Ctrl+", make no shortcut.
    if (text.empty())
        return 0;
    // Searches by generating each key's name, so whatever KeyText can write is read back. For
    // "ctrl+f5" the loop above leaves "f5", which matches the name of 0x74, and the result is 0x74
    // with scCtrl.
    for (int key = 0x08; key <= 0xFF; ++key) {
        std::string name = KeyText(static_cast<uint8_t>(key));
        if (!name.empty() && SameIgnoringCase(text, name.c_str()))
            return static_cast<TShortCut>(key | modifiers);
    }
    return 0;
}

std::string ShortCutToText(TShortCut shortCut)
{
    std::string name = KeyText(static_cast<uint8_t>(shortCut & 0xFF));
    if (name.empty())
        return {};
    std::string text;
    if (shortCut & scShift)
        text += "Shift+";
    if (shortCut & scCtrl)
        text += "Ctrl+";
    if (shortCut & scAlt)
        text += "Alt+";
    // The modifier order is fixed here, so "Alt+Shift+A" read and written again becomes
    // "Shift+Alt+A".
    return text + name;
}

int ShortCutToQtKey(TShortCut shortCut)
{
    uint8_t key = static_cast<uint8_t>(shortCut & 0xFF);
    int qtKey = 0;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        qtKey = key;  // the toolkit's codes for these are their ASCII values
    else if (key >= 0x70 && key <= 0x87)
        qtKey = Qt::Key_F1 + (key - 0x70);
    else {
        for (const KeyName& named : NamedKeys) {
            if (named.VirtualKey == key)
                qtKey = named.QtKey;
        }
    }
    // Tested before the modifiers are added, otherwise an unknown key would yield a bare modifier
    // value.
    if (!qtKey)
        return 0;
    if (shortCut & scShift)
        qtKey |= Qt::ShiftModifier;
    if (shortCut & scCtrl)
        qtKey |= Qt::ControlModifier;
    if (shortCut & scAlt)
        qtKey |= Qt::AltModifier;
    return qtKey;
}

TShortCut ShortCutFromQtKey(int qtKey, int qtModifiers)
{
    int key = 0;
    if ((qtKey >= '0' && qtKey <= '9') || (qtKey >= 'A' && qtKey <= 'Z'))
        key = qtKey;
    else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        key = 0x70 + (qtKey - Qt::Key_F1);
    else if (qtKey == Qt::Key_Enter)
        key = 0x0D;  // the keypad's Enter is Enter too
    else {
        for (const KeyName& named : NamedKeys) {
            if (named.QtKey == qtKey)
                key = named.VirtualKey;
        }
    }
    if (!key)
        return 0;
    TShortCut shortCut = static_cast<TShortCut>(key);
    // Only these three modifiers are carried over; others, such as the keypad flag, are dropped.
    if (qtModifiers & Qt::ShiftModifier)
        shortCut |= scShift;
    if (qtModifiers & Qt::ControlModifier)
        shortCut |= scCtrl;
    if (qtModifiers & Qt::AltModifier)
        shortCut |= scAlt;
    return shortCut;
}
