/*
 * Saves and loads data files through cmcZcfFile and checks the text written, the code returned,
 * the message box shown and what is left on disk. The fixture builds a default image; tests save
 * it, edit the text if need be, and load it into a second image. A table of malformed files runs
 * once from disk and once from a stream. The later tests cover how a save treats links,
 * permissions, owners, full disks and locked folders; some of these need root and are skipped
 * otherwise. Messages go to a scripted box, whose log is compared with the expected text.
 */
#include "transceiver/MapRules.h"
#include "transceiver/ModelTypes.h"
#include "transceiver/cmcZcfFile.h"

#include "core/Globals.h"

#include "platform/MessageBox.h"

#include "TempFolder.h"
#include "tests/common/FileTestSupport.h"
#include "TransceiverTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Eight bytes, fewer than the sixteen of a full line, followed by the {1, 0} end marker.
const datAddrRange OneBlock[] = {{0xFB6, 0xFBD}, {1, 0}};

// The image as the file commands hand it over: the default image.
class DataFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        AttachBuiltinTexts();
        // Starts an empty message log, so the boxes counted in a test are its own.
        MessageBoxScript::Begin();
        MessageBoxScript::SetNestedLoopMs(0);
        RadioOptionsGuard::Set(MT_LargeWx, 1, 1, 9);
        BuildDefaultImage(Default, false);
    }
    void TearDown() override { MessageBoxScript::End(); }

    void Attach(cmcZcfFile& file, cmcEeprom& image)
    {
        // The file object works on the caller's image through this pointer, so the image must
        // outlive the calls to Load and Save.
        file.SetImage(&image);
        // Model code 0x4638 and map revision 1 make up the header 46380001 that Save writes and
        // Load insists on.
        file.SetModelCode(0x4638);
        file.SetMapRevision(1);
    }

    int SaveDefault(const std::string& name, const datAddrRange* ranges = FileRanges, const char* comment = "")
    {
        // A new object for each save, so no comment or coverage from an earlier one carries over.
        // The result is returned unchecked because some tests expect a failure.
        cmcZcfFile file;
        Attach(file, Default);
        file.SetComment(comment);
        return file.Save(name.c_str(), ranges);
    }

    // Loads into an image that holds a pattern, which a failure must leave as it was.
    int LoadInto(cmcEeprom& image, const std::string& name, const datAddrRange* ranges)
    {
        // Since 7 is odd, a * 7 + 3 modulo 256 runs through all byte values before it repeats: 3,
        // 10, 17 and so on. Neighbouring bytes differ, so a stray write is unlikely to go
        // unnoticed.
        image.SetSize(MemoryMap::ImageCapacity);
        for (int a = 0; a < image.GetSize(); ++a)
            image.SetByte(a, static_cast<uint8_t>(a * 7 + 3));
        cmcEeprom before;
        before.Assign(image);
        cmcZcfFile file;
        Attach(file, image);
        const int result = file.Load(name.c_str(), ranges);
        // A load is all or nothing: with an error code, not one byte of the image may have
        // changed, even if the fault came in the last line of the file.
        if (result != FE_None) {
            EXPECT_TRUE(image.IsEqual(before)) << "a failed read changed the image";
        }
        return result;
    }

    std::string DefaultFileText()
    {
        // Leaves default.zcf in the folder, which tests that count the folder's entries afterwards
        // must include.
        const std::string name = Folder.File("default.zcf");
        EXPECT_EQ(SaveDefault(name), FE_None);
        return TempFolder::Read(name);
    }

    static std::string Replace(std::string text, const std::string& from, const std::string& to)
    {
        // Replaces the first match only. If there is none the test fails here, since a file
        // without the intended edit would prove nothing.
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }

    // Only 0x000-0xFFF travel in a file.
    static bool SameFileBytes(const cmcEeprom& a, const cmcEeprom& b)
    {
        // Both images must hold at least 0x1000 bytes. Above that, an image filled by LoadInto
        // still has its pattern, so comparing whole images would fail.
        return std::memcmp(a.GetData(), b.GetData(), 0x1000) == 0;
    }

    // The headline, a blank line and then the message, as the box shows them.
    static std::string ExpectedBox(const char* message) { return std::string("File error.\n\n") + message; }

    RadioOptionsGuard Guard;
    TempFolder Folder;
    // Built anew in SetUp for each test; SaveDefault takes its bytes from here, and loaded images
    // are compared with it.
    cmcEeprom Default;
};

}  // namespace

TEST_F(DataFile, SaveWritesHeaderCommentAnd256LinesWithCrLf)
{
    const std::string text = DefaultFileText();
    EXPECT_TRUE(MessageBoxScript::Log().empty());
    EXPECT_EQ(text.substr(0, 13), "46380001\r\n#\r\n");
    EXPECT_EQ(text.size(), 10u + 3u + 256u * 40u);
    size_t at = 13;
    for (int line = 0; line < 256; ++line) {
        char head[8];
        std::snprintf(head, sizeof head, "%04X10", line * 16);
        ASSERT_EQ(text.substr(at, 6), head);
        ASSERT_EQ(text.substr(at + 38, 2), "\r\n");
        at += 40;
    }
    // The line for 0xD90 holds the ten 0xFF bytes and the six zeroes after them, in upper-case
    // digits.
    EXPECT_NE(text.find("\r\n0D9010FFFFFFFFFFFFFFFFFFFF000000000000\r\n"), std::string::npos);
}

