// File > New, Open, Save and Save As on the real main window: the save
// question, the dialogs, what a good file changes, what a bad file leaves
// alone, and what a written file holds.
#include "tests/app/ShellTestSupport.h"
#include "tests/common/FileTestSupport.h"

#include <QAction>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "environ/cmcRecent.h"
#include "platform/BusyCursor.h"
#include "platform/CodePage.h"
#include "platform/FileDialog.h"
#include "platform/MenuItem.h"
#include "sheets/ItemNames.h"
#include "sheets/cuiMenu.h"
#include "transceiver/FileErrors.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/cmcZcfFile.h"
#include "transceiver/datAddrRange.h"

namespace {

namespace fs = std::filesystem;

// The value of a tree node below the top page, and the key of the sheet that it opens.
const std::string bank3 = "[St_ColCut]GI_Sheet_MemoryCH,3,60";

// Reads in binary mode, so the line ends stay as they are in the file. A file that cannot be
// opened gives an empty string.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A data file as the program writes it, over any image.
void WriteDataFile(const std::string& path, cmcEeprom& image, const char* comment = "")
{
    cmcZcfFile file;
    // Errors come back only as the return value, and no message box disturbs the scripts of the
    // test.
    file.SetShowErrors(false);
    file.SetImage(&image);
    // Model code and map revision together make up the first line of the file, "46380001".
    file.SetModelCode(0x4638);
    file.SetMapRevision(1);
    file.SetComment(comment);
    ASSERT_EQ(file.Save(path.c_str(), FileRanges), FE_None);
}

// The lines of a good file, to be cut or spoiled by a test.
std::vector<std::string> DataLines(cmcEeprom& image)
{
    std::string path = fs::temp_directory_path() / "mavrel-file-lines.zcf";
    WriteDataFile(path, image);
    std::istringstream in(ReadWhole(path));
    // The text is already held in the stream, so the file can go before its lines are taken apart.
    std::remove(path.c_str());
    std::vector<std::string> lines;
    // getline removes only the line feed. The carriage return stays in the line and the line feed
    // is added again, so the joined lines give back the text of the file.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");
    return lines;
}

// Puts lines back into one text without adding anything between them, since each one still carries
// its own line end.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

// Makes a copy, so the result keeps the state of the image even when the program changes the image
// afterwards.
std::vector<uint8_t> Bytes(const uint8_t* data, int32_t size)
{
    return std::vector<uint8_t>(data, data + size);
}

// Fixture for the file commands. Each test gets a folder of its own and an empty recent list, with
// message boxes and file dialogs answered from the scripts.
class FileCommandsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/mavrel-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Folder = pattern;
        // Set before Start(), because the main form takes its first folder from here. The tests
        // later expect the same trailing slash in the dialog's starting folder.
        Environ.CurrentDirectory = Folder + "/";
        // The recent list is part of the shared settings, so the entries found here are kept and
        // put back after the test.
        SavedRecent = Environ.Recent->List;
        Environ.Recent->Clear();
        Start();
        ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
        MessageBoxScript::Begin();
        FileDialogScript::Begin();
    }

    void TearDown() override
    {
        FileDialogScript::End();
        ShellTest::TearDown();
        Environ.Recent->List = SavedRecent;
        std::error_code error;
        // The overload with an error code does not throw, so a failure to clean up cannot break
        // off the teardown.
        fs::remove_all(Folder, error);
    }

    std::string InFolder(const std::string& name) const { return Folder + "/" + name; }

    // A file that differs from the default image in a bank name, a channel and the comment.
    std::string WriteGoodFile(const std::string& name, uint8_t model)
    {
        cmcEeprom image;
        // Starts from the default image, so the file covers all the data and passes the checks
        // made on opening.
        image.Assign(Main->DefaultImageObject());
        std::memcpy(image.GetData() + MemoryMap::BankNames + 6, "TOWER1", 6);
        std::memcpy(image.GetData() + MemoryMap::Comment, "CLUB RADIO", 10);
        // The model byte decides which model the program takes on when it opens this file.
        image.SetByte(MemoryMap::ModelByte, model);
        std::memcpy(image.GetData() + MemoryMap::OpeningText, "HELLO5", 6);
        const std::string path = InFolder(name);
        WriteDataFile(path, image);
        return path;
    }

    // Changes the last of the sixteen comment bytes directly in the image, without telling the
    // program. Flipping a bit makes it differ whatever was there before; a second call on the same
    // byte would undo the change.
    void Modify() { Main->CurrentImageData()[MemoryMap::Comment + 15] ^= 0x01; }

    // What every failed or cancelled command must leave as it was.
    struct State {
        std::vector<uint8_t> Image;
        std::string Title, FileName, LastFolder, CurrentDirectory;
        std::vector<std::string> Recent;
        int32_t Modified;
        uint8_t Model;
        int64_t Sheet;  // its serial: a rebuilt sheet may sit at the old one's address
        // Compares every field, so a field added later is covered too, provided Now() fills it in.
        bool operator==(const State&) const = default;
    };
    // Takes copies, so a snapshot stays as it was while the program goes on. The values are listed
    // in the order of the fields in State, and both have to be changed together. The sheet counts
    // as 0 when none is open.
    State Now() const
    {
        return {Bytes(Main->CurrentImageData(), Main->ImageSize()), Form->Caption(), Main->GetFileName(),
                Main->GetLastFolder(), Environ.CurrentDirectory, Environ.Recent->List, Main->GetModified(),
                Environ.ModelType, Main->GetSheet() ? Main->GetSheet()->GetSerial() : 0};
    }

    std::string Folder;
    std::vector<std::string> SavedRecent;
};

