#pragma once

// Platform-internal: a toolkit key event as our virtual-key code and shift state.
#include <QKeyEvent>

#include "platform/Keys.h"

uint16_t VirtualKeyOf(const QKeyEvent* event);  // 0 for keys without a code
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
