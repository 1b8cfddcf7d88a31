#pragma once

// Platform-internal: what the window system does with whole windows, done
// as on the original platform where X11 and the toolkit differ.
//
// - Alt+F4 that no shortcut takes asks the window that has the focus to
//   close, as a window manager does (without one the program gets the key).

class QEvent;

// Once, from the application object.
void WatchWindowInput();
// A close the user asked for (the window manager's, or Alt+F4), not the program's.
bool IsUserClose(const QEvent* event);
