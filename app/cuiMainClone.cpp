// The clone commands of the main controller and the handlers that judge the
// transceiver's answers. Every command starts with an identification; what
// follows runs in the completions, after the clone manager has shown any
// error message.
#include "app/cuiMain.h"

#include <string>

#include "environ/indEnviron.h"
#include "clone/CloneCodes.h"
#include "clone/CloneLink.h"
#include "clone/indCloneMan.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "platform/Form.h"
#include "platform/MessageBox.h"
#include "sheets/cuiInformation.h"
#include "transceiver/MapRules.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/datAddrRange.h"

namespace {

constexpr int32_t IdentAnswerSize = 26;
constexpr int32_t IdentFlagsByte = 16;

int ShowMessage(const char* key, unsigned flags)
{
    std::string text = GetSectionText(GTex, key);
    std::string title = GTex.GetText("GI_Sys_AppTitle");
    return MessageBox(nullptr, text.c_str(), title.c_str(), flags);
}

}  // namespace

void cuiMain::CheckIdentAnswer(void* data, dst_CDrv_Result* result)
{
    auto* self = static_cast<cuiMain*>(data);
    if (!self || !result || result->Operation != CO_Info || result->Code != CE_OK)
        return;
    result->Code = uint8_t(CloneLink::JudgeIdentification(*result, self->ModelCode, self->MapRevision));
    // A refused answer leaves the one accepted before.
    if (result->Code == CE_OK)
        for (int32_t i = 0; i < IdentAnswerSize; ++i)
            self->IdentAnswer[i] = result->Info.Data()[i];
}

void cuiMain::CheckReadAnswer(void*, dst_CDrv_Result* result)
{
    if (!result || result->Operation != CO_Read || result->Code != CE_OK)
        return;
    if (CheckModelIdText(result->Image) != 0)
        result->Code = CE_IllegalImage;
}

// Clone > Read.

void cuiMain::CloneRead()
{
    if (ConfirmSave(0) == IDCANCEL)
        return;
    if (CloneMan->IsBusy())
        return;
    CloneMan->SetModelCode(ModelCode, 0);
    CloneMan->StartInfo(CloneDone{&cuiMain::OnReadIdentified, this});
}

void cuiMain::OnReadIdentified(void* data, dst_CDrv_Result* result)
{
    auto* self = static_cast<cuiMain*>(data);
    if (result->Code != CE_OK || self->CloneMan->IsBusy())
        return;
    self->CloneMan->SetImageSize(self->Image->GetSize());
    self->CloneMan->StartRead(ReadRanges, CloneDone{&cuiMain::OnReadDone, self});
}

void cuiMain::OnReadDone(void* data, dst_CDrv_Result* result)
{
    auto* self = static_cast<cuiMain*>(data);
    // The sheets and the item procedure work on the full image: one of
    // another size is not taken.
    if (result->Code != CE_OK || result->Image.GetSize() != self->MapSize)
        return;
    self->Image->Assign(result->Image);
    self->ImageData = self->Image->GetData();
    self->DataLoaded(self->Image.get(), DS_Read);
    self->MarkModified();
    self->SetFileName("");
    EvMan.Send(EV_Clone_Options, 0, 0);
    self->CloseSheet();
    EvMan.Send(EV_Data_Changed, 0, 0);
}

// Clone > Write: one question, a second identification, then the write.

void cuiMain::CloneWrite()
{
    WriteConfirmed = 0;
    CommitEdit();
    if (CloneMan->IsBusy())
        return;
    CloneMan->SetModelCode(ModelCode, 0);
    CloneMan->StartInfo(CloneDone{&cuiMain::OnWriteIdentified, this});
}

void cuiMain::OnWriteIdentified(void* data, dst_CDrv_Result* result)
{
    auto* self = static_cast<cuiMain*>(data);
    indCloneMan& man = *self->CloneMan;
    if (result->Code != CE_OK || man.IsBusy()) {
        // An adjust-mode write that never got going must not leave the next
        // ordinary write without its questions.
        if (!man.IsBusy())
            man.ClearAdjustMode();
        return;
    }
    EvMan.Send(EV_Clone_Options, 0, 0);
    self->CloseSheet();
    EvMan.Send(EV_Data_Changed, 0, 0);

    int32_t errors = 0, warnings = 0;
    self->RunWarningCheck(&errors, &warnings);

    if ((self->IdentAnswer[IdentFlagsByte] & 3) != Environ.ModelType) {
        man.ClearAdjustMode();
        ShowMessage("GI_Mess_ModelError", MB_OK | MB_ICONERROR);
        return;
    }

    if (self->WriteConfirmed == 1 || man.GetAdjustMode() != 0) {
        self->WriteConfirmed = 0;
        man.SetImageSize(self->Image->GetSize());
        cmcEeprom copy;
        copy.SetSize(self->Image->GetSize());
        copy.Assign(*self->Image);
        NormaliseImage(copy, NK_BeforeWrite, *self->DefaultImage, self->ExpertMode != 0);
        ValidateChannels(copy, *self->DefaultImage);
        const datAddrRange* ranges = self->ExpertMode ? ExpertWriteRanges : WriteRanges;
        if (!man.StartWrite(copy, ranges, CloneDone{&cuiMain::OnWriteDone, self}))
            man.ClearAdjustMode();
        return;
    }

    int answer;
    if (warnings > 0) {
        answer = ShowMessage("GI_Mess_DataWarn", MB_OKCANCEL | MB_ICONWARNING);
    } else {
        if (!self->CanWrite())
            return;
        answer = ShowMessage("GI_Mess_Confirm_CloneWrite", MB_OKCANCEL | MB_ICONWARNING);
    }
    if (answer != IDOK)
        return;
    self->WriteConfirmed = 1;
    man.StartInfo(CloneDone{&cuiMain::OnWriteIdentified, self});
}

void cuiMain::OnWriteDone(void* data, dst_CDrv_Result* result)
{
    auto* self = static_cast<cuiMain*>(data);
    if (result->Code == CE_OK && self->CloneMan->GetAdjustMode() == 0) {
        self->CloseSheet();
        ShowMessage("GI_Mess_CloneWrite_Succeeded", MB_OK | MB_ICONINFORMATION);
    }
    self->CloneMan->ClearAdjustMode();
}

// Clone > Information.

void cuiMain::CloneInfo()
{
    if (CloneMan->IsBusy())
        return;
    CloneMan->SetModelCode(ModelCode, 0);
    CloneMan->StartInfo(CloneDone{&cuiMain::OnInfoIdentified, this});
}

void cuiMain::OnInfoIdentified(void* data, dst_CDrv_Result* result)
{
    auto* self = static_cast<cuiMain*>(data);
    if (result->Code != CE_OK)
        return;
    EvMan.Send(EV_Clone_Options, 0, 0);
    // The dialog deletes itself when its window goes.
    new cuiInformation(self->Form, GTex.GetText("GI_Sys_AppTitle"), &GTex, "GI_Sheet_CloneInfo", self->TreeImages);
    self->CloseSheet();
    EvMan.Send(EV_Data_Changed, 0, 0);
}

// Go Adjust Mode: the write without questions, in the transceiver's adjust mode.

void cuiMain::CloneAdjust()
{
    CloneMan->SetModelCode(ModelCode, 0);
    CloneMan->PrepareAdjustMode();
    CloneWrite();
}
