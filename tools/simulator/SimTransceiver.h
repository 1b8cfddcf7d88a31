#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One misbehaviour of the transceiver or the cable, chosen at start.
enum class SimFault {
    None,
    NoAnswer,        // hears everything, answers nothing
    ShortAnswer,     // every answer stops halfway
    BadChecksum,     // one data frame of a read carries a wrong checksum
    LowerCaseHex,    // data frames of a read in lower-case hexadecimal
    BadCounter,      // the end frame of a read counts one frame too many
    MissingAddress,  // one data frame of a read is left out
    ExtraAddress,    // a read sends one frame beyond the range it should
    WrongModel,      // identification answers another model code
    WrongRevision,   // identification answers another map revision
    WrongEcho,       // the cable gives back one byte altered in every frame
    WriteRefused,    // a write is answered with failure
    DeafCable,       // the cable takes no bytes at all: no echo, no answer
    AdjustDropsSpeed,  // leaves adjust mode with its identification answer, back at 9600 baud
    LateWriteAnswer,   // answers a write only some seconds after its end frame
    LongFrame,         // identification answer and one data frame of a read over 521 bytes
    BytesAfterEnd,     // a read goes on after its end frame with a data frame and noise
    ShortWrite,        // the line stops taking bytes after the first data frame of a write
};

// The code a speed-change frame carries to put the radio into adjust mode.
inline constexpr uint8_t SimAdjustModeCode[14] = {0x5A, 0x4B, 0x41, 0x44, 0x4A, 0x30, 0x35,
                                                  0x38, 0x33, 0x54, 0x52, 0x49, 0x4D, 0x01};
// How long the late write answer keeps the computer waiting.
inline constexpr std::chrono::milliseconds SimLateAnswerDelay{4000};

struct SimOptions {
    SimFault Fault = SimFault::None;
    int ModelCode = 0x4638;
    int MapRevision = 1;
    int Variant = 3;          // flag bits 0 and 1 of the answer: ZK-M31(WX)
    int ReadFirst = 0x000;    // the addresses a read sends
    int ReadLast = 0xFBF;
    int BlockSize = 32;
};

using SimClock = std::chrono::steady_clock;

// A byte the computer put on the line: when the radio found it, the last
// moment the line was seen empty before (it was sent after that), and the
// rate it came at. Lower bounds on the program's waits are sound as the time
// something was found minus the time the thing before it was sent after.
struct SimHeardByte {
    SimClock::time_point At;
    SimClock::time_point NotBefore;
    uint8_t Byte = 0;
    int LineSpeed = 0;
};

// An open of the port, which purges the line: found, and not earlier than.
struct SimOpen {
    SimClock::time_point At;
    SimClock::time_point NotBefore;
};

// A frame as heard, from the first 0xFE of its preamble to its 0xFD.
struct SimHeardFrame {
    std::vector<uint8_t> Bytes;
    SimClock::time_point First;      // its first byte found
    SimClock::time_point SentAfter;  // its first byte not sent before
    SimClock::time_point Last;       // its 0xFD found
    int LineSpeed = 0;               // the rate the computer sent its last byte at
    bool Taken = false;              // understood and acted on: right rate, address, form and values
};

// What the radio heard, in order.
struct SimLog {
    std::vector<SimHeardByte> Bytes;
    std::vector<SimHeardFrame> Frames;
    std::vector<SimOpen> Opens;
};

struct SimStats {
    int Identifications = 0;
    int Reads = 0;
    int Writes = 0;           // write requests seen
    int WritesCommitted = 0;  // writes answered with success and stored
    int SpeedChanges = 0;
    int AdjustModeEntries = 0;
    long EchoedBytes = 0;
    long SentBytes = 0;       // bytes of the transceiver's own answers
    long long WireMicroseconds = 0;  // time the wire carried bytes, at their rates
};

// A transceiver on the far end of an echoing cloning cable, behind a
// pseudo-terminal: open SlavePath() as the serial port. It paces the wire at
// 10 bits a byte at the line's current rate, gives back every byte the
// computer sends, and answers identification, read and write. It takes only
// well-formed frames addressed to it, with the full preamble, at its own rate
// and with its model code; everything else it ignores (or, inside a write,
// refuses). A speed-change frame moves it to 38400 baud once the frame's echo
// is out, until its next answer is out; the adjust-mode one until the answer
// of the write that follows.
class SimTransceiver {
public:
    static constexpr int MemorySize = 8208;

    explicit SimTransceiver(SimOptions options = {});
    ~SimTransceiver();
    SimTransceiver(const SimTransceiver&) = delete;
    SimTransceiver& operator=(const SimTransceiver&) = delete;

    // Opens the pseudo-terminal pair and starts serving; false with a reason.
    bool Start(std::string* error = nullptr);
    void Stop();
    const std::string& SlavePath() const { return Slave; }

    // A new radio's memory: every memory channel and recall entry empty, the
    // common settings, scan tags, bank names and opening text of a new radio,
    // the comment "SIMULATOR", the model text and the variant's model byte;
    // zeros elsewhere. A simulator starts with it.
    static std::vector<uint8_t> NewMemory(int variant);

    std::vector<uint8_t> Memory() const;
    void SetMemory(const std::vector<uint8_t>& bytes);  // shorter: the rest stays
    bool LoadMemory(const std::string& path);
    bool SaveMemory(const std::string& path) const;

    SimStats Stats() const;
    SimLog Log() const;
    int Speed() const { return CurrentSpeed.load(); }

    static bool ParseFault(const std::string& name, SimFault& fault);
    static const char* FaultName(SimFault fault);
    static const std::vector<std::string>& FaultNames();

private:
    struct Link;
    void Run();

    SimOptions Options;
    std::string Slave;
    int MasterFd = -1;
    int SlaveFd = -1;  // kept open so the line lives on between the program's opens
    std::thread Worker;
    std::atomic<bool> Stopping{false};
    std::atomic<int> CurrentSpeed{9600};
    mutable std::mutex Lock;  // guards MemoryBytes, Counters and Heard
    std::vector<uint8_t> MemoryBytes;
    SimStats Counters;
    SimLog Heard;
};
