/*
 * Shows the application's icon in a label and gives the control the icon's size; until then it has
 * zero size.
 */
#include "platform/Image.h"

#include <QLabel>
#include <QPixmap>

#include "platform/BuiltinIcons.h"

namespace {

QLabel* LabelOf(const TImage* image)
{
    return static_cast<QLabel*>(image->Widget());
}

}  // namespace

TImage::TImage(TWinControl* owner) : TWinControl(owner, new QLabel)
{
    SetBounds(0, 0, 0, 0);
}

void TImage::ShowApplicationIcon()
{
    QLabel* label = LabelOf(this);
    const QImage* icon = ApplicationIcon();
    // Without an icon, the earlier picture and bounds both stay, so they still match.
    if (!label || !icon)
        return;
    label->setPixmap(QPixmap::fromImage(*icon));
    SetBounds(Left(), Top(), icon->width(), icon->height());
}

bool TImage::Empty() const
{
    QLabel* label = LabelOf(this);
    return !label || label->pixmap().isNull();
}
