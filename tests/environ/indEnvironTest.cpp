/*
 * Checks how indEnviron loads its settings when it is built, falls back on defaults when they
 * cannot be used, and saves them when it is destroyed. Many tests therefore keep an environment in
 * an inner scope and look at the file, or build a second environment, once that scope has closed.
 * A simulated screen size makes the default window bounds predictable. Further tests use TSettings
 * directly for its results on bad values and its rereading of a changed file, and the static
 * packing methods for the radio options.
 */
#include "environ/cmcRecent.h"
#include "environ/indEnviron.h"
#include "tests/environ/EnvironTestSupport.h"

#include "tests/common/FileTestSupport.h"

#include "platform/Screen.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const Keyword = "KV-5083TrimOnGoing";

bool FileExists(const std::string& name)
{
    struct stat info {};
    return stat(name.c_str(), &info) == 0;
}

// The bytes are read without any conversion. A file that cannot be opened gives an empty text, not
// an error.
std::string FileText(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Valid for a screen of 1024 by 768, which EnvironLoad sets. OptU, OptK, OptM and AdjustEnabled
// are left out because they depend on how the load ended: callers check them on their own.
void ExpectDefaultSettings(const indEnviron& e)
{
    EXPECT_EQ(e.QXJ, 753951);
    EXPECT_EQ(e.ComPort, 1);
    EXPECT_EQ(e.ComSpeedHigh, 0);
    EXPECT_EQ(e.CurrentDirectory, "");
    EXPECT_EQ(e.Recent->Count(), 0);
    EXPECT_EQ(e.FontSizePercentage, 100);
    EXPECT_EQ(e.ToolbarVisible, 1);
    EXPECT_EQ(e.Width, 800);
    EXPECT_EQ(e.Height, 600);
    // The width left over is 1024 - 800 = 224, and half of it is 112. The expected Top fits three
    // tenths of the height left over: 168 * 3 / 10 gives 50.
    EXPECT_EQ(e.Left, 112);
    EXPECT_EQ(e.Top, 50);
    EXPECT_EQ(e.SplitterV, 200);
    EXPECT_EQ(e.ModelType, 3);
    EXPECT_EQ(e.AdjustKeyword, Keyword);
}

// Sets the screen size before a test can build its environment, as the default bounds are worked
// out during construction. The size is shared by the whole process, so TearDown has to reset it.
class EnvironLoad : public EnvironTest {
protected:
    void SetUp() override
    {
        EnvironTest::SetUp();
        SetScreenSizeForTest(1024, 768);
    }
    void TearDown() override { ResetScreenForTest(); }
};

}  // namespace

TEST_F(EnvironLoad, FirstStartGivesDefaultsIgnoresTheKeywordAndWritesTheWholeKey)
{
    // The keyword is on the command line, yet AdjustEnabled must stay 0: without stored settings
    // the load ends before the keyword is looked at.
    ScopedArguments arguments({"/usr/bin/mavrel", Keyword});
    {
        auto e = Make();
        EXPECT_EQ(e->IsFirstInstance(), 1);
        ExpectDefaultSettings(*e);
        EXPECT_EQ(e->OptU, 1);
        EXPECT_EQ(e->OptK, 1);
        EXPECT_EQ(e->OptM, 9);
        EXPECT_EQ(e->AdjustEnabled, 0);
        EXPECT_EQ(e->Destination, ' ');
        EXPECT_TRUE(e->WindowBoundsDefault) << "the main form fits them to the real screen";
        EXPECT_FALSE(FileExists(FileName())) << "nothing is written before exit";
    }
    ASSERT_TRUE(FileExists(FileName()));
    EXPECT_EQ(StoredDword("Global/QXJ"), 753951u);
    EXPECT_EQ(StoredDword("Global/ComPort"), 1u);
    EXPECT_EQ(StoredDword("Global/ComSpeedHigh"), 0u);
    EXPECT_EQ(StoredString("Global/Current Directory"), "");
    // The list is empty, but all ten slots are written all the same, so the stored key is complete
    // for the next load.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(StoredString("Recent File List/Recent" + std::to_string(i)), "");
    EXPECT_EQ(StoredDword("View Option/FontSize Percentage"), 100u);
    EXPECT_EQ(StoredDword("View Option/Toolbar Visible"), 1u);
    EXPECT_EQ(StoredDword("Window Position/Left"), 112u);
    EXPECT_EQ(StoredDword("Window Position/Top"), 50u);
    EXPECT_EQ(StoredDword("Window Position/Width"), 800u);
    EXPECT_EQ(StoredDword("Window Position/Height"), 600u);
    EXPECT_EQ(StoredDword("Window Position/SplitterV"), 200u);
    EXPECT_EQ(StoredDword("Setup/ModelType"), 3u);
    // 4E packs the default options: 9 in bits 3 to 6 gives 48, and OptU and OptK add 6. That makes
    // four one bits, so the parity bit 0 stays 0.
    EXPECT_EQ(StoredDword("Setup/Etc Data"), 0x4Eu);
    EXPECT_EQ(StoredString("Setup/Adjust Keyword"), Keyword);
}

