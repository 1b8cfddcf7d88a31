#include "sheets/clsSheeRowAtr.h"

clsSheeRowAtr::Entry& clsSheeRowAtr::At(int32_t index)
{
    if (index >= Capacity())
        m_entries.resize(std::size_t(index + index / 2 + 1));
    return m_entries[std::size_t(index)];
}
