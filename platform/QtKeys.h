#pragma once

// Platform-internal: a toolkit key event as our virtual-key code and shift state.
#include <QKeyEvent>

#include <string>

#include "platform/Keys.h"

uint16_t VirtualKeyOf(const QKeyEvent* event);  // 0 for keys without a code
// The characters (ANSI) the key types where our key codes come from: control
// characters only for Enter, Backspace, Esc, Tab and Ctrl with a letter or one
// of a few signs; none with Alt, none for Delete and the other keys without one.
std::string TypedCharactersOf(const QKeyEvent* event);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
