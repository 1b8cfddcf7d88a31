#pragma once

#include <cstdint>

// Virtual key codes as the original platform numbered them.
enum : uint16_t {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
    VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
    VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    VK_APPS = 0x5D, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75,
    VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79, VK_F11 = 0x7A, VK_F12 = 0x7B,
};
// Digits and letters are their own codes: '0' to '9' and 'A' to 'Z'.

// Modifier keys and mouse buttons held during an event.
using TShiftState = uint8_t;
enum : uint8_t { ssShift = 0x01, ssAlt = 0x02, ssCtrl = 0x04, ssLeft = 0x08, ssRight = 0x10, ssMiddle = 0x20, ssDouble = 0x40 };

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// The modifier keys and mouse buttons held now, as the latest input event left them.
TShiftState GetShiftState();

// The mouse's screen position: where the latest mouse event over one of our
// windows happened, or the pointer's position before the first one.
void GetMouseScreenPos(int& x, int& y);
// The windows watch the mouse from the first control made; harmless to repeat.
void WatchMousePosition();
