/*
 * Drives one terminal device through a non-blocking descriptor. Open locks the device, puts it in
 * raw mode and sets the modem lines; Configure then changes rate, data bits and stop bits on top
 * of that, so it has to follow Open. The queue, Read and Write calls share the descriptor and give
 * -1 while the port is closed. DevicePathFor needs no port object: it only turns a COM number into
 * a path for Open.
 */
#include "platform/SerialPort.h"

#include "platform/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct RateEntry {
    uint32_t Rate;
    speed_t Code;
};

const RateEntry Rates[] = {
    {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},
    {38400, B38400},   {57600, B57600},   {115200, B115200}, {230400, B230400},
    {460800, B460800}, {921600, B921600},
};

bool RateCode(uint32_t rate, speed_t& code)
{
    for (const RateEntry& entry : Rates) {
        if (entry.Rate == rate) {
            code = entry.Code;
            return true;
        }
    }
    return false;
}

// Built on first use, so mappings can be made or looked up during static initialisation too.
std::map<int, std::string>& ProcessMappings()
{
    static std::map<int, std::string> mappings;
    return mappings;
}

}  // namespace

SerialPort::~SerialPort()
{
    Close();
}

// Records the failure for LastError and prints it. It returns false so that callers can write
// "return Fail(...)"; error 0 means the system gave no reason, and none is appended. It does not
// close anything.
bool SerialPort::Fail(const std::string& what, int error)
{
    Error = Path + ": " + what;
    if (error != 0)
        Error += std::string(": ") + std::strerror(error);
    ErrorNumber = error;
    std::fprintf(stderr, "Serial port %s%s\n", Error.c_str(),
                 IsPermissionError(error) ? " (serial ports need membership of the dialout group)" : "");
    return false;
}

bool SerialPort::IsPermissionError(int error)
{
    return error == EACCES || error == EPERM;
}

bool SerialPort::Open(const std::string& devicePath)
{
    if (IsOpen())
        return false;
    Path = devicePath;
    Error.clear();
    ErrorNumber = 0;
    // O_NOCTTY keeps the device from becoming our controlling terminal. O_NONBLOCK keeps the open
    // from waiting for a carrier, and later reads and writes from waiting at all.
    int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail("cannot open", errno);
    // Two programs on one cable garble each other: the lock keeps out those
    // that lock, the exclusive mode every other non-root opener.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno. A lock held elsewhere is passed on as 0,
        // since the message already says what is wrong.
        int error = errno;
        ::close(fd);
        return Fail("is in use by another program", error == EWOULDBLOCK ? 0 : error);
    }
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        int error = errno;
        ::close(fd);
        return Fail("is not a serial port", error);
    }
    ::ioctl(fd, TIOCEXCL);
    ::cfmakeraw(&settings);
    // CLOCAL ignores the carrier line, which a simple cable may not drive, and CREAD enables the
    // receiver. With HUPCL cleared, the last close does not drop the modem lines.
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cflag &= ~(CRTSCTS | HUPCL | PARENB | CSTOPB);
    settings.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    // With both at 0 a read returns at once with whatever has arrived, even nothing.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
        int error = errno;
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return Fail("refuses raw mode", error);
    }
    // The cable takes its power from RTS; DTR stays low. A device without
    // modem lines (a pseudo-terminal) answers these with an error we ignore.
    int line = TIOCM_DTR;
    ::ioctl(fd, TIOCMBIC, &line);
    line = TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &line);
    // Set only after every step that can fail, so a failed Open leaves IsOpen false; until here
    // each failure path closes the local descriptor itself.
    Fd = fd;
    return true;
}

void SerialPort::Close()
{
    // Makes a second Close, or the destructor after an explicit Close, do nothing.
    if (!IsOpen())
        return;
    // The exclusive mode outlives our descriptor while anybody else holds the
    // device open; give it back so that the next open succeeds.
    ::ioctl(Fd, TIOCNXCL);
    ::close(Fd);
    Fd = -1;
}

