#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Colour.h"
#include "platform/Screen.h"
#include "transceiver/MainAccess.h"

class TEdit;
class TForm;
class TImageList;
class TPanel;
class TPopupWindow;
class TPrinter;
class TSplitter;
class TStatusBar;
class TTreeView;
class TWinControl;
struct TStatusPanel;
class cmcCellCapsule;
class cmcEeprom;
class cmcFCache;
class cmcTask;
class cmcTick;
class cuiMenu;
class cuiSheet;
class cuiToolBar;
class datClipCh;
class indCloneMan;
class iuiTreeM31;
struct datEvent;
struct dst_CDrv_Result;

// The main controller: owns the memory images, the window's contents (menu,
// tool bar, tree, sheet area, status line), the open sheet and the clone
// manager, and is the one keeper of the file name, the modified state and
// the title. Its constructor makes no window; Setup builds them in the form.
class cuiMain : public MainAccess {
public:
    // Data sources of DataLoaded.
    enum : uint8_t { DS_Read = 1, DS_File = 3 };
    static constexpr int32_t RequiredCapacity = 8208;

    cuiMain(const char* name, int32_t capacity);
    ~cuiMain() override;
    cuiMain(const cuiMain&) = delete;
    cuiMain& operator=(const cuiMain&) = delete;

    virtual void InitParams();
    virtual void Setup(TForm* form, TImageList* treeImages, TImageList* barImages);
    virtual void BuildTree();
    virtual void DataLoaded(cmcEeprom* image, uint8_t source);
    virtual bool CanWrite();
    int32_t HelpContextOf(cmcCellCapsule* record) override;
    virtual void StatusBarResize(TStatusBar* bar);
    virtual void DrawStatusPanel(TStatusBar* bar, TStatusPanel* panel, const TRect& rect);

    // The form goes away without its close event: drop what lives on it.
    void DetachForm(TForm* form);

    void InitDataFolder();
    void LoadInitialData(int32_t model);

    // Title, file name and modified state.
    std::string GetFileName() const override;
    void SetFileName(const std::string& name);
    int32_t IsUntitled() const override { return FileName.empty(); }
    void UpdateTitle();
    int32_t IsModified() override;
    void MarkSaved();
    void MarkModified();
    std::string Title() const;

    void CommitEdit();
    // The answer of the Yes/No/Cancel save question (IDYES, IDNO, IDCANCEL).
    int32_t ConfirmSave(int32_t sameFile);

    // Sheets and their position history.
    cuiSheet* CreateSheet(TWinControl* parent, const char* reference);
    void OpenSheet(const char* reference) override;
    void CloseSheet();
    void ReopenSheet();
    void RebuildSheet();
    bool FindHistory(const char* reference, int32_t& col, int32_t& row, int32_t& leftCol, int32_t& topRow) const;
    int32_t HistoryCount() const;

    // The warning check.
    void ScheduleCheck() override;
    void RunWarningCheck(int32_t* errorCount, int32_t* warningCount);
    bool IsCheckPending() const { return CheckTick != nullptr; }

    // Tree and tool bar.
    void RemoveTreeNodesByFlag(TTreeView* view, int32_t kind);
    void RefreshToolBar();
    void ToggleToolBar() override;

    // The rest of what the item procedure reaches.
    uint8_t* CurrentImageData() override { return ImageData; }
    uint8_t* DefaultImageBytes() override { return DefaultImageData; }
    int32_t ImageSize() const override { return MapSize; }
    int32_t IsExpertMode() const override { return ExpertMode; }
    cmcFCache* ValueLists() override { return FCache.get(); }
    datClipCh* Clipboard() override { return ClipCh.get(); }
    uint8_t* CompareBaseBytes() override;
    const uint8_t* IdentAnswerBytes() const override { return IdentAnswer; }
    const std::string& GetLastFolder() const override { return LastFolder; }
    int32_t OpenSheetMode() const override;
    void SetFontSize(int32_t percentage) override;
    void SelectComPort(int32_t port) override;
    void SelectComSpeed(int32_t high) override;
    void ExitProgram() override;

    // Commands that grow in their own files.
    void FileNew() override;
    void FileOpenDialog() override;
    int32_t OpenFile(const std::string& path) override;
    int32_t SaveFile(const std::string& path) override;
    int32_t FileSaveAsDialog() override;
    void PrintStart(int32_t all) override;
    void PrintStep();
    void OnPrintCancel();
    // Lays out one block of the sheet at the rectangle's top-left corner, the
    // fixed rows and columns first; draws it unless measuring. The covered area.
    TRect PrintBlock(TPrinter* printer, cuiSheet* sheet, const TRect& rect, int32_t firstCol, int32_t firstRow,
                     int32_t colCount, int32_t rowCount, bool measureOnly);
    int32_t IsPrinting() const { return Printing; }
    int32_t IsPrintCancelled() const { return PrintCancel; }
    TForm* GetPrintDialog() const { return PrintDialog; }
    const TRect& GetPrintRect() const { return PrintRect; }
    int32_t GetPrintNode() const { return PrintNode; }
    void ComPortDialog() override;
    void CloneRead() override;
    void CloneWrite() override;
    void CloneInfo() override;
    void CloneAdjust() override;
    void ShowAbout() override;
    // The help window on the page of the context; the contents for 0 and
    // for a context that has no page.
    void ShowHelp(int32_t context) override;
    static constexpr const char* HelpContentsPage = "contents.html";
    // The diagnostic windows, opened by their events only.
    void ShowDebugCompare();
    static std::vector<std::string> CompareLines(const cmcEeprom& base, const cmcEeprom& current);
    static void CheckIdentAnswer(void* data, dst_CDrv_Result* result);
    static void CheckReadAnswer(void* data, dst_CDrv_Result* result);

