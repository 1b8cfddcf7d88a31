#pragma once

#include <memory>
#include <string>

#include "platform/Canvas.h"

class QPaintDevice;
class QPainter;

// The canvas over a paint device: the image canvas now, the widget and
// printer canvases later share its drawing and measuring.
class TPainterCanvas : public TCanvas {
public:
    ~TPainterCanvas() override;

    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;

    void FillRect(const TRect& rect) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const std::string& text) override;
    void Polygon(const TPoint* points, int count) override;
    void DrawImage(int x, int y, const TImageList& images, int index) override;
    void SetClipRect(const TRect& rect) override;

protected:
    TPainterCanvas();
    // The device to draw on; a painter is opened on it for the canvas's life
    // (or until EndPaint, which tells whether the device finished what was
    // drawn; a printer may not).
    void BeginPaint(QPaintDevice* device);
    bool EndPaint();
    QPainter* Painter();  // with Font applied; null when not painting

private:
    struct State;
    std::unique_ptr<State> m_state;
};