// Goes through the three answers in turn. Cancel and a cancelled Save As both leave the state
// untouched, so the same snapshot serves for both, and only No reaches the new image.
TEST_F(FileCommandsTest, NewAsksToSaveAModifiedImageAndCancelKeepsIt)
{
    Modify();
    ASSERT_EQ(Main->IsModified(), 1);
    const State before = Now();

    MessageBoxScript::PushAnswer(IDCANCEL);
    Main->FileNew();
    ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
    EXPECT_EQ(MessageBoxScript::Log()[0].Text, "Save changes to Untitled?");
    EXPECT_EQ(MessageBoxScript::Log()[0].Flags, unsigned(MB_YESNOCANCEL | MB_ICONWARNING));
    EXPECT_TRUE(Now() == before);

    // Yes while untitled goes to Save As; cancelling it cancels the New.
    MessageBoxScript::PushAnswer(IDYES);
    // The answer for the dialog is queued before the command, because the command runs through
    // question and dialog in one call.
    FileDialogScript::PushCancel();
    Main->FileNew();
    ASSERT_EQ(FileDialogScript::Log().size(), 1u);
    EXPECT_EQ(FileDialogScript::Log()[0].Kind, TFileDialog::dkSave);
    EXPECT_TRUE(Now() == before);

    MessageBoxScript::PushAnswer(IDNO);
    Main->FileNew();
    EXPECT_EQ(Main->GetModified(), 0);
    // After No the image is the default again, byte for byte, so the edit is gone.
    EXPECT_EQ(Bytes(Main->CurrentImageData(), Main->ImageSize()),
              Bytes(Main->DefaultImageBytes(), Main->ImageSize()));
    // New closes the sheet at once, and the top page is opened later from the event loop.
    EXPECT_EQ(Main->GetSheet(), nullptr);
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
}

// The Yes answer: the edited image has to reach the chosen file before New replaces it.
TEST_F(FileCommandsTest, NewWithYesSavesFirstAndThenStartsUntitled)
{
    Modify();
    ASSERT_EQ(Main->IsModified(), 1);
    const std::vector<uint8_t> edited = Bytes(Main->CurrentImageData(), Main->ImageSize());
    MessageBoxScript::PushAnswer(IDYES);
    FileDialogScript::PushChoice(InFolder("before-new.zcf"));
    Main->FileNew();

    cmcEeprom back;
    // The image needs its full size before loading, since it starts out here as an empty object.
    back.SetSize(MemoryMap::ImageCapacity);
    cmcZcfFile reader;
    reader.SetShowErrors(false);
    reader.SetImage(&back);
    reader.SetModelCode(0x4638);
    reader.SetMapRevision(1);
    ASSERT_EQ(reader.Load(InFolder("before-new.zcf").c_str(), FileRanges), FE_None);
    // This is the byte that Modify() changed. Finding it in the file shows that the edited image
    // was saved and not the default one.
    EXPECT_EQ(back.GetByte(MemoryMap::Comment + 15), edited[MemoryMap::Comment + 15]);

    EXPECT_EQ(Form->Caption(), "Untitled - Mavrel");
    EXPECT_EQ(Main->IsUntitled(), 1);
    EXPECT_EQ(Main->GetModified(), 0);
    // The folder and the list keep the saved file; New changes neither.
    EXPECT_EQ(Main->GetLastFolder(), Folder + "/");
    EXPECT_EQ(Environ.Recent->FullName(0), InFolder("before-new.zcf"));
}

TEST_F(FileCommandsTest, NewInExpertModeTakesTheOptionsOfTheDefaultImage)
{
    // The fixture has already started the program without the switch. The scripts are ended and
    // form and main object are released before a second start with /EXPERT.
    MessageBoxScript::End();
    FileDialogScript::End();
    Form.reset();
    Main.reset();
    Start({"mavrel", "/EXPERT"});
    MessageBoxScript::Begin();
    // None of these three values is a 1 or a 9, so the results below can only come from the New
    // command.
    Environ.SetRadioOptions(0, 0, 3);
    Main->FileNew();
    EXPECT_EQ(Environ.OptU, 1);
    EXPECT_EQ(Environ.OptK, 1);
    EXPECT_EQ(Environ.OptM, 9);
}

