#pragma once

class QWidget;

// The widths of a window frame on each side, in pixels.
struct TFrameMargins {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Left + Right; }
    int Height() const { return Top + Bottom; }
    bool operator==(const TFrameMargins&) const = default;
};

// The frame the window system has put round a window once shown; false while
// it has told none (before the first map, or without a window manager).
bool ToldFrame(const QWidget* window, TFrameMargins& frame);

// The frame the window manager will put round a top-level window of this
// kind (its window flags, its owner, whether its size is fixed) once it is
// shown, known before it is shown, so that its outer size and its place can
// be right from the start. Without a window manager there is none. False when
// it cannot be told: not on X11, or a window manager that does not say.
bool ExpectedFrame(const QWidget* window, bool fixedSize, TFrameMargins& frame);
