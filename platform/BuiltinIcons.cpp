/*
 * Converts compiled-in XPM pictures to images when a set is first asked for, and paints one
 * further icon in code. Both lookups return pointers into function-local statics, so the images
 * are built once, stay owned here and must not be deleted by the caller.
 */
#include "platform/BuiltinIcons.h"

#include <QImage>
#include <QPainter>

#include <vector>

#include "resources/icon_bank.xpm"
#include "resources/icon_error.xpm"
#include "resources/icon_folder.xpm"
#include "resources/icon_information.xpm"
#include "resources/icon_new.xpm"
#include "resources/icon_open.xpm"
#include "resources/icon_page.xpm"
#include "resources/icon_print.xpm"
#include "resources/icon_read.xpm"
#include "resources/icon_save.xpm"
#include "resources/icon_warning.xpm"
#include "resources/icon_write.xpm"

namespace {

using Xpm = const char* const*;

std::vector<QImage> Load(std::initializer_list<Xpm> sources)
{
    std::vector<QImage> images;
    // A null source still adds an empty image, so later icons keep their index: tool bar index 4
    // is empty, while icon_read stays at 7.
    for (Xpm source : sources)
        images.push_back(source ? QImage(source).convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage());
    return images;
}

}  // namespace

const QImage* BuiltinIcon(TBuiltinIconSet set, int index)
{
    // Tree: the model page, "Memory CH", the other nodes, a spare, then the warning and error marks.
    static const std::vector<QImage> tree =
        Load({icon_bank, icon_folder, icon_page, icon_page, icon_warning, icon_error});
    // Tool bar: file commands, print, four port slots, clone commands.
    static const std::vector<QImage> bar = Load({icon_new, icon_open, icon_save, icon_print, nullptr, nullptr,
                                                 nullptr, icon_read, icon_write, icon_information});
    // A set other than these two, bisNone among them, has no list and so gives null.
    const std::vector<QImage>* images = set == bisTree ? &tree : set == bisToolBar ? &bar : nullptr;
    if (!images || index < 0 || index >= static_cast<int>(images->size()))
        return nullptr;
    const QImage& image = (*images)[static_cast<size_t>(index)];
    return image.isNull() ? nullptr : &image;
}

namespace {

// Drawn rather than stored: a transceiver with its antenna, display and keys,
// and two waves going out.
QImage DrawApplicationIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x30, 0x30, 0x30));
    painter.drawRoundedRect(QRectF(11.5, 1, 3, 10), 1.2, 1.2);  // antenna

    painter.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    painter.setBrush(QColor(0x40, 0x48, 0x58));
    painter.drawRoundedRect(QRectF(8.5, 9.5, 15, 21), 3, 3);  // body

    painter.setPen(QPen(QColor(0x10, 0x20, 0x10), 1));
    painter.setBrush(QColor(0xA0, 0xD8, 0x90));
    painter.drawRect(QRectF(10.5, 12.5, 11, 6));  // display
    painter.setPen(QPen(QColor(0x20, 0x50, 0x20), 1));
    painter.drawLine(QPointF(12, 15.5), QPointF(20, 15.5));

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE0, 0xE0, 0xE0));
    // Keys start at x 11, 15 and 19 and y 21, 24 and 27; the last ends at 21.5, 29, inside the
    // body.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            painter.drawRect(QRectF(11 + col * 4, 21 + row * 3, 2.5, 2));  // keys

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x20, 0x60, 0xD0), 1.5));
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: both arcs run
    // from -30 to 60 degrees, opening to the right.
    painter.drawArc(QRectF(16, 0, 10, 10), -30 * 16, 90 * 16);
    painter.drawArc(QRectF(14, -3, 17, 16), -30 * 16, 90 * 16);
    return image;
}

}  // namespace

const QImage* ApplicationIcon()
{
    static const QImage icon = DrawApplicationIcon();
    return &icon;
}
