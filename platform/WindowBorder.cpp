/*
 * Maps a border style and caption icons to toolkit window flags and puts them on a widget.
 * ApplyWindowBorder changes the flags only when they differ, so an unchanged border never hides
 * the window.
 */
#include "platform/WindowBorder.h"

#include <QWidget>

Qt::WindowFlags BorderWindowFlags(Qt::WindowType kind, TBorderStyle style, TBorderIcons icons)
{
    if (style == bsNone)
        return Qt::Window | Qt::FramelessWindowHint;
    const bool tool = style == bsToolWindow || style == bsSizeToolWin;
    // Customised: the window manager is told of the boxes named here only.
    Qt::WindowFlags flags = (tool ? Qt::Tool : kind) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Without biSystemMenu the caption gets no box at all, so biMinimize and biMaximize have no
    // effect.
    if (!(icons & biSystemMenu))
        return flags;
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (tool || style == bsDialog)
        return flags;
    if (icons & biMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (icons & biMaximize)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

bool BorderFixesSize(TBorderStyle style)
{
    return style == bsSingle || style == bsDialog || style == bsToolWindow;
}

void ApplyWindowBorder(QWidget* window, Qt::WindowType kind, TBorderStyle style, TBorderIcons icons)
{
    if (!window)
        return;
    // Must come before the flags comparison: bsSingle and a sizeable style can give equal flags,
    // and the early return would leave the old size limit in place.
    if (!BorderFixesSize(style) && window->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    const Qt::WindowFlags flags = BorderWindowFlags(kind, style, icons);
    if (window->windowFlags() == flags)
        return;
    // New flags take the window off the screen.
    const bool shown = window->isVisible();
    window->setWindowFlags(flags);
    if (shown)
        window->show();
}
