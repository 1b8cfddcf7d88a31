/*
 * Turns the result codes of data-file access into names and into a warning box for the user.
 */
#include "transceiver/FileErrors.h"

#include "core/Globals.h"

#include "platform/MessageBox.h"

#include <string>

namespace {

// Both tables are indexed by the code itself: their order must follow the enum, and a new code
// needs a word in each and a new upper end in IsKnown.
const char* const Words[] = {"None", "FileOpen", "FileAccess", "Model", "Extra",
                             "MapRev", "Format", "Coverage", "Data", "Newer"};
const char* const Names[] = {"FE_None", "FE_FileOpen", "FE_FileAccess", "FE_Model", "FE_Extra",
                             "FE_MapRev", "FE_Format", "FE_Coverage", "FE_Data", "FE_Newer"};

bool IsKnown(int code)
{
    return code >= FE_None && code <= FE_Newer;
}

}  // namespace

const char* FileErrorName(int code)
{
    return IsKnown(code) ? Names[code] : nullptr;
}

void ShowFileError(int code)
{
    if (!IsKnown(code) || code == FE_None)
        return;
    // Code 3 gives the headline, an empty line and the text of "GI_Mess_FileErr_Model".
    const std::string text = GTex.GetText("GI_Mess_FileErr_Headline") + "\n\n" +
                             GTex.GetText(std::string("GI_Mess_FileErr_") + Words[code]);
    const std::string title = GTex.GetText("GI_Sys_AppTitle");
    MessageBox(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
}
