#pragma once

#include <csignal>

// A write past the file size limit (ulimit -f) ends the process by default,
// between two steps of a save. Ignored, the write fails with EFBIG instead,
// and the save fails as on a full disk: the old file stays as it was.
// Called first in main by the program and by every tool that writes files.
inline void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
