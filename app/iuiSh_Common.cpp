#include "app/iuiSh_Common.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "environ/indEnviron.h"
#include "core/cmcGTex.h"
#include "platform/Label.h"

namespace {

bool StartsWith(const char* text, const char* word)
{
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

// The decimal number of a text once its blanks and control characters are gone.
int32_t TrimmedNumber(const char* text)
{
    std::string value = text ? text : "";
    size_t first = 0, last = value.size();
    while (first < last && static_cast<unsigned char>(value[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(value[last - 1]) <= ' ')
        --last;
    return std::atoi(value.substr(first, last - first).c_str());
}

}  // namespace

const char* iuiSh_Common::SetParamText(const char* text)
{
    const char* stored = cuiSheet::SetParamText(text);
    Page = TrimmedNumber(text);
    return stored;
}

void iuiSh_Common::StyleKey(const char* group)
{
    cuiSheet::StyleKey(group);
    if (Page < 0)
        return;
    std::string title = GTex->GetLine("GI_AppInd_CommonTitle", Page);
    if (title.empty() || title[0] == '#')
        return;
    TitleString = std::make_unique<std::string>(title);
    if (TitleLabel)
        TitleLabel->SetCaption(title);
}

void iuiSh_Common::Directive(const char* group)
{
    const int model = Environ.ModelType;
    bool skip = (StartsWith(group, "Only_Current") && Page != 0) ||
                (StartsWith(group, "Only_WX") && model / 2 == 0) ||
                (StartsWith(group, "Only_M31") && (model & 1) == 0);
    if (skip) {
        const char* blank = std::strchr(group, ' ');
        if (blank && blank[1])
            SkipLines = std::atoi(blank + 1);
        return;
    }
    cuiSheet::Directive(group);
}
