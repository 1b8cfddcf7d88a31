/*
 * Draws a panel with two bevels and keeps an inner client widget clear of them. Changes to a bevel
 * or the border, and resizes, go through ApplyFrame, which sets up the QFrame for the outer bevel
 * and places the client. The inner bevel is painted by hand.
 */
#include "platform/Panel.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

#include <algorithm>

#include "platform/QtBridge.h"

TPanel::TPanel(TWinControl* owner) : TWinControl(owner, new QFrame), m_client(new QWidget(Widget()))
{
    Widget()->setAutoFillBackground(true);
    ApplyFrame();
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    m_bevelOuter = bevel;
    ApplyFrame();
}

void TPanel::SetBevelInner(TBevelCut bevel)
{
    m_bevelInner = bevel;
    ApplyFrame();
    // Going from lowered to raised moves nothing, so the repaint is asked for outright.
    Widget()->update();
}

void TPanel::SetBevelWidth(int width)
{
    m_bevelWidth = std::max(1, width);
    ApplyFrame();
}

void TPanel::SetBorderWidth(int width)
{
    m_borderWidth = std::max(0, width);
    ApplyFrame();
}

void TPanel::SetColor(TColor colour)
{
    m_color = colour;
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    Widget()->setPalette(palette);
}

QWidget* TPanel::ClientWidget() const
{
    return m_client;
}

void TPanel::ApplyFrame()
{
    auto* frame = static_cast<QFrame*>(Widget());
    if (m_bevelOuter == bvNone) {
        frame->setFrameStyle(QFrame::NoFrame);
    } else {
        frame->setFrameStyle(QFrame::Panel | (m_bevelOuter == bvLowered ? QFrame::Sunken : QFrame::Raised));
        frame->setLineWidth(m_bevelWidth);
    }
    // With both bevels on, a bevel width of 2 and a border of 3, this is 2 + 3 + 2 = 7, so a 100
    // by 40 panel leaves the client 86 by 26.
    int inset = (m_bevelOuter == bvNone ? 0 : m_bevelWidth) + m_borderWidth +
                (m_bevelInner == bvNone ? 0 : m_bevelWidth);
    QRect inner = frame->rect().adjusted(inset, inset, -inset, -inset);
    // A panel smaller than its bevels gives the client size zero, not a negative one.
    m_client->setGeometry(inner.x(), inner.y(), std::max(0, inner.width()), std::max(0, inner.height()));
}

// Inside the outer bevel and the border, shaded as the frame shades the outer one.
void TPanel::PaintInnerBevel()
{
    if (m_bevelInner == bvNone)
        return;
    QWidget* widget = Widget();
    // The same sum as in ApplyFrame without the inner bevel itself; the two must stay in step, or
    // the client would cover the bevel.
    int inset = (m_bevelOuter == bvNone ? 0 : m_bevelWidth) + m_borderWidth;
    QRect rect = widget->rect().adjusted(inset, inset, -inset, -inset);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    QPainter painter(widget);
    qDrawShadePanel(&painter, rect, widget->palette(), m_bevelInner == bvLowered, m_bevelWidth);
}

bool TPanel::WidgetEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        ApplyFrame();
    if (event->type() == QEvent::Paint)
        PaintInnerBevel();  // the frame then draws the outer bevel
    return TWinControl::WidgetEvent(event);
}
