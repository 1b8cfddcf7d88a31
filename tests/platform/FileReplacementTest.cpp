// A replacement that fails in place puts the old file back whole.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileReplacement.h"
#include "tests/common/FileTestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FileReplacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "mavrel-replace-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            Path = pattern;
        ASSERT_FALSE(Path.empty());
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
    std::string Path;
};

}  // namespace

// The old bytes are read back in more than one piece when the file is long;
// a file that may not grow makes the write fail after the old ones were overwritten.
TEST_F(FileReplacement, AFailedWriteInPlacePutsBackAnOldFileLongerThanOneReadChunk)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a privileged process may set up another user's folders";
    ASSERT_EQ(chmod(Path.c_str(), 0755), 0);
    const std::string folder = Path + "/locked";
    fs::create_directory(folder);
    const std::string name = folder + "/long.dat";
    std::string old;
    for (int line = 0; old.size() < 200000; ++line)
        old += "old line " + std::to_string(line) + "\n";
    std::ofstream(name, std::ios::binary) << old;
    ASSERT_EQ(chown(name.c_str(), FileTestSupport::Nobody, FileTestSupport::NoGroup), 0);
    ASSERT_EQ(chown(folder.c_str(), FileTestSupport::Nobody, FileTestSupport::NoGroup), 0);
    // No new file beside it: the file is written in place.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

    const int result = FileTestSupport::AsUser(FileTestSupport::Nobody, FileTestSupport::NoGroup, [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = old.size() + 50000;
        setrlimit(RLIMIT_FSIZE, &limit);
        TFileReplacement replacement(name);
        if (!replacement.File())
            return 2;
        const std::string contents(old.size() + 100000, 'n');
        std::fwrite(contents.data(), 1, contents.size(), replacement.File());
        return replacement.Commit() ? 0 : 1;
    });
    EXPECT_EQ(result, 1) << "the write was to fail";
    const std::string now = ReadWhole(name);
    EXPECT_EQ(now.size(), old.size());
    EXPECT_TRUE(now == old);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}
