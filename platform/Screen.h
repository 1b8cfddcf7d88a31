#pragma once

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

// The desktop work area (the screen less panels) and the screen size in pixels.
TRect GetWorkArea();
int ScreenWidth();
int ScreenHeight();

// Test seams: fixed geometry instead of the real screen's.
void SetWorkAreaForTest(const TRect& area);
void SetScreenSizeForTest(int width, int height);
void ResetScreenForTest();  // back to the real screen
