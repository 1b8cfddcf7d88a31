/*
 * Controls the main window and the memory image that the program edits. The constructor makes what
 * needs no window; Setup then builds menu, tool bar, tree, splitter and status line on the form
 * and connects their callbacks. Selecting a tree node runs its cell, and a timer reopens a missing
 * sheet, runs delayed checks and advances printing, then sleeps when nothing waits. Separate
 * copies of the image serve as default, as last saved state and as compare base. When the form
 * closes, the timer stops before the sheet and the tree go.
 */
#include "app/cuiMain.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "environ/indEnviron.h"
#include "app/iuiTreeM31.h"
#include "clone/indCloneMan.h"
#include "core/Globals.h"
#include "core/cmcTask.h"
#include "core/cmcTick.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/CodePage.h"
#include "platform/Fatal.h"
#include "platform/FileDialog.h"
#include "platform/Form.h"
#include "platform/HelpViewer.h"
#include "platform/ImageList.h"
#include "platform/MainMenu.h"
#include "platform/MessageBox.h"
#include "platform/Panel.h"
#include "platform/Splitter.h"
#include "platform/StatusBar.h"
#include "platform/ToolBar.h"
#include "platform/TreeNode.h"
#include "platform/TreeNodes.h"
#include "platform/TreeView.h"
#include "sheets/RunItem.h"
#include "sheets/cmcCellCapsule.h"
#include "sheets/cmcCellObj.h"
#include "sheets/cmcFCache.h"
#include "sheets/cuiMenu.h"
#include "sheets/cuiSheet.h"
#include "sheets/cuiToolBar.h"
#include "transceiver/ItemProcedure.h"
#include "transceiver/MapRules.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/datClipCh.h"

