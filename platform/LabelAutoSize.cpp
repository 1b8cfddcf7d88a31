/*
 * Resizes a label to its QLabel's size hint, leaving its top left corner in place; a null label is
 * ignored.
 */
#include "platform/LabelAutoSize.h"

#include <QLabel>

#include "platform/Label.h"

void AutoSizeLabel(TLabel* label)
{
    auto* widget = label ? static_cast<QLabel*>(label->Widget()) : nullptr;
    if (!widget)
        return;
    // Applies pending style and font settings first, since the size hint depends on them.
    widget->ensurePolished();
    const QSize size = widget->sizeHint();
    label->SetBounds(label->Left(), label->Top(), size.width(), size.height());
}
