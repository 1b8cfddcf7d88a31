// Printing from the main window: Print Current and Print All into a real PDF
// file through the scripted set-up dialog; the pages are read back with the
// poppler tools.
#include "tests/app/ShellTestSupport.h"

#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <unistd.h>

#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/cmcTask.h"
#include "platform/Form.h"
#include "platform/Printer.h"
#include "platform/PrinterSetupDialog.h"
#include "tests/common/SmallDisk.h"

namespace {

namespace fs = std::filesystem;

const char* const Bank0 = "[St_ColCut]GI_Sheet_MemoryCH,0,0";

std::string RunCommand(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

int PageCount(const std::string& pdf)
{
    std::istringstream info(RunCommand("pdfinfo '" + pdf + "' 2>/dev/null"));
    for (std::string line; std::getline(info, line);)
        if (line.rfind("Pages:", 0) == 0)
            return std::atoi(line.c_str() + 6);
    return -1;
}

// The text of every page, in order.
std::vector<std::string> PageTexts(const std::string& pdf)
{
    std::vector<std::string> pages;
    std::string all = RunCommand("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    size_t start = 0;
    for (size_t feed; (feed = all.find('\f', start)) != std::string::npos; start = feed + 1)
        pages.push_back(all.substr(start, feed - start));
    return pages;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// What stands left of the program's name in the page's first line.
std::string HeaderTitle(const std::string& page)
{
    size_t end = page.find("Mavrel Rev.1.0");
    if (end == std::string::npos)
        return "";
    std::string title = page.substr(0, end);
    title.erase(0, title.find_first_not_of(" \n"));
    title.erase(title.find_last_not_of(' ') + 1);
    return title;
}

class PrintingTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Folder = fs::temp_directory_path() / ("mavrel-print-" + std::to_string(::getpid()));
        fs::create_directories(Folder);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised names
        Pdf = (Folder / (name + ".pdf")).string();
        fs::remove(Pdf);
        MessageBoxScript::Begin();
        PrinterSetupScript::Begin();
    }

    void TearDown() override
    {
        PrinterSetupScript::End();
        ShellTest::TearDown();
        std::error_code ignored;
        if (!std::getenv("MAVREL_KEEP_PRINTS"))
            fs::remove_all(Folder, ignored);
    }

    void StartOn(const std::string& reference)
    {
        Start();
        ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
        Main->GetTree()->TreeView()->SetSelected(NodeByValue(reference));
        ASSERT_TRUE(WaitForSheet(reference));
    }

    // Starts the run and lets the ticks print it to the end.
    void PrintAndWait(int32_t all, int deadlineMs = 60000)
    {
        Main->PrintStart(all);
        ASSERT_TRUE(Main->IsPrinting());
        EXPECT_FALSE(Form->Enabled());
        ASSERT_NE(Main->GetPrintDialog(), nullptr);
        ASSERT_TRUE(RunUntil([&] { return !Main->IsPrinting(); }, deadlineMs));
        EXPECT_TRUE(Form->Enabled());
        EXPECT_EQ(Main->GetPrintDialog(), nullptr);
    }

    fs::path Folder;
    std::string Pdf;
};

TEST_F(PrintingTest, PrintCurrentOfABankGivesAPageWithHeaderFooterAndHeadings)
{
    StartOn(Bank0);
    PrinterSetupScript::PushPdfFile(Pdf, 210, 297);
    PrintAndWait(0);
    EXPECT_EQ(PrinterSetupScript::ShownCount(), 1);
    ASSERT_EQ(PageCount(Pdf), 1);
    std::vector<std::string> pages = PageTexts(Pdf);
    ASSERT_EQ(pages.size(), 1u);
    // The bank's own title, the program and its revision, the maker, the headings.
    EXPECT_EQ(HeaderTitle(pages[0]), "0:");
    for (const char* part : {"Mavrel Rev.1.0", "Zelk Inc.", "Frequency", "Name", "TAG"})
        EXPECT_TRUE(Has(pages[0], part)) << part;
    // The open sheet is untouched by its printed copy.
    EXPECT_EQ(std::string(Main->GetSheet()->GetKey()), Bank0);
}

TEST_F(PrintingTest, APrintRunWakesTheSleepingTick)
{
    StartOn(Bank0);
    ASSERT_TRUE(RunUntil([&] { return Main->GetTask()->IsStopped() == 1; }));
    PrinterSetupScript::PushPdfFile(Pdf, 210, 297);
    PrintAndWait(0);
    EXPECT_EQ(PageCount(Pdf), 1);
}

TEST_F(PrintingTest, WithoutAPrinterTheBoxSaysSoAndTheFileIsStillWritten)
{
    if (TPrinter::HavePrinter())
        GTEST_SKIP() << "a printer is installed here";
    StartOn(Bank0);
    PrinterSetupScript::PushPdfFile(Pdf, 210, 297);
    PrintAndWait(0);
    ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
    const MessageBoxScript::Shown& box = MessageBoxScript::Log()[0];
    EXPECT_EQ(box.Text, "No printer is found.\nInstall a printer or check the connection, etc.");
    EXPECT_EQ(box.Title, "Mavrel");
    EXPECT_EQ(box.Flags & 0xF0, unsigned(MB_ICONERROR));
    EXPECT_EQ(PageCount(Pdf), 1);
}

TEST_F(PrintingTest, MarginsLieInsideThePrintableArea)
{
    StartOn(Bank0);
    PrinterSetupScript::PushPdfFile(Pdf, 210, 297);
    Main->PrintStart(0);
    ASSERT_TRUE(Main->IsPrinting());
    TPrinter* printer = Printer();
    // 15, 10, 5 and 5 mm at the vertical resolution, cut toward zero.
    ASSERT_EQ(printer->PixelsPerInchY(), 1200);
    const TRect& rect = Main->GetPrintRect();
    EXPECT_EQ(rect.Left, 708);
    EXPECT_EQ(rect.Top, 472);
    EXPECT_EQ(rect.Right, printer->PageWidth() - 237);
    EXPECT_EQ(rect.Bottom, printer->PageHeight() - 237);
    ASSERT_TRUE(RunUntil([&] { return !Main->IsPrinting(); }, 60000));
}

// The height in points of the first word on the first page that reads so,
// from the words' boxes; 0 when it is not there.
double WordHeight(const std::string& pdf, const std::string& word)
{
    std::istringstream boxes(RunCommand("pdftotext -bbox -f 1 -l 1 '" + pdf + "' - 2>/dev/null"));
    for (std::string line; std::getline(boxes, line);) {
        if (line.find(">" + word + "</word>") == std::string::npos)
            continue;
        double yMin = 0, yMax = 0;
        size_t at = line.find("yMin=\"");
        size_t to = line.find("yMax=\"");
        if (at == std::string::npos || to == std::string::npos)
            return 0;
        yMin = std::atof(line.c_str() + at + 6);
        yMax = std::atof(line.c_str() + to + 6);
        return yMax - yMin;
    }
    return 0;
}

// The point sizes of the page (9 pt cells, a 14 pt frame) and the margins
// follow the resolution of the device the set-up dialog picked, whatever
// the printer had when it was made.
TEST_F(PrintingTest, TextSizesAndMarginsFollowTheResolutionOfEachRun)
{
    StartOn(Bank0);
    struct Run {
        int Dpi;
        double Frame = 0, Cell = 0;
    };
    std::vector<Run> runs = {{600}, {1200}, {300}};
    for (Run& run : runs) {
        SCOPED_TRACE(run.Dpi);
        fs::remove(Pdf);
        PrinterSetupScript::PushPdfFile(Pdf, 210, 297, run.Dpi);
        Main->PrintStart(0);
        ASSERT_TRUE(Main->IsPrinting());
        ASSERT_EQ(Printer()->PixelsPerInchY(), run.Dpi);
        const TRect& rect = Main->GetPrintRect();
        EXPECT_EQ(rect.Left, int(15 * run.Dpi * 0.03937007874015748));
        EXPECT_EQ(rect.Top, int(10 * run.Dpi * 0.03937007874015748));
        ASSERT_TRUE(RunUntil([&] { return !Main->IsPrinting(); }, 60000));
        EXPECT_EQ(PageCount(Pdf), 1);  // the bank fits one page at 9 pt
        run.Frame = WordHeight(Pdf, "Mavrel");
        run.Cell = WordHeight(Pdf, "Frequency");
        EXPECT_GT(run.Frame, 0);
        EXPECT_GT(run.Cell, 0);
    }
    PrinterSetupScript::PushPdfFile(Pdf, 210, 297);  // the usual resolution again for what follows
    Main->PrintStart(0);
    ASSERT_TRUE(RunUntil([&] { return !Main->IsPrinting(); }, 60000));
    ASSERT_EQ(Printer()->PixelsPerInchY(), 1200);

    // The same sizes on paper, within what whole device pixels allow.
    for (const Run& run : runs) {
        SCOPED_TRACE(run.Dpi);
        EXPECT_NEAR(run.Frame, runs[1].Frame, 0.05 * runs[1].Frame);
        EXPECT_NEAR(run.Cell, runs[1].Cell, 0.08 * runs[1].Cell);
    }
    // A 14 pt line is about 14 pt high, whatever the device.
    EXPECT_GT(runs[0].Frame, 12.0);
    EXPECT_LT(runs[0].Frame, 20.0);
}

struct Paper {
    double WidthMm, HeightMm;
    size_t MinPages;
    size_t ColumnGroups;
};

void PrintTo(const Paper& paper, std::ostream* out)
{
    *out << paper.WidthMm << "x" << paper.HeightMm << "mm";
}

class SmallPaperTest : public PrintingTest, public ::testing::WithParamInterface<Paper> {};

TEST_P(SmallPaperTest, CutsTheSheetAndRepeatsTheHeadingsOnEveryPage)
{
    StartOn(Bank0);
    PrinterSetupScript::PushPdfFile(Pdf, GetParam().WidthMm, GetParam().HeightMm);
    PrintAndWait(0);
    std::vector<std::string> pages = PageTexts(Pdf);
    ASSERT_GE(pages.size(), GetParam().MinPages);
    EXPECT_EQ(int(pages.size()), PageCount(Pdf));
    for (size_t i = 0; i < pages.size(); ++i)
        for (const char* part : {"0:", "Mavrel Rev.1.0", "Zelk Inc.", "CH"})
            EXPECT_TRUE(Has(pages[i], part)) << "page " << i << ": " << part;
    // Each heading is printed whole, on one page of each row group.
    for (const char* heading : {"Frequency", "Name", "TAG"}) {
        size_t count = 0;
        for (const std::string& page : pages)
            count += Has(page, heading) ? 1 : 0;
        EXPECT_EQ(count * GetParam().ColumnGroups, pages.size()) << heading;
    }
}

INSTANTIATE_TEST_SUITE_P(Papers, SmallPaperTest,
                         ::testing::Values(Paper{148, 105, 2, 1},  // rows on two pages
                                           Paper{90, 200, 3, 3}));  // columns cut

TEST_F(PrintingTest, PrintAllPrintsEveryPrintableSheetInTreeOrder)
{
    StartOn(Bank0);
    PrinterSetupScript::PushPdfFile(Pdf, 210, 297);
    Main->PrintStart(1);
    // One node per tick: the run is still going after the first sheets, and
    // the file it makes takes the PDF's name only at the end.
    ASSERT_TRUE(RunUntil([&] { return !Main->IsPrinting() || !fs::is_empty(Folder); }, 60000));
    EXPECT_TRUE(Main->IsPrinting());
    EXPECT_FALSE(fs::exists(Pdf));
    ASSERT_TRUE(RunUntil([&] { return !Main->IsPrinting(); }, 120000));
    EXPECT_TRUE(Form->Enabled());

    std::vector<std::string> pages = PageTexts(Pdf);
    ASSERT_EQ(int(pages.size()), PageCount(Pdf));
    std::vector<std::string> titles;
    for (const std::string& page : pages) {
        EXPECT_TRUE(Has(page, "Zelk Inc."));
        titles.push_back(HeaderTitle(page));
    }
    // The model page and "Memory CH" are not printable, "EXPERT" is outside expert mode.
    std::vector<std::string> expected = {"Bank Name"};
    for (int bank = 0; bank < 10; ++bank)
        expected.push_back(std::to_string(bank) + ":");
    for (const char* title : {"Recall", "WX CH", "Common Setting"})
        expected.push_back(title);
    EXPECT_EQ(titles, expected);
    EXPECT_FALSE(Has(RunCommand("pdftotext '" + Pdf + "' - 2>/dev/null"), "EXPERT"));
}

// The height of the word on every page, in points, from the words' boxes.
std::vector<double> WordHeights(const std::string& pdf, const std::string& word)
{
    std::vector<double> heights;
    std::istringstream boxes(RunCommand("pdftotext -bbox '" + pdf + "' - 2>/dev/null"));
    for (std::string line; std::getline(boxes, line);) {
        if (Has(line, "<page "))
            heights.push_back(0);
        const std::string tail = ">" + word + "</word>";
        size_t end = line.find(tail);
        if (end == std::string::npos || heights.empty() || heights.back() > 0)
            continue;
        auto attribute = [&](const char* name) {
            size_t at = line.find(std::string(name) + "=\"");
            return at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + std::strlen(name) + 2);
        };
        heights.back() = attribute("yMax") - attribute("yMin");
    }
    return heights;
}

// On 50 mm paper the frequency columns, which cannot be cut, are wider than the
// page even after three shrinks (their paddings do not shrink): that block is
// measured and rebuilt three times and drawn with the third font; the blocks
// after it start from that font and fit. Sheets made are told by their serials.
TEST_F(PrintingTest, ABlockTooWideShrinksThreeTimesAndLaterBlocksKeepTheFont)
{
    StartOn(Bank0);
    PrinterSetupScript::PushPdfFile(Pdf, 50, 200);
    const int64_t before = Main->GetSheet()->GetSerial();
    PrintAndWait(0);
    Main->OpenSheet(Bank0);
    EXPECT_EQ(Main->GetSheet()->GetSerial() - before - 1, 1 + 3);

    std::vector<std::string> pages = PageTexts(Pdf);
    std::vector<double> heights = WordHeights(Pdf, "CH");  // the channel heading, on every page
    ASSERT_GE(pages.size(), 3u);
    ASSERT_EQ(heights.size(), pages.size());
    EXPECT_FALSE(Has(pages[0], "Frequency"));
    EXPECT_TRUE(Has(pages[1], "Frequency"));
    EXPECT_GT(heights[1], 0);
    EXPECT_LT(heights[1], heights[0]);
    for (size_t i = 2; i < heights.size(); ++i)
        EXPECT_EQ(heights[i], heights[1]) << "page " << i;
}

TEST_F(PrintingTest, NoPrintSheetGivesNoPageAndNoFile)
{
    Start();
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    PrinterSetupScript::PushPdfFile(Pdf, 210, 297);
    PrintAndWait(0);
    EXPECT_FALSE(fs::exists(Pdf));
}

TEST_F(PrintingTest, CancelStopsThePagesAndEnablesTheWindow)
{
    StartOn(Bank0);
    PrinterSetupScript::PushPdfFile(Pdf, 210, 297);
    Main->PrintStart(1);
    ASSERT_NE(Main->GetPrintDialog(), nullptr);
    // Nodes 2 and 3 are the bank names and bank 0: wait for their pages, then press Cancel.
    ASSERT_TRUE(RunUntil([&] { return Main->GetPrintNode() >= 4 || !Main->IsPrinting(); }, 60000));
    ASSERT_TRUE(Main->IsPrinting());
    auto* cancel = Main->GetPrintDialog()->Widget()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text().toStdString(), "Cancel");
    cancel->click();
    EXPECT_TRUE(Main->IsPrintCancelled());
    ASSERT_TRUE(RunUntil([&] { return !Main->IsPrinting(); }, 60000));
    EXPECT_TRUE(Form->Enabled());
    EXPECT_EQ(Main->GetPrintDialog(), nullptr);
    // What was printed before the Cancel stays; nothing after it.
    std::vector<std::string> pages = PageTexts(Pdf);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_LT(pages.size(), 14u);
    EXPECT_TRUE(Has(pages[0], "Bank Name"));
    for (size_t i = 1; i < pages.size(); ++i)
        EXPECT_EQ(HeaderTitle(pages[i]), std::to_string(i - 1) + ":");
}

