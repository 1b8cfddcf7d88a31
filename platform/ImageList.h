#pragma once

#include <memory>

#include "platform/BuiltinIcons.h"

class QImage;

// A row of equally sized images, drawn onto a canvas by index.
class TImageList {
public:
    TImageList(int width = 16, int height = 16);
    ~TImageList();
    TImageList(const TImageList&) = delete;
    TImageList& operator=(const TImageList&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const;

    // The marks of sheet cells: 0 to 3 plain placeholders, 4 the warning
    // (a yellow triangle with '!'), 5 the error (a white cross on red).
    void AddMarkImages();
    // Appends one of the program's own icons, scaled to the list's size, and
    // returns its index; where the set has none a blank image keeps the place.
    int AddBuiltinIcon(TBuiltinIconSet set, int index);

    // Platform-internal: the image at an index, null outside the list.
    const QImage* ImageAt(int index) const;

private:
    struct Images;
    std::unique_ptr<Images> m_images;
    int m_width, m_height;
};
