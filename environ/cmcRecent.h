#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The recent-file list: full file names, most recent first, at most MaxCount
// kept. Names are equal only when they are equal byte for byte, as the file
// system compares them.
class cmcRecent {
public:
    explicit cmcRecent(std::int32_t capacity);

    void Clear();
    int Count();  // trims first
    void AddToTop(const std::string& fileName);
    void AddToEnd(const std::string& fileName);
    // The entry as a menu shows it: the bare file name when it lies in `folder`,
    // else the full name; empty beyond the list.
    std::string DisplayName(int index, const std::string& folder);
    void RemoveEqual(const std::string& fileName);
    void Trim();

    // The full name of entry `index`; empty beyond the list.
    std::string FullName(int index) const;

    std::int32_t MaxCount;
    std::vector<std::string> List;
};
