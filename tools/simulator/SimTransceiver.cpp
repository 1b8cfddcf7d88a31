#include "tools/simulator/SimTransceiver.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <random>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t Preamble = 0xFE;
constexpr uint8_t EndOfFrame = 0xFD;
constexpr uint8_t RadioAddress = 0xEE;
constexpr uint8_t ComputerAddress = 0xEF;
constexpr char MakerText[] = "Zelk Inc.";
constexpr int MakerTextLength = 9;
constexpr int NormalSpeed = 9600;
constexpr int HighSpeed = 38400;
constexpr auto HighSpeedIdleLimit = std::chrono::seconds(3);
constexpr auto AdjustIdleLimit = std::chrono::seconds(30);
constexpr size_t LongestFrame = 600;
constexpr size_t OverlongFrame = 522;          // bytes before 0xFD: one more than the computer takes
constexpr size_t LongestDataFrameBytes = 255;  // with it a data frame is 522 bytes
constexpr size_t LongestLog = size_t(1) << 20;  // bytes kept; the oldest half goes beyond

struct FaultEntry {
    SimFault Fault;
    const char* Name;
};

const FaultEntry FaultTable[] = {
    {SimFault::None, "none"},
    {SimFault::NoAnswer, "no-answer"},
    {SimFault::ShortAnswer, "short-answer"},
    {SimFault::BadChecksum, "bad-checksum"},
    {SimFault::LowerCaseHex, "lower-case-hex"},
    {SimFault::BadCounter, "bad-counter"},
    {SimFault::MissingAddress, "missing-address"},
    {SimFault::ExtraAddress, "extra-address"},
    {SimFault::WrongModel, "wrong-model"},
    {SimFault::WrongRevision, "wrong-revision"},
    {SimFault::WrongEcho, "wrong-echo"},
    {SimFault::WriteRefused, "write-refused"},
    {SimFault::DeafCable, "deaf-cable"},
    {SimFault::AdjustDropsSpeed, "adjust-drops-speed"},
    {SimFault::LateWriteAnswer, "late-write-answer"},
    {SimFault::LongFrame, "long-frame"},
    {SimFault::BytesAfterEnd, "bytes-after-end"},
    {SimFault::ShortWrite, "short-write"},
};

int LineSpeed(int masterFd)
{
    termios settings{};
    if (::tcgetattr(masterFd, &settings) != 0)
        return 0;
    switch (::cfgetospeed(&settings)) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

void AppendHexByte(Bytes& out, uint8_t value, bool lowerCase)
{
    const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    out.push_back(uint8_t(digits[value >> 4]));
    out.push_back(uint8_t(digits[value & 15]));
}

int HexDigit(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;  // the protocol writes upper case only
}

Bytes Head(uint8_t command)
{
    return {Preamble, Preamble, ComputerAddress, RadioAddress, command};
}

}  // namespace

// Everything the serving thread alone touches.
struct SimTransceiver::Link {
    Bytes Frame;                 // the frame being heard, from its first 0xFE
    size_t Preambles = 0;        // the 0xFE it begins with
    bool FrameAtOwnRate = true;  // every byte of it came at the radio's rate
    Clock::time_point FrameFirst;
    Clock::time_point FrameSentAfter;
    bool Writing = false;        // between a write request and its end frame
    bool WriteGood = true;
    int WriteFrames = 0;
    Bytes Staging;               // the memory as the running write leaves it
    bool Adjust = false;         // in adjust mode: high speed until the write's answer is out
    bool RevertWhenSent = false; // back to normal speed once the answer is out
    int NextSpeed = 0;           // a speed change waiting for the wire to be free
    bool SwitchTimed = false;
    Clock::time_point SwitchAt;
    Clock::time_point AnswerNotBefore;
    bool Stuck = false;          // the line takes no more bytes from the computer
};

