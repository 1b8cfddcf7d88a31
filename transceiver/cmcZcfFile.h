#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "transceiver/FileErrors.h"
#include "transceiver/datAddrRange.h"

class cmcEeprom;

// Reader and writer of the "zcf" data file: a header line with the model code
// and the map revision, a comment line, then lines of address, count and data
// in hexadecimal. Save and Load show the error box of their own result.
class cmcZcfFile {
public:
    cmcZcfFile() = default;
    ~cmcZcfFile() = default;
    cmcZcfFile(const cmcZcfFile&) = delete;
    cmcZcfFile& operator=(const cmcZcfFile&) = delete;

    // Attaches the image (not owned); every address of it becomes required.
    void SetImage(cmcEeprom* image);
    void SetModelCode(int32_t code) { ModelCode = code; }
    void SetMapRevision(int32_t revision) { MapRevision = revision; }
    void SetComment(const char* text) { Comment = text ? text : ""; }
    // Off: results are only returned, no box is shown (for tools).
    void SetShowErrors(bool show) { ShowErrors = show; }

    // Writes a new file beside the old one and puts it in the old one's
    // place only when all of it was written, so a failed save keeps the old
    // file; where the folder refuses that, the old file is written in place
    // and gets its old bytes back should the write fail.
    int Save(const char* fileName, const datAddrRange* ranges);
    // Reads into the attached image; on any failure the image is as before.
    // With no ranges the coverage check is left to the caller. Anything but a
    // plain file (a FIFO, a terminal, a device) is FE_FileOpen at once.
    int Load(const char* fileName, const datAddrRange* ranges);
    // The same on a stream opened by the caller, who also closes it (the
    // fuzz target reads and writes in memory this way).
    int Save(std::FILE* file, const datAddrRange* ranges);
    int Load(std::FILE* file, const datAddrRange* ranges);
    // FE_None when the last Load set exactly the addresses of the ranges;
    // shows no box.
    int CheckCoverage(const datAddrRange* ranges);

    // The comment line for an image: its 16 comment bytes, each byte outside
    // 32 to 126 a blank, trailing blanks removed.
    static std::string CommentFromImage(const cmcEeprom& image);

    static constexpr int LineBufferSize = 768;

private:
    int WriteLines(std::FILE* file, const datAddrRange* ranges);
    int ReadImage(std::FILE* file, const datAddrRange* ranges);
    int ReadLines(std::FILE* file, const datAddrRange* ranges);
    int ParseDataLine(const char* line, size_t length);
    void AllocBitmaps();
    void BuildRequired(const datAddrRange* ranges);
    void SetBits(std::vector<uint8_t>& bitmap, int32_t first, int32_t count, bool set);
    void ClearLoaded();
    bool IsRangeInImage(const datAddrRange& range) const;
    int Finish(int result);

    cmcEeprom* Image = nullptr;
    int32_t ModelCode = 0;
    int32_t MapRevision = 0;
    std::string Comment;
    int32_t BytesPerLine = 16;
    std::vector<uint8_t> Required;
    std::vector<uint8_t> Loaded;
    int32_t BitmapBytes = 0;
    bool ShowErrors = true;
};
