#include "environ/cmcRecent.h"

namespace {

// The folder part of a name without its trailing '/'; the root folder stays "/".
std::string FolderOf(const std::string& name)
{
    std::string::size_type slash = name.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : name.substr(0, slash);
}

std::string WithoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string BareName(const std::string& name)
{
    std::string::size_type slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

cmcRecent::cmcRecent(std::int32_t capacity) : MaxCount(capacity) {}

void cmcRecent::Clear()
{
    List.clear();
}

int cmcRecent::Count()
{
    Trim();
    return static_cast<int>(List.size());
}

void cmcRecent::AddToTop(const std::string& fileName)
{
    RemoveEqual(fileName);
    List.insert(List.begin(), fileName);
    Trim();
}

void cmcRecent::AddToEnd(const std::string& fileName)
{
    RemoveEqual(fileName);
    List.push_back(fileName);
    Trim();
}

std::string cmcRecent::DisplayName(int index, const std::string& folder)
{
    if (index < 0 || index >= Count())
        return std::string();
    const std::string& entry = List[static_cast<std::size_t>(index)];
    if (FolderOf(entry) == WithoutTrailingSlash(folder))
        return BareName(entry);
    return entry;
}

void cmcRecent::RemoveEqual(const std::string& fileName)
{
    for (std::size_t i = List.size(); i-- > 0;) {
        if (List[i] == fileName)
            List.erase(List.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void cmcRecent::Trim()
{
    std::size_t capacity = MaxCount > 0 ? static_cast<std::size_t>(MaxCount) : 0;
    while (List.size() > capacity)
        List.pop_back();
}

std::string cmcRecent::FullName(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= List.size())
        return std::string();
    return List[static_cast<std::size_t>(index)];
}