SimTransceiver::SimTransceiver(SimOptions options) : Options(options), MemoryBytes(NewMemory(options.Variant))
{
}

// Written here from the memory's layout rather than taken from the program's
// default image, so that a fault in that image shows against the radio.
std::vector<uint8_t> SimTransceiver::NewMemory(int variant)
{
    Bytes memory(MemorySize, 0);
    auto put = [&memory](int address, const char* text) {
        std::copy(text, text + std::strlen(text), memory.begin() + address);
    };
    // A flag byte with bit 6 set is an empty channel; bit 7 is its scan tag.
    std::fill(memory.begin() + 0xC80, memory.begin() + 0xC80 + 200, uint8_t(0xC0));
    std::fill(memory.begin() + 0xD50, memory.begin() + 0xD50 + 10, uint8_t(0x80));  // WX scan tags
    // A recall slot byte of 0xFF is an empty entry.
    std::fill(memory.begin() + 0xD90, memory.begin() + 0xD90 + 10, uint8_t(0xFF));
    // The common settings agree with the options the identification answers:
    // duplex and memory-name display on, all ten recall entries.
    const uint8_t settings[20] = {5, 0, 2, 5, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 9, 1, 1, 1, 1};
    std::copy(settings, settings + 20, memory.begin() + 0xE40);
    for (int bank = 0; bank < 10; ++bank)
        put(0xE60 + 6 * bank, "------");
    put(0xFA0, "SIMULATOR       ");
    put(0xFB0, " ZELK ");
    put(0xFB6, "46380001");
    memory[0xFBE] = uint8_t(variant & 3);
    return memory;
}

SimTransceiver::~SimTransceiver()
{
    Stop();
}

bool SimTransceiver::Start(std::string* error)
{
    if (MasterFd >= 0)
        return true;
    char name[256] = {};
    termios raw{};
    ::cfmakeraw(&raw);
    ::cfsetspeed(&raw, B9600);
    if (::openpty(&MasterFd, &SlaveFd, name, &raw, nullptr) != 0) {
        if (error)
            *error = std::string("openpty: ") + std::strerror(errno);
        MasterFd = SlaveFd = -1;
        return false;
    }
    // Packet mode: the radio sees the purge of every open of the port.
    int packets = 1;
    if (::ioctl(MasterFd, TIOCPKT, &packets) != 0) {
        if (error)
            *error = std::string("packet mode: ") + std::strerror(errno);
        ::close(SlaveFd);
        ::close(MasterFd);
        MasterFd = SlaveFd = -1;
        return false;
    }
    ::fcntl(MasterFd, F_SETFL, ::fcntl(MasterFd, F_GETFL) | O_NONBLOCK);
    ::fcntl(MasterFd, F_SETFD, FD_CLOEXEC);
    ::fcntl(SlaveFd, F_SETFD, FD_CLOEXEC);
    Slave = name;
    Stopping = false;
    Worker = std::thread([this] { Run(); });
    return true;
}

void SimTransceiver::Stop()
{
    if (MasterFd < 0)
        return;
    Stopping = true;
    if (Worker.joinable())
        Worker.join();
    ::close(SlaveFd);
    ::close(MasterFd);
    MasterFd = SlaveFd = -1;
}

std::vector<uint8_t> SimTransceiver::Memory() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return MemoryBytes;
}

void SimTransceiver::SetMemory(const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> guard(Lock);
    std::copy(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), MemorySize), MemoryBytes.begin());
}

bool SimTransceiver::LoadMemory(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SetMemory(bytes);
    return true;
}

