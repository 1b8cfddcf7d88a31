// The box of a COM port that cannot be opened names the device behind the
// COM number and the system's reason, under the box's own text.
#include "tests/app/ShellTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "clone/CloneCodes.h"
#include "clone/indCloneMan.h"
#include "platform/CodePage.h"
#include "platform/MenuItem.h"
#include "platform/SerialPort.h"
#include "sheets/ItemNames.h"
#include "sheets/cuiMenu.h"
#include "tests/common/FileTestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr int Com = 1;

// The box's text as it stood before it named the device.
const char ComAccessText[] =
    "Cannot access COM 1.\n\nCheck the following:\n - The COM port settings.\n - Cloning cable connections.\n"
    " - transceiver power is ON.";

using FileTestSupport::WithoutFileOverride;

class PortError : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Folder = fs::temp_directory_path() / ("mavrel-port-error-" + std::to_string(getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        Environ.ComPort = Com;
        MessageBoxScript::Begin();
        Start();
        ASSERT_TRUE(WaitForSheet("GI_Sheet_TopPage"));
    }

    void TearDown() override
    {
        ShellTest::TearDown();
        SerialPort::MapPortForProcess(Com, "");
        Environ.ComPort = SavedPort;
        fs::remove_all(Folder);
    }

    // Clone > Information from the menu, until its run has ended; the texts of the boxes shown.
    std::vector<std::string> Information()
    {
        cuiMenu* menu = Main->GetMainMenu();
        TMenuItem* entry = menu->FindItemByType(nullptr, CL_Menu_Clone_Info);
        if (!entry) {
            ADD_FAILURE() << "no Information entry";
            return {};
        }
        testing::internal::CaptureStderr();
        entry->Click();
        const bool ended = RunUntil([&] { return !MessageBoxScript::Log().empty() && Form->Enabled(); });
        Stderr = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ended);
        std::vector<std::string> texts;
        for (const MessageBoxScript::Shown& shown : MessageBoxScript::Log())
            texts.push_back(shown.Text);
        return texts;
    }

    fs::path Folder;
    std::string Stderr;
    int32_t SavedPort = Environ.ComPort;
};

TEST_F(PortError, AMissingDeviceIsNamedWithTheSystemsReason)
{
    const std::string device = (Folder / "ttyUSB0").string();
    SerialPort::MapPortForProcess(Com, device);
    EXPECT_EQ(indCloneMan::CloneErrorText(CE_ComAccess), ComAccessText);
    EXPECT_EQ(Information(), std::vector<std::string>{std::string(ComAccessText) + "\n\nCOM 1 is " + device +
                                                      ": cannot open: No such file or directory."});
    EXPECT_NE(Stderr.find(device + ": cannot open: No such file or directory"), std::string::npos);
}

// A device in a folder whose letters code page 1252 lacks is shown as the file system names it.
TEST_F(PortError, ADeviceNameShowsItsOwnLetters)
{
    const std::string device = (Folder / "zo\xC3\xAB-\xD1\x81\xD0\xB8\xD0\xBC").string();
    SerialPort::MapPortForProcess(Com, device);
    const std::vector<std::string> boxes = Information();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(boxes[0]), std::string(ComAccessText) + "\n\nCOM 1 is " + device +
                                        ": cannot open: No such file or directory.");
    EXPECT_NE(Stderr.find(device + ": cannot open"), std::string::npos) << Stderr;
}

// Unmapped, COM 1 is /dev/ttyUSB0.
TEST_F(PortError, UnmappedComOneNamesTheFirstUsbSerialDevice)
{
    if (fs::exists("/dev/ttyUSB0"))
        GTEST_SKIP() << "a cable is plugged in";
    EXPECT_EQ(Information(), std::vector<std::string>{std::string(ComAccessText) +
                                                      "\n\nCOM 1 is /dev/ttyUSB0: cannot open: No such file or directory."});
}

TEST_F(PortError, ADeviceWithoutPermissionAlsoGetsTheRemedy)
{
    const std::string device = (Folder / "ttyUSB0").string();
    std::ofstream(device).put('x');
    fs::permissions(device, fs::perms::none);
    SerialPort::MapPortForProcess(Com, device);
    std::vector<std::string> boxes;
    {
        WithoutFileOverride asAUser;
        ASSERT_TRUE(asAUser.Good);
        boxes = Information();
    }
    EXPECT_EQ(boxes, std::vector<std::string>{std::string(ComAccessText) + "\n\nCOM 1 is " + device +
                                              ": cannot open: Permission denied.\n"
                                              "Opening a serial port needs membership of the dialout group:\n"
                                              "sudo usermod -aG dialout $USER   (then log out and in again)"});
}

// A device that opens but is no serial port: the reason is the device's, and
// no remedy of permissions is offered.
TEST_F(PortError, AFileThatIsNoSerialPortIsToldAsSuch)
{
    const std::string device = (Folder / "plain-file").string();
    std::ofstream(device).put('x');
    SerialPort::MapPortForProcess(Com, device);
    EXPECT_EQ(Information(), std::vector<std::string>{std::string(ComAccessText) + "\n\nCOM 1 is " + device +
                                                      ": is not a serial port: Inappropriate ioctl for device."});
}

}  // namespace
