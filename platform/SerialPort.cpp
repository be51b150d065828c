/*
 * Turns a port name into a device path, opens and configures that device, and moves raw bytes
 * through it. Open resolves the name through the process-wide override map, which a mutex guards,
 * then locks the device and sets up the line before it keeps the descriptor. Write and Read work
 * on that non-blocking descriptor: Write waits in poll for room, Read takes what is there.
 */
#include "platform/SerialPort.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/StrictInt.h"

namespace vantoro {

namespace {

std::mutex& MapMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hold MapMutex for as long as the returned map, or an iterator into it, is in use.
std::map<int, std::string>& DeviceMap() {
    static std::map<int, std::string> map;
    return map;
}

// "Com" + 1..255, ignoring letter case; 0 when the name is anything else.
int PortNumber(std::string_view name) {
    if (name.size() < 4) return 0;
    for (int i = 0; i < 3; ++i)
        if ((name[static_cast<size_t>(i)] | 0x20) != "com"[i]) return 0;
    const std::string_view digits = name.substr(3);
    // Signs are refused before parsing, so "Com+5" names no port.
    if (digits.front() == '+' || digits.front() == '-') return 0;
    const auto n = TryStrToInt(digits);
    return n && *n >= 1 && *n <= 255 ? *n : 0;
}

constexpr int kWriteTimeoutMs = 5000;

bool SetUpLine(int fd) {
    termios driver{};
    if (::tcgetattr(fd, &driver) != 0) return false;
    const termios tio = SerialLineSettings(driver);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) return false;
    // DTR off. Devices without modem lines (pseudo-terminals) refuse this; that is harmless.
    int dtr = TIOCM_DTR;
    ::ioctl(fd, TIOCMBIC, &dtr);
    ::tcflush(fd, TCIOFLUSH);
    return true;
}

}  // namespace

termios SerialLineSettings(const termios& driver) {
    constexpr tcflag_t kParity = PARENB | PARODD | CMSPAR;
    termios tio = driver;
    ::cfmakeraw(&tio);  // also turns parity generation off: the driver's is put back below
    // All parity bits are cleared first so that the next line can restore exactly the driver's:
    // with PARENB and PARODD set there, the result is 8 bits with odd parity.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | CRTSCTS | kParity);
    tio.c_cflag |= CS8 | CLOCAL | CREAD | (driver.c_cflag & kParity);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, B38400);
    ::cfsetospeed(&tio, B38400);
    return tio;
}

std::string ComPortDevice(std::string_view portName) {
    const int n = PortNumber(portName);
    if (n == 0) return {};
    {
        std::lock_guard lock(MapMutex());
        auto it = DeviceMap().find(n);
        if (it != DeviceMap().end()) return it->second;
    }
    // With no mapping, "COM12" looks up VANTORO_COM12 and, if that is unset or empty, gives
    // /dev/ttyS11.
    const std::string var = "VANTORO_COM" + std::to_string(n);
    if (const char* env = std::getenv(var.c_str()); env && *env) return env;
    return "/dev/ttyS" + std::to_string(n - 1);
}

// Takes effect at the next Open; a port already open stays on its device.
void SetComPortDevice(int number, std::string devicePath) {
    std::lock_guard lock(MapMutex());
    if (devicePath.empty())
        DeviceMap().erase(number);
    else
        DeviceMap()[number] = std::move(devicePath);
}

bool SerialPort::Open(std::string_view portName, int* errorCode) {
    if (fd_ >= 0) return false;
    const std::string device = ComPortDevice(portName);
    if (device.empty()) {
        if (errorCode) *errorCode = ENOENT;
        return false;
    }
    // O_NONBLOCK keeps the open from waiting for a carrier and makes a full output queue show up
    // as EAGAIN, which Write relies on.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errorCode) *errorCode = errno;
        return false;
    }
    // Not shared: a lock every opener of ours takes, and the terminal's exclusive mode
    // against other programs.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errorCode) *errorCode = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return false;
    }
    if (!SetUpLine(fd)) {
        // Read errno before the close, which may overwrite it.
        if (errorCode) *errorCode = errno;
        ::close(fd);
        return false;
    }
    ::ioctl(fd, TIOCEXCL);
    // Stored only after every check has passed, so a failed Open leaves the object closed and it
    // can be tried again.
    fd_ = fd;
    return true;
}

bool SerialPort::Write(const void* data, size_t count) {
    if (fd_ < 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // One deadline covers the whole call, however many partial writes it takes. On false, the
    // first `done` bytes may already have gone out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
    return true;
}

size_t SerialPort::Read(void* buffer, size_t count) {
    if (fd_ < 0 || count == 0) return 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, count);
        if (n > 0) return static_cast<size_t>(n);
        if (n < 0 && errno == EINTR) continue;
        // No data yet, end of file and a read error all come back as 0.
        return 0;
    }
}

void SerialPort::Close() {
    if (fd_ < 0) return;
    ::tcflush(fd_, TCIOFLUSH);
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    // Makes a second Close, such as the destructor's, do nothing.
    fd_ = -1;
}

}  // namespace vantoro
