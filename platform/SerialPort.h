#pragma once

#include <cstdint>
#include <string>

// A serial device in raw mode for the cloning cable: 8 data bits, no flow
// control, DTR off and RTS on where the device has modem lines. Nothing here
// ever waits: reads give what has arrived, writes take what the driver
// accepts at once. COM port n is the device that the settings map it to
// ("Ports", "COMn"), else /dev/ttyUSB(n-1).
class SerialPort {
public:
    enum StopBitsKind { OneStopBit = 0, OneAndHalfStopBits = 1, TwoStopBits = 2 };

    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device exclusively; false when it is missing, busy, not a
    // terminal or not ours to open. The reason goes to standard error too.
    bool Open(const std::string& devicePath);
    void Close();
    bool IsOpen() const { return Fd >= 0; }

    // Line settings; false when the device refuses them (a rate the system
    // does not know, fewer than 5 data bits).
    bool Configure(uint32_t baudRate, int dataBits, StopBitsKind stopBits);
    // Drops everything not yet sent and everything received.
    bool Purge();

    // Bytes waiting to be read / still in the system's transmit queue; -1 on failure.
    int InQueue() const;
    int OutQueue() const;
    // Bytes read (0 when none waits), -1 on failure.
    int Read(void* buffer, int count);
    // Bytes the system took (0 when it takes none now), -1 on failure.
    int Write(const void* bytes, int count);

    const std::string& DevicePath() const { return Path; }
    // Why the last Open, Purge or Configure failed, for the user: the device
    // path, what failed and the system's reason. The system's error number
    // goes with it, 0 when the failure had none.
    const std::string& LastError() const { return Error; }
    int LastErrorNumber() const { return ErrorNumber; }
    // The user may not open the device (EACCES, EPERM).
    static bool IsPermissionError(int error);

    // The device of COM port n: the settings' mapping, a mapping made by
    // MapPortForProcess, or /dev/ttyUSB(n-1).
    static std::string DevicePathFor(int portNumber);
    // Maps COM port n to a device for this process only, ahead of the
    // settings (the probe tool's --device, tests). An empty path removes it.
    static void MapPortForProcess(int portNumber, const std::string& devicePath);

private:
    bool Fail(const std::string& what, int error);

    int Fd = -1;
    std::string Path;
    std::string Error;
    int ErrorNumber = 0;
};