bool SerialPort::Configure(uint32_t baudRate, int dataBits, StopBitsKind stopBits)
{
    if (!IsOpen())
        return false;
    speed_t code = 0;
    // Rate and data bits are checked before the device is touched, so an unsupported value leaves
    // its settings as they were.
    if (!RateCode(baudRate, code))
        return Fail("does not know the rate " + std::to_string(baudRate), 0);
    tcflag_t size = 0;
    switch (dataBits) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return Fail("cannot use " + std::to_string(dataBits) + " data bits", 0);
    }
    termios settings{};
    if (::tcgetattr(Fd, &settings) != 0)
        return Fail("cannot read its settings", errno);
    ::cfsetispeed(&settings, code);
    ::cfsetospeed(&settings, code);
    // Only the size and stop bits are replaced; the raw mode and flow control flags set by Open
    // stay. Clearing CSIZE first matters because it is a multi-bit field: or-ing CS7 onto CS8
    // would leave CS8.
    settings.c_cflag = (settings.c_cflag & ~(CSIZE | CSTOPB)) | size;
    // termios has a single flag for more than one stop bit, so one and a half is requested the
    // same way as two.
    if (stopBits != OneStopBit)
        settings.c_cflag |= CSTOPB;
    if (::tcsetattr(Fd, TCSANOW, &settings) != 0)
        return Fail("refuses the line settings", errno);
    // tcsetattr succeeds when any part was taken; check the parts that matter.
    termios taken{};
    if (::tcgetattr(Fd, &taken) != 0)
        return Fail("cannot read its settings", errno);
    if (::cfgetospeed(&taken) != code || (taken.c_cflag & CSIZE) != size)
        return Fail("refuses the line settings", 0);
    return true;
}

bool SerialPort::Purge()
{
    if (!IsOpen())
        return false;
    // Fail runs only when the flush fails, and its false becomes the result.
    return ::tcflush(Fd, TCIOFLUSH) == 0 || Fail("cannot drop what it holds", errno);
}

int SerialPort::InQueue() const
{
    int count = 0;
    if (!IsOpen() || ::ioctl(Fd, FIONREAD, &count) != 0)
        return -1;
    return count;
}

int SerialPort::OutQueue() const
{
    int count = 0;
    if (!IsOpen() || ::ioctl(Fd, TIOCOUTQ, &count) != 0)
        return -1;
    return count;
}

int SerialPort::Read(void* buffer, int count)
{
    if (!IsOpen() || count < 0)
        return -1;
    if (count == 0)
        return 0;
    ssize_t n = ::read(Fd, buffer, size_t(count));
    if (n >= 0)
        return int(n);
    // Nothing waiting and an interrupting signal both count as no bytes yet, so the caller just
    // polls again; other errors give -1.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

int SerialPort::Write(const void* bytes, int count)
{
    if (!IsOpen() || count < 0)
        return -1;
    if (count == 0)
        return 0;
    ssize_t n = ::write(Fd, bytes, size_t(count));
    // May be less than count when the driver's buffer fills; the caller has to send the rest.
    if (n >= 0)
        return int(n);
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

std::string SerialPort::DevicePathFor(int portNumber)
{
    // Order of precedence: the process mapping, then a non-empty settings entry, then the default
    // name, so that COM1 without either is /dev/ttyUSB0.
    auto mapped = ProcessMappings().find(portNumber);
    if (mapped != ProcessMappings().end())
        return mapped->second;
    std::string path;
    TSettings settings("Software\\Zelk\\Mavrel");
    if (settings.ReadFileName("Ports", "COM" + std::to_string(portNumber), path) == TSettingsRead::Ok && !path.empty())
        return path;
    return "/dev/ttyUSB" + std::to_string(portNumber - 1);
}

void SerialPort::MapPortForProcess(int portNumber, const std::string& devicePath)
{
    if (devicePath.empty())
        ProcessMappings().erase(portNumber);
    else
        ProcessMappings()[portNumber] = devicePath;
}
