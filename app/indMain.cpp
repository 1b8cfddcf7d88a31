#include "app/indMain.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "environ/indEnviron.h"
#include "app/iuiTreeM31.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/MessageBox.h"
#include "platform/ProcessInfo.h"
#include "platform/StatusBar.h"
#include "platform/TreeNode.h"
#include "platform/TreeNodes.h"
#include "sheets/ItemNames.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "transceiver/BankLabel.h"
#include "transceiver/MapRules.h"
#include "transceiver/cmcEeprom.h"

namespace {

constexpr int32_t MainModelCode = 0x4638;
constexpr int32_t MainMapRevision = 1;

// Field n of a help-table line (key, tab, value); empty when it has none.
std::string TableField(const std::string& line, int n)
{
    char* field = SplitField(line.c_str(), '\t', n);
    std::string text = field ? field : "";
    std::free(field);
    return text;
}

}  // namespace

indMain::indMain() : cuiMain("indMain", RequiredCapacity)
{
    InitParamsFrom(ProcessCommandLine());
    EvMan.Subscribe(&indMain::OnEvent, this);
}

indMain::indMain(const std::vector<std::string>& arguments) : cuiMain("indMain", RequiredCapacity)
{
    InitParamsFrom(arguments);
    EvMan.Subscribe(&indMain::OnEvent, this);
}

indMain::~indMain()
{
    EvMan.Unsubscribe(&indMain::OnEvent, this);
}

void indMain::InitParams()
{
    InitParamsFrom(ProcessCommandLine());
}

void indMain::InitParamsFrom(const std::vector<std::string>& arguments)
{
    cuiMain::InitParams();
    ExpertMode = 0;
    PanelText.clear();
    for (const std::string& argument : arguments) {
        std::string lower = argument;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "/expert") {
            ExpertMode = 1;
            PanelText += GTex.GetText("GI_StatusPanel_Expert");
        }
    }
    ModelCode = MainModelCode;
    MapRevision = MainMapRevision;
}

void indMain::Setup(TForm* form, TImageList* treeImages, TImageList* barImages)
{
    cuiMain::Setup(form, treeImages, barImages);
    if (PanelText.empty() || !StatusBar)
        return;
    OwnPanel = StatusBar->InsertPanel(StatusBar->PanelCount() - 1);
    OwnPanel->Style = psOwnerDraw;
    TCanvas* canvas = StatusBar->Canvas();
    OwnPanel->Width = canvas->TextWidth(PanelText) + canvas->TextWidth("XX");
    StatusBarResize(StatusBar);
}

void indMain::BuildTree()
{
    cuiMain::BuildTree();
    if (!Tree || Tree->TreeNodes()->Count() == 0)
        return;
    Tree->TreeNodes()->Item(0)->SetText(GTex.GetLine("GI_AppInd_Model", Environ.ModelType));
}

void indMain::DataLoaded(cmcEeprom* image, uint8_t source)
{
    if (!image)
        return;
    int8_t model;
    int kind;
    if (source == DS_Read) {
        model = int8_t(IdentAnswer[16] & 3);
        image->SetByte(0xFBE, uint8_t(model));
        kind = NK_Read;
    } else if (source == DS_File) {
        // A model byte beyond the four models would name no model; it is
        // taken as the last one, as a stored setting out of range is at start.
        model = int8_t(image->GetByte(0xFBE) > 3 ? 3 : image->GetByte(0xFBE));
        kind = NK_FileLoaded;
    } else {
        model = 3;
        kind = NK_Initial;
    }
    SetModel(model, 0);
    NormaliseImage(*image, kind, *DefaultImage, ExpertMode != 0);
    EvMan.Send(EV_Data_Changed, 0, 0);
}

bool indMain::CanWrite()
{
    return true;
}

