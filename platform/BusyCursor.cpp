/*
 * Counts nested busy periods and, while a QApplication exists, stacks one wait cursor per object,
 * so the hourglass lasts until the outermost ends.
 */
#include "platform/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace {
int depth = 0;

bool HaveGui()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
}  // namespace

TBusyCursor::TBusyCursor()
{
    ++depth;
    if (HaveGui())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TBusyCursor::~TBusyCursor()
{
    --depth;
    if (HaveGui())
        QApplication::restoreOverrideCursor();
}

int TBusyCursor::Depth()
{
    return depth;
}