TEST_F(FileCommandsTest, OpenOfAGoodFileReplacesTheImageAndReopensTheSheet)
{
    // Chooses a page other than the top page. Only then does the later wait show that the same
    // page came back and not simply the first one.
    Main->GetTree()->TreeView()->SetSelected(NodeByValue(bank3));
    ASSERT_TRUE(WaitForSheet(bank3));
    const std::string path = WriteGoodFile("club.zcf", 3);

    FileDialogScript::PushChoice(path);
    Main->FileOpenDialog();
    ASSERT_EQ(FileDialogScript::Log().size(), 1u);
    // The script keeps what the program asked of the dialog, so title, filter and options are
    // checked without a real dialog on the screen.
    const FileDialogScript::Shown& dialog = FileDialogScript::Log()[0];
    EXPECT_EQ(dialog.Kind, TFileDialog::dkOpen);
    EXPECT_EQ(dialog.DefaultExt, "zcf");
    EXPECT_EQ(dialog.Filter, "Data files (*.zcf)|*.zcf|All files (*.*)|*.*");
    EXPECT_EQ(dialog.FileName, "");
    EXPECT_EQ(dialog.InitialDir, Folder + "/");
    EXPECT_EQ(dialog.Options, unsigned(ofHideReadOnly | ofFileMustExist | ofEnableSizing));
    EXPECT_EQ(dialog.Owner, Form.get());
    // Nothing was edited before, so the save question must not appear.
    EXPECT_TRUE(MessageBoxScript::Log().empty());

    const uint8_t* image = Main->CurrentImageData();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image) + MemoryMap::BankNames + 6, 6), "TOWER1");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image) + MemoryMap::Comment, 10), "CLUB RADIO");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image) + MemoryMap::OpeningText, 6), "HELLO5");
    EXPECT_EQ(Main->GetModified(), 0);
    EXPECT_EQ(Main->IsModified(), 0);  // the snapshot is the opened image
    EXPECT_EQ(Form->Caption(), "club.zcf - Mavrel");
    EXPECT_EQ(Main->GetFileName(), path);
    EXPECT_EQ(Main->GetLastFolder(), Folder + "/");
    EXPECT_EQ(Environ.CurrentDirectory, Folder + "/");
    ASSERT_EQ(Environ.Recent->Count(), 1);
    EXPECT_EQ(Environ.Recent->FullName(0), path);
    // A depth of 0 means that each busy cursor set during the load was taken back again.
    EXPECT_EQ(TBusyCursor::Depth(), 0);

    // The sheet closed and the next tick brings it back on the same page.
    EXPECT_EQ(Main->GetSheet(), nullptr);
    ASSERT_TRUE(WaitForSheet(bank3));
}

// The file holds model 1 while the program runs as model 3, so the program has to switch, and to
// do so without asking.
TEST_F(FileCommandsTest, OpenTakesTheModelFromTheModelByte)
{
    const std::string path = WriteGoodFile("m31.zcf", 1);
    ASSERT_EQ(Environ.ModelType, 3);
    EXPECT_EQ(Main->OpenFile(path), 0);
    EXPECT_TRUE(MessageBoxScript::Log().empty());  // no model question
    EXPECT_EQ(Environ.ModelType, 1);
    EXPECT_EQ(Main->CurrentImageData()[MemoryMap::ModelByte], 1);
    // The first tree node shows the model's name, so this tells whether the tree was built again
    // for the new model.
    EXPECT_EQ(Main->GetTree()->TreeNodes()->Item(0)->Text(), "ZK-M31");
    EXPECT_EQ(Main->IsModified(), 0);
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
}

// Runs each bad file against an edited image with a sheet open. Every pass takes a fresh snapshot,
// and the failed open has to leave it equal.
TEST_F(FileCommandsTest, OpenOfABadFileShowsItsErrorAndChangesNothing)
{
    cmcEeprom good;
    good.Assign(Main->DefaultImageObject());
    const std::vector<std::string> lines = DataLines(good);
    // Two header lines and 256 data lines of 16 bytes each, which covers 0x1000 bytes.
    ASSERT_EQ(lines.size(), 258u);
    auto without = [&](int32_t first, int32_t last) {
        std::vector<std::string> kept;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int32_t address = int32_t(i) >= 2 ? int32_t(i - 2) * 16 : -1;
            if (address < first || address > last)
                kept.push_back(lines[i]);
        }
        return Joined(kept);
    };
    cmcEeprom otherMap;
    otherMap.Assign(good);
    // Changes the identification inside the data only. The header is still written with revision
    // 1, so the file looks right in its first line and has to be refused for its contents.
    std::memcpy(otherMap.GetData() + MemoryMap::ModelIdText, "46380002", 8);
    const std::vector<std::string> otherMapLines = DataLines(otherMap);
    fs::create_directory(InFolder("folder.zcf"));

    // One bad file and the message it must lead to. The last case is complete data followed by one
    // byte at address 0x1000, the first address past the end.
    struct Case {
        const char* Name;
        std::string Content;  // empty name content: the file is not written
        bool Write;
        const char* Message;
    } cases[] = {
        {"missing.zcf", "", false, "Cannot open the file."},
        {"folder.zcf", "", false, "Cannot open the file."},
        {"empty.zcf", "", true, "Illegal data."},
        {"model.zcf", "12340001\n#\n", true, "Illegal data."},
        {"revision.zcf", "46380002\n#\n", true, "Illegal data."},
        {"blank-line.zcf", lines[0] + lines[1] + "\n" + lines[2], true, "Illegal data."},
        // The model-identification test comes before coverage.
        {"no-id.zcf", without(0xFB0, 0xFBF), true, "Illegal data."},
        {"other-map.zcf", Joined(otherMapLines), true, "Illegal data."},
        {"short.zcf", without(0x200, 0x2FF), true, "There is not enough data."},
        {"beyond.zcf", Joined(lines) + "100001FF\n", true, "Illegal data."},
    };
    Main->GetTree()->TreeView()->SetSelected(NodeByValue(bank3));
    ASSERT_TRUE(WaitForSheet(bank3));
    // The edit is there so that a failed open has something to lose.
    Modify();
    ASSERT_EQ(Main->IsModified(), 1);
    for (const Case& c : cases) {
        const std::string path = InFolder(c.Name);
        if (c.Write)
            WriteWhole(path, c.Content);
        // Taken after the file is written and before the command, so any difference comes from the
        // open itself.
        const State before = Now();
        // Empties the log on each pass, which lets the box numbers below start from 0 again.
        MessageBoxScript::Begin();
        MessageBoxScript::PushAnswer(IDNO);  // do not save the edited image first
        EXPECT_EQ(Main->OpenFile(path), 1) << c.Name;
        // First the save question, then the error. Box 1 is therefore the error message.
        ASSERT_EQ(MessageBoxScript::Log().size(), 2u) << c.Name;
        const MessageBoxScript::Shown& box = MessageBoxScript::Log()[1];
        EXPECT_EQ(box.Text, std::string("File error.\n\n") + c.Message) << c.Name;
        EXPECT_EQ(box.Title, "Mavrel");
        EXPECT_EQ(box.Flags, unsigned(MB_OK | MB_ICONWARNING)) << c.Name;
        EXPECT_TRUE(Now() == before) << c.Name;
        EXPECT_EQ(TBusyCursor::Depth(), 0) << c.Name;
    }
    // The sheet shown before the ten failed opens is still the one on the screen.
    EXPECT_EQ(Main->GetSheet()->GetKey(), bank3);
}

