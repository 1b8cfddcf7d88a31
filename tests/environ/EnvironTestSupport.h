/*
 * Gives the tests of the environment a private settings key, ways to fill and read its file, and a
 * temporary command line. A test stores values first, then builds an indEnviron, which loads them;
 * destroying that object saves, and only then do the read-back helpers see its values. The helpers
 * open a store of their own for each call, so they read what was saved and not what an object
 * still holds.
 */
#pragma once

#include "environ/indEnviron.h"

#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Every test builds its environment over a key and lock of its own, inside the
// temporary folders the test run sets up, so runs in parallel never meet and
// the user's own settings are never touched.
class EnvironTest : public ::testing::Test {
protected:
    // A derived fixture with a SetUp of its own must call this one first, as the key and file name
    // exist only afterwards.
    void SetUp() override
    {
        ASSERT_NE(std::getenv("XDG_CONFIG_HOME"), nullptr) << "run the tests with XDG_CONFIG_HOME set to a temporary folder";
        ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr) << "run the tests with XDG_RUNTIME_DIR set to a temporary folder";
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            // Names of parameterised tests hold slashes, which would become folders in the file
            // name: "Values/EnvironClamp" turns into "Values_EnvironClamp".
            if (c == '/')
                c = '_';
        }
        Key = "Software\\ZelkTest\\Mavrel_" + name;
        MutexName = "Mavrel test mutex " + name;
        // Removes what an earlier run left, so that each test begins without stored settings. The
        // result is ignored, since usually there is no file.
        std::remove(FileName().c_str());
    }

    std::string FileName() const { return TSettings::FileNameForKey(Key); }

    // The caller owns the object and decides by its lifetime when the settings are written.
    std::unique_ptr<indEnviron> Make() const
    {
        return std::make_unique<indEnviron>(MutexName.c_str(), Key.c_str());
    }

    // A complete set of stored values, as a previous run would leave them.
    void StoreAll(const std::map<std::string, std::uint32_t>& dwordOverrides = {},
                  const std::map<std::string, std::string>& stringOverrides = {}) const
    {
        // The numbers differ from the defaults, apart from the marker QXJ, so a test can tell
        // loaded values from a fallback: SplitterV is 321 here and 200 by default.
        std::map<std::string, std::uint32_t> dwords = {
            {"Global/QXJ", 753951},           {"Global/ComPort", 4},
            {"Global/ComSpeedHigh", 1},       {"View Option/FontSize Percentage", 150},
            {"View Option/Toolbar Visible", 0}, {"Window Position/Left", 11},
            {"Window Position/Top", 22},      {"Window Position/Width", 633},
            {"Window Position/Height", 444},  {"Window Position/SplitterV", 321},
            {"Setup/ModelType", 1},           {"Setup/Etc Data", 0x21},
        };
        std::map<std::string, std::string> strings = {{"Global/Current Directory", "/home/me/radio"}};
        for (int i = 0; i < 10; ++i)
            strings["Recent File List/Recent" + std::to_string(i)] = "";
        strings["Recent File List/Recent0"] = "/home/me/radio/one.zcf";
        for (const auto& [name, value] : dwordOverrides)
            dwords[name] = value;
        for (const auto& [name, value] : stringOverrides)
            strings[name] = value;

        TSettings store(Key);
        for (const auto& [path, value] : dwords)
            store.WriteDword(Subkey(path), Name(path), value);
        for (const auto& [path, value] : strings)
            store.WriteString(Subkey(path), Name(path), value);
        ASSERT_TRUE(store.Sync());
    }

    // Splits at the first slash: "Window Position/Left" gives "Window Position" and "Left".
    static std::string Subkey(const std::string& path) { return path.substr(0, path.find('/')); }
    static std::string Name(const std::string& path) { return path.substr(path.find('/') + 1); }

    std::uint32_t StoredDword(const std::string& path) const
    {
        TSettings store(Key);
        // A start value that shows up plainly in a failure message if the read leaves it
        // untouched.
        std::uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(store.ReadDword(Subkey(path), Name(path), value), TSettingsRead::Ok) << path;
        return value;
    }

    std::string StoredString(const std::string& path) const
    {
        TSettings store(Key);
        std::string value = "<unread>";
        EXPECT_EQ(store.ReadString(Subkey(path), Name(path), value), TSettingsRead::Ok) << path;
        return value;
    }

    std::string Key;
    std::string MutexName;
};

// Runs the code with the given command line and puts the test binary's back.
class ScopedArguments {
public:
    explicit ScopedArguments(std::vector<std::string> arguments);
    ~ScopedArguments();

private:
    std::vector<std::string> Saved;
    std::vector<std::string> Strings;
    // Points into the buffers of Strings, which must therefore not change while the object lives.
    std::vector<char*> Pointers;
};
