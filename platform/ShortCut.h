#pragma once

#include <cstdint>
#include <string>

// A key with its modifiers: the key's virtual key code in the low byte, the
// modifiers in the high bits. 0 is no shortcut.
using TShortCut = uint16_t;

constexpr TShortCut scNone = 0, scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;

// "Ctrl+", "Alt+" and "Shift+" (any case, any order) before a key name such as
// "N", "F12", "Enter", "Del", "Ins", "Up"; an unknown text gives 0.
TShortCut TextToShortCut(const std::string& text);
// The text TextToShortCut reads back; empty for 0 or a key without a name.
std::string ShortCutToText(TShortCut shortCut);

// Platform-internal: the toolkit's key combination (key | modifiers) and back.
int ShortCutToQtKey(TShortCut shortCut);
TShortCut ShortCutFromQtKey(int key, int modifiers);
