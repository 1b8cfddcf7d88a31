#pragma once

#include <cstdio>
#include <functional>
#include <string>

// A file written in the place of another so that a failure never leaves less
// than the old file. The new contents are collected first; Commit then
// writes them to a temporary file with a short name in the target's folder,
// which gets the old file's permission bits, owner and group, reaches the
// disk and is renamed over the target.
//
// The rename gives the target a new inode. Where that would lose something,
// the old file is written in place instead: where the new file could not get
// the old one's owner and group (another user's file, or a group the process
// is not in), and where the old file has other hard links; also where the
// folder refuses a new file, or the rename over the old one (a sticky folder
// and another user's file). The old file must then be both readable and
// writable: its old bytes are kept in memory and put back should the write
// fail. It keeps its inode, owner and permission bits, and other hard links
// see the new contents. A file that may be written but not read is still
// replaced by the rename where the folder allows it.
//
// In place, the new contents go over the old ones at no less than the old
// length, the rest filled by the caller's filler (see SetFiller), and the
// file is cut to the new length only then: a process killed in between
// leaves the new contents and filler, never the new contents followed by the
// old file's tail.
//
// A symbolic link is followed to the file it names, which is the one
// replaced, so the link stays a link.
class TFileReplacement {
public:
    explicit TFileReplacement(const std::string& target);
    // An uncommitted temporary file is removed; the target stays as it was.
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // The stream for the new contents; null when the target is no writable
    // plain file, or when neither a temporary file beside it nor the target
    // itself could be opened.
    std::FILE* File() const { return Stream; }
    // The file that is replaced: the target with its links followed.
    const std::string& TargetName() const { return Target; }

    // Bytes that the format of the contents ignores when they follow them,
    // exactly as many as asked for: what pads a write in place.
    void SetFiller(std::function<std::string(size_t length)> filler) { Filler = std::move(filler); }

    // Writes the new contents, syncs them and puts them in the target's place.
    // False on any failure; the target then holds its old contents.
    bool Commit();

private:
    bool WriteTemporaryAndRename(const std::string& contents);

    std::string Target;
    std::string TempName;
    int TempFd = -1;
    int TargetFd = -1;  // in place: the target, open for reading and writing
    char* Buffer = nullptr;
    size_t BufferSize = 0;
    std::FILE* Stream = nullptr;
    std::function<std::string(size_t)> Filler;
};
