#include "platform/PainterCanvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include "platform/AnsiText.h"
#include "platform/QtBridge.h"

struct TPainterCanvas::State {
    QPaintDevice* Device = nullptr;
    QPainter Painter;
    bool HaveFont = false;
    TFont AppliedFont;  // the font the painter holds, to skip needless rebuilding
};

namespace {

bool SameFont(const TFont& a, const TFont& b)
{
    return a.Height() == b.Height() && a.Name == b.Name && a.Style == b.Style && a.Pitch == b.Pitch &&
           a.Charset == b.Charset && a.PixelsPerInch() == b.PixelsPerInch();
}

}  // namespace

TPainterCanvas::TPainterCanvas() : m_state(std::make_unique<State>()) {}

TPainterCanvas::~TPainterCanvas()
{
    EndPaint();
}

void TPainterCanvas::BeginPaint(QPaintDevice* device)
{
    EndPaint();
    m_state->Device = device;
    if (device)
        m_state->Painter.begin(device);
    m_state->HaveFont = false;
}

void TPainterCanvas::EndPaint()
{
    if (m_state->Painter.isActive())
        m_state->Painter.end();
    m_state->Device = nullptr;
}

QPainter* TPainterCanvas::Painter()
{
    if (!m_state->Painter.isActive())
        return nullptr;
    if (!m_state->HaveFont || !SameFont(m_state->AppliedFont, Font)) {
        m_state->Painter.setFont(ToQFont(Font));
        m_state->AppliedFont = Font;
        m_state->HaveFont = true;
    }
    m_state->Painter.setPen(ToQColor(Font.Color));
    return &m_state->Painter;
}

int TPainterCanvas::TextWidth(const std::string& text)
{
    if (QPainter* painter = Painter())
        return painter->fontMetrics().horizontalAdvance(AnsiToQString(text));
    return QFontMetrics(ToQFont(Font)).horizontalAdvance(AnsiToQString(text));
}

int TPainterCanvas::TextHeight(const std::string&)
{
    if (QPainter* painter = Painter())
        return painter->fontMetrics().height();
    return QFontMetrics(ToQFont(Font)).height();
}