TEST_F(FileCommandsTest, RecentEntryOfAVanishedFileStaysInTheList)
{
    const std::string path = WriteGoodFile("gone.zcf", 3);
    // The file has to be opened once to get into the list. Opening a second file then moves it
    // down to place 1.
    ASSERT_EQ(Main->OpenFile(path), 0);
    const std::string other = WriteGoodFile("other.zcf", 3);
    ASSERT_EQ(Main->OpenFile(other), 0);
    ASSERT_EQ(Environ.Recent->FullName(1), path);
    fs::remove(path);
    EXPECT_EQ(Main->OpenFile(Environ.Recent->FullName(1)), 1);
    // Only the error appears: nothing was edited, so there is no save question before it.
    ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
    EXPECT_EQ(MessageBoxScript::Log()[0].Text, "File error.\n\nCannot open the file.");
    // The failed open neither removes the entry nor moves it to the top.
    EXPECT_EQ(Environ.Recent->List, (std::vector<std::string>{other, path}));
    EXPECT_EQ(Form->Caption(), "other.zcf - Mavrel");
}

// File > Open and a recent entry on a FIFO refuse it at once: a program
// waiting for a writer could only be killed, edits and all.
TEST_F(FileCommandsTest, OpenOfAFifoIsRefusedAtOnceByTheDialogAndTheRecentList)
{
    // Starts as an ordinary file, because only a successful open puts it into the recent list.
    const std::string path = WriteGoodFile("was-a-file.zcf", 3);
    ASSERT_EQ(Main->OpenFile(path), 0);
    const std::string other = WriteGoodFile("other.zcf", 3);
    ASSERT_EQ(Main->OpenFile(other), 0);
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    ASSERT_EQ(Environ.Recent->FullName(1), path);
    // The file the recent entry names has become a FIFO.
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const std::string fifo = InFolder("pipe.zcf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Modify();
    ASSERT_EQ(Main->IsModified(), 1);
    // The snapshot is shared by both commands, as neither of them may change anything.
    const State before = Now();

    TMenuItem* file = Main->GetMainMenu()->RootItem()->Items(0);
    // Each command is paired with the path of the FIFO it will meet, so the watchdog knows which
    // one to release.
    const std::vector<std::pair<std::string, std::function<void()>>> commands = {
        {fifo, [&] {
             FileDialogScript::PushChoice(fifo);
             Main->FileOpenDialog();
         }},
        {path, [&] {
             file->Click();  // opening the menu refreshes its entries
             for (int i = 0; i < file->Count(); ++i) {
                 cmcCellObj* cell = cuiMenu::CellOf(file->Items(i));
                 // The entries are numbered from 0, so number 1 is the second one, the file that
                 // has become a FIFO.
                 if (cell && cell->Item == CL_Menu_File_Recent && cell->Number == 1)
                     return file->Items(i)->Click();
             }
             // Reached only when the loop has not returned, so a missing entry is reported and not
             // taken for a refused open.
             ADD_FAILURE() << "no second recent entry";
         }},
    };
    for (const auto& [name, command] : commands) {
        MessageBoxScript::Begin();
        MessageBoxScript::PushAnswer(IDNO);  // do not save the edited image first
        {
            // If the command does block on the FIFO, the watchdog lets the waiting reader go, and
            // the test fails instead of hanging. The name is copied into the lambda, as a
            // structured binding cannot be captured as it is in older language standards.
            FileTestSupport::Watchdog watchdog([name = name] { FileTestSupport::ReleaseFifoReader(name); });
            command();
            // Stopped before it is asked whether it fired, so the answer can no longer change.
            watchdog.Stop();
            EXPECT_FALSE(watchdog.Fired()) << name << ": the program waited on the FIFO";
        }
        // The save question and the error, in this order; the text of the last box is printed when
        // the count is wrong.
        ASSERT_EQ(MessageBoxScript::Log().size(), 2u) << name << ": " << MessageBoxScript::Log().back().Text;
        EXPECT_EQ(MessageBoxScript::Log()[1].Text, "File error.\n\nCannot open the file.") << name;
        EXPECT_TRUE(Now() == before) << name;
    }
    EXPECT_EQ(Environ.Recent->List, (std::vector<std::string>{other, path}));
}

// The wording of the question depends on which file is to be opened, and both ways of stopping
// have to leave everything as it was.
TEST_F(FileCommandsTest, OpenWhileModifiedAsksForTheRightFile)
{
    const std::string path = WriteGoodFile("open.zcf", 3);
    ASSERT_EQ(Main->OpenFile(path), 0);
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    const std::string other = WriteGoodFile("another.zcf", 3);
    Modify();
    ASSERT_EQ(Main->IsModified(), 1);
    const State before = Now();

    // Another file: save this one under its own name first; Cancel stops.
    MessageBoxScript::PushAnswer(IDCANCEL);
    // The return value 1 covers a cancelled open as well as a failed one.
    EXPECT_EQ(Main->OpenFile(other), 1);
    EXPECT_EQ(MessageBoxScript::Log().back().Text, "Save changes to open.zcf?");
    EXPECT_TRUE(Now() == before);

    // The open file itself: the question in its same-file form, and Yes goes
    // to Save As, whose cancel cancels the open.
    MessageBoxScript::PushAnswer(IDYES);
    FileDialogScript::PushCancel();
    EXPECT_EQ(Main->OpenFile(path), 1);
    EXPECT_EQ(MessageBoxScript::Log().back().Text, "Save changes ?");
    ASSERT_EQ(FileDialogScript::Log().size(), 1u);
    // Save As offers the name of the open file, not "Untitled".
    EXPECT_EQ(FileDialogScript::Log()[0].FileName, "open.zcf");
    EXPECT_TRUE(Now() == before);
}

// Follows one image through Save As, a separate reader and a plain Save, and checks the bytes of
// the file as well as the state of the program.
TEST_F(FileCommandsTest, SaveAsWritesAFileThatReadsBackByteForByte)
{
    // Fills all sixteen comment bytes. The 0x7F in the middle cannot be printed, which separates
    // the readable comment line from the data lines.
    std::memcpy(Main->CurrentImageData() + MemoryMap::Comment, "MY\x7FRADIO        ", 16);
    ASSERT_EQ(Main->IsModified(), 1);
    // The name is given without an extension, so that the default one has to be added.
    FileDialogScript::PushChoice(InFolder("saved"));
    EXPECT_EQ(Main->FileSaveAsDialog(), 0);
    ASSERT_EQ(FileDialogScript::Log().size(), 1u);
    const FileDialogScript::Shown& dialog = FileDialogScript::Log()[0];
    EXPECT_EQ(dialog.Kind, TFileDialog::dkSave);
    EXPECT_EQ(dialog.FileName, "Untitled");
    EXPECT_EQ(dialog.InitialDir, Folder + "/");
    EXPECT_EQ(dialog.DefaultExt, "zcf");
    EXPECT_EQ(dialog.Options, unsigned(ofOverwritePrompt | ofHideReadOnly | ofNoReadOnlyReturn | ofEnableSizing));
    EXPECT_TRUE(MessageBoxScript::Log().empty());

    // The dialog added the default extension.
    const std::string path = InFolder("saved.zcf");
    const std::string text = ReadWhole(path);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(0, 21), "46380001\r\n#MY RADIO\r\n");
    // The data lines keep the byte the comment line shows as a blank.
    EXPECT_NE(text.find("\r\n0FA010" "4D597F5241"), std::string::npos);

    cmcEeprom back;
    back.SetSize(MemoryMap::ImageCapacity);
    cmcZcfFile reader;
    reader.SetShowErrors(false);
    reader.SetImage(&back);
    reader.SetModelCode(0x4638);
    reader.SetMapRevision(1);
    ASSERT_EQ(reader.Load(path.c_str(), FileRanges), FE_None);
    const uint8_t* image = Main->CurrentImageData();
    // Compares the 0x1000 bytes that the data lines of a file cover, and not the whole capacity of
    // the image.
    EXPECT_EQ(Bytes(back.GetData(), 0x1000), Bytes(image, 0x1000));
    // The same image written again gives the same file.
    WriteDataFile(InFolder("again.zcf"), back, "MY RADIO");
    // Writing what was read has to give the same text, so nothing is lost or reordered between the
    // two directions.
    EXPECT_EQ(ReadWhole(InFolder("again.zcf")), text);

    EXPECT_EQ(Main->GetModified(), 0);
    EXPECT_EQ(Main->IsModified(), 0);
    EXPECT_EQ(Form->Caption(), "saved.zcf - Mavrel");
    EXPECT_EQ(Main->GetFileName(), path);
    EXPECT_EQ(Main->GetLastFolder(), Folder + "/");
    EXPECT_EQ(Environ.CurrentDirectory, Folder + "/");
    EXPECT_EQ(Environ.Recent->FullName(0), path);
    EXPECT_EQ(TBusyCursor::Depth(), 0);

    // Save under the current name puts the next edit into the same file.
    Main->CurrentImageData()[MemoryMap::Comment + 15] = 0x77;
    ASSERT_EQ(Main->IsModified(), 1);
    EXPECT_EQ(Main->SaveFile(Main->GetFileName()), 0);
    EXPECT_NE(ReadWhole(path).find("77\r\n0FB010"), std::string::npos);
    EXPECT_EQ(Main->GetModified(), 0);
    // Saving again under the same name must not add a second entry to the list.
    EXPECT_EQ(Environ.Recent->Count(), 1);
}

