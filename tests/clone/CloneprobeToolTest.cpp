// The cloneprobe tool as a user starts it against the simulated transceiver:
// the image a read stores, and an old image kept when it cannot be stored.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/clone/CloneTestSupport.h"
#include "tests/common/ToolRun.h"
#include "tests/transceiver/TempFolder.h"
#include "tools/simulator/SimTransceiver.h"

#ifdef CLONEPROBE_PATH

namespace {

constexpr size_t ImageBytes = 4032;  // what a read stores: 0x000-0xFBF

class Cloneprobe : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<uint8_t> memory(SimTransceiver::MemorySize);
        for (size_t i = 0; i < memory.size(); ++i)
            memory[i] = uint8_t(i * 13 + 5);
        Radio.SetMemory(memory);
        std::string error;
        ASSERT_TRUE(Radio.Start(&error)) << error;
        Image.assign(memory.begin(), memory.begin() + ImageBytes);
    }

    ToolRun Read(const std::string& out, rlim_t fileSizeLimit = RLIM_INFINITY)
    {
        ChildSetup setup;
        setup.FileSizeLimit = fileSizeLimit;
        return RunChild({CLONEPROBE_PATH, "--device", Radio.SlavePath(), "--high", "read", out}, setup);
    }

    static mode_t ModeOf(const std::string& name)
    {
        struct stat info {};
        EXPECT_EQ(stat(name.c_str(), &info), 0) << name;
        return info.st_mode & 07777;
    }

    SimTransceiver Radio;
    std::string Image;  // the bytes a read of the radio stores
    TempFolder Folder;
};

}  // namespace

// Under `ulimit -f 2` the image does not fit: the tool says so and fails, the
// old image is as it was and nothing is left beside it.
TEST_F(Cloneprobe, AReadPastTheFileSizeLimitKeepsTheOldImage)
{
    std::string old(ImageBytes, '\0');
    for (size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<char>(i * 3 + 1);
    const std::string name = Folder.Write("image.bin", old);

    ExpectWriteRefusedKeeping(Read(name, 2048), name, old, Folder);
}

// A read stores the radio's image as a new file, or over an old one, which
// keeps its permission bits.
TEST_F(Cloneprobe, AReadStoresTheImage)
{
    const std::string fresh = Folder.File("new.bin");
    const std::string old = Folder.Write("old.bin", "old image");
    ASSERT_EQ(chmod(old.c_str(), 0640), 0);
    for (const std::string& name : {fresh, old}) {
        const ToolRun run = Read(name);
        EXPECT_EQ(run.Status, 0) << name << ": " << run.Out;
        EXPECT_TRUE(TempFolder::Read(name) == Image) << name << ": " << TempFolder::Read(name).size() << " bytes";
    }
    EXPECT_EQ(ModeOf(old), 0640u);
    EXPECT_EQ(Folder.Count(), 2) << "something was left beside the images";
}

#endif
