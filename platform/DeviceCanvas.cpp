/*
 * Opens and closes painting through the base canvas; destruction ends a drawing still open.
 */
#include "platform/DeviceCanvas.h"

TDeviceCanvas::~TDeviceCanvas()
{
    EndPaint();
}

void TDeviceCanvas::Begin(QPaintDevice* device)
{
    BeginPaint(device);
}

bool TDeviceCanvas::End()
{
    return EndPaint();
}

bool TDeviceCanvas::Drawing()
{
    return Painter() != nullptr;
}
