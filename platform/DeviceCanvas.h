#pragma once

#include "platform/PainterCanvas.h"

class QPaintDevice;

// The canvas of a widget being painted or of a printer page: it draws only
// between Begin and End, and measures at any time.
class TDeviceCanvas : public TPainterCanvas {
public:
    TDeviceCanvas() = default;
    ~TDeviceCanvas() override;

    // Platform-internal.
    void Begin(QPaintDevice* device);
    bool End();  // false when the device could not finish the drawing
    bool Drawing();
};
