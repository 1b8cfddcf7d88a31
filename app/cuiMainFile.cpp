// The file commands of the main controller. Until they are built each one
// does nothing and reports failure, so that no caller takes data for saved.
#include "app/cuiMain.h"

void cuiMain::FileNew() {}

void cuiMain::FileOpenDialog() {}

int32_t cuiMain::OpenFile(const std::string&)
{
    return 1;
}

int32_t cuiMain::SaveFile(const std::string&)
{
    return 1;
}

int32_t cuiMain::FileSaveAsDialog()
{
    return 1;
}
