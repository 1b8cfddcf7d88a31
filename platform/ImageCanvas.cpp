#include "platform/ImageCanvas.h"

#include <QImage>
#include <QPainter>

#include "platform/AnsiText.h"
#include "platform/QtBridge.h"

struct TImageCanvas::Image {
    QImage Pixels;
};

TImageCanvas::TImageCanvas(int width, int height) : m_image(std::make_unique<Image>())
{
    m_image->Pixels = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    m_image->Pixels.fill(Qt::white);
    BeginPaint(&m_image->Pixels);
}

TImageCanvas::~TImageCanvas()
{
    EndPaint();  // before the image goes
}

int TImageCanvas::ImageWidth() const
{
    return m_image->Pixels.width();
}

int TImageCanvas::ImageHeight() const
{
    return m_image->Pixels.height();
}

TColor TImageCanvas::Pixel(int x, int y) const
{
    if (!m_image->Pixels.valid(x, y))
        return clBlack;
    // A painter open on the image may hold drawing back; pixel() sees what is done.
    return FromQColor(QColor(m_image->Pixels.pixel(x, y)));
}

bool TImageCanvas::SavePng(const std::string& path)
{
    // The painter must let go of the image while it is written.
    EndPaint();
    bool saved = m_image->Pixels.save(AnsiToQString(path), "PNG");
    BeginPaint(&m_image->Pixels);
    return saved;
}