TEST_F(EnvironLoad, EveryValueSurvivesARestart)
{
    {
        auto e = Make();
        e->ComPort = 17;
        e->ComSpeedHigh = 1;
        e->CurrentDirectory = "/home/me/my radios";
        e->Recent->AddToTop("/home/me/c.zcf");
        e->Recent->AddToTop("/home/me/b, with comma.zcf");
        // The letter t is no hex digit, so it ends the escape before it. The byte E9 is not valid
        // UTF-8 here, and the name must still come back byte for byte.
        e->Recent->AddToTop("/home/me/\xE9t\xE9.zcf");  // an ANSI name
        e->FontSizePercentage = 250;
        e->ToolbarVisible = 0;
        // Positions may be negative, though they are stored as unsigned values: -30 is written as
        // FFFFFFE2 and has to be read back with its sign.
        e->Left = -30;
        e->Top = -5;
        e->Width = 1200;
        e->Height = 900;
        e->SplitterV = 333;
        e->ModelType = 1;
        e->SetRadioOptions(0, 1, 6);
    }
    auto e = Make();
    EXPECT_EQ(e->QXJ, 753951);
    EXPECT_FALSE(e->WindowBoundsDefault) << "stored bounds are kept";
    // Must do nothing here: it places the window only while WindowBoundsDefault is set.
    e->PlaceDefaultWindow();
    EXPECT_EQ(e->Left, -30);
    // Goes back to the defaults and loads again in the same object, so the checks below cover a
    // second load and not just the one made by the constructor.
    e->SetDefaults();
    e->Load();
    EXPECT_FALSE(e->WindowBoundsDefault) << "loaded bounds replace the defaults";
    e->PlaceDefaultWindow();
    EXPECT_EQ(e->ComPort, 17);
    EXPECT_EQ(e->ComSpeedHigh, 1);
    EXPECT_EQ(e->CurrentDirectory, "/home/me/my radios");
    // Three names were added and seven slots were saved empty. On loading, the seven equal empty
    // names become one, which makes four entries.
    ASSERT_EQ(e->Recent->Count(), 4);
    EXPECT_EQ(e->Recent->FullName(0), "/home/me/\xE9t\xE9.zcf");
    EXPECT_EQ(e->Recent->FullName(1), "/home/me/b, with comma.zcf");
    EXPECT_EQ(e->Recent->FullName(2), "/home/me/c.zcf");
    EXPECT_EQ(e->Recent->FullName(3), "") << "the empty values collapse into one last entry";
    EXPECT_EQ(e->FontSizePercentage, 250);
    EXPECT_EQ(e->ToolbarVisible, 0);
    EXPECT_EQ(e->Left, -30);
    EXPECT_EQ(e->Top, -5);
    EXPECT_EQ(e->Width, 1200);
    EXPECT_EQ(e->Height, 900);
    EXPECT_EQ(e->SplitterV, 333);
    EXPECT_EQ(e->ModelType, 1);
    EXPECT_EQ(e->OptU, 0);
    EXPECT_EQ(e->OptK, 1);
    EXPECT_EQ(e->OptM, 6);
    EXPECT_EQ(e->AdjustKeyword, Keyword);
}