namespace {

bool WriteAll(int fd, const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A new file with a short hidden name in the folder, made with the
// permission bits the process gives new files; -1 when none can be made.
int CreateBeside(const std::string& folder, std::string& name)
{
    const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<size_t> letter(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/.~";
        for (int i = 0; i < 6; ++i)
            name += letters[letter(pick)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

// The memory goes to a new file beside the old one, which takes the old
// one's place only when all of it is on the disk: a failed save (a full
// disk, a file size limit) keeps the old file and leaves nothing beside it.
bool SimTransceiver::SaveMemory(const std::string& path) const
{
    const Bytes bytes = Memory();
    // A link stays a link: the file it names is the one replaced.
    char resolved[PATH_MAX];
    const std::string target = ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        // A device or a FIFO keeps nothing a rename could save; it is not replaced.
        const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool written = WriteAll(fd, bytes);
        return ::close(fd) == 0 && written;
    }

    std::string temporary;
    const int fd = CreateBeside(FolderOf(target), temporary);
    if (fd < 0)
        return false;
    bool written = true;
    if (exists) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only a privileged process may; the file is then the process's own.
        }
        written = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    written = written && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

SimStats SimTransceiver::Stats() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return Counters;
}

SimLog SimTransceiver::Log() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return Heard;
}

bool SimTransceiver::ParseFault(const std::string& name, SimFault& fault)
{
    for (const FaultEntry& entry : FaultTable) {
        if (name == entry.Name) {
            fault = entry.Fault;
            return true;
        }
    }
    return false;
}

const char* SimTransceiver::FaultName(SimFault fault)
{
    for (const FaultEntry& entry : FaultTable) {
        if (entry.Fault == fault)
            return entry.Name;
    }
    return "?";
}

const std::vector<std::string>& SimTransceiver::FaultNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const FaultEntry& entry : FaultTable)
            all.push_back(entry.Name);
        return all;
    }();
    return names;
}