namespace {

// The file-name part of a path, as the program shows it.
std::string NamePart(const std::string& path)
{
    // A path of "/data/a.bin" gives the text for "a.bin"; a name without a slash is taken whole.
    size_t slash = path.find_last_of('/');
    return FileNameText(slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

cuiMain::cuiMain(const char*, int32_t capacity) : MapSize(capacity)
{
    AttachBuiltinTexts();
    InstallItemProcedure();
    InstallDiagnostics();
    FCache = std::make_unique<cmcFCache>();
    InitDataFolder();
    FileName.clear();
    CloneMan = std::make_unique<indCloneMan>();
    CloneMan->SetInfoHandler(CloneDone{&cuiMain::CheckIdentAnswer, this});
    CloneMan->SetReadHandler(CloneDone{&cuiMain::CheckReadAnswer, this});
    ClipCh = std::make_unique<datClipCh>();
    Image = std::make_unique<cmcEeprom>();
    Image->SetSize(MapSize);
    // Holds the address of the image's buffer, so it is fetched once the size is set and again in
    // Setup after the image is assigned.
    ImageData = Image->GetData();
    SavedImage = std::make_unique<cmcEeprom>();
    DefaultImage = std::make_unique<cmcEeprom>();
    DefaultImage->SetSize(MapSize);
    DefaultImage->Assign(*Image);
    DefaultImageData = DefaultImage->GetData();
    Task = new cmcTask;
    Task->SetHandler(&cuiMain::OnTimerTask, this);
    // A period of -1 keeps the task stopped; WakeTimer starts it once there is a form.
    Task->SetPeriod(-1);
    EvMan.Subscribe(&cuiMain::OnEvent, this);
    InitParams();
    // The accessor in use before is remembered, so that the destructor can put it back.
    m_previousAccessor = MainAccessor;
    MainAccessor = this;
}

cuiMain::~cuiMain()
{
    // Restored only if this object is still the current one; a later accessor is left in place.
    if (MainAccessor == this)
        MainAccessor = m_previousAccessor;
    // The timer and the event subscription end first, as both call back into members that are
    // deleted below.
    cmcTask::Dispose(Task);
    Task = nullptr;
    EvMan.Unsubscribe(&cuiMain::OnEvent, this);
    while (History) {
        // The link is read before its node is freed.
        HistoryEntry* next = History->Next;
        FreeHistoryNode(History);
        History = next;
    }
    ClipCh.reset();
    CloneMan.reset();
    DropTree();
    delete Sheet;
    Sheet = nullptr;
    ToolBar.reset();
    MainMenu.reset();
    CheckTick.reset();
}

void cuiMain::InitParams()
{
    ModelCode = 0;
    MapRevision = 0;
}

// A current directory from the settings takes precedence over the user's documents folder.
void cuiMain::InitDataFolder()
{
    if (!Environ.CurrentDirectory.empty()) {
        LastFolder = Environ.CurrentDirectory;
        return;
    }
    // The desktop's documents folder, wherever the user keeps it; the home folder without one.
    LastFolder = UserDocumentsFolder();
}

// The number passed in has no influence; the default image depends on ExpertMode alone.
void cuiMain::LoadInitialData(int32_t)
{
    BuildDefaultImage(*DefaultImage, ExpertMode != 0);
    DefaultImageData = DefaultImage->GetData();
}

void cuiMain::Setup(TForm* form, TImageList* treeImages, TImageList* barImages)
{
    if (Environ.ModelType > 3)
        Environ.ModelType = 3;
    LoadInitialData(Environ.ModelType);
    Image->Assign(*DefaultImage);
    ImageData = Image->GetData();
    Form = form;
    // Needs the form to be set, because it also writes the window title. It makes the saved copy
    // equal to the fresh image, so the program starts unmodified.
    MarkSaved();
    CloseSheet();
    CompareImage = std::make_unique<cmcEeprom>();
    // Until a new compare base is set, differences are shown against the default image.
    CompareImage->Assign(*DefaultImage);
    Splitter = new TSplitter(form);
    TreeImages = treeImages;
    BarImages = barImages;

    auto* menu = new TMainMenu(form);
    menu->SetAutoHotkeys(maManual);
    MainMenu = std::make_unique<cuiMenu>(form, menu->Items(), &GTex, "GI_Menu_Main");
    MainMenu->Build();

    ToolBar = std::make_unique<cuiToolBar>(form, &GTex, "GI_ToolBar_Main", BarImages);
    ToolBar->Build();
    ToolBar->ToolBar()->SetVisible(Environ.ToolbarVisible != 0);
    EvMan.Send(EV_Main_RefreshToolBar, 0, 0);

    LeftPanel = new TPanel(form);
    LeftPanel->SetBevelWidth(2);
    LeftPanel->SetParent(form);
    LeftPanel->SetAlign(alLeft);

    // Placed just right of the panel before it is aligned, so that it docks beside the panel and
    // not in front of it.
    Splitter->SetLeft(LeftPanel->Left() + LeftPanel->Width() + 1);
    Splitter->SetWidth(3);
    Splitter->SetMinSize(8);
    Splitter->SetSizedControl(LeftPanel);
    Splitter->SetParent(form);
    Splitter->SetAlign(alLeft);

    RightPanel = new TPanel(form);
    RightPanel->SetBevelWidth(2);
    RightPanel->SetLeft(Splitter->Left() + Splitter->Width() + 1);
    RightPanel->SetParent(form);
    RightPanel->SetAlign(alClient);

    BuildTree();

    // About as wide as a drag of the splitter could make it: a stored width
    // beyond the window would hide the sheets and the splitter for good. The
    // client area is laid out only when the window shows, so the form's width.
    const int widest = std::max(Splitter->MinSize(), form->Width() - Splitter->Width() - Splitter->MinSize());
    // With a form 800 wide, a splitter of 3 and a minimum of 8, a stored 2000 becomes 789 and a
    // stored 0 becomes 8. The maximum taken above keeps the upper limit from falling below the
    // lower one, which std::clamp does not allow.
    LeftPanel->SetWidth(std::clamp(Environ.SplitterV, Splitter->MinSize(), widest));

    StatusBar = new TStatusBar(form);
    StatusBar->SetParent(form);
    StatusBar->SetAlign(alBottom);
    StatusBar->SetVisible(true);
    TStatusPanel* last = StatusBar->AddPanel();
    last->Bevel = pbNone;
    last->Width = StatusBar->Height();
    StatusBar->OnResize = [this](TStatusBar* bar) { StatusBarResize(bar); };
    StatusBar->OnDrawPanel = [this](TStatusBar* bar, TStatusPanel* panel, const TRect& rect) {
        DrawStatusPanel(bar, panel, rect);
    };
    // Inserted in front of the panel just added, so the text panel has index 0. StatusBarResize
    // relies on that when it gives panel 0 the remaining width.
    StatusPanel = StatusBar->InsertPanel(0);
    StatusPanel->Style = psOwnerDraw;
    StatusPanel->Bevel = pbNone;
    StatusPanel->Width = 0;
    StatusTextColor = clWindowText;
    StatusBackColor = clBtnFace;
    StatusBarResize(StatusBar);

    form->OnShow = [this] { OnFormShow(); };
    form->OnCloseQuery = [this](bool& canClose) { OnFormCloseQuery(canClose); };
    form->OnClose = [this](TCloseAction&) { OnFormClose(); };

    // The map size given to the constructor must hold at least RequiredCapacity bytes.
    if (MapSize < RequiredCapacity)
        FatalAppError("Self Check Error.\nEEPROM Map is too large.");
    WakeTimer();
}

// Replaces any earlier tree. The view stays hidden while its nodes are built and checked, and
// selecting the first node at the end leads through OnTreeChange to its sheet.
void cuiMain::BuildTree()
{
    DropTree();
    Tree = new iuiTreeM31(LeftPanel, &GTex, "GI_Tree_Main", TreeImages);
    // Clears the pointer if the tree goes by another way than DropTree, so that it never dangles.
    Tree->SetOnGone([](void* data, cuiTree*) { static_cast<cuiMain*>(data)->Tree = nullptr; }, this);
    TTreeView* view = Tree->TreeView();
    view->SetAlign(alClient);
    Tree->Build();
    view->Hide();
    view->OnExpanded = [this](TTreeNode*) { OnTreeExpandCollapse(); };
    view->OnCollapsed = [this](TTreeNode*) { OnTreeExpandCollapse(); };
    // A text that does not start with a number gives a delay of 0.
    view->SetChangeDelay(std::atoi(GTex.GetText("GI_Sys_TreeChangeDelay").c_str()));
    view->OnChange = [this](TTreeNode*) { OnTreeChange(); };
    RunWarningCheck(nullptr, nullptr);
    CloseSheet();
    view->Show();
    EvMan.Send(EV_Data_Changed, 0, 0);
    // The tree is tested again, because the checks and the event above may have run code that
    // dropped it.
    if (Tree && Tree->TreeNodes()->Count() > 0)
        view->SetSelected(Tree->TreeNodes()->Item(0));
}

// The member is cleared and the callback removed before the delete, so that code reached from the
// tree's destructor finds no tree instead of a half-destroyed one.
void cuiMain::DropTree()
{
    if (!Tree)
        return;
    iuiTreeM31* tree = Tree;
    Tree = nullptr;
    tree->SetOnGone(nullptr, nullptr);
    delete tree;
}

void cuiMain::DataLoaded(cmcEeprom*, uint8_t) {}

bool cuiMain::CanWrite()
{
    return true;
}

int32_t cuiMain::HelpContextOf(cmcCellCapsule*)
{
    return 0;
}

void cuiMain::DetachForm(TForm* form)
{
    // A null form or one that is not current is ignored; after OnFormClose there is no current
    // form, so the later call from the form's destructor ends here.
    if (!form || form != Form)
        return;
    Task->SetPeriod(-1);
    // The help window goes with the main window, while the application lives.
    CloseHelpWindow();
    // Sheet, tree, tool bar and menu are deleted here while the form still stands. The panels,
    // splitter and status bar belong to the form, so only their pointers are cleared.
    delete Sheet;
    Sheet = nullptr;
    DropTree();
    ToolBar.reset();
    MainMenu.reset();
    Form = nullptr;
    LeftPanel = RightPanel = nullptr;
    Splitter = nullptr;
    StatusBar = nullptr;
    StatusPanel = nullptr;
}

// Title, file name and modified state.

std::string cuiMain::GetFileName() const
{
    if (!FileName.empty())
        return FileName;
    // Without a file name, a last folder of "/data" gives "/data/Untitled". FileName itself stays
    // empty.
    std::string name = LastFolder;
    if (name.empty() || name.back() != '/')
        name += '/';
    return name + "Untitled";
}

void cuiMain::SetFileName(const std::string& name)
{
    FileName = name;
    UpdateTitle();
}

std::string cuiMain::Title() const
{
    return NamePart(GetFileName()) + " - " + GTex.GetText("GI_Sys_AppTitle");
}

void cuiMain::UpdateTitle()
{
    std::string title = Title();
    if (Form)
        Form->SetCaption(title);
    if (Application)
        Application->Title = title;
}

int32_t cuiMain::IsModified()
{
    // The images are compared only while the flag is 0. Once set, it stays until MarkSaved, even
    // if the bytes are changed back. The test may also update the title through MarkModified.
    if (Modified == 0 && Image->Differs(*SavedImage))
        MarkModified();
    return Modified;
}

void cuiMain::MarkSaved()
{
    SavedImage->Assign(*Image);
    Modified = 0;
    UpdateTitle();
}

void cuiMain::MarkModified()
{
    Modified = 1;
    UpdateTitle();
}

void cuiMain::CommitEdit()
{
    EvMan.Send(EV_Edit_Commit, 0, 0);
}

// IDYES and IDNO both let the caller go on; IDCANCEL tells it to stop. Pending typing is committed
// first, so that it is in the image before a save.
int32_t cuiMain::ConfirmSave(int32_t sameFile)
{
    CommitEdit();
    std::string question;
    if (sameFile != 0) {
        question = GTex.GetText("GI_Mess_Confirm_WriteAnother");
    } else {
        std::string format = GTex.GetText("GI_Mess_Confirm_WriteFile");
        // Only the first %s is replaced, by plain text search: "Save %s?" with a.bin becomes "Save
        // a.bin?". A text without it is shown unchanged.
        size_t at = format.find("%s");
        question = at == std::string::npos ? format
                                           : format.substr(0, at) + NamePart(GetFileName()) + format.substr(at + 2);
    }
    if (Modified == 0)
        return IDYES;
    std::string title = GTex.GetText("GI_Sys_AppTitle");
    int32_t answer = MessageBox(nullptr, question.c_str(), title.c_str(), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDYES) {
        // An untitled image, or a nonzero sameFile, goes through the Save As dialog.
        int32_t failed = (IsUntitled() || sameFile != 0) ? FileSaveAsDialog() : SaveFile(GetFileName());
        // A save that failed or was given up counts as Cancel, so the caller does not discard the
        // unsaved data.
        if (failed != 0)
            answer = IDCANCEL;
    }
    return answer;
}

// Tree and tool bar.

void cuiMain::RemoveTreeNodesByFlag(TTreeView* view, int32_t kind)
{
    static const uint8_t flags[4] = {CS_Checked, CS_Hidden, CS_Disabled, CS_CaptionSet};
    if (!view || kind < 0 || kind > 3)
        return;
    TTreeNodes* nodes = view->Items();
    // Deleting a node shifts the indexes and can take its children along, so the scan starts again
    // from the first node after each deletion and ends with a pass that finds nothing.
    for (bool found = true; found;) {
        found = false;
        for (int i = 0; i < nodes->Count(); ++i) {
            TTreeNode* node = nodes->Item(i);
            cmcCellObj* cell = cuiTree::CellOf(node);
            if (cell && (cell->State & flags[kind])) {
                node->Delete();
                found = true;
                break;
            }
        }
    }
}

void cuiMain::RefreshToolBar()
{
    if (ToolBar)
        ToolBar->Refresh();
}

void cuiMain::ToggleToolBar()
{
    Environ.ToolbarVisible = Environ.ToolbarVisible == 0 ? 1 : 0;
    if (ToolBar)
        ToolBar->ToolBar()->SetVisible(Environ.ToolbarVisible == 1);
}

uint8_t* cuiMain::CompareBaseBytes()
{
    return CompareImage ? CompareImage->GetData() : nullptr;
}

int32_t cuiMain::OpenSheetMode() const
{
    return Sheet ? Sheet->GetMode() : -1;
}

void cuiMain::SetFontSize(int32_t percentage)
{
    CommitEdit();  // the sheet goes; typed text goes in first
    Environ.FontSizePercentage = percentage;
    RebuildSheet();
}

void cuiMain::SelectComPort(int32_t port)
{
    Environ.ComPort = port;
}

void cuiMain::SelectComSpeed(int32_t high)
{
    Environ.ComSpeedHigh = high;
}

void cuiMain::ExitProgram()
{
    if (Form)
        Form->Close();
}

// The status line.

void cuiMain::StatusBarResize(TStatusBar* bar)
{
    if (!bar || bar->PanelCount() == 0)
        return;
    int sum = 0;
    for (int i = 1; i < bar->PanelCount(); ++i)
        sum += bar->Panel(i)->Width;
    // A bar 640 wide with 20 taken by the other panel gives 620. A bar of 110 would leave 90, so
    // the lower limit of 100 applies.
    int width = bar->Width() - sum;
    bar->Panel(0)->Width = width >= 100 ? width : 100;
    bar->Invalidate();
}

void cuiMain::DrawStatusPanel(TStatusBar* bar, TStatusPanel* panel, const TRect& rect)
{
    if (!bar || panel != StatusPanel)
        return;
    TCanvas* canvas = bar->Canvas();
    canvas->Brush.Color = StatusBackColor;
    canvas->Brush.Style = bsSolid;
    canvas->FillRect(rect);
    // A clear brush draws the text without a box of its own over the fill, and the clip rectangle
    // cuts a long text at the panel's edge.
    canvas->Brush.Style = bsClear;
    canvas->Font.Color = StatusTextColor;
    canvas->SetClipRect(rect);
    int height = canvas->TextHeight(StatusText);
    canvas->TextOut(rect.Left, rect.Top + (rect.Height() - height) / 2, StatusText);
}

// Form and tree events.

void cuiMain::OnFormShow()
{
    UpdateTitle();
}

void cuiMain::OnFormCloseQuery(bool& canClose)
{
    // A disabled form, as it is behind a modal dialog, refuses to close.
    if (!Form || !Form->Enabled()) {
        canClose = false;
        return;
    }
    if (ConfirmSave(0) == IDCANCEL) {
        canClose = false;
        return;
    }
    canClose = true;
    TRect bounds;
    // Stored only after the close is agreed and the form can give its normal bounds; otherwise the
    // earlier settings stay.
    if (Form->NormalBounds(bounds)) {
        Environ.Left = bounds.Left;
        Environ.Top = bounds.Top;
        Environ.Width = bounds.Width();
        Environ.Height = bounds.Height();
        if (LeftPanel)
            Environ.SplitterV = LeftPanel->Width();
    }
}

void cuiMain::OnFormClose()
{
    // Stopped before the sheet goes, because a tick without a sheet would open one again. With
    // Form cleared below, WakeTimer cannot start it either.
    Task->SetPeriod(-1);
    delete Sheet;
    Sheet = nullptr;
    DropTree();
    Form = nullptr;
}

void cuiMain::OnTreeExpandCollapse()
{
    RunWarningCheck(nullptr, nullptr);
}

void cuiMain::OnTreeChange()
{
    cmcCellObj* cell = Tree ? Tree->SelectedCell() : nullptr;
    if (!cell)
        return;
    // The node of the sheet that is already open does nothing, which keeps that sheet from being
    // opened again.
    if (Sheet && cell->Value && std::string(Sheet->GetKey()) == cell->Value)
        return;
    RunItem(cell, AC_Enter);
}

void cuiMain::OnTimerTask(void* data, cmcTask*)
{
    static_cast<cuiMain*>(data)->OnTimer();
}

void cuiMain::OnTimer()
{
    if (!Sheet)
        ReopenSheet();
    if (CheckTick && CheckTick->Remaining() == 0) {
        // Cleared before the check runs, so that a new check scheduled during it is kept for a
        // later tick.
        CheckTick.reset();
        RunWarningCheck(nullptr, nullptr);
        EvMan.Post(EV_EeDebug_Redraw, 0, 0);
    }
    // One step for each tick lets other events be handled between the steps of a print run.
    if (Printing == 1)
        PrintStep();
    // Asleep while a sheet is open and nothing waits; CloseSheet,
    // ScheduleCheck and a print run wake it again.
    if (Form && Sheet && !CheckTick && Printing != 1)
        Task->SetPeriod(-1);
}

void cuiMain::WakeTimer()
{
    // A running task is left alone, so that repeated calls do not set its period again.
    if (Form && Task->IsStopped())
        Task->SetPeriod(TimerPeriodMs);
}

void cuiMain::OnEvent(void* data, datEvent* event)
{
    auto* self = static_cast<cuiMain*>(data);
    switch (event->Type) {
    case EV_Main_RefreshToolBar:
        self->RefreshToolBar();
        break;
    case EV_Main_StatusText:
        // This event carries the text colour in P1, the background in P2 and the text in its data;
        // no data empties the line.
        self->StatusTextColor = TColor(event->P1);
        self->StatusBackColor = TColor(event->P2);
        self->StatusText = event->Data ? event->Text() : "";
        if (self->StatusBar)
            self->StatusBar->Invalidate();
        break;
    case EV_Main_DebugWin:
    case EV_Main_EeDebugWin:
    case EV_Main_DebugCompare:
        self->OnDiagnosticEvent(event);
        break;
    case EV_Main_SetCompareBase:
        // Before Setup there is no compare image and the event does nothing. The repaint is not
        // started here; the memory window posts it after sending this event.
        if (self->CompareImage)
            self->CompareImage->Assign(*self->Image);
        break;
    default:
        break;
    }
}
