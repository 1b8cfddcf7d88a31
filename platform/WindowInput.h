#pragma once

// Platform-internal: what the window system does with whole windows, done
// as on the original platform where X11 and the toolkit differ.
//
// - Alt+F4 that no shortcut takes asks the window that has the focus to
//   close, as a window manager does (without one the program gets the key).
// - A window that takes no input (disabled, or held by a modal window) that
//   becomes the active one, by a click on it or otherwise, hands the
//   activation on to the window that holds the input: the modal window, else
//   the one that was active or shown last. The keys then go where the user
//   can answer them.

class QEvent;
class QObject;

// Once, from the application object.
void WatchWindowInput();
// A close of the window that the user asked for (the window manager's, or
// Alt+F4), not the program's.
bool IsUserClose(const QObject* window, const QEvent* event);