TEST_F(DataFile, RoundTripOfTheDefaultImageIsByteForByte)
{
    const std::string name = Folder.File("round.zcf");
    ASSERT_EQ(SaveDefault(name, FileRanges, "MY COMMENT"), FE_None);
    // The first 22 characters: 10 for the header, 11 for the comment with its # and the carriage
    // return after it.
    EXPECT_EQ(TempFolder::Read(name).substr(0, 22), "46380001\r\n#MY COMMENT\r");
    cmcEeprom image;
    // SetSize leaves zeroes here instead of the pattern from LoadInto. The whole image is compared
    // below, and the addresses from 0x1000 on are not in the file, so they must match Default
    // without being loaded.
    image.SetSize(MemoryMap::ImageCapacity);
    cmcZcfFile file;
    Attach(file, image);
    EXPECT_EQ(file.Load(name.c_str(), FileRanges), FE_None);
    EXPECT_TRUE(image.IsEqual(Default));
    EXPECT_TRUE(MessageBoxScript::Log().empty());
}

TEST_F(DataFile, AStreamSavesAndLoadsWhatAFileDoes)
{
    const std::string text = DefaultFileText();
    char* saved = nullptr;
    size_t savedSize = 0;
    std::FILE* out = open_memstream(&saved, &savedSize);
    ASSERT_NE(out, nullptr);
    cmcZcfFile writer;
    Attach(writer, Default);
    EXPECT_EQ(writer.Save(out, FileRanges), FE_None);
    // Save leaves the stream open. Closing it flushes the text and makes saved and savedSize
    // final; the buffer then belongs to the test, which frees it.
    std::fclose(out);
    EXPECT_EQ(std::string(saved, savedSize), text);
    std::free(saved);

    // The stream is opened for reading only, so the text behind the const_cast is not changed.
    std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    ASSERT_NE(in, nullptr);
    cmcEeprom image;
    image.SetSize(MemoryMap::ImageCapacity);
    cmcZcfFile reader;
    Attach(reader, image);
    EXPECT_EQ(reader.Load(in, FileRanges), FE_None);
    std::fclose(in);
    EXPECT_TRUE(SameFileBytes(image, Default));
    EXPECT_TRUE(MessageBoxScript::Log().empty());
}

TEST_F(DataFile, ARunEndsWithItsRange)
{
    const std::string name = Folder.File("short.zcf");
    ASSERT_EQ(SaveDefault(name, OneBlock), FE_None);
    // The data line has address 0FB6, count 08 and the eight bytes of the text 46380001 as
    // hexadecimal codes: 34 for 4, 36 for 6, and so on.
    EXPECT_EQ(TempFolder::Read(name), "46380001\r\n#\r\n0FB6083436333830303031\r\n");
}

TEST_F(DataFile, ReaderTakesLfAloneAndLowerCase)
{
    std::string text = DefaultFileText();
    std::string lf;
    for (char c : text)
        if (c != '\r')
            lf += c;
    // Turns the letters of both the address and the data to lower case in one line; the others
    // stay in upper case, so the two are mixed in one file.
    lf = Replace(lf, "0D9010FFFFFFFFFFFFFFFFFFFF000000000000", "0d9010ffffffffffffffffffff000000000000");
    cmcEeprom image;
    EXPECT_EQ(LoadInto(image, Folder.Write("lf.zcf", lf), FileRanges), FE_None);
    EXPECT_TRUE(SameFileBytes(image, Default));
}

TEST_F(DataFile, LinesMayStartAndEndAnywhereInsideTheRanges)
{
    // One line of 16 bytes split at an address that is no multiple of eight.
    std::string text = Replace(DefaultFileText(), "0D9010FFFFFFFFFFFFFFFFFFFF000000000000",
                               "0D9003FFFFFF\r\n0D930DFFFFFFFFFFFFFF000000000000");
    cmcEeprom image;
    EXPECT_EQ(LoadInto(image, Folder.Write("split.zcf", text), FileRanges), FE_None);
    EXPECT_TRUE(SameFileBytes(image, Default));
}

TEST_F(DataFile, LastLineWithoutLineEndKeepsItsLastDigit)
{
    std::string text = DefaultFileText();
    // Cuts off the final line end. A reader that always dropped the last two characters would lose
    // a data byte here.
    text.resize(text.size() - 2);
    cmcEeprom image;
    EXPECT_EQ(LoadInto(image, Folder.Write("noend.zcf", text), FileRanges), FE_None);
    EXPECT_TRUE(SameFileBytes(image, Default));
}