TEST_F(EnvironLoad, DefaultBoundsAreWorkedOutAgainOnceForTheRealScreen)
{
    auto e = Make();
    ASSERT_EQ(e->Left, 112);
    // A larger screen than the one at construction. Left becomes (1280 - 800) / 2 = 240, and Top
    // 424 * 3 / 10, rounded down to 127.
    SetScreenSizeForTest(1280, 1024);
    e->PlaceDefaultWindow();
    EXPECT_EQ(e->Left, 240);
    EXPECT_EQ(e->Top, 127);
    EXPECT_EQ(e->Width, 800);
    EXPECT_EQ(e->Height, 600);
    EXPECT_FALSE(e->WindowBoundsDefault);
    // From then on they are the window's own.
    e->Left = 7;
    // On this screen the default width would be 576. The flag is already cleared, so the bounds
    // must stay as they are.
    SetScreenSizeForTest(640, 480);
    e->PlaceDefaultWindow();
    EXPECT_EQ(e->Left, 7);
    EXPECT_EQ(e->Width, 800);
}

TEST_F(EnvironLoad, TheFileIsReadableWithTypedValuesInNamedGroups)
{
    // The environment is built and destroyed in one statement, which is enough to write a file of
    // defaults.
    Make().reset();
    std::string text = FileText(FileName());
    EXPECT_NE(FileName().find("/ZelkTest/Mavrel_"), std::string::npos) << FileName();
    EXPECT_NE(text.find("[Global]"), std::string::npos) << text;
    EXPECT_NE(text.find("[Recent%20File%20List]"), std::string::npos) << text;
    EXPECT_NE(text.find("[View%20Option]"), std::string::npos) << text;
    EXPECT_NE(text.find("[Window%20Position]"), std::string::npos) << text;
    EXPECT_NE(text.find("[Setup]"), std::string::npos) << text;
    // 753951 is b811f in hex, padded to eight digits. Spaces in group and value names are written
    // as %20.
    EXPECT_NE(text.find("QXJ=dword:000b811f"), std::string::npos) << text;
    EXPECT_NE(text.find("Etc%20Data=dword:0000004e"), std::string::npos) << text;
    EXPECT_NE(text.find("Adjust%20Keyword=string:KV-5083TrimOnGoing"), std::string::npos) << text;
}

TEST_F(EnvironLoad, TheProgramsOwnKeyIsTheZelkMavrelFile)
{
    // The leading "Software" of the key is dropped, the rest becomes folders below
    // XDG_CONFIG_HOME, and the last part becomes the file name with .ini.
    std::string expected = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Zelk/Mavrel.ini";
    EXPECT_EQ(TSettings::FileNameForKey("Software\\Zelk\\Mavrel"), expected);
}

// Stored as the unsigned value in the file and expected as the signed value in the object, so that
// the cases can cover numbers that turn negative.
struct ClampCase {
    const char* path;
    std::uint32_t stored;
    std::int32_t expected;
};

class EnvironClamp : public EnvironLoad, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(EnvironClamp, StoredValueIsClampedOnLoad)
{
    const ClampCase& c = GetParam();
    StoreAll({{c.path, c.stored}});
    auto e = Make();
    ASSERT_EQ(e->QXJ, 753951);
    // 321 comes from StoreAll and the default is 200. Without this check, a load that failed as a
    // whole could pass for a clamped value, as ComPort is 1 in both cases.
    ASSERT_EQ(e->SplitterV, 321) << "the rest of the settings loaded";
    std::string path = c.path;
    // Picks the member that belongs to the path. A path not listed here gives -999999, which no
    // case expects, so a new case without its branch fails.
    std::int32_t actual = path == "Global/ComPort"                ? e->ComPort
                          : path == "Global/ComSpeedHigh"         ? e->ComSpeedHigh
                          : path == "View Option/FontSize Percentage" ? e->FontSizePercentage
                          : path == "View Option/Toolbar Visible" ? e->ToolbarVisible
                          : path == "Setup/ModelType"             ? e->ModelType
                          : path == "Window Position/Left"        ? e->Left
                                                                  : -999999;
    EXPECT_EQ(actual, c.expected) << c.path << " stored as " << c.stored;
}