TEST_F(FileCommandsTest, ANonAsciiFileNameShowsAsItsLettersInTheTitleTheRecentMenuAndTheQuestion)
{
    // The file system names the file in UTF-8: Cyrillic, Greek, Japanese and
    // an e-acute, of which only the last has a byte in code page 1252.
    const std::string name = "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0-\xCE\x9D\xCE\xAD\xCE\xB1-"
                             "\xE5\x9C\xB0\xE5\x9B\xB3-caf\xC3\xA9.zcf";
    // The expected text is made from the UTF-8 name, so all later comparisons are between letters
    // and not between bytes of some code page.
    const QString shown = QString::fromUtf8(name);
    Modify();
    FileDialogScript::PushChoice(InFolder(name));
    EXPECT_EQ(Main->FileSaveAsDialog(), 0);
    // Looks for the file under its UTF-8 name, so a name that was changed on the way to the file
    // system would be noticed.
    EXPECT_TRUE(fs::exists(fs::u8path(InFolder(name))));
    EXPECT_EQ(Main->GetFileName(), InFolder(name));
    // Reads the title from the widget itself, which is the text the user sees.
    EXPECT_EQ(Form->Widget()->windowTitle(), shown + " - Mavrel");

    // Opening another file puts this one second in the recent-file menu.
    const std::string other = WriteGoodFile("other.zcf", 3);
    ASSERT_EQ(Main->OpenFile(other), 0);
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    TMenuItem* file = Main->GetMainMenu()->RootItem()->Items(0);
    file->Click();  // opening the menu refreshes its entries
    TMenuItem* second = nullptr;
    for (int i = 0; i < file->Count(); ++i) {
        cmcCellObj* cell = cuiMenu::CellOf(file->Items(i));
        if (cell && cell->Item == CL_Menu_File_Recent && cell->Number == 1)
            second = file->Items(i);
    }
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->Action(), nullptr);
    // The ampersand marks the 2 as the menu's access key, and the name follows unchanged.
    EXPECT_EQ(second->Action()->text(), "&2 " + shown);
    // Opening through the menu entry shows that the full path survived in the list, not only its
    // display.
    second->Click();
    EXPECT_EQ(Main->GetFileName(), InFolder(name));
    EXPECT_EQ(Form->Widget()->windowTitle(), shown + " - Mavrel");

    Modify();
    ASSERT_EQ(Main->IsModified(), 1);
    MessageBoxScript::PushAnswer(IDCANCEL);
    Main->FileNew();
    ASSERT_FALSE(MessageBoxScript::Log().empty());
    // The message text is held in the program's own encoding. It is turned into UTF-8 first, and
    // even the letters without a byte in the code page have to come back.
    EXPECT_EQ(QString::fromUtf8(AnsiToUtf8(MessageBoxScript::Log().back().Text)), "Save changes to " + shown + "?");
}

