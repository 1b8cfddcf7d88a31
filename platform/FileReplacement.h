#pragma once

#include <cstdio>
#include <string>

// A file written in the place of another that takes that place only once all
// of it is written. The new contents go to a temporary file with a short name
// in the target's folder; it gets the old file's permission bits (and owner and
// group where the process may), reaches the disk, and is then renamed over the
// target. A symbolic link is followed to the file it names, which is the one
// replaced, so the link stays a link. The target gets a new inode: other hard
// links to the old file keep the old contents.
class TFileReplacement {
public:
    explicit TFileReplacement(const std::string& target);
    // An uncommitted temporary file is removed; the target stays as it was.
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // The stream for the new contents; null when the target is no writable
    // plain file or no temporary file could be made beside it.
    std::FILE* File() const { return Stream; }
    // The file that is replaced: the target with its links followed.
    const std::string& TargetName() const { return Target; }

    // Flushes, syncs and closes the new file and renames it over the target.
    // False on any failure; the old file is then untouched and the new one gone.
    bool Commit();

private:
    std::string Target;
    std::string TempName;
    std::FILE* Stream = nullptr;
};
