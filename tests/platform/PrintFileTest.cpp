// The print set-up as a user meets it with no printer installed: it offers a
// PDF file, and a file that is there already is replaced only after a Yes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Printer.h"
#include "platform/PrinterSetupDialog.h"
#include "tests/common/FileContents.h"
#include "tests/common/FileTestSupport.h"
#include "tests/common/SmallDisk.h"

namespace {

namespace fs = std::filesystem;
using FileTestSupport::ReadWhole;
using FileTestSupport::SortedNames;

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

namespace {

using FileTestSupport::SmallDisk;
using FileTestSupport::WithoutFileOverride;

// What Qt ends a whole PDF with.
bool EndsLikeAPdf(const std::string& pdf)
{
    return pdf.rfind("%PDF-", 0) == 0 && pdf.size() > 7 && pdf.compare(pdf.size() - 7, 7, "\n%%EOF\n") == 0;
}

// Pages enough for a PDF of some 30 kB, more than a few pages of a disk.
void PrintSomePages(TPrinter& printer)
{
    for (int page = 0; page < 6; ++page) {
        if (page > 0)
            printer.NewPage();
        for (int line = 0; line < 60; ++line)
            printer.Canvas()->TextOut(200, 200 + line * 180,
                                      "Bank " + std::to_string(page) + " CH " + std::to_string(line) + " 118." +
                                          std::to_string(100 + line * 7) + " TOWER " + std::to_string(line * 31));
    }
}

struct DiskCase {
    const char* Name;
    mode_t FolderMode;  // of the folder the PDF lies in
    uid_t Owner;        // of the folder and of the old PDF
    long Room;          // bytes left once the disk is filled; -1: not filled
    bool Printed;
};

void PrintTo(const DiskCase& row, std::ostream* out)
{
    *out << row.Name;
}

constexpr uid_t Daemon = 1;

class PrintOnASmallDisk : public ::testing::TestWithParam<DiskCase> {
protected:
    void SetUp() override
    {
        if (TPrinter::HavePrinter())
            GTEST_SKIP() << "a printer is installed";
        if (!Disk.Mounted())
            GTEST_SKIP() << Disk.Why;
        char pattern[] = "/tmp/mavrel-printtmp-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Temporary = pattern;
        const char* tmpdir = std::getenv("TMPDIR");
        OldTmpdir = tmpdir ? tmpdir : "";
        HadTmpdir = tmpdir != nullptr;
        setenv("TMPDIR", pattern, 1);
    }
    void TearDown() override
    {
        if (HadTmpdir)
            setenv("TMPDIR", OldTmpdir.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ignored;
        if (!Temporary.empty())
            fs::remove_all(Temporary, ignored);
    }

    SmallDisk Disk{64 * 1024};
    fs::path Temporary;  // the temporary folder the printer sees
    std::string OldTmpdir;
    bool HadTmpdir = false;
};

}  // namespace

// A PDF takes the last one's name only when all of it is on the disk; else
// the last one keeps every byte, and no new file is left anywhere. Where the
// folder takes no new file or refuses the rename, the new bytes go over the
// old file in place, which keeps its inode and owner, or gets its old bytes back.
TEST_P(PrintOnASmallDisk, TheLastPdfIsReplacedOnlyByAWholeOne)
{
    const DiskCase& row = GetParam();
    const fs::path folder = fs::path(Disk.Root) / "prints";
    const fs::path pdf = folder / "old.pdf";
    fs::create_directory(folder);
    std::string old = "%PDF-1.4\n% the last print\n";
    old.resize(4000, 'x');
    std::ofstream(pdf, std::ios::binary) << old;
    ASSERT_EQ(chown(pdf.c_str(), row.Owner, row.Owner), 0);
    ASSERT_EQ(chmod(pdf.c_str(), 0666), 0);
    ASSERT_EQ(chown(folder.c_str(), row.Owner == 0 ? 0 : FileTestSupport::Nobody, 0), 0);
    ASSERT_EQ(chmod(folder.c_str(), row.FolderMode), 0);
    struct stat before {};
    ASSERT_EQ(stat(pdf.c_str(), &before), 0);
    if (row.Room >= 0) {
        ASSERT_TRUE(Disk.Fill(size_t(row.Room)));
    }

    // The folder's rights and the sticky bit hold for the printer as for any user.
    WithoutFileOverride asAUser;
    ASSERT_TRUE(asAUser.Good);
    TPrinter printer;
    printer.SetOutputFileName(pdf.string());
    ASSERT_TRUE(printer.BeginDoc());
    PrintSomePages(printer);
    EXPECT_EQ(printer.EndDoc(), row.Printed);

    const std::string now = ReadWhole(pdf);
    if (row.Printed) {
        EXPECT_TRUE(EndsLikeAPdf(now)) << now.size() << " bytes";
        EXPECT_GT(now.size(), 16000u);
    } else {
        EXPECT_TRUE(now == old) << "the last PDF now holds " << now.size() << " bytes";
    }
    EXPECT_EQ(SortedNames(folder), std::vector<std::string>{"old.pdf"});
    EXPECT_TRUE(fs::is_empty(Temporary));
    EXPECT_EQ(printer.OutputFileName(), pdf.string());
    struct stat after {};
    ASSERT_EQ(stat(pdf.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, row.Owner);
    if (row.FolderMode != 0755) {
        EXPECT_EQ(after.st_ino, before.st_ino) << "not written in place";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Disks, PrintOnASmallDisk,
    ::testing::Values(DiskCase{"RoomForIt", 0755, 0, -1, true},
                      DiskCase{"FullDisk", 0755, 0, 0, false},
                      DiskCase{"FullMidway", 0755, 0, 8192, false},
                      DiskCase{"FolderTakesNoNewFile", 0555, 0, -1, true},
                      DiskCase{"FolderTakesNoNewFileOnAFullDisk", 0555, 0, 0, false},
                      DiskCase{"StickyFolderAndAnotherUsersFile", 01777, Daemon, -1, true},
                      DiskCase{"StickyFolderAndAnotherUsersFileOnAFullDisk", 01777, Daemon, 0, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// A print that cannot start (the new file may not be written, as the old one
// may not) leaves the folder as it was: no new file beside the old one.
TEST_F(PrintFile, APrintThatCannotStartLeavesNoNewFile)
{
    WithoutFileOverride asAUser;
    if (!asAUser.Good)
        GTEST_SKIP() << "the file rights cannot be set aside";
    ASSERT_EQ(chmod(Pdf.c_str(), 0444), 0);
    TPrinter printer;
    printer.SetOutputFileName(Pdf.string());
    EXPECT_FALSE(printer.BeginDoc());
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(SortedNames(Folder), std::vector<std::string>{"sheets.pdf"});
    EXPECT_EQ(ReadWhole(Pdf), "the last print");
    EXPECT_EQ(printer.OutputFileName(), Pdf.string());
}

// A device named as the output file takes the print as Qt writes it: a new
// file renamed over it would put a plain file in the device's place.
TEST_F(PrintFile, ADeviceNamedAsTheFileTakesThePrintAndStaysADevice)
{
    const fs::path device = Folder / "null.pdf";
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device may be made here";
    const int fd = open(device.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "devices do not open here";
    close(fd);
    TPrinter printer;
    printer.SetOutputFileName(device.string());
    ASSERT_TRUE(printer.BeginDoc());
    printer.Canvas()->TextOut(100, 100, "Bank 3");
    EXPECT_TRUE(printer.EndDoc());
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_EQ(SortedNames(Folder), (std::vector<std::string>{"null.pdf", "sheets.pdf"}));
}
