#include "app/iuiSh_ColCutM31.h"

#include <cstdlib>
#include <string>

#include "environ/indEnviron.h"
#include "core/TextHelpers.h"
#include "platform/Label.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellObj.h"
#include "transceiver/BankLabel.h"
#include "transceiver/MainAccess.h"

const char* iuiSh_ColCutM31::SetParamText(const char* text)
{
    std::string trimmed = text ? text : "";
    size_t first = 0, last = trimmed.size();
    while (first < last && static_cast<unsigned char>(trimmed[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(trimmed[last - 1]) <= ' ')
        --last;
    trimmed = trimmed.substr(first, last - first);
    char* field = SplitField(trimmed.c_str(), ',', 0);
    Bank = field ? std::atoi(field) : 0;
    std::free(field);
    field = SplitField(trimmed.c_str(), ',', 1);
    NumberOffset = field ? std::atoi(field) : 0;
    std::free(field);
    return iuiSh_ColCut::SetParamText(text);
}

void iuiSh_ColCutM31::StyleKey(const char* group)
{
    iuiSh_ColCut::StyleKey(group);
    std::string title;
    if (Bank >= 0 && Bank <= 9 && MainAccessor) {
        char label[16] = {};
        BankLabel(MainAccessor->CurrentImageData(), Bank, label, 1);
        title = label;
    } else if (Bank == 10) {
        title = " Recall";
    }
    if (title.empty())
        return;
    TitleString = std::make_unique<std::string>(title);
    if (TitleLabel)
        TitleLabel->SetCaption(title);
}

bool iuiSh_ColCutM31::IsCutItem(const cmcCellObj* cell)
{
    const int model = Environ.ModelType;
    const bool noWx = model / 2 == 0;
    const bool small = (model & 1) == 0;
    switch (cell->Item) {
    case CL_Mch_WxCh:
    case CL_Misc_SeparatorPillar_RX:
        return noWx;
    case CL_Mch_Freq:
    case CL_Mch_FreqT:
    case CL_Misc_QuarterPillar_TX:
        return small;
    case CL_Mch_FreqRT:
        return !small;
    case CL_Mch_Dup:
    case CL_Misc_SeparatorPillar_DUP:
        return small || Environ.OptU == 0;
    case CL_Mch_Name:
    case CL_Misc_SeparatorPillar_Name:
        return Environ.OptK == 0;
    case CL_Misc_SeparatorPillar_RT:
        return true;
    default:
        return false;
    }
}
