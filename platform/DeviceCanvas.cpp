#include "platform/DeviceCanvas.h"

TDeviceCanvas::~TDeviceCanvas()
{
    EndPaint();
}

void TDeviceCanvas::Begin(QPaintDevice* device)
{
    BeginPaint(device);
}

void TDeviceCanvas::End()
{
    EndPaint();
}

bool TDeviceCanvas::Drawing()
{
    return Painter() != nullptr;
}