// FFFFFFFF counts as -1, so ComPort goes to its lowest value 1 and not to 256. ModelType keeps the
// low byte of 102 hex, which is 2. Left has no lower limit at 0: FFFFFF9C comes back as -100.
INSTANTIATE_TEST_SUITE_P(Values, EnvironClamp,
                         ::testing::Values(ClampCase{"Global/ComPort", 0, 1}, ClampCase{"Global/ComPort", 300, 256},
                                           ClampCase{"Global/ComPort", 256, 256}, ClampCase{"Global/ComPort", 0xFFFFFFFF, 1},
                                           ClampCase{"Global/ComSpeedHigh", 5, 1}, ClampCase{"Global/ComSpeedHigh", 0xFFFFFFFF, 0},
                                           ClampCase{"View Option/FontSize Percentage", 10, 25},
                                           ClampCase{"View Option/FontSize Percentage", 5000, 1000},
                                           ClampCase{"View Option/FontSize Percentage", 25, 25},
                                           ClampCase{"View Option/Toolbar Visible", 7, 1},
                                           ClampCase{"View Option/Toolbar Visible", 0, 0},
                                           ClampCase{"Setup/ModelType", 0x102, 2},
                                           ClampCase{"Window Position/Left", 0xFFFFFF9C, -100}));

// A stored word and the three options expected from it, after any fallback and limit.
struct EtcCase {
    std::uint32_t stored;
    int u, k, m;
};

class EnvironEtcData : public EnvironLoad, public ::testing::WithParamInterface<EtcCase> {};

TEST_P(EnvironEtcData, OptionsUnpackWithTheParityFallback)
{
    const EtcCase& c = GetParam();
    StoreAll({{"Setup/Etc Data", c.stored}});
    auto e = Make();
    ASSERT_EQ(e->SplitterV, 321) << "the rest of the settings loaded";
    EXPECT_EQ(e->OptU, c.u);
    EXPECT_EQ(e->OptK, c.k);
    EXPECT_EQ(e->OptM, c.m);
}

// An odd number of ones in bits 0 to 6 gives the defaults 1, 1, 9, as for 1, 4F and 7F. 21 hex is
// 0100001: two ones, and 4 in bits 3 to 6. Bits above 6 are ignored, so FFFFFF21 gives the same.
// 7E and 56 pass the parity test but hold 15 and 10, which are cut to 9.
INSTANTIATE_TEST_SUITE_P(Values, EnvironEtcData,
                         ::testing::Values(EtcCase{78, 1, 1, 9}, EtcCase{1, 1, 1, 9}, EtcCase{0, 0, 0, 0},
                                           EtcCase{0x21, 0, 0, 4}, EtcCase{0x4F, 1, 1, 9},
                                           EtcCase{0xFFFFFF00 | 0x21, 0, 0, 4}, EtcCase{0x7F, 1, 1, 9},
                                           // m 15 and 10: there are ten recall entries, so m is 9 at most
                                           EtcCase{0x7E, 1, 1, 9}, EtcCase{0x56, 1, 1, 9}));

TEST(EtcDataPacking, PacksWithAnEvenNumberOfOnesInBits0To6)
{
    EXPECT_EQ(indEnviron::PackEtcData(1, 1, 9), 0x4Eu);
    // 20 is 10100 in binary and its low four bits are 4. Shifted by three that is 20 hex, and the
    // parity bit makes it 21.
    EXPECT_EQ(indEnviron::PackEtcData(0, 0, 20), 0x21u) << "only the low four bits of m";
    EXPECT_EQ(indEnviron::PackEtcData(0, 0, 0), 0u);
    for (int u = 0; u <= 1; ++u) {
        for (int k = 0; k <= 1; ++k) {
            // Goes up to 15, although the program uses at most 9: packing and unpacking carry any
            // four-bit value, and the limit is applied elsewhere, on loading and in
            // SetRadioOptions.
            for (int m = 0; m <= 15; ++m) {
                std::uint32_t packed = indEnviron::PackEtcData(std::uint8_t(u), std::uint8_t(k), m);
                EXPECT_EQ(__builtin_popcount(packed & 0x7F) % 2, 0) << packed;
                EXPECT_EQ(packed & ~0x7Fu, 0u);
                // Start values that none of the options can have, so an output that UnpackEtcData
                // did not set would be noticed.
                std::uint8_t u2 = 9, k2 = 9;
                std::int32_t m2 = -1;
                ASSERT_TRUE(indEnviron::UnpackEtcData(packed, u2, k2, m2));
                EXPECT_EQ(u2, u);
                EXPECT_EQ(k2, k);
                EXPECT_EQ(m2, m);
            }
        }
    }
}

