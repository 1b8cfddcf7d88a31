#pragma once

#include <cstdint>
#include <string>

class cmcCellCapsule;
class cmcFCache;
class datClipCh;

// What the item procedure needs of the main controller, which lives above
// this library. The controller sets MainAccessor while it exists; the item
// procedure reaches images, clipboard and commands only through it.
class MainAccess {
public:
    virtual ~MainAccess() = default;

    // Images: the current and the default one, 8208 bytes each; the pointers
    // stay valid for the controller's whole life.
    virtual uint8_t* CurrentImageData() = 0;
    virtual uint8_t* DefaultImageBytes() = 0;
    virtual int32_t ImageSize() const = 0;
    virtual int32_t IsExpertMode() const = 0;
    virtual cmcFCache* ValueLists() = 0;
    virtual datClipCh* Clipboard() = 0;
    // The compare base of the diagnostic memory view, as many bytes as the
    // current image; null while the controller keeps none.
    virtual uint8_t* CompareBaseBytes() { return nullptr; }
    // The transceiver's last identification answer, 26 bytes (16: variant flags, 17: recall option).
    virtual const uint8_t* IdentAnswerBytes() const = 0;
    // The folder of the last opened or saved file.
    virtual const std::string& GetLastFolder() const = 0;
    // Mode bits of the open sheet (SM_ bits); -1 when no sheet is open.
    virtual int32_t OpenSheetMode() const = 0;

    // After every call that carried an action.
    virtual void ScheduleCheck() = 0;
    virtual int32_t IsModified() = 0;

    // File commands. SaveFile and FileSaveAsDialog return 0 on success.
    virtual void FileNew() = 0;
    virtual void FileOpenDialog() = 0;
    virtual int32_t OpenFile(const std::string& path) = 0;
    virtual int32_t IsUntitled() const = 0;
    virtual std::string GetFileName() const = 0;
    virtual int32_t SaveFile(const std::string& path) = 0;
    virtual int32_t FileSaveAsDialog() = 0;
    // all 0: the open sheet; 1: every sheet of the tree.
    virtual void PrintStart(int32_t all) = 0;
    virtual void ExitProgram() = 0;

    // View.
    virtual void OpenSheet(const char* reference) = 0;
    // Sets the font size in percent (60 to 150) and builds the sheet again.
    virtual void SetFontSize(int32_t percentage) = 0;
    virtual void ToggleToolBar() = 0;

    // Port, speed and model.
    virtual void SelectComPort(int32_t port) = 0;
    virtual void ComPortDialog() = 0;
    virtual void SelectComSpeed(int32_t high) = 0;
    // ask non-zero: the user confirms the change first.
    virtual void SetModel(int8_t model, int32_t ask) = 0;

    // Clone commands.
    virtual void CloneRead() = 0;
    virtual void CloneWrite() = 0;
    virtual void CloneInfo() = 0;
    virtual void CloneAdjust() = 0;

    // Help.
    virtual void ShowAbout() = 0;
    // The help context number of a cell; 0 when it has none.
    virtual int32_t HelpContextOf(cmcCellCapsule* record) = 0;
    // context 0: the help contents; otherwise popup help for that context.
    virtual void ShowHelp(int32_t context) = 0;
};

// The running main controller; null while there is none.
extern MainAccess* MainAccessor;