void SimTransceiver::Run()
{
    Link link;
    std::deque<SimHeardByte> heard;  // from the computer, not yet through the radio
    std::deque<uint8_t> answer;      // the transceiver's, not yet on the wire
    Bytes toComputer;                // on the wire, not yet taken by the pty
    Clock::time_point wireFree = Clock::now();
    Clock::time_point lastActivity = Clock::now();
    const SimFault fault = Options.Fault;

    auto count = [this](auto change) {
        std::lock_guard<std::mutex> guard(Lock);
        change(Counters);
    };

    auto send = [&](Bytes frame) {
        if (fault == SimFault::ShortAnswer)
            frame.resize(frame.size() / 2);
        answer.insert(answer.end(), frame.begin(), frame.end());
    };

    auto dataFrame = [&](const Bytes& memory, int address, int n, bool badChecksum) {
        Bytes frame = Head(0xE4);
        bool lower = fault == SimFault::LowerCaseHex;
        AppendHexByte(frame, uint8_t(address >> 8), lower);
        AppendHexByte(frame, uint8_t(address), lower);
        AppendHexByte(frame, uint8_t(n), lower);
        uint8_t sum = uint8_t((address >> 8) + address + n);
        for (int i = 0; i < n; ++i) {
            uint8_t b = memory[size_t(address + i) % memory.size()];
            AppendHexByte(frame, b, lower);
            sum = uint8_t(sum + b);
        }
        uint8_t check = uint8_t(0x100 - sum);
        if (badChecksum)
            check = uint8_t(check + 1);
        AppendHexByte(frame, check, lower);
        frame.push_back(EndOfFrame);
        return frame;
    };

    auto answerRead = [&]() {
        Bytes memory = Memory();
        const int block = std::max(1, Options.BlockSize);
        int first = std::max(0, Options.ReadFirst);
        int last = std::min(MemorySize - 1, Options.ReadLast);
        if (fault == SimFault::ExtraAddress)
            last = std::min(MemorySize - 1, last + block);
        Bytes all;
        Bytes firstFrame;
        int frames = 0;
        int index = 0;
        for (int address = first; address <= last; ++index) {
            int n = std::min(block - address % block, last - address + 1);
            if (fault == SimFault::LongFrame && index == 0)
                n = int(LongestDataFrameBytes);
            bool skip = fault == SimFault::MissingAddress && index == 2;
            if (!skip) {
                Bytes frame = dataFrame(memory, address, n, fault == SimFault::BadChecksum && index == 1);
                if (firstFrame.empty())
                    firstFrame = frame;
                all.insert(all.end(), frame.begin(), frame.end());
                ++frames;
            }
            address += n;
        }
        Bytes end = Head(0xE5);
        end.insert(end.end(), MakerText, MakerText + MakerTextLength);
        AppendHexByte(end, uint8_t(frames + (fault == SimFault::BadCounter ? 1 : 0)), false);
        end.push_back(EndOfFrame);
        all.insert(all.end(), end.begin(), end.end());
        if (fault == SimFault::BytesAfterEnd) {
            all.insert(all.end(), firstFrame.begin(), firstFrame.end());
            all.insert(all.end(), {0x00, 0x11, Preamble, 0x22});
        }
        send(all);
    };

    // A data frame of the computer's write; false when it breaks the rules.
    auto storeWriteFrame = [&](const uint8_t* payload, size_t length) {
        if (length % 2 != 0 || length < 8)
            return false;
        Bytes decoded;
        for (size_t i = 0; i < length; i += 2) {
            int high = HexDigit(payload[i]);
            int low = HexDigit(payload[i + 1]);
            if (high < 0 || low < 0)
                return false;
            decoded.push_back(uint8_t(high * 16 + low));
        }
        int address = decoded[0] * 256 + decoded[1];
        int n = decoded[2];
        if (n != int(decoded.size()) - 4)
            return false;
        uint8_t sum = 0;
        for (uint8_t b : decoded)
            sum = uint8_t(sum + b);
        if (sum != 0 || address + n > MemorySize)
            return false;
        std::copy(decoded.begin() + 3, decoded.begin() + 3 + n, link.Staging.begin() + address);
        return true;
    };

    // E0, E2 and E3 carry this radio's model code and 0, nothing more.
    auto isRequest = [&](const Bytes& body) {
        return body.size() == 7 && body[3] * 256 + body[4] == Options.ModelCode && body[5] == 0 && body[6] == 0;
    };

    // Model code, 00 01, then 00 00 02 01 (high speed) or 00 00 00 and the
    // adjust-mode code. 1 high speed, 2 adjust mode, 0 not a speed change.
    auto speedChange = [&](const Bytes& body) {
        if (body.size() < 7 || body[3] * 256 + body[4] != Options.ModelCode || body[5] != 0x00 || body[6] != 0x01)
            return 0;
        const Bytes high = {0x00, 0x00, 0x02, 0x01};
        if (body.size() == 7 + high.size() && std::equal(high.begin(), high.end(), body.begin() + 7))
            return 1;
        const size_t codeLength = sizeof SimAdjustModeCode;
        if (body.size() == 10 + codeLength && body[7] == 0 && body[8] == 0 && body[9] == 0 &&
            std::equal(SimAdjustModeCode, SimAdjustModeCode + codeLength, body.begin() + 10))
            return 2;
        return 0;
    };

    // A frame heard at the radio's rate, without its preamble and 0xFD; true
    // when the radio took it.
    auto handleFrame = [&](const Bytes& body) {
        if (body.size() < 3 || body[0] != RadioAddress || body[1] != ComputerAddress || fault == SimFault::NoAnswer)
            return false;
        const uint8_t command = body[2];
        const bool high = CurrentSpeed.load() == HighSpeed;
        switch (command) {
        case 0xE0: {
            if (!isRequest(body))
                return false;
            count([](SimStats& s) { ++s.Identifications; });
            Bytes memory = Memory();
            int model = fault == SimFault::WrongModel ? Options.ModelCode + 1 : Options.ModelCode;
            int revision = fault == SimFault::WrongRevision ? Options.MapRevision + 1 : Options.MapRevision;
            Bytes frame = Head(0xE1);
            frame.push_back(uint8_t(model >> 8));
            frame.push_back(uint8_t(model));
            frame.push_back(uint8_t(revision >> 8));
            frame.push_back(uint8_t(revision));
            Bytes info(fault == SimFault::LongFrame ? OverlongFrame - 8 : 26, 0);
            std::copy(memory.begin() + 0xFA0, memory.begin() + 0xFB0, info.begin());
            info[16] = uint8_t((Options.Variant & 3) | 0x04 | 0x08);  // option u and k on
            info[17] = 9;                                              // all ten recall entries
            frame.insert(frame.end(), info.begin(), info.end());
            frame.push_back(EndOfFrame);
            send(frame);
            // In adjust mode the write that follows comes at high speed too.
            if (fault == SimFault::AdjustDropsSpeed)
                link.Adjust = false;
            link.RevertWhenSent = high && !link.Adjust;
            return true;
        }
        case 0xE2:
            if (!isRequest(body))
                return false;
            count([](SimStats& s) { ++s.Reads; });
            answerRead();
            link.RevertWhenSent = high;
            link.Adjust = false;
            return true;
        case 0xE3:
            if (!isRequest(body))
                return false;
            count([](SimStats& s) { ++s.Writes; });
            link.Writing = true;
            link.WriteGood = true;
            link.WriteFrames = 0;
            link.Staging = Memory();
            return true;
        case 0xE4: {
            if (!link.Writing)
                return false;
            bool good = storeWriteFrame(body.data() + 3, body.size() - 3);
            if (!good)
                link.WriteGood = false;
            ++link.WriteFrames;
            if (fault == SimFault::ShortWrite)
                link.Stuck = true;
            return good;
        }
        case 0xE5: {
            if (!link.Writing)
                return false;
            link.Writing = false;
            char counter[3];
            std::snprintf(counter, sizeof counter, "%02X", link.WriteFrames & 0xFF);
            std::string expected = std::string(MakerText) + counter;
            bool good = link.WriteGood && body.size() == 3 + expected.size() &&
                        std::equal(expected.begin(), expected.end(), body.begin() + 3) &&
                        fault != SimFault::WriteRefused;
            if (good) {
                std::lock_guard<std::mutex> guard(Lock);
                MemoryBytes = link.Staging;
                ++Counters.WritesCommitted;
            }
            Bytes frame = Head(0xE6);
            frame.push_back(good ? 0x00 : 0x01);
            frame.push_back(EndOfFrame);
            send(frame);
            if (fault == SimFault::LateWriteAnswer)
                link.AnswerNotBefore = Clock::now() + SimLateAnswerDelay;
            link.RevertWhenSent = high;
            link.Adjust = false;
            return true;
        }
        case 0xE8: {
            int kind = speedChange(body);
            if (kind == 0)
                return false;
            // The rate changes once the frame's echo is out.
            link.NextSpeed = HighSpeed;
            link.SwitchTimed = false;
            link.RevertWhenSent = false;
            link.Adjust = kind == 2;
            count([kind](SimStats& s) {
                ++s.SpeedChanges;
                s.AdjustModeEntries += kind == 2 ? 1 : 0;
            });
            return true;
        }
        default:
            return false;
        }
    };

    auto keepFrame = [&](SimHeardFrame record) {
        std::lock_guard<std::mutex> guard(Lock);
        if (Heard.Frames.size() >= LongestLog / 16)
            Heard.Frames.erase(Heard.Frames.begin(), Heard.Frames.begin() + long(Heard.Frames.size() / 2));
        Heard.Frames.push_back(std::move(record));
    };

    // The radio makes sense of a byte only at its own rate, and of a frame
    // only with two 0xFE or more before it.
    auto hear = [&](const SimHeardByte& h, bool atOwnRate) {
        const uint8_t b = h.Byte;
        if (b == Preamble && link.Frame.size() != link.Preambles) {
            link.Frame.clear();  // a frame broken off by a new preamble
            link.Preambles = 0;
        }
        if (link.Frame.empty()) {
            if (b != Preamble)
                return;  // noise between frames
            link.FrameFirst = h.At;
            link.FrameSentAfter = h.NotBefore;
            link.FrameAtOwnRate = true;
        }
        link.FrameAtOwnRate = link.FrameAtOwnRate && atOwnRate;
        link.Frame.push_back(b);
        if (b == Preamble)
            ++link.Preambles;
        if (b == EndOfFrame) {
            SimHeardFrame record;
            record.Bytes.swap(link.Frame);
            record.First = link.FrameFirst;
            record.SentAfter = link.FrameSentAfter;
            record.Last = h.At;
            record.LineSpeed = h.LineSpeed;
            const size_t preambles = link.Preambles;
            link.Preambles = 0;
            if (preambles >= 2 && link.FrameAtOwnRate)
                record.Taken = handleFrame(Bytes(record.Bytes.begin() + long(preambles), record.Bytes.end() - 1));
            keepFrame(std::move(record));
        } else if (link.Frame.size() > LongestFrame) {
            link.Frame.clear();
            link.Preambles = 0;
        }
    };

    Clock::time_point lineSeenEmpty = Clock::now();
    // The half of a purge already logged as an open: the kernel flags the
    // dropped input and the dropped output one after the other, and a read
    // between them finds each alone.
    int purgeHalf = 0;
    auto readLine = [&]() {
        uint8_t buffer[4096];
        for (;;) {
            const Clock::time_point look = Clock::now();
            ssize_t n = ::read(MasterFd, buffer, sizeof buffer);
            if (n <= 0) {
                lineSeenEmpty = look;
                break;
            }
            const Clock::time_point at = Clock::now();
            std::lock_guard<std::mutex> guard(Lock);
            if (buffer[0] != TIOCPKT_DATA) {
                // Every open of the port purges the line.
                const int purge = TIOCPKT_FLUSHREAD | TIOCPKT_FLUSHWRITE;
                const int halves = buffer[0] & purge;
                if (purgeHalf != 0 && halves == (purge ^ purgeHalf)) {
                    purgeHalf = 0;  // the rest of the purge logged already
                } else if (halves != 0) {
                    Heard.Opens.push_back(SimOpen{at, lineSeenEmpty});
                    purgeHalf = halves == purge ? 0 : halves;
                }
                continue;
            }
            purgeHalf = 0;
            const int rate = LineSpeed(MasterFd);
            if (Heard.Bytes.size() + size_t(n) > LongestLog)
                Heard.Bytes.erase(Heard.Bytes.begin(), Heard.Bytes.begin() + long(Heard.Bytes.size() / 2));
            for (ssize_t i = 1; i < n; ++i) {
                SimHeardByte h{at, lineSeenEmpty, buffer[i], rate};
                heard.push_back(h);
                Heard.Bytes.push_back(h);
            }
        }
    };

    // The line stops taking bytes: what the computer sent so far still
    // comes back, and its next write falls short. The pty makes room again
    // behind our back, so the line is filled up anew on every round.
    const Bytes filler(4096, 0x00);
    auto fillLine = [&]() {
        bool took = false;
        // Small writes find room in buffers that big ones do not.
        for (size_t piece : {filler.size(), size_t(256), size_t(1)}) {
            while (::write(SlaveFd, filler.data(), piece) > 0)
                took = true;
        }
        return took;
    };
    auto jamLine = [&]() {
        readLine();
        ::fcntl(SlaveFd, F_SETFL, ::fcntl(SlaveFd, F_GETFL) | O_NONBLOCK);
        for (int quiet = 0; quiet < 3;) {
            quiet = fillLine() ? 0 : quiet + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };

    auto switchSpeed = [&](Clock::time_point now) {
        if (link.NextSpeed != 0 && link.SwitchTimed && now >= link.SwitchAt) {
            CurrentSpeed = link.NextSpeed;
            link.NextSpeed = 0;
            link.SwitchTimed = false;
        }
    };

    int echoInFrame = 0;
    bool jammed = false;
    while (!Stopping.load()) {
        const bool wasIdle = heard.empty() && answer.empty();
        if (link.Stuck && !jammed) {
            jamLine();
            jammed = true;
        }
        if (fault != SimFault::DeafCable && !jammed)
            readLine();
        Clock::time_point now = Clock::now();
        if (wasIdle && wireFree < now)
            wireFree = now;  // an idle wire keeps no credit
        auto answerReady = [&] { return !answer.empty() && now >= link.AnswerNotBefore; };
        switchSpeed(now);
        while ((!heard.empty() || answerReady()) && wireFree <= now) {
            switchSpeed(now);
            const int own = CurrentSpeed.load();
            int rate = own;
            if (!heard.empty()) {
                SimHeardByte h = heard.front();
                heard.pop_front();
                rate = h.LineSpeed > 0 ? h.LineSpeed : own;
                echoInFrame = h.Byte == Preamble ? 0 : echoInFrame + 1;
                uint8_t echo = h.Byte;
                if (fault == SimFault::WrongEcho && echoInFrame == 2)
                    echo = uint8_t(h.Byte ^ 0x01);
                toComputer.push_back(echo);
                count([](SimStats& s) { ++s.EchoedBytes; });
                hear(h, h.LineSpeed == own);
            } else {
                toComputer.push_back(answer.front());
                answer.pop_front();
                count([](SimStats& s) { ++s.SentBytes; });
                if (answer.empty() && link.RevertWhenSent) {
                    link.RevertWhenSent = false;
                    link.NextSpeed = NormalSpeed;
                    link.SwitchTimed = false;
                }
            }
            const long long byteNs = 10'000'000'000LL / rate;
            count([byteNs](SimStats& s) { s.WireMicroseconds += byteNs / 1000; });
            wireFree += std::chrono::nanoseconds(byteNs);
            if (link.NextSpeed != 0 && !link.SwitchTimed) {
                link.SwitchAt = wireFree;
                link.SwitchTimed = true;
            }
            lastActivity = now;
        }
        while (!toComputer.empty()) {
            ssize_t n = ::write(MasterFd, toComputer.data(), toComputer.size());
            if (n <= 0)
                break;
            toComputer.erase(toComputer.begin(), toComputer.begin() + n);
        }
        if (jammed)
            fillLine();
        const auto idleLimit = link.Adjust ? AdjustIdleLimit : HighSpeedIdleLimit;
        if (CurrentSpeed.load() == HighSpeed && link.NextSpeed == 0 && answer.empty() && heard.empty() &&
            now - lastActivity > idleLimit) {
            CurrentSpeed = NormalSpeed;
            link.Adjust = false;
        }

        // Sleep until the wire is free again, or until the computer sends.
        long long waitNs = 20'000'000;
        auto until = [&](Clock::time_point t) {
            long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t - Clock::now()).count();
            waitNs = std::min(waitNs, std::max<long long>(ns, 200'000));
        };
        if (!heard.empty() || answerReady())
            until(wireFree);
        else if (!answer.empty())
            until(link.AnswerNotBefore);
        if (link.NextSpeed != 0 && link.SwitchTimed)
            until(link.SwitchAt);
        if (!toComputer.empty())
            waitNs = std::min<long long>(waitNs, 1'000'000);
        const bool listen = fault != SimFault::DeafCable && !jammed && heard.empty();
        pollfd watch{MasterFd, short(listen ? POLLIN : 0), 0};
        timespec timeout{time_t(waitNs / 1'000'000'000), long(waitNs % 1'000'000'000)};
        ::ppoll(&watch, 1, &timeout, nullptr);
    }
}
