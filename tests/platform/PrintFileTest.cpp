// The print set-up as a user meets it with no printer installed: it offers a
// PDF file, and a file that is there already is replaced only after a Yes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/Canvas.h"
#include "platform/Printer.h"
#include "platform/PrinterSetupDialog.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `step` on the modal window once one is up, again and again until it returns true.
void WhenModal(std::function<bool(QWidget*)> step)
{
    QTimer::singleShot(30, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !step(modal))
            WhenModal(step);
    });
}

bool PressPrint(QWidget* modal)
{
    auto* dialog = qobject_cast<QPrintDialog*>(modal);
    if (!dialog)
        return false;
    QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
    if (!buttons || !buttons->button(QDialogButtonBox::Ok))
        return false;
    buttons->button(QDialogButtonBox::Ok)->click();
    return true;
}

// Answers the question box once it is up, keeping its text; then runs `after`.
void AnswerTheQuestion(QMessageBox::StandardButton answer, std::string& question,
                       std::function<void()> after = {})
{
    WhenModal([answer, &question, after](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        question = box->text().toStdString();
        box->button(answer)->click();
        if (after)
            after();
        return true;
    });
}

class PrintFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TPrinter::HavePrinter())
            GTEST_SKIP() << "a printer is installed";
        char pattern[] = "/tmp/mavrel-printfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Folder = pattern;
        Pdf = Folder / "sheets.pdf";
        std::ofstream(Pdf, std::ios::binary) << "the last print";
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(Folder, error);
    }

    fs::path Folder, Pdf;
};

}  // namespace

TEST_F(PrintFile, AnExistingFileIsReplacedOnlyAfterTheUserSaysYes)
{
    TPrinter printer;
    printer.SetOutputFileName(Pdf.string());
    std::string question;

    // No: the set-up dialog stays for another choice; the user then cancels it.
    WhenModal(PressPrint);
    AnswerTheQuestion(QMessageBox::No, question, [] {
        WhenModal([](QWidget* again) {
            auto* dialog = qobject_cast<QPrintDialog*>(again);
            if (dialog)
                dialog->reject();
            return dialog != nullptr;
        });
    });
    EXPECT_FALSE(TPrinterSetupDialog().Execute(&printer));
    EXPECT_NE(question.find(Pdf.string()), std::string::npos) << question;
    EXPECT_NE(question.find("exists"), std::string::npos) << question;
    EXPECT_EQ(ReadWhole(Pdf), "the last print");

    // Yes: the print goes on and the file becomes the new document.
    question.clear();
    WhenModal(PressPrint);
    AnswerTheQuestion(QMessageBox::Yes, question);
    ASSERT_TRUE(TPrinterSetupDialog().Execute(&printer));
    EXPECT_FALSE(question.empty());
    ASSERT_TRUE(printer.BeginDoc());
    printer.Canvas()->TextOut(100, 100, "Bank 3");
    printer.EndDoc();
    const std::string pdf = ReadWhole(Pdf);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_GT(pdf.size(), 500u);
    const std::string command = "pdftoppm -r 20 -png '" + Pdf.string() + "' '" + (Folder / "page").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// A print the user cancels, or one that cannot be finished, leaves the file
// that was there; one that ends replaces it whole. No other file is left.
TEST_F(PrintFile, ACancelledPrintKeepsTheLastOneAndAFinishedOneReplacesIt)
{
    TPrinter printer;
    printer.SetOutputFileName(Pdf.string());
    ASSERT_TRUE(printer.BeginDoc());
    printer.Canvas()->TextOut(100, 100, "Bank 3");
    printer.NewPage();
    printer.Abort();
    EXPECT_EQ(ReadWhole(Pdf), "the last print");
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
    EXPECT_EQ(printer.OutputFileName(), Pdf.string());

    ASSERT_TRUE(printer.BeginDoc());
    printer.Canvas()->TextOut(100, 100, "Bank 3");
    printer.EndDoc();
    EXPECT_EQ(ReadWhole(Pdf).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
    EXPECT_EQ(printer.OutputFileName(), Pdf.string());

    // A new file: the cancelled print leaves none.
    const fs::path fresh = Folder / "new.pdf";
    printer.SetOutputFileName(fresh.string());
    ASSERT_TRUE(printer.BeginDoc());
    printer.Abort();
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
}