TEST_F(DataFile, CommentLinesAnywhereAreIgnoredAndLaterLinesWin)
{
    std::string text = DefaultFileText();
    // Two comment lines in the middle of the data. The text MapRev=2 in one of them has no effect
    // on the revision check.
    text = Replace(text, "\r\n0800", "\r\n#MapRev=2\r\n#\r\n0800");
    // Writes 0x12 and 0x34 to addresses 0 and 1, which the first data line has already set. The
    // later line wins, and address 2 keeps its value.
    text += "0000021234\r\n";
    cmcEeprom image;
    EXPECT_EQ(LoadInto(image, Folder.Write("c.zcf", text), FileRanges), FE_None);
    EXPECT_EQ(image.GetByte(0), 0x12);
    EXPECT_EQ(image.GetByte(1), 0x34);
    EXPECT_EQ(image.GetByte(2), Default.GetByte(2));
}

TEST_F(DataFile, LineStartingWithNulIsSkipped)
{
    std::string text = DefaultFileText();
    // The length of 10 is given because the literal starts with a NUL, at which a plain conversion
    // would stop and add nothing.
    text += std::string("\0garbage\r\n", 10);
    cmcEeprom image;
    EXPECT_EQ(LoadInto(image, Folder.Write("nul.zcf", text), FileRanges), FE_None);
}

// What both names the case and selects the edit in Make; Code is what Load must return for it.
struct BadFile {
    const char* What;
    int Code;
};

// GoogleTest finds this function by the type of its argument and uses it to print the parameter,
// instead of dumping the bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os)
{
    *os << c.What;
}

// Each malformed file is built from a good one by one edit.
class MalformedFile : public DataFile, public ::testing::WithParamInterface<BadFile> {
protected:
    std::string Make(const std::string& what)
    {
        const std::string good = DefaultFileText();
        // The data line for the sixteen spaces at 0xFA0: 6 digits of address and count and 32 of
        // data, 38 in all. Several edits below damage this one line.
        const std::string line0FA = "0FA01020202020202020202020202020202020";
        if (what == "empty")
            return "";
        if (what == "header with a letter")
            return Replace(good, "46380001", "4638000A");
        if (what == "header with more characters")
            return Replace(good, "46380001\r\n", "46380001 \r\n");
        if (what == "header alone without line end")
            return "46380001";
        if (what == "other model code")
            return Replace(good, "46380001", "12340001");
        if (what == "other map revision")
            return Replace(good, "46380001", "46380002");
        if (what == "blank data line")
            return Replace(good, "\r\n0800", "\r\n\r\n0800");
        // 37 digits leave half a byte at the end.
        if (what == "odd digit count")
            return Replace(good, line0FA, line0FA.substr(0, 37));
        // 36 digits are an even number, but they hold 15 data bytes where the count says 16.
        if (what == "two digits short")
            return Replace(good, line0FA, line0FA.substr(0, 36));
        if (what == "count of zero")
            return Replace(good, line0FA, "0FA000");
        // The length is right; only the first digit of the last byte is wrong.
        if (what == "not hexadecimal")
            return Replace(good, line0FA, "0FA010202020202020202020202020202020G0");
        // A count of FF allows 510 data digits, and 1000 follow, so the line is longer than any
        // valid one.
        if (what == "overlong line")
            return Replace(good, line0FA, "0FA0FF" + std::string(1000, '0'));
        if (what == "binary garbage")
            return good + std::string("\x01\xff\x80\x1a\x7f\r\n", 7);
        if (what == "address past the image")
            return good + "20100100\r\n";
        // The run starts at 0x200F but its second byte falls on 0x2010, so checking the start
        // address alone would not be enough.
        if (what == "run past the image")
            return good + "200F02AABB\r\n";
        // Address 0x1000 is inside the image but just above 0xFFF, where the file ranges end.
        if (what == "data beyond the file ranges")
            return good + "10000100\r\n";
        // Builds the line to remove from the text itself: + 6 skips the line end and the four
        // address digits, and 34 takes the count and data digits. Addresses 0x200 to 0x20F are
        // then missing.
        if (what == "missing lines")
            return Replace(good, "0200" + good.substr(good.find("\r\n0200") + 6, 34) + "\r\n", "");
        // Keeps the header, the comment and 100 whole data lines, so each line is valid but the
        // data stops after 0x63F.
        if (what == "truncated")
            return good.substr(0, 13 + 40 * 100);
        // Cuts the next line after 21 of its 38 digits. The broken line is reported as a format
        // error, ahead of the missing data.
        if (what == "truncated mid-line")
            return good.substr(0, 13 + 40 * 100 + 21);
        if (what == "truncated in the header")
            return "4638";
        // Turning the line for 0x200 into a comment leaves a hole, and the added line lies beyond
        // the ranges. With both faults the result is FE_Data, not FE_Coverage.
        if (what == "missing lines and data beyond")
            return Replace(good, "\r\n0200", "\r\n#0200") + "10000100\r\n";
        // The part before the NUL is a valid line for one byte. Unlike a line that begins with a
        // NUL, which is skipped, this one is refused. The length of 5 keeps the NUL and what
        // follows it.
        if (what == "NUL after a whole data line")
            return Replace(good, "\r\n0800", "\r\n000001AB" + std::string("\0junk", 5) + "\r\n0800");
        // Puts a second carriage return before the line end of the preceding data line; the reader
        // accepts just one there.
        if (what == "lone carriage returns")
            return Replace(good, "\r\n0800", "\r\r\n0800");
        // A name in the table without an edit here must fail, or the good file would be tested
        // under its name.
        ADD_FAILURE() << what;
        return good;
    }
};

