#pragma once

#include <atomic>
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
};

struct SimOptions {
    SimFault Fault = SimFault::None;
    int ModelCode = 0x4638;
    int MapRevision = 1;
    int Variant = 3;          // flag bits 0 and 1 of the answer: ZK-M31(WX)
    int ReadFirst = 0x000;    // the addresses a read sends
    int ReadLast = 0xFBF;
    int BlockSize = 32;
};

struct SimStats {
    int Identifications = 0;
    int Reads = 0;
    int Writes = 0;           // write requests seen
    int WritesCommitted = 0;  // writes answered with success and stored
    int SpeedChanges = 0;
    long EchoedBytes = 0;
    long SentBytes = 0;       // bytes of the transceiver's own answers
    long long WireMicroseconds = 0;  // time the wire carried bytes, at their rates
};

// A transceiver on the far end of an echoing cloning cable, behind a
// pseudo-terminal: open SlavePath() as the serial port. It paces the wire at
// 10 bits a byte at the line's current rate, gives back every byte the
// computer sends, and answers identification, read and write; a speed-change
// frame moves it to 38400 baud until its next answer is out.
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

    std::vector<uint8_t> Memory() const;
    void SetMemory(const std::vector<uint8_t>& bytes);  // shorter: the rest stays
    bool LoadMemory(const std::string& path);
    bool SaveMemory(const std::string& path) const;

    SimStats Stats() const;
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
    mutable std::mutex Lock;  // guards MemoryBytes and Counters
    std::vector<uint8_t> MemoryBytes;
    SimStats Counters;
};