TEST_F(PrintingTest, CancelBeforeTheFirstPageLeavesNoFile)
{
    StartOn(Bank0);
    PrinterSetupScript::PushPdfFile(Pdf, 210, 297);
    Main->PrintStart(0);
    Main->GetPrintDialog()->Widget()->findChild<QPushButton*>()->click();
    ASSERT_TRUE(RunUntil([&] { return !Main->IsPrinting(); }, 60000));
    EXPECT_TRUE(Form->Enabled());
    EXPECT_FALSE(fs::exists(Pdf));
}

TEST_F(PrintingTest, CancelledSetUpPrintsNothing)
{
    StartOn(Bank0);
    PrinterSetupScript::PushCancel();
    Main->PrintStart(0);
    EXPECT_EQ(PrinterSetupScript::ShownCount(), 1);
    EXPECT_FALSE(Main->IsPrinting());
    EXPECT_TRUE(Form->Enabled());
    EXPECT_EQ(Main->GetPrintDialog(), nullptr);
    RunUntil([] { return false; }, 300);
    EXPECT_FALSE(fs::exists(Pdf));
}

TEST_F(PrintingTest, UnwritableFileIsReportedAndTheRunEnds)
{
    StartOn(Bank0);
    PrinterSetupScript::PushPdfFile((Folder / "missing" / "out.pdf").string(), 210, 297);
    PrintAndWait(0);
    ASSERT_FALSE(MessageBoxScript::Log().empty());
    EXPECT_EQ(MessageBoxScript::Log().back().Text, "Cannot print.\nCheck the printer or the output file.");
}

// A print that the disk cannot take whole leaves the last PDF as it was,
// leaves no new file, and says that it could not print.
TEST_F(PrintingTest, AFullDiskKeepsTheLastPdfAndSaysThePrintFailed)
{
    FileTestSupport::SmallDisk disk(64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why;
    const std::string last = disk.Root + "/last.pdf";
    const std::string old = "%PDF-1.4\n% the last print of bank 0\n%%EOF\n";
    std::ofstream(last, std::ios::binary) << old;
    ASSERT_TRUE(disk.Fill());
    StartOn(Bank0);
    PrinterSetupScript::PushPdfFile(last, 210, 297);
    PrintAndWait(0);
    ASSERT_FALSE(MessageBoxScript::Log().empty());
    const MessageBoxScript::Shown& box = MessageBoxScript::Log().back();
    EXPECT_EQ(box.Text, "Cannot print.\nCheck the printer or the output file.");
    EXPECT_EQ(box.Title, "Mavrel");
    EXPECT_EQ(box.Flags & 0xF0, unsigned(MB_ICONERROR));
    std::ifstream in(last, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), old);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk.Root))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fill", "last.pdf"}));
}

}  // namespace