TEST_P(MalformedFile, GivesItsCodeAndBoxAndLeavesTheImage)
{
    const BadFile c = GetParam();
    const std::string name = Folder.Write("bad.zcf", Make(c.What));
    // Starts the log again after Make, which may have saved a file, so that it covers the load
    // alone.
    MessageBoxScript::Begin();
    cmcEeprom image;
    EXPECT_EQ(LoadInto(image, name, FileRanges), c.Code) << c.What;
    const auto& log = MessageBoxScript::Log();
    ASSERT_EQ(log.size(), 1u) << c.What;
    EXPECT_EQ(log[0].Title, "Mavrel");
    EXPECT_EQ(log[0].Flags, unsigned(MB_OK | MB_ICONWARNING));
    // Only missing data has a message of its own here; the format, model, revision and range
    // errors share one text.
    const char* message = c.Code == FE_Coverage ? "There is not enough data." : "Illegal data.";
    EXPECT_EQ(log[0].Text, ExpectedBox(message)) << c.What;
}

// The fuzz target reads from memory: a stream gives what the file gives.
TEST_P(MalformedFile, GivesTheSameCodeAndBoxFromAStream)
{
    const BadFile c = GetParam();
    std::string text = Make(c.What);
    // An empty text has no bytes to point to, so fmemopen gets a null buffer and a size of 0. The
    // check below catches a library that refuses this.
    std::FILE* stream = fmemopen(text.empty() ? nullptr : text.data(), text.size(), "rb");
    ASSERT_NE(stream, nullptr);
    MessageBoxScript::Begin();
    cmcEeprom image, before;
    // The same pattern as in LoadInto, which cannot be used here because it loads by file name.
    image.SetSize(MemoryMap::ImageCapacity);
    for (int a = 0; a < image.GetSize(); ++a)
        image.SetByte(a, static_cast<uint8_t>(a * 7 + 3));
    before.Assign(image);
    cmcZcfFile file;
    Attach(file, image);
    EXPECT_EQ(file.Load(stream, FileRanges), c.Code) << c.What;
    std::fclose(stream);
    EXPECT_TRUE(image.IsEqual(before)) << "a failed read changed the image";
    EXPECT_EQ(MessageBoxScript::Log().size(), 1u) << c.What;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedFile,
    ::testing::Values(BadFile{"empty", FE_Format}, BadFile{"header with a letter", FE_Format},
                      BadFile{"header with more characters", FE_Format},
                      BadFile{"header alone without line end", FE_Format}, BadFile{"other model code", FE_Model},
                      BadFile{"other map revision", FE_Extra}, BadFile{"blank data line", FE_Format},
                      BadFile{"odd digit count", FE_Format}, BadFile{"two digits short", FE_Format},
                      BadFile{"count of zero", FE_Format}, BadFile{"not hexadecimal", FE_Format},
                      BadFile{"overlong line", FE_Format}, BadFile{"binary garbage", FE_Format},
                      BadFile{"address past the image", FE_Data}, BadFile{"run past the image", FE_Data},
                      BadFile{"data beyond the file ranges", FE_Data}, BadFile{"missing lines", FE_Coverage},
                      BadFile{"truncated", FE_Coverage},
                      BadFile{"truncated mid-line", FE_Format}, BadFile{"truncated in the header", FE_Format},
                      BadFile{"missing lines and data beyond", FE_Data},
                      BadFile{"lone carriage returns", FE_Format},
                      BadFile{"NUL after a whole data line", FE_Format}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name: "count of zero"
        // becomes count_of_zero. The results must differ, so two cases may not differ in
        // punctuation alone.
        std::string name;
        for (const char* p = info.param.What; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(DataFile, ReaderAloneAcceptsDataBeyondTheRangesLeavingCoverageToTheCaller)
{
    const std::string name = Folder.Write("beyond.zcf", DefaultFileText() + "10000100\r\n");
    cmcEeprom image;
    image.SetSize(MemoryMap::ImageCapacity);
    cmcZcfFile file;
    Attach(file, image);
    // Without ranges Load leaves out the coverage check and accepts the byte at 0x1000. The object
    // remembers which addresses it has read, so CheckCoverage can be called afterwards with the
    // caller's ranges.
    EXPECT_EQ(file.Load(name.c_str(), nullptr), FE_None);
    EXPECT_EQ(file.CheckCoverage(FileRanges), FE_Data);
    EXPECT_EQ(file.CheckCoverage(nullptr), FE_Coverage);
    EXPECT_TRUE(MessageBoxScript::Log().empty()); // the coverage check shows nothing
}

TEST_F(DataFile, MissingFileAndFolderCannotBeOpened)
{
    cmcEeprom image;
    EXPECT_EQ(LoadInto(image, Folder.File("absent.zcf"), FileRanges), FE_FileOpen);
    // A folder exists and yet gives the same code as a missing file, with a box of its own.
    EXPECT_EQ(LoadInto(image, Folder.Path, FileRanges), FE_FileOpen);
    ASSERT_EQ(MessageBoxScript::Log().size(), 2u);
    EXPECT_EQ(MessageBoxScript::Log()[0].Text, ExpectedBox("Cannot open the file."));
}

// A FIFO, a terminal or a device is no data file: the reader refuses it at
// once instead of waiting for a writer or for a line typed at the terminal.
TEST_F(DataFile, WhatIsNoPlainFileIsRefusedWithoutWaiting)
{
    const std::string fifo = Folder.File("pipe.zcf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FileTestSupport::Terminal terminal;
    ASSERT_FALSE(terminal.SlaveName.empty());
    const std::string device = Folder.File("device.zcf");
    std::filesystem::create_symlink("/dev/null", device);
    // A relative link to the FIFO, so the check must look at what the link leads to and not at the
    // link itself.
    const std::string linkToFifo = Folder.File("link.zcf");
    std::filesystem::create_symlink("pipe.zcf", linkToFifo);

    // Release lets a reader that is stuck on the name go on, so that a fault shows as a failed
    // test and not as a hang. Reading /dev/null ends at once, so its case has nothing to release.
    const struct {
        std::string Name;
        std::function<void()> Release;
    } cases[] = {
        {fifo, [&] { FileTestSupport::ReleaseFifoReader(fifo); }},
        {linkToFifo, [&] { FileTestSupport::ReleaseFifoReader(fifo); }},
        {terminal.SlaveName, [&] { terminal.ReleaseReader(); }},
        {device, [] {}},
    };
    for (const auto& c : cases) {
        MessageBoxScript::Begin();
        cmcEeprom image;
        int result = FE_None;
        {
            // The watchdog lives just as long as the load. It is stopped before Fired is asked,
            // and a watchdog that fired means the reader had been waiting.
            FileTestSupport::Watchdog watchdog(c.Release);
            result = LoadInto(image, c.Name, FileRanges);
            watchdog.Stop();
            EXPECT_FALSE(watchdog.Fired()) << c.Name << ": the reader waited";
        }
        EXPECT_EQ(result, FE_FileOpen) << c.Name;
        ASSERT_EQ(MessageBoxScript::Log().size(), 1u) << c.Name;
        EXPECT_EQ(MessageBoxScript::Log()[0].Text, ExpectedBox("Cannot open the file.")) << c.Name;
    }
    // The refused loads must also have left the FIFO itself in place.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(DataFile, SaveIntoAMissingFolderCannotOpen)
{
    // Save does not create missing folders.
    EXPECT_EQ(SaveDefault(Folder.File("no/such/folder.zcf")), FE_FileOpen);
    ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
    EXPECT_EQ(MessageBoxScript::Log()[0].Text, ExpectedBox("Cannot open the file."));
}

TEST_F(DataFile, SaveReplacesTheOldFileAndLeavesNothingElse)
{
    const std::string name = Folder.Write("old.zcf", "old content\r\n");
    ASSERT_EQ(SaveDefault(name), FE_None);
    // DefaultFileText saves default.zcf beside the file, which is why two entries are expected
    // next.
    EXPECT_EQ(TempFolder::Read(name), DefaultFileText());
    EXPECT_EQ(Folder.Count(), 2); // old.zcf and default.zcf
}

TEST_F(DataFile, SaveThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    std::filesystem::create_directory(Folder.File("real"));
    const std::string target = Folder.Write("real/target.zcf", "old content\r\n");
    const std::string link = Folder.File("link.zcf");
    const std::string chain = Folder.File("chain.zcf");
    // Links are relative to their own folder: chain.zcf leads to link.zcf, and that leads to
    // real/target.zcf.
    std::filesystem::create_symlink("real/target.zcf", link);
    std::filesystem::create_symlink("link.zcf", chain);

    ASSERT_EQ(SaveDefault(link), FE_None);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "real/target.zcf");
    EXPECT_EQ(TempFolder::Read(target), DefaultFileText());

    // Saves a different range than before, so the short contents below show that this second save
    // reached the target through both links.
    ASSERT_EQ(SaveDefault(chain, OneBlock), FE_None);
    EXPECT_TRUE(std::filesystem::is_symlink(chain));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TempFolder::Read(target), "46380001\r\n#\r\n0FB6083436333830303031\r\n");
    // Nothing left beside the target or the links: the temporary file went by rename.
    int inReal = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder.File("real")))
        ++inReal;
    EXPECT_EQ(inReal, 1);
    EXPECT_EQ(Folder.Count(), 4);  // real, link.zcf, chain.zcf and default.zcf
}

namespace {

struct stat StatOf(const std::string& name)
{
    // The struct keyword is needed because a function of the same name hides the type. If the call
    // fails the test is marked as failed and the fields stay zero.
    struct stat info {};
    EXPECT_EQ(stat(name.c_str(), &info), 0) << name;
    return info;
}

}  // namespace

TEST_F(DataFile, SaveKeepsThePermissionBits)
{
    // None of these modes is the 0644 a new file gets under the common umask of 022, so a save
    // that merely made a new file would show.
    for (mode_t mode : {0600, 0640, 0604}) {
        const std::string name = Folder.Write("private.zcf", "old content\r\n");
        ASSERT_EQ(chmod(name.c_str(), mode), 0);
        ASSERT_EQ(SaveDefault(name), FE_None);
        // Masks off the file type, which st_mode holds as well, and keeps the permission, set-id
        // and sticky bits.
        EXPECT_EQ(StatOf(name).st_mode & 07777, mode);
        EXPECT_EQ(TempFolder::Read(name), DefaultFileText());
        // Removes the file so that the next round starts with a new one.
        std::filesystem::remove(name);
    }
}

TEST_F(DataFile, ANewFileGetsThePermissionsOfAnyNewFile)
{
    // The umask can only be read by setting it, so it is put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    const std::string name = Folder.File("new.zcf");
    ASSERT_EQ(SaveDefault(name), FE_None);
    // With a mask of 022 this gives 0644. A temporary file made by mkstemp has 0600, which a
    // rename would carry over to the new file.
    EXPECT_EQ(StatOf(name).st_mode & 07777, 0666 & ~mask);
}

TEST_F(DataFile, SaveKeepsTheOwnerAndGroupWhereTheProcessMay)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a privileged process may give a file to another user";
    const std::string name = Folder.Write("theirs.zcf", "old content\r\n");
    // Ids unlike those of the test process, so a new file that kept its own owner would be
    // noticed.
    ASSERT_EQ(chown(name.c_str(), 4321, 8765), 0);
    ASSERT_EQ(chmod(name.c_str(), 0660), 0);
    ASSERT_EQ(SaveDefault(name), FE_None);
    const struct stat info = StatOf(name);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 8765u);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
}

