// The file commands of the main controller: New, Open, Save and Save As. A
// command that fails or is cancelled leaves the image, the snapshot, the file
// name, the folder, the recent list, the model and the sheet as they were.
#include "app/cuiMain.h"

#include <filesystem>
#include <system_error>

#include "environ/cmcRecent.h"
#include "environ/indEnviron.h"
#include "core/Globals.h"
#include "platform/BusyCursor.h"
#include "platform/Form.h"
#include "platform/MessageBox.h"
#include "platform/TOpenDialog.h"
#include "platform/TSaveDialog.h"
#include "transceiver/FileErrors.h"
#include "transceiver/MapRules.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/cmcZcfFile.h"
#include "transceiver/datAddrRange.h"

namespace {

// The folder part of a name, its trailing delimiter included; empty for a bare name.
std::string FolderPart(const std::string& name)
{
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string NameOnly(const std::string& name)
{
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Recent entries and the title hold full names, whatever form the name came in.
std::string FullPath(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return name;
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(name, error);
    return error ? name : full.string();
}

void SetUpDialog(TFileDialog& dialog, const std::string& initialFolder)
{
    dialog.DefaultExt = GTex.GetLine("GI_Sys_Dialog_FOpen", 0);
    dialog.Filter = GTex.GetLine("GI_Sys_Dialog_FOpen", 1);
    dialog.InitialDir = initialFolder;
}

// The reading checks of an open, in their order; the first failure is the
// result. The box is shown by the caller once the hourglass is gone.
int ReadDataFile(const std::string& name, cmcEeprom& loaded, int32_t modelCode, int32_t mapRevision)
{
    TBusyCursor busy;
    cmcZcfFile reader;
    reader.SetShowErrors(false);
    reader.SetImage(&loaded);
    reader.SetModelCode(modelCode);
    reader.SetMapRevision(mapRevision);
    int result = reader.Load(name.c_str(), nullptr);
    if (result == FE_None && CheckModelIdText(loaded) != 0)
        result = FE_Data;
    if (result == FE_None)
        result = reader.CheckCoverage(FileRanges);
    return result;
}

int WriteDataFile(const std::string& name, cmcEeprom& image, int32_t modelCode, int32_t mapRevision)
{
    TBusyCursor busy;
    cmcZcfFile writer;
    writer.SetShowErrors(false);
    writer.SetImage(&image);
    writer.SetModelCode(modelCode);
    writer.SetMapRevision(mapRevision);
    writer.SetComment(cmcZcfFile::CommentFromImage(image).c_str());
    return writer.Save(name.c_str(), FileRanges);
}

}  // namespace

void cuiMain::FileNew()
{
    if (ConfirmSave(0) == IDCANCEL)
        return;
    Image->Assign(*DefaultImage);
    MarkSaved();
    SetFileName("");
    if (ExpertMode) {
        Environ.SetRadioOptions(Image->GetByte(MemoryMap::Duplex) != 0, Image->GetByte(MemoryMap::IndicationMode) != 0,
                                Image->GetByte(MemoryMap::RecallMemory));
    }
    CloseSheet();
    EvMan.Send(EV_Data_Changed, 0, 0);
}

void cuiMain::FileOpenDialog()
{
    TOpenDialog dialog(Form);
    CommitEdit();
    SetUpDialog(dialog, LastFolder);
    dialog.FileName.clear();
    dialog.Options = ofHideReadOnly | ofFileMustExist | ofEnableSizing;
    if (dialog.Execute())
        OpenFile(dialog.FileName);
}

int32_t cuiMain::OpenFile(const std::string& path)
{
    const std::string name = FullPath(path);
    // File names on this system differ by case, so the test does not ignore it.
    const int32_t sameFile = name == GetFileName() ? 1 : 0;
    if (ConfirmSave(sameFile) == IDCANCEL)
        return 1;

    cmcEeprom loaded;
    loaded.SetSize(Image->GetSize());
    const int result = ReadDataFile(name, loaded, ModelCode, MapRevision);
    if (result != FE_None) {
        ShowFileError(result);
        return 1;
    }

    LastFolder = FolderPart(name);
    Environ.CurrentDirectory = LastFolder;
    SetFileName(name);
    if (Environ.Recent)
        Environ.Recent->AddToTop(name);
    Image->Assign(loaded);
    DataLoaded(Image.get(), DS_File);
    MarkSaved();
    CloseSheet();
    EvMan.Send(EV_Data_Changed, 0, 0);
    return 0;
}

int32_t cuiMain::FileSaveAsDialog()
{
    TSaveDialog dialog(Form);
    SetUpDialog(dialog, LastFolder);
    dialog.FileName = NameOnly(GetFileName());
    dialog.Options = ofOverwritePrompt | ofHideReadOnly | ofNoReadOnlyReturn | ofEnableSizing;
    if (!dialog.Execute())
        return 1;
    return SaveFile(dialog.FileName);
}

int32_t cuiMain::SaveFile(const std::string& path)
{
    const std::string name = FullPath(path);
    CommitEdit();
    NormaliseImage(*Image, NK_BeforeSave, *DefaultImage, ExpertMode != 0);
    const int result = WriteDataFile(name, *Image, ModelCode, MapRevision);
    if (result != FE_None) {
        ShowFileError(result);
        return 1;
    }

    LastFolder = FolderPart(name);
    Environ.CurrentDirectory = LastFolder;
    SetFileName(name);
    if (Environ.Recent)
        Environ.Recent->AddToTop(name);
    MarkSaved();
    return 0;
}
