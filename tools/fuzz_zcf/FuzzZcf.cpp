// Feeds arbitrary bytes to the data-file reader as a real file. Beyond the
// sanitizers it checks the reader's promises: a failed read leaves the image
// as it was and shows one box; a successful read saves and reads back the
// same bytes.
#include "transceiver/MemoryMap.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/cmcZcfFile.h"

#include "core/Globals.h"

#include "platform/Application.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string InputFile;
std::string SavedFile;

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "fuzz_zcf: %s\n", what);
    std::abort();
}

void Attach(cmcZcfFile& file, cmcEeprom& image)
{
    file.SetImage(&image);
    file.SetModelCode(0x4638);
    file.SetMapRevision(1);
}

void FillPattern(cmcEeprom& image)
{
    image.SetSize(MemoryMap::ImageCapacity);
    for (int32_t a = 0; a < image.GetSize(); ++a)
        image.SetByte(a, static_cast<uint8_t>(a * 13 + 5));
}

std::string MakeTempFile(const char* tag)
{
    std::string pattern = std::string(P_tmpdir) + "/fuzz_zcf_" + tag + "_XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        Broken("cannot create a temporary file");
    close(fd);
    return pattern;
}

void CheckOneRead(const datAddrRange* ranges)
{
    cmcEeprom image, before;
    FillPattern(image);
    before.Assign(image);
    MessageBoxScript::Begin();
    cmcZcfFile reader;
    Attach(reader, image);
    const int result = reader.Load(InputFile.c_str(), ranges);
    const size_t boxes = MessageBoxScript::Log().size();

    if (result != FE_None) {
        if (!image.IsEqual(before))
            Broken("a failed read changed the image");
        if (boxes != 1)
            Broken("a failed read did not show exactly one box");
        return;
    }
    if (boxes != 0)
        Broken("a successful read showed a box");
    if (!ranges)
        return;

    // What was read saves and reads back unchanged.
    cmcZcfFile writer;
    Attach(writer, image);
    writer.SetComment(cmcZcfFile::CommentFromImage(image).c_str());
    if (writer.Save(SavedFile.c_str(), ranges) != FE_None)
        Broken("saving what was read failed");
    cmcEeprom again;
    again.SetSize(MemoryMap::ImageCapacity);
    cmcZcfFile rereader;
    Attach(rereader, again);
    if (rereader.Load(SavedFile.c_str(), ranges) != FE_None)
        Broken("reading back a saved file failed");
    if (std::memcmp(again.GetData(), image.GetData(), 0x1000) != 0)
        Broken("a saved file read back differently");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    SetCommandLineArguments(*argc, *argv);
    static TApplication application(*argc, *argv);
    AttachBuiltinTexts();
    MessageBoxScript::Begin();
    MessageBoxScript::SetNestedLoopMs(0);
    InputFile = MakeTempFile("in");
    SavedFile = MakeTempFile("out");
    std::atexit([] {
        std::remove(InputFile.c_str());
        std::remove(SavedFile.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(InputFile.c_str(), "wb");
    if (!file)
        Broken("cannot write the input file");
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        Broken("cannot write the input file");
    std::fclose(file);

    CheckOneRead(FileRanges);
    CheckOneRead(nullptr);
    return 0;
}