TEST_F(DataFile, SaveOfAFileWithTheLongestNameTheFolderTakes)
{
    // 251 + 4 = 255 bytes, the usual limit for one name on Linux. A temporary name made by adding
    // to this one would be too long to create.
    const std::string longest = std::string(251, 'n') + ".zcf";
    ASSERT_EQ(longest.size(), 255u);
    const std::string name = Folder.Write(longest, "old content\r\n");
    ASSERT_EQ(TempFolder::Read(name), "old content\r\n") << "the folder takes 255-byte names";
    ASSERT_EQ(SaveDefault(name), FE_None);
    EXPECT_EQ(TempFolder::Read(name), DefaultFileText());
    EXPECT_EQ(Folder.Count(), 2);  // the long name and default.zcf
}

// A file with other names is written in place: they all see the new contents.
TEST_F(DataFile, OtherHardLinksSeeTheNewContents)
{
    const std::string name = Folder.Write("linked.zcf", "old content\r\n");
    const std::string other = Folder.File("other.zcf");
    std::filesystem::create_hard_link(name, other);
    ASSERT_EQ(SaveDefault(name), FE_None);
    EXPECT_EQ(TempFolder::Read(name), DefaultFileText());
    EXPECT_EQ(TempFolder::Read(other), DefaultFileText());
    // A rename would give this name a new inode and leave the other one with the old contents; the
    // same inode and a count of 2 show that the file was written in place.
    EXPECT_EQ(StatOf(name).st_ino, StatOf(other).st_ino);
    EXPECT_EQ(StatOf(name).st_nlink, 2u);
    EXPECT_EQ(Folder.Count(), 3);  // linked.zcf, other.zcf and default.zcf
}

