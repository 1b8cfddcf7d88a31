/*
 * Draws through a QPainter that stays open from BeginPaint to EndPaint. The drawing methods fetch
 * it from Painter(), which first brings its font and pen up to date with Font, and they draw
 * nothing when it returns null. Measuring text works without a painter too, from the font alone.
 */
#include "platform/PainterCanvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <QImage>
#include <QPen>
#include <QPolygon>

#include <algorithm>

#include <vector>

#include "platform/AnsiText.h"
#include "platform/ImageList.h"
#include "platform/QtBridge.h"

struct TPainterCanvas::State {
    QPaintDevice* Device = nullptr;
    QPainter Painter;
    bool HaveFont = false;
    TFont AppliedFont;  // the font the painter holds, to skip needless rebuilding
};

namespace {

// Colour is left out: it does not affect the font, and Painter() sets it on the pen at each call.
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
    // Opening a painter resets its font to the device's, so the remembered one no longer holds.
    m_state->HaveFont = false;
}

bool TPainterCanvas::EndPaint()
{
    // With no painter open there is nothing to finish, and that counts as success.
    const bool ended = !m_state->Painter.isActive() || m_state->Painter.end();
    m_state->Device = nullptr;
    return ended;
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
    // Set on each call, because LineTo and TextOut leave their own pen behind.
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

void TPainterCanvas::FillRect(const TRect& rect)
{
    QPainter* painter = Painter();
    // Right and Bottom lie just outside the area: Left 10 and Right 15 fill five columns, and
    // equal edges fill none.
    if (!painter || Brush.Style == bsClear || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    painter->fillRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                      ToQColor(Brush.Color));
}

void TPainterCanvas::MoveTo(int x, int y)
{
    TCanvas::MoveTo(x, y);
}

void TPainterCanvas::LineTo(int x, int y)
{
    // As on the original platform the end point itself is not drawn.
    if (QPainter* painter = Painter()) {
        // Qt draws both ends of a thin line, so it is stopped one step short on each axis that
        // moves: from (0,0) to (10,0) dx is 1 and the last pixel is (9,0). A line of no length
        // draws nothing.
        int dx = (x > m_penX) - (x < m_penX), dy = (y > m_penY) - (y < m_penY);
        if (Pen.Width <= 1 && (dx || dy)) {
            painter->setPen(QPen(ToQColor(Pen.Color), 0));
            painter->drawLine(m_penX, m_penY, x - dx, y - dy);
        } else if (dx || dy) {
            // A flat cap already ends a wide line at the end point, so it needs no shortening.
            painter->setPen(QPen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::FlatCap));
            painter->drawLine(m_penX, m_penY, x, y);
        }
    }
    TCanvas::LineTo(x, y);
}

void TPainterCanvas::TextOut(int x, int y, const std::string& text)
{
    QPainter* painter = Painter();
    if (!painter || text.empty())
        return;
    QString qtext = AnsiToQString(text);
    QFontMetrics metrics = painter->fontMetrics();
    if (Brush.Style == bsSolid)
        painter->fillRect(QRect(x, y, metrics.horizontalAdvance(qtext), metrics.height()), ToQColor(Brush.Color));
    painter->setPen(ToQColor(Font.Color));
    // The caller gives the top of the text but Qt wants the baseline: with y 20 and an ascent of
    // 12 it is drawn at 32.
    painter->drawText(x, y + metrics.ascent(), qtext);
}

void TPainterCanvas::Polygon(const TPoint* points, int count)
{
    QPainter* painter = Painter();
    if (!painter || !points || count < 2)
        return;
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].X, points[i].Y);
    // Antialiasing and the brush would otherwise carry over to whatever is drawn next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // At least 1, since Qt takes width 0 as a cosmetic pen that ignores scaling.
    painter->setPen(QPen(ToQColor(Pen.Color), std::max(1, Pen.Width), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    if (Brush.Style == bsClear)
        painter->setBrush(Qt::NoBrush);
    else
        painter->setBrush(ToQColor(Brush.Color));
    painter->drawPolygon(polygon);
    painter->restore();
}

void TPainterCanvas::DrawImage(int x, int y, const TImageList& images, int index)
{
    QPainter* painter = Painter();
    const QImage* image = images.ImageAt(index);
    if (painter && image)
        painter->drawImage(x, y, *image);
}

void TPainterCanvas::SetClipRect(const TRect& rect)
{
    QPainter* painter = Painter();
    if (!painter)
        return;
    // An empty rectangle lifts the clipping; it does not hide everything.
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        painter->setClipping(false);
    else
        painter->setClipRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top));
}
