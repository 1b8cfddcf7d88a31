/*
 * Keeps equally sized premultiplied ARGB images in one vector and hands them out by index. The Add
 * methods append to it: the two marks are painted here with QPainter, the built-in icons are
 * scaled to fit. An image's index is its place in the order of the calls.
 */
#include "platform/ImageList.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <vector>

struct TImageList::Images {
    std::vector<QImage> List;
};

namespace {

QImage Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size holds uninitialised pixels, so it is cleared before anything is
    // painted on it.
    image.fill(Qt::transparent);
    return image;
}

QImage WarningMark(int width, int height)
{
    QImage image = Blank(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double w = width, h = height;
    QPolygonF triangle;
    // The half-pixel inset keeps the one-pixel outline inside the image.
    triangle << QPointF(w / 2, 0.5) << QPointF(w - 0.5, h - 0.5) << QPointF(0.5, h - 0.5);
    painter.setPen(QPen(QColor(0x80, 0x60, 0x00), 1.0));
    painter.setBrush(QColor(0xFF, 0xD0, 0x00));
    painter.drawPolygon(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Bar and dot of the '!': at 16x16 the bar covers y 4.8 to 11.2 and the dot y 12.16 to 14.24,
    // both x 7 to 9.
    painter.drawRect(QRectF(w / 2 - 1, h * 0.3, 2, h * 0.4));
    painter.drawRect(QRectF(w / 2 - 1, h * 0.76, 2, h * 0.13));
    return image;
}

QImage ErrorMark(int width, int height)
{
    QImage image = Blank(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double w = width, h = height;
    painter.setPen(QPen(QColor(0x80, 0x00, 0x00), 1.0));
    painter.setBrush(QColor(0xE0, 0x10, 0x10));
    painter.drawEllipse(QRectF(0.5, 0.5, w - 1, h - 1));
    // The stroke grows with the width but stays at least 2 thick: 2 at width 16, 4 at width 32.
    painter.setPen(QPen(Qt::white, std::max(2.0, w / 8), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(w * 0.3, h * 0.3), QPointF(w * 0.7, h * 0.7));
    painter.drawLine(QPointF(w * 0.7, h * 0.3), QPointF(w * 0.3, h * 0.7));
    return image;
}

}  // namespace

// Sizes below 1 become 1, since a QImage without area is null and cannot be painted on.
TImageList::TImageList(int width, int height)
    : m_images(std::make_unique<Images>()), m_width(std::max(1, width)), m_height(std::max(1, height))
{
}

// Defined here because unique_ptr needs the complete Images type to delete it.
TImageList::~TImageList() = default;

int TImageList::Count() const
{
    return int(m_images->List.size());
}

// The marks get indices 0 to 5 only when the list is still empty at this call.
void TImageList::AddMarkImages()
{
    for (int i = 0; i < 4; ++i)
        m_images->List.push_back(Blank(m_width, m_height));
    m_images->List.push_back(WarningMark(m_width, m_height));
    m_images->List.push_back(ErrorMark(m_width, m_height));
}

// The pointer leads into the vector, so a later Add call may leave it dangling; use it at once.
const QImage* TImageList::ImageAt(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &m_images->List[size_t(index)];
}

int TImageList::AddBuiltinIcon(TBuiltinIconSet set, int index)
{
    const QImage* icon = BuiltinIcon(set, index);
    if (!icon) {
        m_images->List.push_back(Blank(m_width, m_height));
        return Count() - 1;
    }
    QImage image = icon->size() == QSize(m_width, m_height)
                       ? *icon
                       : icon->scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_images->List.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return Count() - 1;
}