TEST_F(EnvironLoad, AnOptionMBeyondTheRecallEntriesIsHeldAndSavedAsTheLast)
{
    {
        auto e = Make();
        e->SetRadioOptions(0, 0, 20);
        EXPECT_EQ(e->OptM, 9);
        e->SetRadioOptions(0, 0, -1);
        EXPECT_EQ(e->OptM, 0);
        // Any value but 0 counts as 1 for the first two options, and the third is held between 0
        // and 9.
        e->SetRadioOptions(2, 255, 200);
        EXPECT_EQ(e->OptU, 1);
        EXPECT_EQ(e->OptK, 1);
        EXPECT_EQ(e->OptM, 9);
        // Repeated because the last call before the end of the scope decides what is saved.
        e->SetRadioOptions(0, 0, 20);
    }
    // 9 shifted by three is 48 hex with two ones, so no parity bit is added. The low four bits of
    // 20 would have given 21.
    EXPECT_EQ(StoredDword("Setup/Etc Data"), 0x48u) << "m 9, not the low bits of 20";
    auto e = Make();
    EXPECT_EQ(e->OptM, 9);
}

TEST_F(EnvironLoad, AStoredMarkerOfAnotherValueGivesDefaultsButKeepsOptionsAndKeyword)
{
    // The marker has the right type but another number. This is a milder case than a failed read:
    // the main values fall back, but the load goes on to the options and the keyword.
    StoreAll({{"Global/QXJ", 12345}});
    ScopedArguments arguments({"/usr/bin/mavrel", Keyword});
    auto e = Make();
    ExpectDefaultSettings(*e);
    // 0, 0 and 4 are unpacked from the 21 that StoreAll wrote; the defaults would be 1, 1 and 9.
    EXPECT_EQ(e->OptU, 0);
    EXPECT_EQ(e->OptK, 0);
    EXPECT_EQ(e->OptM, 4);
    // The argument equals the keyword, so the check did run.
    EXPECT_EQ(e->AdjustEnabled, 1);
}

struct WrongTypeCase {
    const char* path;
    bool storedAsString;  // else a DWORD where a string belongs
};

class EnvironWrongType : public EnvironLoad, public ::testing::WithParamInterface<WrongTypeCase> {};

// Stores a complete, valid set and then spoils a single value, so that the fallback can have no
// other cause.
TEST_P(EnvironWrongType, AValueOfTheWrongTypeGivesAllDefaults)
{
    const WrongTypeCase& c = GetParam();
    StoreAll();
    {
        TSettings store(Key);
        // The string "4" would make a fine number. It still counts as a failure, as the stored
        // type decides and nothing is converted.
        if (c.storedAsString)
            store.WriteString(Subkey(c.path), Name(c.path), "4");
        else
            store.WriteDword(Subkey(c.path), Name(c.path), 4);
        ASSERT_TRUE(store.Sync());
    }
    ScopedArguments arguments({"/usr/bin/mavrel", Keyword});
    auto e = Make();
    ExpectDefaultSettings(*e);
    EXPECT_EQ(e->AdjustEnabled, 0) << "the keyword check is skipped";
    // Options read before the failure are not kept: they come from the constructor.
    EXPECT_EQ(e->OptU, 1);
    EXPECT_EQ(e->OptK, 1);
    EXPECT_EQ(e->OptM, 9);
}

// The cases spread over the groups and both types, since a bad value anywhere has to undo values
// read before it.
INSTANTIATE_TEST_SUITE_P(Values, EnvironWrongType,
                         ::testing::Values(WrongTypeCase{"Global/QXJ", true}, WrongTypeCase{"Global/ComPort", true},
                                           WrongTypeCase{"Window Position/SplitterV", true},
                                           WrongTypeCase{"Setup/Etc Data", true},
                                           WrongTypeCase{"Global/Current Directory", false},
                                           WrongTypeCase{"Recent File List/Recent5", false},
                                           WrongTypeCase{"Setup/Adjust Keyword", false}));

