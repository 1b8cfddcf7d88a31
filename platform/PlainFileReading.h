#pragma once

#include <cstdio>
#include <string>

// Opens a plain file for reading as a binary stream; null for anything else.
// A FIFO, a terminal, a device or a folder is refused at once, before a read
// could wait on it for a writer or a typed line.
std::FILE* OpenPlainFileForReading(const std::string& name);
