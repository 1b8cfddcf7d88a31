#include "platform/BuiltinIcons.h"

#include <QImage>

#include <vector>

#include "resources/icon_bank.xpm"
#include "resources/icon_error.xpm"
#include "resources/icon_folder.xpm"
#include "resources/icon_information.xpm"
#include "resources/icon_new.xpm"
#include "resources/icon_open.xpm"
#include "resources/icon_page.xpm"
#include "resources/icon_print.xpm"
#include "resources/icon_read.xpm"
#include "resources/icon_save.xpm"
#include "resources/icon_warning.xpm"
#include "resources/icon_write.xpm"

namespace {

using Xpm = const char* const*;

std::vector<QImage> Load(std::initializer_list<Xpm> sources)
{
    std::vector<QImage> images;
    for (Xpm source : sources)
        images.push_back(source ? QImage(source).convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage());
    return images;
}

}  // namespace

const QImage* BuiltinIcon(TBuiltinIconSet set, int index)
{
    // Tree: the model page, "Memory CH", the other nodes, a spare, then the warning and error marks.
    static const std::vector<QImage> tree =
        Load({icon_bank, icon_folder, icon_page, icon_page, icon_warning, icon_error});
    // Tool bar: file commands, print, four port slots, clone commands.
    static const std::vector<QImage> bar = Load({icon_new, icon_open, icon_save, icon_print, nullptr, nullptr,
                                                 nullptr, icon_read, icon_write, icon_information});
    const std::vector<QImage>* images = set == bisTree ? &tree : set == bisToolBar ? &bar : nullptr;
    if (!images || index < 0 || index >= static_cast<int>(images->size()))
        return nullptr;
    const QImage& image = (*images)[static_cast<size_t>(index)];
    return image.isNull() ? nullptr : &image;
}
