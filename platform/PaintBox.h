#pragma once

#include <functional>
#include <memory>

#include "platform/Screen.h"
#include "platform/WinControl.h"

class TCanvas;
class TDeviceCanvas;

// A surface its owner draws on in OnPaint. Canvas() draws only inside
// OnPaint; outside it measures. Repaint() paints at once through OnPaint.
class TPaintBox : public TWinControl {
public:
    explicit TPaintBox(TWinControl* owner = nullptr);
    ~TPaintBox() override;

    TCanvas* Canvas();
    TRect ClientRect() const { return TRect{0, 0, ClientWidth(), ClientHeight()}; }

    std::function<void()> OnPaint;

protected:
    bool WidgetEvent(QEvent* event) override;

private:
    std::unique_ptr<TDeviceCanvas> m_canvas;
};