TEST_F(FileCommandsTest, CancelledSaveAsChangesNothing)
{
    Modify();
    ASSERT_EQ(Main->IsModified(), 1);
    const State before = Now();
    FileDialogScript::PushCancel();
    EXPECT_EQ(Main->FileSaveAsDialog(), 1);
    EXPECT_EQ(FileDialogScript::Log().size(), 1u);
    EXPECT_TRUE(Now() == before);
    EXPECT_TRUE(MessageBoxScript::Log().empty());
    // Nothing may be left in the folder either, not even an empty file.
    EXPECT_TRUE(fs::is_empty(Folder));
}

// A folder that bears the chosen name makes the save fail. The open file, its name and the recent
// list have to stay as they were.
TEST_F(FileCommandsTest, FailedSaveKeepsTheModifiedStateAndSaysSo)
{
    const std::string path = WriteGoodFile("kept.zcf", 3);
    ASSERT_EQ(Main->OpenFile(path), 0);
    // Kept to show that a failed save under another name does not touch the file that is open.
    const std::string kept = ReadWhole(path);
    Modify();
    ASSERT_EQ(Main->IsModified(), 1);
    const std::string target = InFolder("a-folder.zcf");
    fs::create_directory(target);

    const State before = Now();
    FileDialogScript::PushChoice(target);
    EXPECT_EQ(Main->FileSaveAsDialog(), 1);
    ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
    EXPECT_EQ(MessageBoxScript::Log()[0].Text, "File error.\n\nCannot open the file.");
    EXPECT_EQ(Main->GetModified(), 1);
    EXPECT_EQ(Form->Caption(), before.Title);
    EXPECT_EQ(Main->GetFileName(), before.FileName);
    EXPECT_EQ(Environ.Recent->List, before.Recent);
    EXPECT_EQ(Main->GetLastFolder(), before.LastFolder);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(ReadWhole(path), kept);
    EXPECT_EQ(TBusyCursor::Depth(), 0);

    // The close question then still stands: the data was not saved.
    MessageBoxScript::PushAnswer(IDCANCEL);
    // Closing asks again because the image still counts as modified, and Cancel keeps the window
    // open.
    Form->Close();
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(MessageBoxScript::Log().back().Text, "Save changes to kept.zcf?");
}