void indMain::SetModel(int8_t model, int32_t ask)
{
    if (uint8_t(model) == Environ.ModelType)
        return;
    if (ask != 0) {
        // The tree and its sheet are built again: typed text goes in first.
        CommitEdit();
        std::string text = GetSectionText(GTex, "GI_AppMess_ChangeModel_3");
        std::string title = GTex.GetText("GI_Sys_AppTitle");
        if (MessageBox(nullptr, text.c_str(), title.c_str(), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return;
    }
    Environ.ModelType = uint8_t(model);
    BuildTree();
}

int32_t indMain::HelpContextOf(cmcCellCapsule* record)
{
    if (!record || !record->Cell)
        return 0;
    const cmcCellObj* cell = record->Cell;
    const std::string name = ItemName(cell->Item);
    const bool recall = cell->Category == CT_Conv && cell->Number >= 200;
    const std::string topicKey = recall ? "GI_AppItem_Topic_ID_Recall" : "GI_AppItem_Topic_ID";
    const std::string contextKey = recall ? "GI_AppItem_Context_ID_Recall" : "GI_AppItem_Context_ID";

    std::string topic = " ";
    for (int i = 0; !topic.empty(); ++i) {
        std::string line = HelpGTex.GetLine(topicKey, i);
        if (!line.empty() && line[0] == '#')
            break;
        if (TableField(line, 0) == name) {
            topic = TableField(line, 1);
            break;
        }
    }
    std::string context = " ";
    for (int i = 0; !context.empty(); ++i) {
        std::string line = HelpGTex.GetLine(contextKey, i);
        if (!line.empty() && line[0] == '#')
            break;
        // The last matching line wins.
        if (TableField(line, 0) == topic)
            context = TableField(line, 1);
    }
    return std::atoi(SkipBlanks(context.c_str()));
}

void indMain::StatusBarResize(TStatusBar* bar)
{
    cuiMain::StatusBarResize(bar);
}

void indMain::DrawStatusPanel(TStatusBar* bar, TStatusPanel* panel, const TRect& rect)
{
    if (!bar || !panel || panel != OwnPanel) {
        cuiMain::DrawStatusPanel(bar, panel, rect);
        return;
    }
    TCanvas* canvas = bar->Canvas();
    canvas->Brush.Color = clTeal;
    canvas->Brush.Style = bsSolid;
    canvas->FillRect(rect);
    canvas->Font.Color = clWhite;
    canvas->SetClipRect(rect);
    int width = canvas->TextWidth(PanelText), height = canvas->TextHeight(PanelText);
    canvas->TextOut(rect.Left + (rect.Width() - width) / 2, rect.Top + (rect.Height() - height) / 2, PanelText);
}

void indMain::OnEvent(void* data, datEvent* event)
{
    auto* self = static_cast<indMain*>(data);
    switch (event->Type) {
    case EV_Data_Changed:
        if (!self->Tree)
            break;
        for (int32_t bank = 0; bank < 10; ++bank) {
            char label[16] = {};
            BankLabel(self->ImageData, bank, label, 0);
            EvMan.PostText(EV_Bank_Label, 0, bank, label);
        }
        if (Environ.ModelType / 2 == 0)
            self->RemoveTreeNodesByFlag(self->Tree->TreeView(), 1);
        if (self->ExpertMode == 0)
            self->RemoveTreeNodesByFlag(self->Tree->TreeView(), 0);
        break;
    case EV_Clone_InfoCommand:
        self->CloneInfo();
        break;
    case EV_Clone_Options:
        if (self->ExpertMode == 0) {
            uint8_t flags = self->IdentAnswer[16];
            Environ.SetRadioOptions((flags & 0x05) == 0x05, (flags >> 3) & 1, self->IdentAnswer[17]);
        }
        break;
    case EV_Clone_Starting:
        if (self->Form && self->Form->Visible())
            self->Form->SetEnabled(false);
        break;
    case EV_Clone_Finished:
    case EV_Clone_ProgressClosed:
        if (self->Form && self->Form->Visible()) {
            self->Form->SetEnabled(true);
            self->Form->SetFocus();
        }
        break;
    default:
        break;
    }
}
