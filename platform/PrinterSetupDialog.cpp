/*
 * Lets the user set up a printer for the next document, or answers in the user's place from a
 * queue filled beforehand. Execute turns to the queue while the script is active and otherwise
 * runs the toolkit's print dialog on the printer's own device. Both ways change that device
 * directly, and true means the set-up was accepted. Begin has to come before the pushes, since it
 * empties the queue.
 */
#include "platform/PrinterSetupDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <deque>
#include <optional>

#include "platform/Application.h"
#include "platform/Printer.h"
#include "platform/ScriptedBox.h"
#include "platform/WinControl.h"

namespace {

struct Script {
    bool Active = false;
    struct Answer {
        std::string Path;
        double WidthMm = 0, HeightMm = 0;
        int DotsPerInch = 0;
    };
    std::deque<std::optional<Answer>> Answers;  // empty optional: cancel
    int Shown = 0;
};

Script& TheScript()
{
    static Script script;
    return script;
}

// Answers are used up in the order they were pushed. With none left, the optional stays empty and
// the call counts as a cancel.
bool Scripted(TPrinter* printer)
{
    Script& script = TheScript();
    // Counted before the answer is looked at, so cancelled set-ups count too.
    ++script.Shown;
    std::optional<Script::Answer> answer;
    if (!script.Answers.empty()) {
        answer = script.Answers.front();
        script.Answers.pop_front();
    }
    RunScriptedModalPause(20);
    if (!answer)
        return false;
    printer->SetOutputFileName(answer->Path);
    // Both sides must be above zero: 210 by 297 sets that page, while 210 by 0 keeps the page size
    // the device already has.
    if (answer->WidthMm > 0 && answer->HeightMm > 0)
        printer->QtDevice()->setPageSize(
            QPageSize(QSizeF(answer->WidthMm, answer->HeightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    // Read once from a fresh device, because the printer's own may still carry an earlier answer's
    // resolution.
    static const int usualResolution = QPrinter(QPrinter::HighResolution).resolution();
    printer->QtDevice()->setResolution(answer->DotsPerInch > 0 ? answer->DotsPerInch : usualResolution);
    return true;
}

}  // namespace

bool TPrinterSetupDialog::Execute(TPrinter* printer)
{
    if (!printer)
        return false;
    if (TheScript().Active)
        return Scripted(printer);

    QPrinter* device = printer->QtDevice();
    // Without a printer the dialog offers only a file: propose one in the home folder.
    if (!TPrinter::HavePrinter() && device->outputFileName().isEmpty()) {
        // A document titled "Report" is proposed as Report.pdf, an untitled one as print.pdf.
        QString name = device->docName().isEmpty() ? QStringLiteral("print") : device->docName();
        device->setOutputFileName(QDir::home().filePath(name + QStringLiteral(".pdf")));
    }
    QPrintDialog dialog(device, OwnerWindowOf(m_owner));
    // One copy, the whole document: the program paginates the sheets itself.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Printing to a file with no name would go nowhere and look like success.
    if (device->outputFormat() == QPrinter::PdfFormat && device->outputFileName().isEmpty())
        return false;
    printer->TakeResolution();
    return true;
}

namespace PrinterSetupScript {

void Begin()
{
    Script& script = TheScript();
    script.Active = true;
    script.Answers.clear();
    script.Shown = 0;
}

// Unused answers are dropped, but the count stays readable until the next Begin.
void End()
{
    TheScript().Active = false;
    TheScript().Answers.clear();
}

bool Active()
{
    return TheScript().Active;
}

void PushPdfFile(const std::string& path, double widthMm, double heightMm, int dotsPerInch)
{
    TheScript().Answers.emplace_back(Script::Answer{path, widthMm, heightMm, dotsPerInch});
}

void PushCancel()
{
    TheScript().Answers.emplace_back(std::nullopt);
}

int ShownCount()
{
    return TheScript().Shown;
}

}  // namespace PrinterSetupScript
