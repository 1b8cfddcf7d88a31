#pragma once

#include <memory>
#include <string>

#include "platform/Colour.h"
#include "platform/PainterCanvas.h"

// A canvas over an image of its own, white at first: for tests and for
// drawing off screen.
class TImageCanvas : public TPainterCanvas {
public:
    TImageCanvas(int width, int height);
    ~TImageCanvas() override;

    int ImageWidth() const;
    int ImageHeight() const;
    TColor Pixel(int x, int y) const;        // 0x00BBGGRR
    bool SavePng(const std::string& path);   // path in ANSI; false when it cannot be written

private:
    struct Image;
    std::unique_ptr<Image> m_image;
};
