// zcftool check FILE   the File > Open checks; prints the FE_ name
// zcftool dump FILE    the same load; prints 0x000-0xFFF as 256 lines of hex
// zcftool write OUT    4096 bytes from standard input saved as a data file
#include "transceiver/MapRules.h"
#include "transceiver/MemoryMap.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/cmcZcfFile.h"

#include "platform/FileSizeSignal.h"

#include <cstdio>
#include <cstring>

namespace {

// Attach gives this code and the revision below to every file object, so loading and saving work
// with the same pair.
constexpr int32_t ModelCode = 0x4638;
constexpr int32_t MapRevision = 1;
constexpr int FileBytes = 0x1000;

// Used for both loading and saving. The file object works on the caller's image through a pointer,
// so the image has to outlive it; both callers declare the image first, which destroys it last.
void Attach(cmcZcfFile& file, cmcEeprom& image)
{
    file.SetShowErrors(false);
    file.SetImage(&image);
    file.SetModelCode(ModelCode);
    file.SetMapRevision(MapRevision);
}

// As File > Open: the reader's own checks, then the model-identification text,
// then coverage of the data-file ranges.
int OpenLikeTheProgram(const char* name, cmcEeprom& image)
{
    // The image gets its size before the load puts data into it.
    image.SetSize(MemoryMap::ImageCapacity);
    cmcZcfFile file;
    Attach(file, image);
    int result = file.Load(name, nullptr);
    // Each further check runs only while the result is still FE_None, so the first failure is the
    // one reported. A non-zero answer about the model text becomes FE_Data.
    if (result == FE_None && CheckModelIdText(image))
        result = FE_Data;
    if (result == FE_None)
        result = file.CheckCoverage(FileRanges);
    return result;
}

int Check(const char* name)
{
    cmcEeprom image;
    const int result = OpenLikeTheProgram(name, image);
    std::printf("%s\n", FileErrorName(result));
    return result == FE_None ? 0 : 1;
}

int Dump(const char* name)
{
    cmcEeprom image;
    const int result = OpenLikeTheProgram(name, image);
    // A failed load prints nothing on standard output, so a reader of the dump never gets part of
    // an image.
    if (result != FE_None) {
        std::fprintf(stderr, "zcftool: %s: %s\n", name, FileErrorName(result));
        return 1;
    }
    for (int a = 0; a < FileBytes; a += 16) {
        for (int i = 0; i < 16; ++i)
            std::printf("%02X", image.GetByte(a + i));
        std::printf("\n");
    }
    return 0;
}

int Write(const char* name)
{
    uint8_t bytes[FileBytes];
    const size_t got = std::fread(bytes, 1, sizeof bytes, stdin);
    // The extra read catches input that is too long: 4095 bytes fail the first test, 4097 fill the
    // buffer and leave one byte for fgetc to find.
    if (got != sizeof bytes || std::fgetc(stdin) != EOF) {
        std::fprintf(stderr, "zcftool: standard input must hold exactly %d bytes\n", FileBytes);
        return 1;
    }
    cmcEeprom image;
    image.SetSize(MemoryMap::ImageCapacity);
    image.Write(0, bytes, FileBytes);
    cmcZcfFile file;
    Attach(file, image);
    // The comment is read out of the image, so the bytes must already be in it.
    file.SetComment(cmcZcfFile::CommentFromImage(image).c_str());
    const int result = file.Save(name, FileRanges);
    if (result != FE_None) {
        std::fprintf(stderr, "zcftool: %s: %s\n", name, FileErrorName(result));
        return 1;
    }
    return 0;
}

// Returns 2, which keeps a wrong command line apart from the 1 of a failed check, dump or write.
int Usage()
{
    std::fprintf(stderr, "usage: zcftool check FILE | dump FILE | write OUT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    if (argc != 3)
        return Usage();
    if (std::strcmp(argv[1], "check") == 0)
        return Check(argv[2]);
    if (std::strcmp(argv[1], "dump") == 0)
        return Dump(argv[2]);
    if (std::strcmp(argv[1], "write") == 0)
        return Write(argv[2]);
    return Usage();
}
