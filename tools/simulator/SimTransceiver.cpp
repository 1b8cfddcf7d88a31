#include "tools/simulator/SimTransceiver.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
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
constexpr size_t LongestFrame = 600;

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
    Bytes Frame;                 // the frame being heard, from its last 0xFE
    bool Writing = false;        // between a write request and its end frame
    bool WriteGood = true;
    int WriteFrames = 0;
    Bytes Staging;               // the memory as the running write leaves it
    bool RevertWhenSent = false; // back to normal speed once the answer is out
};

SimTransceiver::SimTransceiver(SimOptions options) : Options(options), MemoryBytes(MemorySize, 0)
{
    const char comment[] = "SIMULATOR       ";
    std::copy(comment, comment + 16, MemoryBytes.begin() + 0xFA0);
    const char modelId[] = "46380001";
    std::copy(modelId, modelId + 8, MemoryBytes.begin() + 0xFB6);
    MemoryBytes[0xFBE] = uint8_t(Options.Variant & 3);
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

bool SimTransceiver::SaveMemory(const std::string& path) const
{
    Bytes bytes = Memory();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

SimStats SimTransceiver::Stats() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return Counters;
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
    std::deque<uint8_t> heard;    // from the computer, not yet on the wire
    std::deque<uint8_t> answer;   // the transceiver's, not yet on the wire
    Bytes toComputer;             // on the wire, not yet taken by the pty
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

    auto answerRead = [&]() {
        Bytes memory = Memory();
        const int block = std::max(1, Options.BlockSize);
        int first = std::max(0, Options.ReadFirst);
        int last = std::min(MemorySize - 1, Options.ReadLast);
        if (fault == SimFault::ExtraAddress)
            last = std::min(MemorySize - 1, last + block);
        Bytes all;
        int frames = 0;
        int index = 0;
        for (int address = first; address <= last; ++index) {
            int n = std::min(block - address % block, last - address + 1);
            bool skip = fault == SimFault::MissingAddress && index == 2;
            if (!skip) {
                Bytes frame = Head(0xE4);
                bool lower = fault == SimFault::LowerCaseHex;
                AppendHexByte(frame, uint8_t(address >> 8), lower);
                AppendHexByte(frame, uint8_t(address), lower);
                AppendHexByte(frame, uint8_t(n), lower);
                uint8_t sum = uint8_t((address >> 8) + address + n);
                for (int i = 0; i < n; ++i) {
                    AppendHexByte(frame, memory[size_t(address + i)], lower);
                    sum = uint8_t(sum + memory[size_t(address + i)]);
                }
                uint8_t check = uint8_t(0x100 - sum);
                if (fault == SimFault::BadChecksum && index == 1)
                    check = uint8_t(check + 1);
                AppendHexByte(frame, check, lower);
                frame.push_back(EndOfFrame);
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

    auto handleFrame = [&](const Bytes& f) {
        if (f.size() < 4 || f[1] != RadioAddress || f[2] != ComputerAddress || fault == SimFault::NoAnswer)
            return;
        const uint8_t command = f[3];
        const bool high = CurrentSpeed.load() == HighSpeed;
        switch (command) {
        case 0xE0: {
            if (f.size() < 8)
                return;
            count([](SimStats& s) { ++s.Identifications; });
            Bytes memory = Memory();
            int model = fault == SimFault::WrongModel ? Options.ModelCode + 1 : Options.ModelCode;
            int revision = fault == SimFault::WrongRevision ? Options.MapRevision + 1 : Options.MapRevision;
            Bytes frame = Head(0xE1);
            frame.push_back(uint8_t(model >> 8));
            frame.push_back(uint8_t(model));
            frame.push_back(uint8_t(revision >> 8));
            frame.push_back(uint8_t(revision));
            Bytes info(26, 0);
            std::copy(memory.begin() + 0xFA0, memory.begin() + 0xFB0, info.begin());
            info[16] = uint8_t((Options.Variant & 3) | 0x04 | 0x08);  // option u and k on
            info[17] = 9;                                              // all ten recall entries
            frame.insert(frame.end(), info.begin(), info.end());
            frame.push_back(EndOfFrame);
            send(frame);
            link.RevertWhenSent = high;
            break;
        }
        case 0xE2:
            if (f.size() < 8)
                return;
            count([](SimStats& s) { ++s.Reads; });
            answerRead();
            link.RevertWhenSent = high;
            break;
        case 0xE3:
            if (f.size() < 8)
                return;
            count([](SimStats& s) { ++s.Writes; });
            link.Writing = true;
            link.WriteGood = true;
            link.WriteFrames = 0;
            link.Staging = Memory();
            break;
        case 0xE4:
            if (!link.Writing)
                return;
            if (!storeWriteFrame(f.data() + 4, f.size() - 4))
                link.WriteGood = false;
            ++link.WriteFrames;
            break;
        case 0xE5: {
            if (!link.Writing)
                return;
            link.Writing = false;
            char counter[3];
            std::snprintf(counter, sizeof counter, "%02X", link.WriteFrames & 0xFF);
            std::string expected = std::string(MakerText) + counter;
            bool good = link.WriteGood && f.size() == 4 + expected.size() &&
                        std::equal(expected.begin(), expected.end(), f.begin() + 4) && fault != SimFault::WriteRefused;
            if (good) {
                std::lock_guard<std::mutex> guard(Lock);
                MemoryBytes = link.Staging;
                ++Counters.WritesCommitted;
            }
            Bytes frame = Head(0xE6);
            frame.push_back(good ? 0x00 : 0x01);
            frame.push_back(EndOfFrame);
            send(frame);
            link.RevertWhenSent = high;
            break;
        }
        case 0xE8:
            // Model code, 00 01, then 00 00 02 01 (high speed) or 00 00 00 and
            // the adjust-mode code: either way the radio moves to 38400 baud.
            if (f.size() >= 11 && f[6] == 0x00 && f[7] == 0x01) {
                CurrentSpeed = HighSpeed;
                link.RevertWhenSent = false;
                count([](SimStats& s) { ++s.SpeedChanges; });
            }
            break;
        default:
            break;
        }
    };

    auto hear = [&](uint8_t b) {
        if (b == Preamble) {
            link.Frame.assign(1, Preamble);
        } else if (link.Frame.empty()) {
            // noise between frames
        } else if (b == EndOfFrame) {
            Bytes frame;
            frame.swap(link.Frame);
            handleFrame(frame);
        } else if (link.Frame.size() < LongestFrame) {
            link.Frame.push_back(b);
        } else {
            link.Frame.clear();
        }
    };

    uint8_t buffer[4096];
    int echoInFrame = 0;
    while (!Stopping.load()) {
        const bool wasIdle = heard.empty() && answer.empty();
        if (fault != SimFault::DeafCable) {
            for (;;) {
                ssize_t n = ::read(MasterFd, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                heard.insert(heard.end(), buffer, buffer + n);
            }
        }
        Clock::time_point now = Clock::now();
        if (wasIdle && wireFree < now)
            wireFree = now;  // an idle wire keeps no credit
        while ((!heard.empty() || !answer.empty()) && wireFree <= now) {
            const int line = LineSpeed(MasterFd);
            const int own = CurrentSpeed.load();
            int rate = own;
            if (!heard.empty()) {
                uint8_t b = heard.front();
                heard.pop_front();
                rate = line > 0 ? line : own;
                echoInFrame = b == Preamble ? 0 : echoInFrame + 1;
                uint8_t echo = b;
                if (fault == SimFault::WrongEcho && echoInFrame == 2)
                    echo = uint8_t(b ^ 0x01);
                toComputer.push_back(echo);
                count([](SimStats& s) { ++s.EchoedBytes; });
                // The radio makes sense of the byte only at its own rate.
                if (line == own)
                    hear(b);
            } else {
                toComputer.push_back(answer.front());
                answer.pop_front();
                count([](SimStats& s) { ++s.SentBytes; });
                if (answer.empty() && link.RevertWhenSent) {
                    link.RevertWhenSent = false;
                    CurrentSpeed = NormalSpeed;
                }
            }
            const long long byteNs = 10'000'000'000LL / rate;
            count([byteNs](SimStats& s) { s.WireMicroseconds += byteNs / 1000; });
            wireFree += std::chrono::nanoseconds(byteNs);
            lastActivity = now;
        }
        while (!toComputer.empty()) {
            ssize_t n = ::write(MasterFd, toComputer.data(), toComputer.size());
            if (n <= 0)
                break;
            toComputer.erase(toComputer.begin(), toComputer.begin() + n);
        }
        if (CurrentSpeed.load() == HighSpeed && now - lastActivity > HighSpeedIdleLimit && answer.empty())
            CurrentSpeed = NormalSpeed;

        // Sleep until the wire is free again, or until the computer sends.
        long long waitNs = 20'000'000;
        if (!heard.empty() || !answer.empty())
            waitNs = std::clamp<long long>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(wireFree - Clock::now()).count(), 200'000,
                20'000'000);
        else if (!toComputer.empty())
            waitNs = 1'000'000;
        pollfd watch{MasterFd, short(fault == SimFault::DeafCable || !heard.empty() ? 0 : POLLIN), 0};
        timespec timeout{time_t(waitNs / 1'000'000'000), long(waitNs % 1'000'000'000)};
        ::ppoll(&watch, 1, &timeout, nullptr);
    }
}