TEST_F(DataFile, SaveOverAFolderOrADeviceCannotOpen)
{
    std::filesystem::create_directory(Folder.File("folder.zcf"));
    EXPECT_EQ(SaveDefault(Folder.File("folder.zcf")), FE_FileOpen);
    const std::string device = Folder.File("device.zcf");
    // The save follows the link to the device. It must neither write to it nor put a plain file in
    // its place, which a process run as root could do.
    std::filesystem::create_symlink("/dev/null", device);
    EXPECT_EQ(SaveDefault(device), FE_FileOpen);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_EQ(Folder.Count(), 2);
}

namespace {

// Writes beyond the limit fail, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &Old);
        // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write fails with an error that Save can report.
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Old;
        // Lowers the soft limit only; the hard limit stays, so the destructor can raise it again
        // without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit holds for the whole process, so an object of this class should live no longer
        // than the save it is meant for.
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }

private:
    rlimit Old{};
    void (*OldHandler)(int) = nullptr;
};

}  // namespace

TEST_F(DataFile, FailedSaveKeepsTheOldFile)
{
    const std::string old = "46380001\r\n#precious\r\n";
    const std::string name = Folder.Write("keep.zcf", old);
    ASSERT_EQ(chmod(name.c_str(), 0600), 0);
    // The inode shows that the old file was never replaced, not even by a copy with the same
    // contents.
    const ino_t inode = StatOf(name).st_ino;
    int result = FE_None;
    {
        // The full file has 10253 bytes, so the write fails partway. The block ends before the
        // checks, which run without the limit.
        FileSizeLimit limit(2000);
        result = SaveDefault(name);
    }
    EXPECT_EQ(result, FE_FileAccess);
    EXPECT_EQ(TempFolder::Read(name), old);
    EXPECT_EQ(StatOf(name).st_ino, inode);
    EXPECT_EQ(StatOf(name).st_mode & 07777, 0600u);
    EXPECT_EQ(Folder.Count(), 1); // no half-written file left behind
    ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
    EXPECT_EQ(MessageBoxScript::Log()[0].Text, ExpectedBox("Cannot access the file."));
}

