/*
 * Answers with the fixed test geometry when it is set, else with the toolkit's primary screen,
 * else with 1024 by 768. Work area and screen size are fixed separately, so setting one leaves the
 * other real.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>

namespace {

std::optional<TRect> g_workArea;
std::optional<TRect> g_screenSize;

TRect FromQRect(const QRect& rect)
{
    // QRect::right() is left + width - 1, but TRect's Width is Right - Left: left 10 and width 100
    // must give Right 110, not 109.
    return TRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QScreen* Primary()
{
    return QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
}

}  // namespace

TRect GetWorkArea()
{
    if (g_workArea)
        return *g_workArea;
    if (QScreen* screen = Primary())
        return FromQRect(screen->availableGeometry());
    return TRect{0, 0, 1024, 768};
}

int ScreenWidth()
{
    if (g_screenSize)
        return g_screenSize->Width();
    if (QScreen* screen = Primary())
        return screen->geometry().width();
    return 1024;
}

int ScreenHeight()
{
    if (g_screenSize)
        return g_screenSize->Height();
    if (QScreen* screen = Primary())
        return screen->geometry().height();
    return 768;
}

void SetWorkAreaForTest(const TRect& area)
{
    g_workArea = area;
}

void SetScreenSizeForTest(int width, int height)
{
    g_screenSize = TRect{0, 0, width, height};
}

void ResetScreenForTest()
{
    g_workArea.reset();
    g_screenSize.reset();
}
