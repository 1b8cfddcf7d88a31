#pragma once

#include <string>
#include <vector>

class TPrinter;
class TWinControl;

// The modal printer set-up: the user picks the printer, or a PDF file when
// none is installed, and the page settings. The choice stays in the printer.
class TPrinterSetupDialog {
public:
    explicit TPrinterSetupDialog(TWinControl* owner = nullptr) : m_owner(owner) {}

    // True when the user confirmed; false when cancelled.
    bool Execute(TPrinter* printer);

private:
    TWinControl* m_owner;
};

// Tests answer the dialog instead of a person. While a script is active no
// real dialog appears: each one takes the next answer (cancel when the script
// has run dry), runs a short nested loop as a modal dialog does, and is counted.
namespace PrinterSetupScript {
void Begin();  // start scripting (clears answers and count)
void End();    // back to the real dialog
bool Active();
// OK, printing to this PDF file (ANSI), on paper of this size when given,
// at this resolution (0: the device's usual one).
void PushPdfFile(const std::string& path, double widthMm = 0, double heightMm = 0, int dotsPerInch = 0);
void PushCancel();
int ShownCount();
}  // namespace PrinterSetupScript
