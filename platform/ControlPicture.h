#pragma once

#include <memory>
#include <string>

#include "platform/Colour.h"

class TWinControl;

// What a control shows, with its children, taken as a picture.
class TControlPicture {
public:
    explicit TControlPicture(TWinControl* control);
    ~TControlPicture();

    int Width() const;
    int Height() const;
    TColor Pixel(int x, int y) const;        // 0x00BBGGRR; black outside
    bool SavePng(const std::string& path);   // ANSI path

private:
    struct Image;
    std::unique_ptr<Image> m_image;
};