TEST_F(EnvironLoad, AMissingDwordGivesAllDefaultsAMissingStringReadsEmpty)
{
    StoreAll();
    {
        // Drop two values by rewriting the file without them.
        std::string text = FileText(FileName());
        std::ostringstream kept;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // rfind with position 0 tests just the start of the line, so a line that has the name
            // further on is kept.
            if (line.rfind("Current%20Directory=", 0) != 0)
                kept << line << "\n";
        }
        std::ofstream(FileName(), std::ios::binary | std::ios::trunc) << kept.str();
    }
    {
        // This environment saves again when its scope ends. The text must therefore be read anew
        // below, and the directory is back in the file, as an empty string, before the number is
        // taken out.
        auto e = Make();
        EXPECT_EQ(e->CurrentDirectory, "");
        EXPECT_EQ(e->SplitterV, 321) << "a missing string is no failure";
        EXPECT_EQ(e->OptM, 4);
    }
    std::string text = FileText(FileName());
    std::ostringstream kept;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("SplitterV=", 0) != 0)
            kept << line << "\n";
    }
    std::ofstream(FileName(), std::ios::binary | std::ios::trunc) << kept.str();
    auto e = Make();
    ExpectDefaultSettings(*e);
    // 9 comes from the constructor, not the 4 in the file: a missing number ends the load as a
    // value of the wrong type does.
    EXPECT_EQ(e->OptM, 9);
}

// A kind of node that is no regular file: how to make it at the path, and the words the program
// uses for it in its message.
struct OtherKindCase {
    const char* name;
    std::function<bool(const std::string& path)> make;
    const char* kind;
};

void PrintTo(const OtherKindCase& c, std::ostream* out)
{
    *out << c.name;
}

class EnvironOtherKind : public EnvironLoad, public ::testing::WithParamInterface<OtherKindCase> {
protected:
    // Its name is known before it is made: finding it must not open it.
    void SetUp() override
    {
        EnvironLoad::SetUp();
        // Kept because the file name is needed again in TearDown, once the node exists.
        Path = FileName();
    }
    void TearDown() override
    {
        // Removes the link itself, not its target, which the next line deletes. A target left
        // behind would make mkdir fail in the next run. For the FIFO there is no target, and
        // remove_all then does nothing.
        std::remove(Path.c_str());
        std::filesystem::remove_all(Path + ".target");
        EnvironLoad::TearDown();
    }
    std::string Path;
};

