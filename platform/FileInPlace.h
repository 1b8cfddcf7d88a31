#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The steps shared by the writers that never leave less than the old file:
// the data-file save and the print to a PDF.

// The folder part of a path: "." for a bare name, "/" for one at the root.
std::string FolderOf(const std::string& path);

// Makes a rename reach the disk with the folder that holds the file.
void SyncFolderOf(const std::string& path);

// The folder refuses the rename over the old file (a sticky folder and
// another user's file, a file mounted on its own): it may still be written.
bool RefusesRename(int error);

// The file for reading and writing, or -1 unless it is a plain file; a FIFO
// put in its place would not make the open wait.
int OpenPlainFileInPlace(const std::string& name);

// The whole file from its start, and the new bytes from its start.
bool ReadWholeFile(int fd, std::string& contents);
bool WriteFromStart(int fd, const char* data, size_t size);

// Writes the contents over the plain file open at fd, which keeps its inode,
// owner and permissions. The old bytes are read first and put back should the
// write fail. Where the new contents are shorter, the filler (when given)
// pads them to the old length in the same write, so that no moment leaves the
// new contents followed by the old tail; it returns exactly as many bytes as
// asked for, which the format of the contents ignores.
bool WriteFileInPlace(int fd, const std::string& contents,
                      const std::function<std::string(size_t length)>& filler = nullptr);
