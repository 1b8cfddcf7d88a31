#pragma once

#include <string>
#include <vector>

class TWinControl;

// Flags and answers as the original platform numbered them.
enum : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_ABORTRETRYIGNORE = 0x02,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_RETRYCANCEL = 0x05,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

enum { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// A modal box; owner null means the application's main window. Texts are
// 8-bit ANSI. Returns the ID of the button pressed.
int MessageBox(TWinControl* owner, const char* text, const char* title, unsigned flags);

// Tests script the answers instead of a person. While a script is active no
// real box appears: each box takes the next scripted answer (IDOK, or the
// box's first button, when the script has run dry), still running a short
// nested message loop as a real modal box does, and is logged.
namespace MessageBoxScript {
struct Shown {
    std::string Text;
    std::string Title;
    unsigned Flags = 0;
    TWinControl* Owner = nullptr;
};
void Begin();                 // start scripting (clears answers and log)
void End();                   // back to real boxes
bool Active();
void PushAnswer(int id);      // answers are taken first in, first out
void SetNestedLoopMs(int ms); // how long a scripted box runs its nested loop (default 20 ms)
const std::vector<Shown>& Log();
}  // namespace MessageBoxScript