TEST_P(EnvironOtherKind, GivesAllDefaultsAndIsLeftAsItIs)
{
    const std::string path = Path;
    // No environment has saved yet, so the folder for the settings may not exist, and making the
    // node would fail.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(GetParam().make(path));
    struct stat before {};
    // lstat looks at the link itself; stat would describe the folder behind it and miss a replaced
    // link.
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    ::testing::internal::CaptureStderr();
    {
        // Should the reader wait for a writer of the FIFO, one comes: the test fails, not hangs.
        FileTestSupport::Watchdog watchdog([path] { FileTestSupport::ReleaseFifoReader(path); });
        {
            // The inner scope ends before the watchdog is stopped, so both the load and the save
            // at destruction are watched.
            auto e = Make();
            ExpectDefaultSettings(*e);
            EXPECT_EQ(e->OptM, 9);
            e->FontSizePercentage = 150;
        }
        watchdog.Stop();
        EXPECT_FALSE(watchdog.Fired()) << "the settings were read from the FIFO";
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Compares everything that was written to stderr, so a second message or a different wording
    // fails as well.
    EXPECT_EQ(said, "The settings were not saved: " + path + " is " + GetParam().kind + ", not a regular file.\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnvironOtherKind,
                         ::testing::Values(OtherKindCase{"Fifo",
                                                         [](const std::string& path) {
                                                             return mkfifo(path.c_str(), 0600) == 0;
                                                         },
                                                         "a FIFO"},
                                           OtherKindCase{"LinkToFolder",
                                                         [](const std::string& path) {
                                                             const std::string target = path + ".target";
                                                             return mkdir(target.c_str(), 0700) == 0 &&
                                                                    symlink(target.c_str(), path.c_str()) == 0;
                                                         },
                                                         "a link to a folder"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnvironLoad, AFailedSaveKeepsTheOldFileWhole)
{
    StoreAll();
    const std::string old = FileText(FileName());
    // More than 64 KiB of text against the limit of 16 KiB below, so the write must break off part
    // way. The old file is far smaller than the limit.
    const std::string longFolder = "/home/me/" + std::string(64 * 1024, 'd');
    std::string scratch = std::filesystem::path(FileName()).parent_path() / "scratch-XXXXXX";
    // mkdtemp replaces the six X in place with the name it chose, so scratch holds the real folder
    // afterwards.
    ASSERT_NE(mkdtemp(scratch.data()), nullptr);
    // A child under a file size limit, so that the new file cannot be written
    // whole, as on a disk that fills up part way; it ignores the limit's
    // signal, so that the write fails instead of ending it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Sends temporary files to the empty scratch folder, where a leftover can be found later.
        setenv("TMPDIR", scratch.c_str(), 1);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Lowers the soft limit alone. It is set in the child, so the test process itself can
        // still write large files.
        limit.rlim_cur = 16 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        {
            // The scope is needed for the save: _exit below runs no destructors of local objects.
            auto e = Make();
            e->CurrentDirectory = longFolder;
        }
        // Leaves without the exit handlers and stream buffers inherited from the test process,
        // which would otherwise run or be written twice.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string now = FileText(FileName());
    // A plain true or false check, so that a failure prints the sizes and 400 characters and not
    // two whole files.
    EXPECT_TRUE(now == old) << "now " << now.size() << " bytes, before " << old.size() << ":\n" << now.substr(0, 400);
    // Nothing half-written left beside it or in the temporary folder.
    const std::filesystem::path file(FileName());
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        // Looks for names that begin with the settings file's name and go on after it, as a
        // temporary copy beside it would. Files of other tests may share the folder and are passed
        // over.
        EXPECT_FALSE(name != file.filename().string() && name.rfind(file.filename().string(), 0) == 0) << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(scratch));
    std::filesystem::remove_all(scratch);
    // Without the limit the same save goes through.
    {
        // The counterpart that shows the limit was the cause: the same long value is now saved and
        // read back.
        auto e = Make();
        e->CurrentDirectory = longFolder;
    }
    EXPECT_TRUE(StoredString("Global/Current Directory") == longFolder);
}

TEST(SettingsStore, MissingAndWrongTypeAreDistinctFailures)
{
    ASSERT_NE(std::getenv("XDG_CONFIG_HOME"), nullptr);
    TSettings store("Software\\ZelkTest\\SettingsStore");
    store.WriteDword("G", "D", 0x4E);
    store.WriteString("G", "S", "text");
    std::uint32_t dword = 0;
    std::string text;
    // Read from the same store without a Sync between, so values just written must be visible
    // before they reach the disk.
    EXPECT_EQ(store.ReadDword("G", "D", dword), TSettingsRead::Ok);
    EXPECT_EQ(dword, 0x4Eu);
    EXPECT_EQ(store.ReadString("G", "S", text), TSettingsRead::Ok);
    EXPECT_EQ(text, "text");
    EXPECT_EQ(store.ReadDword("G", "S", dword), TSettingsRead::WrongType);
    EXPECT_EQ(store.ReadString("G", "D", text), TSettingsRead::WrongType);
    EXPECT_EQ(store.ReadDword("G", "None", dword), TSettingsRead::Missing);
    EXPECT_EQ(store.ReadString("Other", "S", text), TSettingsRead::Missing);
    EXPECT_EQ(dword, 0x4Eu) << "a failed read leaves the value alone";
}

TEST(SettingsStore, HandEditedDwordsOutsideTheFormatAreOfAnotherType)
{
    ASSERT_NE(std::getenv("XDG_CONFIG_HOME"), nullptr);
    std::string name = TSettings::FileNameForKey("Software\\ZelkTest\\HandEdited");
    {
        // Saving one value first creates the folder and file. The stream below could not create
        // missing folders and would fail without notice.
        TSettings store("Software\\ZelkTest\\HandEdited");
        store.WriteDword("G", "Seed", 1);
        ASSERT_TRUE(store.Sync());
    }
    // A has no digits, B has nine, C holds a letter that is no hex digit and D lacks the type. E
    // shows that capitals are accepted.
    std::ofstream(name, std::ios::trunc) << "[G]\nA=dword:\nB=dword:123456789\nC=dword:12g4\nD=78\nE=dword:FFFFFFFF\n";
    TSettings store("Software\\ZelkTest\\HandEdited");
    std::uint32_t value = 0;
    for (const char* wrong : {"A", "B", "C", "D"})
        EXPECT_EQ(store.ReadDword("G", wrong, value), TSettingsRead::WrongType) << wrong;
    EXPECT_EQ(store.ReadDword("G", "E", value), TSettingsRead::Ok);
    EXPECT_EQ(value, 0xFFFFFFFFu);
}

// On a RAM disk a save and the next take well under a millisecond, the
// step of the times that the store compares to see that a file changed.
TEST(SettingsStore, ARewriteOfTheSameSizeIsReadBackAtOnce)
{
    // The test makes sense only where writes are fast enough to fall within one step of the file
    // times, so any other file system skips it.
    struct statfs disk {};
    if (statfs("/dev/shm", &disk) != 0 || disk.f_type != TMPFS_MAGIC)
        GTEST_SKIP() << "no RAM disk at /dev/shm";
    std::string folder = "/dev/shm/mavrel-settings-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* const savedTemp = std::getenv("TMPDIR");
    // The text is copied because setenv may invalidate the pointer that getenv returned. The
    // pointer is used afterwards just to tell an unset variable from one that was set.
    const std::string savedTempText = savedTemp ? savedTemp : "";
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("TMPDIR", folder.c_str(), 1);
    const char* const key = "Software\\ZelkTest\\Rewrite";
    int stale = 0;
    for (std::uint32_t round = 0; round < 100; ++round) {
        // Two different values per round, so a read that returns the previous value is always
        // noticed. Numbers are written with eight hex digits, so the file keeps its size and the
        // size cannot give the change away.
        for (std::uint32_t value : {round, round + 1000}) {
            {
                TSettings store(key);
                store.WriteDword("G", "D", value);
                ASSERT_TRUE(store.Sync());
            }
            TSettings store(key);
            std::uint32_t read = 0;
            EXPECT_EQ(store.ReadDword("G", "D", read), TSettingsRead::Ok);
            // Adds 1 for a stale read. Counting over all 200 reads shows how often it happens,
            // where a check in the loop would print a failure each time.
            stale += read != value;
        }
    }
    // The environment variables belong to the whole process, so they are put back before the
    // temporary folder goes and before later tests look up their files.
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    if (savedTemp)
        setenv("TMPDIR", savedTempText.c_str(), 1);
    else
        unsetenv("TMPDIR");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(stale, 0) << "reads that gave the value before";
}

// The screen's width and height, then the bounds expected for a window that was never placed.
struct ScreenCase {
    int w, h, width, height, left, top;
};

class DefaultWindow : public EnvironLoad, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(DefaultWindow, SizeAndPositionFollowTheScreen)
{
    const ScreenCase& c = GetParam();
    // Replaces the 1024 by 768 from SetUp, and has to come before Make, which works out the
    // bounds.
    SetScreenSizeForTest(c.w, c.h);
    auto e = Make();
    EXPECT_EQ(e->Width, c.width);
    EXPECT_EQ(e->Height, c.height);
    EXPECT_EQ(e->Left, c.left);
    EXPECT_EQ(e->Top, c.top);
}

// The first two screens have room for the full 800 by 600. On 640 by 480 the expected size is nine
// tenths of the screen, 576 by 432. Left is then 64 / 2 = 32, and Top is 48 * 3 / 10, rounded down
// to 14.
INSTANTIATE_TEST_SUITE_P(Screens, DefaultWindow,
                         ::testing::Values(ScreenCase{1024, 768, 800, 600, 112, 50},
                                           ScreenCase{1280, 1024, 800, 600, 240, 127},
                                           ScreenCase{640, 480, 576, 432, 32, 14}));