TEST_F(DataFile, FailedFlushAtCloseIsAnAccessError)
{
    // Smaller than the stream's buffer: every write succeeds, only the close fails.
    const std::string name = Folder.File("close.zcf");
    int result = FE_None;
    {
        // The file would be 37 bytes: 13 for header and comment and 24 for the one data line. They
        // wait in the buffer until the close, where the limit of 10 stops them.
        FileSizeLimit limit(10);
        result = SaveDefault(name, OneBlock);
    }
    EXPECT_EQ(result, FE_FileAccess);
    // A name that did not exist before must not exist after a failed save, and no temporary file
    // may stay either.
    EXPECT_EQ(Folder.Count(), 0);
}

namespace {

// A save as another user, with no privileges: its result, or -1.
int SaveAsNobody(const std::string& name, const datAddrRange* ranges, rlim_t sizeLimit = RLIM_INFINITY)
{
    return FileTestSupport::AsUser(FileTestSupport::Nobody, FileTestSupport::NoGroup, [&] {
        // RLIM_INFINITY, the default, means that the limit is left alone.
        if (sizeLimit != RLIM_INFINITY) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = sizeLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Builds its own default image because a function outside the fixture cannot reach its
        // Default member. Model code and revision are the ones Attach uses, so the text can be
        // compared with DefaultFileText.
        cmcEeprom image;
        BuildDefaultImage(image, false);
        cmcZcfFile file;
        file.SetShowErrors(false);
        file.SetImage(&image);
        file.SetModelCode(0x4638);
        file.SetMapRevision(1);
        return file.Save(name.c_str(), ranges);
    });
}

int CountIn(const std::string& folder)
{
    // Hidden names are counted too, so a leftover temporary file shows whatever it is called.
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

}  // namespace

// Where the folder refuses a new file or the rename over the old one, the
// save writes the old file in place, as long as that file itself may be
// written and read; nothing is left beside it.
TEST_F(DataFile, WhereNoNewFileMayTakeTheOldOnesPlaceTheSaveWritesInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a privileged process may set up another user's folders";
    // Others must be able to pass through the test folder, or the unprivileged save would fail
    // there before reaching the folder under test.
    ASSERT_EQ(chmod(Folder.Path.c_str(), 0755), 0);
    const std::string expected = DefaultFileText();
    const uid_t other = 4321;  // a user who is neither nobody nor root

    // FolderMode and FolderOwner decide whether a new file or a rename is possible, FileMode and
    // FileOwner whether the old file can be opened; Result is the code the save must give.
    struct Case {
        const char* What;
        const char* FolderName;
        mode_t FolderMode;
        uid_t FolderOwner;
        uid_t FileOwner;  // 0: no file, the save makes a new one
        mode_t FileMode;
        int Result;
    } cases[] = {
        {"a folder without write permission", "locked", 0555, FileTestSupport::Nobody, FileTestSupport::Nobody, 0640,
         FE_None},
        {"a sticky folder and another user's file", "shared", 01777, other, other, 0666, FE_None},
        {"a folder without write permission and no file", "empty", 0555, FileTestSupport::Nobody, 0, 0, FE_FileOpen},
        {"a file that may be written but not read", "blind", 0555, FileTestSupport::Nobody, FileTestSupport::Nobody,
         0200, FE_FileOpen},
        {"a file that may not be written", "barred", 0555, FileTestSupport::Nobody, other, 0644, FE_FileOpen},
    };
    for (const Case& c : cases) {
        const std::string folder = Folder.File(c.FolderName);
        const std::string name = folder + "/data.zcf";
        std::filesystem::create_directory(folder);
        // Longer than the new contents, so that the file must also be cut short.
        const std::string old = "46380001\r\n#old\r\n" + std::string(20000, 'x');
        struct stat before {};
        if (c.FileOwner != 0) {
            Folder.Write(std::string(c.FolderName) + "/data.zcf", old);
            ASSERT_EQ(chown(name.c_str(), c.FileOwner, c.FileOwner), 0);
            ASSERT_EQ(chmod(name.c_str(), c.FileMode), 0);
            // Taken after the owner and mode are set, so that it can be compared directly with the
            // state after the save.
            before = StatOf(name);
        }
        ASSERT_EQ(chown(folder.c_str(), c.FolderOwner, c.FolderOwner), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.FolderMode), 0);

        EXPECT_EQ(SaveAsNobody(name, FileRanges), c.Result) << c.What;
        // There is no old file to compare with, so an empty folder is all that is expected.
        if (c.FileOwner == 0) {
            EXPECT_EQ(CountIn(folder), 0) << c.What;
            continue;
        }
        // Whole texts are compared inside EXPECT_TRUE, so a mismatch prints the size and not some
        // 20000 characters.
        const std::string text = TempFolder::Read(name);
        if (c.Result == FE_None)
            EXPECT_TRUE(text == expected) << c.What << ": not the new contents, " << text.size() << " bytes";
        else
            EXPECT_TRUE(text == old) << c.What << ": not the old contents, " << text.size() << " bytes";
        const struct stat after = StatOf(name);
        // The inode, owner and mode must be the same after success and after refusal: a save in
        // place changes the contents and nothing else.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.What;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.What;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.What;
        EXPECT_EQ(CountIn(folder), 1) << c.What << ": something was left beside the file";
    }
}

