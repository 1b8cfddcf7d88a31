/*
 * Turns a left-button drag on the bar into width changes of the control it sizes. A press records
 * the pointer's global x, and each move hands the difference to DragBy, which clamps the width and
 * has the parent realign.
 */
#include "platform/Splitter.h"

#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

TSplitter::TSplitter(TWinControl* owner) : TWinControl(owner)
{
    Widget()->setCursor(Qt::SizeHorCursor);
    SetBounds(0, 0, 3, 100);
}

void TSplitter::DragBy(int dx)
{
    if (!m_sized || dx == 0)
        return;
    // Leaves room for the bar and m_minSize: a 400 px parent with a 3 px bar and minimum 8 gives
    // 389.
    int limit = Parent() ? Parent()->ClientWidth() - Width() - m_minSize : m_sized->Width() + dx;
    int width = std::max(m_minSize, std::min(m_sized->Width() + dx, std::max(m_minSize, limit)));
    m_sized->SetWidth(width);
    if (Parent())
        Parent()->AlignControls();
}

bool TSplitter::WidgetEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            m_lastX = int(mouse->globalPosition().x());
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            int x = int(static_cast<QMouseEvent*>(event)->globalPosition().x());
            int before = m_sized ? m_sized->Width() : 0;
            DragBy(x - m_lastX);
            // Advances only by the width really gained, so after a limit the pointer must return
            // to the bar before the width changes again.
            m_lastX += (m_sized ? m_sized->Width() : 0) - before;
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return TWinControl::WidgetEvent(event);
}
