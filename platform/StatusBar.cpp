/*
 * Lays panels side by side and paints them in two passes. QPainter first draws the background,
 * bevels and texts; then, if OnDrawPanel is set, m_canvas opens on the same widget and the handler
 * draws the owner-drawn panels. Both passes take their geometry from PanelRect, so they agree on
 * where a panel lies.
 */
#include "platform/StatusBar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "platform/AnsiText.h"
#include "platform/DeviceCanvas.h"
#include "platform/QtBridge.h"

TStatusBar::TStatusBar(TWinControl* owner) : TWinControl(owner), m_canvas(std::make_unique<TDeviceCanvas>())
{
    // Paint fills the whole widget itself, so Qt need not erase the background first.
    Widget()->setAttribute(Qt::WA_OpaquePaintEvent);
    SetBounds(0, 0, 200, HeightForFont());
}

int TStatusBar::HeightForFont() const
{
    // A font height of 16 gives 22; one of 12 would give 18 and is raised to 19.
    return std::max(19, QFontMetrics(Widget()->font()).height() + 6);
}

// Defined here because the header only forward-declares TDeviceCanvas, and unique_ptr needs the
// complete type to delete it.
TStatusBar::~TStatusBar() = default;

TStatusPanel* TStatusBar::Panel(int index) const
{
    if (index < 0 || index >= PanelCount())
        return nullptr;
    return m_panels[size_t(index)].get();
}

int TStatusBar::IndexOf(const TStatusPanel* panel) const
{
    for (int i = 0; i < PanelCount(); ++i)
        if (m_panels[size_t(i)].get() == panel)
            return i;
    return -1;
}

TStatusPanel* TStatusBar::AddPanel()
{
    return InsertPanel(PanelCount());
}

TStatusPanel* TStatusBar::InsertPanel(int index)
{
    index = std::clamp(index, 0, PanelCount());
    // Each panel is its own heap object, so panel pointers handed out earlier stay valid when the
    // vector shifts or reallocates; only the indexes change.
    auto it = m_panels.insert(m_panels.begin() + index, std::make_unique<TStatusPanel>());
    Invalidate();
    return it->get();
}

TRect TStatusBar::PanelRect(int index) const
{
    // Negative widths count as 0. With widths 50, 80 and 50 on a 300 px bar, panel 2 starts at 130
    // and stretches to 300.
    int left = 0;
    for (int i = 0; i < index && i < PanelCount(); ++i)
        left += std::max(0, m_panels[size_t(i)]->Width);
    TStatusPanel* panel = Panel(index);
    int width = panel ? std::max(0, panel->Width) : 0;
    // The last panel takes what is left of the bar.
    if (index == PanelCount() - 1)
        width = std::max(width, ClientWidth() - left);
    return TRect{left, 0, left + width, ClientHeight()};
}

TCanvas* TStatusBar::Canvas()
{
    // Outside painting it measures in the font the panels are drawn in.
    if (!m_canvas->Drawing())
        m_canvas->Font = InheritedFont();
    return m_canvas.get();
}

void TStatusBar::Paint()
{
    QWidget* widget = Widget();
    {
        // Qt allows one active painter per widget, so the enclosing block ends this one before
        // m_canvas begins.
        QPainter painter(widget);
        painter.fillRect(widget->rect(), ToQColor(clBtnFace));
        painter.setPen(ToQColor(clBtnText));
        for (int i = 0; i < PanelCount(); ++i) {
            const TStatusPanel& panel = *m_panels[size_t(i)];
            TRect r = PanelRect(i);
            if (panel.Bevel != pbNone) {
                painter.setPen(ToQColor(panel.Bevel == pbLowered ? clBtnShadow : clBtnHighlight));
                // The outline covers one pixel more than the size given to drawRect, so this
                // leaves one pixel free at the right, top and bottom of the panel.
                painter.drawRect(r.Left, r.Top + 1, r.Width() - 2, r.Height() - 3);
                painter.setPen(ToQColor(clBtnText));
            }
            if (panel.Style == psText && !panel.Text.empty())
                painter.drawText(QRect(r.Left + 3, r.Top, std::max(0, r.Width() - 6), r.Height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, AnsiToQString(panel.Text));
        }
    }
    if (!OnDrawPanel)
        return;
    // Owner-drawn panels start from the bar's font, which is its form's.
    m_canvas->Font = InheritedFont();
    m_canvas->Begin(widget);
    for (int i = 0; i < PanelCount(); ++i) {
        TStatusPanel* panel = m_panels[size_t(i)].get();
        if (panel->Style != psOwnerDraw)
            continue;
        TRect r = PanelRect(i);
        if (r.Width() <= 0)
            continue;
        TRect inner{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
        m_canvas->SetClipRect(r);
        OnDrawPanel(this, panel, inner);
    }
    m_canvas->End();
}

bool TStatusBar::WidgetEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        Paint();
        return true;
    case QEvent::FontChange:
        // The bar's height follows the font it shows.
        SetHeight(HeightForFont());
        break;
    case QEvent::Resize: {
        bool eaten = TWinControl::WidgetEvent(event);
        if (OnResize)
            OnResize(this);
        // The last panel's width depends on the bar's, so a resize has to redraw it.
        Invalidate();
        return eaten;
    }
    default:
        break;
    }
    return TWinControl::WidgetEvent(event);
}