    // For the model-specific part and for tests.
    TForm* GetForm() const { return Form; }
    cuiSheet* GetSheet() const { return Sheet; }
    iuiTreeM31* GetTree() const { return Tree; }
    cuiMenu* GetMainMenu() const { return MainMenu.get(); }
    cuiToolBar* GetToolBar() const { return ToolBar.get(); }
    TStatusBar* GetStatusBar() const { return StatusBar; }
    TPanel* GetLeftPanel() const { return LeftPanel; }
    TPanel* GetRightPanel() const { return RightPanel; }
    TSplitter* GetSplitter() const { return Splitter; }
    const std::string& GetStatusText() const { return StatusText; }
    TColor GetStatusTextColor() const { return StatusTextColor; }
    TColor GetStatusBackColor() const { return StatusBackColor; }
    cmcEeprom& CurrentImage() { return *Image; }
    cmcEeprom& DefaultImageObject() { return *DefaultImage; }
    int32_t GetModified() const { return Modified; }
    int32_t GetModelCode() const { return ModelCode; }
    int32_t GetMapRevision() const { return MapRevision; }
    cmcTask* GetTask() const { return Task; }
    void OnTimer();
    // The COM port dialog while it is open, and the about box.
    TPopupWindow* GetComDialog() const { return ComDialog; }
    TEdit* GetComEdit() const { return ComEdit; }
    TPopupWindow* GetAboutForm() const { return AboutForm; }

protected:
    void OnFormShow();
    void OnFormCloseQuery(bool& canClose);
    void OnFormClose();
    void OnTreeExpandCollapse();
    void OnTreeChange();
    static void OnEvent(void* data, datEvent* event);
    void OnDiagnosticEvent(datEvent* event);
    void InstallDiagnostics();
    static void OnTimerTask(void* data, cmcTask* task);
    void WakeTimer();
    // Completions of the clone runs, called by the clone manager.
    static void OnReadIdentified(void* data, dst_CDrv_Result* result);
    static void OnReadDone(void* data, dst_CDrv_Result* result);
    static void OnWriteIdentified(void* data, dst_CDrv_Result* result);
    static void OnWriteDone(void* data, dst_CDrv_Result* result);
    static void OnInfoIdentified(void* data, dst_CDrv_Result* result);
    void DropTree();
    int32_t PrintSheet(const char* reference);
    void EndPrintRun();

    struct HistoryEntry {
        std::string Key;
        int32_t Col = 0;
        int32_t Row = 0;
        int32_t LeftCol = 0;
        int32_t TopRow = 0;
        HistoryEntry* Next = nullptr;
    };
    static void FreeHistoryNode(HistoryEntry* entry);

    int32_t MapSize;
    int32_t ModelCode = 0;
    int32_t MapRevision = 0;
    TForm* Form = nullptr;
    TImageList* TreeImages = nullptr;
    TImageList* BarImages = nullptr;
    TPanel* LeftPanel = nullptr;
    TSplitter* Splitter = nullptr;
    TPanel* RightPanel = nullptr;
    uint8_t GridHadFocus = 0;
    TStatusBar* StatusBar = nullptr;
    TStatusPanel* StatusPanel = nullptr;
    TColor StatusTextColor = clWindowText;
    TColor StatusBackColor = clBtnFace;
    std::string StatusText;
    std::unique_ptr<cuiMenu> MainMenu;
    iuiTreeM31* Tree = nullptr;
    std::unique_ptr<cuiToolBar> ToolBar;
    cuiSheet* Sheet = nullptr;
    std::string LastFolder;
    std::string FileName;
    int32_t Modified = 0;
    int32_t ExpertMode = 0;
    std::unique_ptr<cmcTick> CheckTick;
    HistoryEntry* History = nullptr;
    int32_t PageStarted = 0;
    int32_t PrintCancel = 0;
    int32_t Printing = 0;
    TRect PrintRect;
    int32_t PrintNode = 0;
    TPrinter* Printer = nullptr;
    TForm* PrintDialog = nullptr;
    int32_t PrintAll = 0;
    std::unique_ptr<indCloneMan> CloneMan;
    uint8_t IdentAnswer[26] = {};
    int32_t WriteConfirmed = 0;
    std::unique_ptr<datClipCh> ClipCh;
    std::unique_ptr<cmcEeprom> Image;
    uint8_t* ImageData = nullptr;
    std::unique_ptr<cmcEeprom> DefaultImage;
    uint8_t* DefaultImageData = nullptr;
    std::unique_ptr<cmcEeprom> SavedImage;
    std::unique_ptr<cmcEeprom> CompareImage;
    static constexpr int TimerPeriodMs = 50;
    cmcTask* Task = nullptr;
    std::unique_ptr<cmcFCache> FCache;

    // The COM port dialog and the about box.
    void OnComPortOk();
    void OnComPortCancel();
    void OnAboutOk();
    void OnAboutClose();
    TPopupWindow* ComDialog = nullptr;
    TEdit* ComEdit = nullptr;
    TPopupWindow* AboutForm = nullptr;
    // The about box may outlive the controller; its handlers ask this first.
    std::shared_ptr<char> DialogsAlive = std::make_shared<char>(0);

private:
    MainAccess* m_previousAccessor = nullptr;
};
