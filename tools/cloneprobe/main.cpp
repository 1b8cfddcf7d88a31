// cloneprobe: identifies the transceiver on a serial device and reads or
// writes its memory through the program's own clone driver, set up as the
// clone commands set it up. Prints the run's result name, what the
// identification answered and the time taken.
#include "clone/CloneLink.h"
#include "clone/cmcCloneDrv.h"
#include "platform/Application.h"
#include "platform/FileReplacement.h"
#include "platform/FileSizeSignal.h"
#include "platform/SerialPort.h"
#include "platform/Tick.h"
#include "transceiver/cmcEeprom.h"
#include "transceiver/datAddrRange.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The driver is always given this port number; main maps it to the device that was asked for.
constexpr int ProbePort = 1;
constexpr int32_t ModelCode = 0x4638;
constexpr int32_t MapRevision = 1;
constexpr int32_t ImageSize = 8208;
constexpr int32_t CloneImageBytes = 4032;  // 0x000-0xFBF

// None also means that no command has been parsed yet, which makes a second command a usage error.
enum class Command { None, Info, Read, Write };

// State shared by main and the two completion callbacks, which get it as their data pointer. It
// must outlive the event loop. ExitCode starts at 1, so a run that never reaches Finish counts as
// failed.
struct Probe {
    cmcCloneDrv Driver;
    Command What = Command::None;
    bool High = false;
    bool Expert = false;
    std::string FileName;
    cmcEeprom Image;
    uint32_t StartTick = 0;
    int ExitCode = 1;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: cloneprobe (--device PATH | --port N) [--high] info\n"
                 "       cloneprobe (--device PATH | --port N) [--high] read OUT.bin\n"
                 "       cloneprobe (--device PATH | --port N) [--high] write IN.bin [--expert]\n"
                 "  read stores the 4032 bytes 0x000-0xFBF; write sends 4032 such bytes.\n");
}

// Ends the run from within a callback: Terminate makes Run in main return, and main then takes
// ExitCode from the probe.
void Finish(Probe& probe, int code)
{
    std::printf("%s\n", CloneResultName(code));
    std::printf("elapsed %u ms\n", unsigned(GetTickCount() - probe.StartTick));
    std::fflush(stdout);
    probe.ExitCode = code == CE_OK ? 0 : 1;
    Application->Terminate();
}

void OnOperationDone(void* data, dst_CDrv_Result* result)
{
    Probe& probe = *static_cast<Probe*>(data);
    if (probe.What == Command::Read && result->Code == CE_OK) {
        // In the old image's place only once all of it is written.
        TFileReplacement out(probe.FileName);
        // The order matters: Commit is reached only when the file is open and all 4032 bytes were
        // accepted.
        if (!out.File() ||
            std::fwrite(result->Image.GetData(), 1, CloneImageBytes, out.File()) != size_t(CloneImageBytes) ||
            !out.Commit()) {
            std::fprintf(stderr, "cannot write %s\n", probe.FileName.c_str());
            Finish(probe, result->Code);
            // Must come after Finish, which has just set 0 because the transfer itself succeeded.
            probe.ExitCode = 1;
            return;
        }
    }
    Finish(probe, result->Code);
}

// First completion of each run. It ends the run for info or a failed identification, and otherwise
// starts the read or write, which completes in OnOperationDone.
void OnIdentified(void* data, dst_CDrv_Result* result)
{
    Probe& probe = *static_cast<Probe*>(data);
    int code = CloneLink::JudgeIdentification(*result, ModelCode, MapRevision);
    // Tests the driver's own result, not the judged code, so the values of a transceiver that is
    // turned down are still printed.
    if (result->Code == CE_OK) {
        std::printf("model %04X revision %04X\n", unsigned(result->Value1), unsigned(result->Value2));
        std::printf("info");
        for (int32_t i = 0; i < result->Info.GetLength(); ++i)
            std::printf(" %02X", result->Info.Data()[i]);
        std::printf("\n");
    }
    if (code != CE_OK || probe.What == Command::Info) {
        Finish(probe, code);
        return;
    }
    // As the clone commands do: the operation follows from the completion.
    CloneLink::Prepare(probe.Driver, ProbePort, probe.High);
    CloneDone done{&OnOperationDone, &probe};
    if (probe.What == Command::Read)
        probe.Driver.StartRead(ReadRanges, done);
    else
        probe.Driver.StartWrite(probe.Image, probe.Expert ? ExpertWriteRanges : WriteRanges, done);
}

}  // namespace

// Exits with 0 on success, 1 when the run fails and 2 for bad arguments or an unusable input file.
// Arguments and input are checked before the port is touched.
int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    Probe* probe = nullptr;
    std::string device;
    int port = 0;
    bool high = false;
    bool expert = false;
    Command what = Command::None;
    std::string fileName;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option without its value falls through to the usage message.
        if (arg == "--device" && i + 1 < argc) {
            device = argv[++i];
        } else if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--high") {
            high = true;
        } else if (arg == "--expert") {
            expert = true;
        } else if (arg == "info" && what == Command::None) {
            what = Command::Info;
        } else if ((arg == "read" || arg == "write") && what == Command::None && i + 1 < argc) {
            // The file name is consumed here, so read info stores into a file named info.
            what = arg == "read" ? Command::Read : Command::Write;
            fileName = argv[++i];
        } else {
            Usage();
            return 2;
        }
    }
    // atoi gives 0 for text that is no number, which is refused here unless a device was named.
    if (what == Command::None || (device.empty() && port <= 0)) {
        Usage();
        return 2;
    }

    std::vector<char> bytes;
    if (what == Command::Write) {
        std::ifstream in(fileName, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The iterators read the buffer directly and do not set the stream's state, so a file that
        // could not be opened shows here as failed without end of file.
        if (!in.eof() && !in) {
            std::fprintf(stderr, "cannot read %s\n", fileName.c_str());
            return 2;
        }
        // A shorter or longer file is refused before anything is sent.
        if (bytes.size() != size_t(CloneImageBytes)) {
            std::fprintf(stderr, "%s holds %zu bytes, not %d\n", fileName.c_str(), bytes.size(), CloneImageBytes);
            return 2;
        }
    }

    // No window is ever shown; a display is not needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    SetCommandLineArguments(argc, argv);
    TApplication application(argc, argv);

    // A device path wins over a port number. With --port 3, port 1 is mapped to the path of port
    // 3; --port 1 needs no mapping.
    if (!device.empty())
        SerialPort::MapPortForProcess(ProbePort, device);
    else if (port != ProbePort)
        SerialPort::MapPortForProcess(ProbePort, SerialPort::DevicePathFor(port));

    probe = new Probe;
    probe->What = what;
    probe->High = high;
    probe->Expert = expert;
    probe->FileName = fileName;
    // The image has the full 8208 bytes, and the input file fills only the first 4032.
    probe->Image.SetSize(ImageSize);
    if (what == Command::Write)
        probe->Image.Write(0, reinterpret_cast<const uint8_t*>(bytes.data()), CloneImageBytes);
    probe->Driver.SetModelCode(ModelCode, 0);
    probe->Driver.SetImageSize(ImageSize);
    // An identification always runs at normal speed without script.
    CloneLink::Prepare(probe->Driver, ProbePort, false);
    // Set once, so the printed time covers the identification and the operation after it.
    probe->StartTick = GetTickCount();
    probe->Driver.StartInfo(CloneDone{&OnIdentified, probe});
    // Both callbacks run inside this loop, so the probe may be deleted only after it returns, and
    // the exit code is copied first.
    application.Run();
    int exitCode = probe->ExitCode;
    delete probe;
    return exitCode;
}
