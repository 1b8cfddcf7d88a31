#pragma once

// Platform-internal: a window's border as the toolkit's window flags, which
// the toolkit hands on to the window manager (the Motif hints among them).

#include <Qt>

#include "platform/BorderStyle.h"

class QWidget;

// The flags of a window of the kind given (Qt::Window, Qt::Dialog) with this
// border: the caption boxes it has and no other.
Qt::WindowFlags BorderWindowFlags(Qt::WindowType kind, TBorderStyle style, TBorderIcons icons);
// A border that keeps the window at the size the program gives it. A window
// without a frame has nothing to be resized by and needs none.
bool BorderFixesSize(TBorderStyle style);
// Gives the window of that kind the flags of the border; a window on screen
// stays there, and one whose border stops fixing its size is free again.
void ApplyWindowBorder(QWidget* window, Qt::WindowType kind, TBorderStyle style, TBorderIcons icons);
