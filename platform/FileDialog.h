#pragma once

#include <string>
#include <vector>

class TWinControl;

// Options of the file dialogs, numbered as on the original platform; those
// the toolkit has no use for are kept so that callers can say what they want.
enum : unsigned {
    ofOverwritePrompt = 0x0002,
    ofHideReadOnly = 0x0004,
    ofNoReadOnlyReturn = 0x8000,
    ofFileMustExist = 0x1000,
    ofEnableSizing = 0x00800000,
};

// A modal dialog that asks for one file name. Names are as the file system
// takes them (the bytes that fopen expects); the filter is given in pairs of
// "description|pattern" separated by '|'.
class TFileDialog {
public:
    enum Kind { dkOpen, dkSave };

    TFileDialog(Kind kind, TWinControl* owner);
    virtual ~TFileDialog() = default;
    TFileDialog(const TFileDialog&) = delete;
    TFileDialog& operator=(const TFileDialog&) = delete;

    Kind DialogKind() const { return m_kind; }
    TWinControl* Owner() const { return m_owner; }

    std::string DefaultExt;  // without the dot; added to a chosen name that has no extension
    std::string Filter;
    std::string FileName;    // proposed name in, chosen full name out
    std::string InitialDir;  // empty or missing: the user's documents folder
    std::string Title;       // empty: the toolkit's own
    unsigned Options = 0;

    // True when a name was chosen; FileName then holds it. A save dialog
    // with ofNoReadOnlyReturn refuses a file that this user may not write:
    // it says so and stays open for another name.
    bool Execute();

private:
    bool Refuses(const std::string& chosen) const;
    std::string WithDefaultExt(const std::string& chosen) const;

    Kind m_kind;
    TWinControl* m_owner;
};

// The user's documents folder, or the home folder when there is none.
std::string UserDocumentsFolder();

// The filter pairs as the toolkit writes them: "Data files (*.zcf);;All files (*)".
std::string ToolkitFilter(const std::string& filter);

// Tests script the answers instead of a person. While a script is active no
// real dialog appears: each dialog takes the next scripted answer (a cancel
// when the script has run dry), still runs a short nested message loop as a
// real modal dialog does, and is logged as it was set up. A name the dialog
// refuses shows its box (scripted too) and the next answer is taken. A test that
// scripts its message boxes gets scripted dialogs too, so that a save
// question answered Yes never waits for a person.
namespace FileDialogScript {
struct Shown {
    TFileDialog::Kind Kind = TFileDialog::dkOpen;
    std::string DefaultExt;
    std::string Filter;
    std::string FileName;
    std::string InitialDir;
    unsigned Options = 0;
    TWinControl* Owner = nullptr;
};
void Begin();  // start scripting (clears answers and log)
void End();    // back to real dialogs
bool Active();
void PushChoice(const std::string& path);  // the user picks this name
void PushCancel();
const std::vector<Shown>& Log();
}  // namespace FileDialogScript