// As a user (root's override of permissions dropped): a folder that refuses
// new files still lets its writable file be saved, in place; a new file in
// it cannot be made.
TEST_F(FileCommandsTest, SaveAsInAFolderThatRefusesNewFilesWritesTheOldFileInPlace)
{
    fs::create_directory(InFolder("locked"));
    const std::string path = WriteGoodFile("locked/kept.zcf", 3);
    // The folder is locked only after the file is in it. Reading and entering stay allowed, while
    // creating a file there is refused.
    ASSERT_EQ(chmod(InFolder("locked").c_str(), 0555), 0);
    std::memcpy(Main->CurrentImageData() + MemoryMap::Comment, "IN PLACE        ", 16);
    ASSERT_EQ(Main->IsModified(), 1);
    {
        // Permissions do not hold root back, so the test would prove nothing there without this
        // object. It applies to the block only, and the checks after it run with the former
        // rights.
        FileTestSupport::WithoutFileOverride asAUser;
        ASSERT_TRUE(asAUser.Good);
        FileDialogScript::PushChoice(path);
        EXPECT_EQ(Main->FileSaveAsDialog(), 0);
        EXPECT_TRUE(MessageBoxScript::Log().empty());
        EXPECT_EQ(Form->Caption(), "kept.zcf - Mavrel");
        EXPECT_EQ(Main->GetModified(), 0);

        // Taken after the first save succeeded, so it describes the state that the second, failing
        // save has to keep.
        const State before = Now();
        Modify();
        MessageBoxScript::Begin();
        FileDialogScript::PushChoice(InFolder("locked/new.zcf"));
        EXPECT_EQ(Main->FileSaveAsDialog(), 1);
        ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
        EXPECT_EQ(MessageBoxScript::Log()[0].Text, "File error.\n\nCannot open the file.");
        EXPECT_EQ(Main->GetFileName(), before.FileName);
        EXPECT_EQ(Environ.Recent->List, before.Recent);
    }
    EXPECT_EQ(ReadWhole(path).substr(0, 21), "46380001\r\n#IN PLACE\r\n");
    // Only the one file is in the folder, so saving in place left no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(InFolder("locked")), fs::directory_iterator()), 1);
}