// A write in place that fails puts the old bytes back: the file holds the
// new contents or the old ones, never less.
TEST_F(DataFile, AFailedWriteInPlaceLeavesTheOldContents)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a privileged process may set up another user's folders";
    ASSERT_EQ(chmod(Folder.Path.c_str(), 0755), 0);
    const std::string folder = Folder.File("locked");
    std::filesystem::create_directory(folder);
    const std::string old = "46380001\r\n#precious\r\n";
    const std::string name = Folder.Write("locked/keep.zcf", old);
    // The file belongs to the saving user and the folder has no write permission, so writing in
    // place is the only way left.
    ASSERT_EQ(chown(name.c_str(), FileTestSupport::Nobody, FileTestSupport::NoGroup), 0);
    ASSERT_EQ(chown(folder.c_str(), FileTestSupport::Nobody, FileTestSupport::NoGroup), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

    // The file may not grow past 2000 bytes, as on a full disk.
    EXPECT_EQ(SaveAsNobody(name, FileRanges, 2000), FE_FileAccess);
    // The old file has 21 bytes and the limit allows 2000, so new data may already have replaced
    // the old when the write fails. The old bytes and the old length must both be back.
    EXPECT_EQ(TempFolder::Read(name), old);
    EXPECT_EQ(CountIn(folder), 1);
    // Without the limit the same save goes through.
    EXPECT_EQ(SaveAsNobody(name, FileRanges), FE_None);
    EXPECT_TRUE(TempFolder::Read(name) == DefaultFileText());
}

// A null Message means that the code shows no box at all.
struct BoxCase {
    int Code;
    const char* Message;
};

// Prints the code only, since Message may be null and must not be streamed then.
void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << "code " << c.Code;
}

class FileErrorBox : public DataFile, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(FileErrorBox, ShowsHeadlineAndMessage)
{
    // Calls the box function directly, without a file, which also reaches codes that no load or
    // save in these tests returns.
    ShowFileError(GetParam().Code);
    const auto& log = MessageBoxScript::Log();
    if (!GetParam().Message) {
        EXPECT_TRUE(log.empty());
        return;
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Text, ExpectedBox(GetParam().Message));
    EXPECT_EQ(log[0].Title, "Mavrel");
    EXPECT_EQ(log[0].Flags, unsigned(MB_OK | MB_ICONWARNING));
}

// FE_None shows nothing, and neither do 10 and -1, which have no message.
INSTANTIATE_TEST_SUITE_P(Codes, FileErrorBox,
                         ::testing::Values(BoxCase{FE_None, nullptr}, BoxCase{FE_FileOpen, "Cannot open the file."},
                                           BoxCase{FE_FileAccess, "Cannot access the file."},
                                           BoxCase{FE_Model, "Illegal data."}, BoxCase{FE_Extra, "Illegal data."},
                                           BoxCase{FE_MapRev, "Incompatible data."},
                                           BoxCase{FE_Format, "Illegal data."},
                                           BoxCase{FE_Coverage, "There is not enough data."},
                                           BoxCase{FE_Data, "Illegal data."},
                                           BoxCase{FE_Newer, "Please update to the latest version."},
                                           BoxCase{10, nullptr}, BoxCase{-1, nullptr}));

TEST(FileErrorName, NamesEveryCode)
{
    EXPECT_STREQ(FileErrorName(FE_None), "FE_None");
    EXPECT_STREQ(FileErrorName(FE_Coverage), "FE_Coverage");
    EXPECT_STREQ(FileErrorName(FE_Newer), "FE_Newer");
    // A number without a name gives a null pointer, so a caller has to check before printing it.
    EXPECT_EQ(FileErrorName(10), nullptr);
}

TEST(DataFileComment, FromTheImageCommentBytes)
{
    cmcEeprom image;
    image.SetSize(MemoryMap::ImageCapacity);
    // The 0x7F between the words comes back as a space. The tail goes completely, including the
    // control character between its spaces.
    PutText(image, 0xFA0, "Hello\x7fWorld \x01    ");
    EXPECT_EQ(cmcZcfFile::CommentFromImage(image), "Hello World");
    // A comment of nothing but spaces comes back as an empty text.
    PutText(image, 0xFA0, "                ");
    EXPECT_EQ(cmcZcfFile::CommentFromImage(image), "");
}
