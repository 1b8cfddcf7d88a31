/*
 * Grabs a widget into a 32-bit image once, at construction, and answers size, pixel and save
 * requests from that copy, so later changes on screen do not show in it.
 */
#include "platform/ControlPicture.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/AnsiText.h"
#include "platform/QtBridge.h"
#include "platform/WinControl.h"

struct TControlPicture::Image {
    QImage Pixels;
};

TControlPicture::TControlPicture(TWinControl* control) : m_image(std::make_unique<Image>())
{
    // Without a control or widget the image stays null: the size is 0 by 0, Pixel gives black and
    // SavePng returns false.
    if (control && control->Widget())
        m_image->Pixels = control->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Defined here because unique_ptr needs the complete Image to delete it.
TControlPicture::~TControlPicture() = default;

int TControlPicture::Width() const
{
    return m_image->Pixels.width();
}

int TControlPicture::Height() const
{
    return m_image->Pixels.height();
}

TColor TControlPicture::Pixel(int x, int y) const
{
    if (!m_image->Pixels.valid(x, y))
        return clBlack;
    return FromQColor(QColor(m_image->Pixels.pixel(x, y)));
}

bool TControlPicture::SavePng(const std::string& path)
{
    return !m_image->Pixels.isNull() && m_image->Pixels.save(AnsiToQString(path), "PNG");
}
