// Feeds arbitrary bytes to the data-file reader, as a stream in memory so
// that thousands of inputs go through a second. Beyond the sanitizers it
// checks the reader's promises: a failed read leaves the image as it was and
// shows one box; a successful read saves and reads back the same bytes.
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

namespace {

// The image every read starts from.
cmcEeprom Pattern;

// Made once: attaching a reader marks each of the image's addresses one by
// one, which took most of an input's time. A reader keeps nothing from one
// Load to the next that the Load and its coverage check do not set afresh.
struct Readers {
    cmcEeprom Image;
    cmcEeprom Again;
    cmcZcfFile Reader;
    cmcZcfFile Writer;
    cmcZcfFile Rereader;
};
Readers* Kept = nullptr;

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

// A read-only stream over the bytes; an empty input still gets a stream.
std::FILE* OpenBytes(const uint8_t* data, size_t size)
{
    static char empty = 0;
    std::FILE* file = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : fmemopen(&empty, 0, "rb");
    if (!file)
        Broken("cannot open the input in memory");
    return file;
}

int LoadBytes(cmcZcfFile& reader, const uint8_t* data, size_t size, const datAddrRange* ranges)
{
    std::FILE* file = OpenBytes(data, size);
    const int result = reader.Load(file, ranges);
    std::fclose(file);
    return result;
}

void CheckOneRead(const uint8_t* data, size_t size, const datAddrRange* ranges)
{
    cmcEeprom& image = Kept->Image;
    image.Assign(Pattern);
    MessageBoxScript::Begin();
    const int result = LoadBytes(Kept->Reader, data, size, ranges);
    const size_t boxes = MessageBoxScript::Log().size();

    if (result != FE_None) {
        if (!image.IsEqual(Pattern))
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
    char* saved = nullptr;
    size_t savedSize = 0;
    std::FILE* out = open_memstream(&saved, &savedSize);
    if (!out)
        Broken("cannot open a stream in memory");
    cmcZcfFile& writer = Kept->Writer;
    writer.SetComment(cmcZcfFile::CommentFromImage(image).c_str());
    const int saveResult = writer.Save(out, ranges);
    std::fclose(out);
    if (saveResult != FE_None)
        Broken("saving what was read failed");
    cmcEeprom& again = Kept->Again;
    again.SetSize(MemoryMap::ImageCapacity);  // all zero again
    const int againResult = LoadBytes(Kept->Rereader, reinterpret_cast<const uint8_t*>(saved), savedSize, ranges);
    std::free(saved);
    if (againResult != FE_None)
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
    FillPattern(Pattern);
    Kept = new Readers;
    Kept->Image.SetSize(MemoryMap::ImageCapacity);
    Kept->Again.SetSize(MemoryMap::ImageCapacity);
    Attach(Kept->Reader, Kept->Image);
    Attach(Kept->Writer, Kept->Image);
    Attach(Kept->Rereader, Kept->Again);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckOneRead(data, size, FileRanges);
    CheckOneRead(data, size, nullptr);
    return 0;
}
