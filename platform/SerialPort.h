#pragma once
// A serial port named "ComN", on a device path chosen per number: by SetComPortDevice, else
// by the environment variable VANTORO_COM<N>, else /dev/ttyS<N-1>. The line is 38400 baud,
// 8 data bits, the driver's parity with parity checking off, one stop bit, no flow control,
// DTR off, raw bytes both ways. Reads never wait; a write gives up after 5 seconds.
#include <cstddef>
#include <string>
#include <string_view>
#include <termios.h>

namespace vantoro {

// The device path for a port name ("Com1", "COM12", any letter case), or "" when the name is
// not "Com" followed by a number from 1 to 255.
std::string ComPortDevice(std::string_view portName);
// Maps "Com<number>" to `devicePath`; an empty path removes the mapping.
void SetComPortDevice(int number, std::string devicePath);

// The line settings the port sets, made from those the driver reports: raw bytes both ways,
// 38400 baud, 8 data bits, one stop bit, receiver on, modem status lines and flow control
// off, reads that return at once. The parity the driver has set (on or off, odd, even, mark
// or space) is kept; only the parity checking of received bytes is turned off.
termios SerialLineSettings(const termios& driver);

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort() { Close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the named port for reading and writing, for this program alone (a second open of
    // the same device fails). False when this port is already open, the name is not a port
    // name, or the device cannot be opened or set up; `errorCode` then receives the system
    // error number (unchanged when already open).
    bool Open(std::string_view portName, int* errorCode = nullptr);
    bool IsOpen() const { return fd_ >= 0; }

    // True only when the port is open and all `count` bytes were written within 5 seconds.
    bool Write(const void* data, size_t count);
    // One read of up to `count` of the bytes already received; 0 when closed or none.
    size_t Read(void* buffer, size_t count);
    // Drops anything queued either way and closes the device; nothing when not open.
    void Close();

private:
    int fd_ = -1;
};

}  // namespace vantoro
