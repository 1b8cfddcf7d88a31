/*
 * Turns the widget's paint events into OnPaint calls, with the canvas open on the widget only
 * between Begin and End.
 */
#include "platform/PaintBox.h"

#include <QEvent>
#include <QWidget>

#include "platform/DeviceCanvas.h"

TPaintBox::TPaintBox(TWinControl* owner) : TWinControl(owner), m_canvas(std::make_unique<TDeviceCanvas>())
{
    // Everything it shows comes from OnPaint.
    Widget()->setAttribute(Qt::WA_OpaquePaintEvent);
    SetBounds(0, 0, 105, 105);
}

TPaintBox::~TPaintBox() = default;

TCanvas* TPaintBox::Canvas()
{
    return m_canvas.get();
}

bool TPaintBox::WidgetEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        if (OnPaint) {
            m_canvas->Begin(Widget());
            OnPaint();
            m_canvas->End();
        }
        // Handled even when OnPaint is empty, so the base class is not given paint events.
        return true;
    }
    return TWinControl::WidgetEvent(event);
}