// Save As refuses a read-only file in the dialog itself, which stays open:
// the next name is saved, the read-only file is untouched.
TEST_F(FileCommandsTest, SaveAsRefusesAReadOnlyFileInTheDialog)
{
    const std::string locked = WriteGoodFile("locked.zcf", 3);
    const std::string kept = ReadWhole(locked);
    // Write permission is removed after the contents were read, so they can be compared at the
    // end.
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    Modify();
    ASSERT_EQ(Main->IsModified(), 1);
    {
        FileTestSupport::WithoutFileOverride asAUser;
        ASSERT_TRUE(asAUser.Good);
        FileDialogScript::PushChoice(locked);
        // Two choices are queued for a single dialog. The first is refused while the dialog is
        // open and the second is then taken, which is why the log below holds one dialog and one
        // message.
        FileDialogScript::PushChoice(InFolder("instead"));
        EXPECT_EQ(Main->FileSaveAsDialog(), 0);
    }
    EXPECT_EQ(FileDialogScript::Log().size(), 1u);
    ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
    EXPECT_EQ(MessageBoxScript::Log()[0].Text, "locked.zcf is read-only.\nPlease choose another name.");
    EXPECT_EQ(MessageBoxScript::Log()[0].Flags, unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(Form->Caption(), "instead.zcf - Mavrel");
    EXPECT_EQ(Main->GetModified(), 0);
    EXPECT_EQ(ReadWhole(locked), kept);
    EXPECT_EQ(Environ.Recent->FullName(0), InFolder("instead.zcf"));
}

TEST_F(FileCommandsTest, FileMenuEntriesReachTheCommands)
{
    TMenuItem* file = Main->GetMainMenu()->RootItem()->Items(0);
    // Opens the menu anew on each call, since opening rebuilds its entries. An item kept from an
    // earlier call may be out of date, so the tests ask for it again before each use.
    auto entry = [&](int32_t item, int32_t number) -> TMenuItem* {
        file->Click();  // opening the menu refreshes its entries
        for (int i = 0; i < file->Count(); ++i) {
            cmcCellObj* cell = cuiMenu::CellOf(file->Items(i));
            if (cell && cell->Item == item && cell->Number == number)
                return file->Items(i);
        }
        return nullptr;
    };

    // Save while untitled asks for a name.
    FileDialogScript::PushChoice(InFolder("menu.zcf"));
    ASSERT_NE(entry(CL_Menu_File_Save, 0), nullptr);
    entry(CL_Menu_File_Save, 0)->Click();
    ASSERT_EQ(FileDialogScript::Log().size(), 1u);
    EXPECT_EQ(Form->Caption(), "menu.zcf - Mavrel");

    // Titled, it writes the same file again without a dialog.
    Main->CurrentImageData()[MemoryMap::Comment] = 'Q';
    entry(CL_Menu_File_Save, 0)->Click();
    EXPECT_EQ(FileDialogScript::Log().size(), 1u);
    // The first line with its line end takes characters 0 to 9, so the comment line starts at 10.
    // The rest of the comment is blank and is not written.
    EXPECT_EQ(ReadWhole(InFolder("menu.zcf")).substr(10, 3), "#Q\r");
    EXPECT_EQ(Main->GetModified(), 0);

    // A recent entry opens its file by the same road as File > Open.
    const std::string other = WriteGoodFile("recent.zcf", 1);
    ASSERT_EQ(Main->OpenFile(other), 0);
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    TMenuItem* second = entry(CL_Menu_File_Recent, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Caption(), "&2 menu.zcf");
    second->Click();
    EXPECT_EQ(Form->Caption(), "menu.zcf - Mavrel");
    EXPECT_EQ(Environ.ModelType, 3);
    EXPECT_EQ(Main->CurrentImageData()[MemoryMap::Comment], 'Q');
    // The reopened file moves to the top and the other one goes down; neither of them appears
    // twice.
    EXPECT_EQ(Environ.Recent->List, (std::vector<std::string>{InFolder("menu.zcf"), other}));
    EXPECT_TRUE(MessageBoxScript::Log().empty());
    ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
}

// Needs no window, so it uses no fixture. The pattern in the label is replaced by the toolkit's
// own form, and "*.*" becomes "*", which also takes names without a dot.
TEST(FileDialogFilter, PairsBecomeToolkitFilters)
{
    EXPECT_EQ(ToolkitFilter("Data files (*.zcf)|*.zcf|All files (*.*)|*.*"),
              "Data files (*.zcf);;All files (*)");
    // Several patterns are separated by semicolons on the way in and by blanks on the way out.
    EXPECT_EQ(ToolkitFilter("Texts|*.txt;*.TXT"), "Texts (*.txt *.TXT)");
    EXPECT_EQ(ToolkitFilter(""), "");
}


// Without a stored folder the dialogs start in the desktop's documents
// folder, as the user's folder settings name it, else in the home folder.
struct StartFolderCase {
    const char* Name;
    const char* NamedDocuments;  // the documents folder of the user's folder settings, or none
    bool DocumentsMade;          // that folder (or the usual "Documents") exists
    const char* Expected;        // below the home folder
};

// Lets GoogleTest show the case by its name when a test fails.
void PrintTo(const StartFolderCase& c, std::ostream* out)
{
    *out << c.Name;
}

// Gives every case a home folder of its own by redirecting the environment variables, so the real
// folders of the user play no part.
class StartFolderTest : public ShellTest, public ::testing::WithParamInterface<StartFolderCase> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        char pattern[] = "/tmp/mavrel-home-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Home = pattern;
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept apart from an empty one, because TearDown has to unset the
            // first and set the second.
            Saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // Both variables have to point to the new folder before the program starts, since the test
        // body calls Start() and the folder is chosen there.
        setenv("HOME", Home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Home + "/.config").c_str(), 1);
        fs::create_directories(Home + "/.config");
        const StartFolderCase& c = GetParam();
        if (c.NamedDocuments)
            WriteWhole(Home + "/.config/user-dirs.dirs",
                       std::string("XDG_DOCUMENTS_DIR=\"$HOME/") + c.NamedDocuments + "\"\n");
        // In the cases that leave this out, the documents folder may be named in the settings but
        // does not exist, and the program has to fall back to the home folder.
        if (c.DocumentsMade)
            fs::create_directories(Home + "/" + (c.NamedDocuments ? c.NamedDocuments : "Documents"));
        Environ.CurrentDirectory.clear();  // no folder of the last session
    }

    void TearDown() override
    {
        FileDialogScript::End();
        ShellTest::TearDown();
        // The variables belong to the whole process, so later tests would see the removed folder
        // if they were not put back.
        for (const auto& [name, value] : Saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code error;
        fs::remove_all(Home, error);
    }

    std::string Home;
    std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};

TEST_P(StartFolderTest, DialogsStartInTheDocumentsFolderElseAtHome)
{
    const StartFolderCase& c = GetParam();
    // An empty name stands for the home folder itself, without a slash at the end.
    const std::string expected = c.Expected[0] ? Home + "/" + c.Expected : Home;
    Start();
    EXPECT_EQ(Main->GetLastFolder(), expected);
    EXPECT_EQ(Main->GetFileName(), expected + "/Untitled");

    MessageBoxScript::Begin();
    FileDialogScript::Begin();
    // Each dialog uses up one queued answer, so one Cancel is given before each of the two
    // commands.
    FileDialogScript::PushCancel();
    Main->FileOpenDialog();
    FileDialogScript::PushCancel();
    Main->FileSaveAsDialog();
    ASSERT_EQ(FileDialogScript::Log().size(), 2u);
    // Open and Save As have to start in the same folder, as a cancelled dialog does not move it.
    for (const FileDialogScript::Shown& dialog : FileDialogScript::Log())
        EXPECT_EQ(dialog.InitialDir, expected);
}

// Crosses a named or unnamed documents folder with one that exists or is missing; in both missing
// cases the home folder is expected.
INSTANTIATE_TEST_SUITE_P(
    Folders, StartFolderTest,
    ::testing::Values(StartFolderCase{"named", "Papiere", true, "Papiere"},
                      StartFolderCase{"usual", nullptr, true, "Documents"},
                      StartFolderCase{"named_but_missing", "Papiere", false, ""},
                      StartFolderCase{"none", nullptr, false, ""}),
    [](const ::testing::TestParamInfo<StartFolderCase>& info) { return std::string(info.param.Name); });

}  // namespace
