/*
 * Creates and reads files by plain name inside a fresh directory under the system's temporary
 * path; Path stays empty if that directory cannot be made.
 */
#pragma once

#include "tests/common/FileContents.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A folder of real files for one test, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mavrel-zcf-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own buffer.
        if (char* made = mkdtemp(pattern.data()))
            Path = made;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // An empty Path means there is nothing to remove, and the error_code overload keeps a
        // failed removal from throwing out of the destructor.
        if (!Path.empty())
            std::filesystem::remove_all(Path, ignored);
    }

    std::string File(const std::string& name) const { return (std::filesystem::path(Path) / name).string(); }

    std::string Write(const std::string& name, const std::string& content) const
    {
        const std::string file = File(name);
        std::ofstream out(file, std::ios::binary);
        out << content;
        return file;
    }

    static std::string Read(const std::string& file) { return FileTestSupport::ReadWhole(file); }

    // Counts direct entries only; a subfolder is one entry.
    int Count() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Path))
            ++n;
        return n;
    }

    std::string Path;
};
