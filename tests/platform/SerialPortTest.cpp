/*
 * Checks how port names become device paths, which line settings a port gets, and how an open port
 * carries bytes. The name and settings tests need no device, while the PseudoTerminal tests open a
 * port on one end of a pseudo-terminal and play the connected device on the other. Device
 * overrides and environment variables belong to the whole process, so the tests clear what they
 * set, or a later test would open the wrong device.
 */
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "platform/SerialPort.h"

using namespace vantoro;

TEST(SerialPort, PortNamesMapToDevices) {
    ::unsetenv("VANTORO_COM2");
    ::unsetenv("VANTORO_COM9");
    SetComPortDevice(9, "");
    EXPECT_EQ(ComPortDevice("Com2"), "/dev/ttyS1");
    EXPECT_EQ(ComPortDevice("COM1"), "/dev/ttyS0");
    ::setenv("VANTORO_COM9", "/dev/ttyUSB0", 1);
    EXPECT_EQ(ComPortDevice("com9"), "/dev/ttyUSB0");
    // A device set by the program wins over the environment variable; setting an empty one
    // uncovers the variable again, and without either the name falls back to /dev/ttyS with the
    // number less one.
    SetComPortDevice(9, "/dev/pts/77");
    EXPECT_EQ(ComPortDevice("Com9"), "/dev/pts/77");
    SetComPortDevice(9, "");
    EXPECT_EQ(ComPortDevice("Com9"), "/dev/ttyUSB0");
    ::unsetenv("VANTORO_COM9");
    // The whole name must be "Com" in any case plus a plain number: 0 and 256 are out of range,
    // and a sign, a trailing space or a trailing letter spoils it.
    for (const char* bad : {"", "Com", "Com0", "Com256", "Com-1", "Com+1", "Com1 ", "Cam1", "LPT1", "Com1x"})
        EXPECT_EQ(ComPortDevice(bad), "") << bad;
}

// The driver's parity (on or off, odd, even, mark or space) is kept; only checking is off.
TEST(SerialPort, LineKeepsTheDriversParityAndChecksNone) {
    // The last entry has the odd flag without parity enabled: the flag must survive even when it
    // has no effect.
    const tcflag_t parities[] = {0, PARENB, PARENB | PARODD, PARENB | CMSPAR, PARENB | PARODD | CMSPAR, PARODD};
    for (const tcflag_t parity : parities) {
        SCOPED_TRACE(parity);
        termios driver{};
        // Every setting starts out opposite to the one expected, so a check below passes only if
        // SerialLineSettings changed it; parity alone must come through as it was.
        driver.c_cflag = CS7 | CSTOPB | CRTSCTS | parity;
        driver.c_iflag = INPCK | IXON | IXOFF | IXANY | ICRNL | ISTRIP;
        driver.c_lflag = ICANON | ECHO | ISIG;
        driver.c_oflag = OPOST;
        driver.c_cc[VMIN] = 1;
        driver.c_cc[VTIME] = 5;
        ::cfsetispeed(&driver, B9600);
        ::cfsetospeed(&driver, B9600);
        const termios line = SerialLineSettings(driver);
        EXPECT_EQ(line.c_cflag & (PARENB | PARODD | CMSPAR), parity);
        EXPECT_EQ(line.c_iflag & INPCK, 0u);
        EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(line.c_cflag & (CSTOPB | CRTSCTS), 0u);
        EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
        EXPECT_EQ(line.c_iflag & (IXON | IXOFF | IXANY | ICRNL | ISTRIP), 0u);
        EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(line.c_oflag & OPOST, 0u);
        // With canonical mode off, zero for both means a read returns at once with whatever is
        // queued, possibly nothing. The driver's 1 and 5 would make it wait for a first byte.
        EXPECT_EQ(line.c_cc[VMIN], 0);
        EXPECT_EQ(line.c_cc[VTIME], 0);
        EXPECT_EQ(::cfgetispeed(&line), B38400);
        EXPECT_EQ(::cfgetospeed(&line), B38400);
    }
}

// Gives each test a fresh pseudo-terminal whose port side is reachable as Com4. The test holds the
// master side: what it writes there the port reads, and what the port writes arrives there.
class PseudoTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        // The port side can be opened only after grantpt and unlockpt, so both come before its
        // name is handed out.
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        SetComPortDevice(4, ::ptsname(master));
    }
    void TearDown() override {
        SetComPortDevice(4, "");
        // TearDown also runs when SetUp failed, and then master may still be -1.
        if (master >= 0) ::close(master);
    }

    // Reads from the master side until `count` bytes came or a generous bound passed.
    std::string ReadMaster(size_t count) {
        std::string got;
        while (got.size() < count) {
            pollfd p{master, POLLIN, 0};
            // The five seconds apply to each wait, not to the whole read. On a timeout the bytes
            // so far are returned, and the caller's comparison shows what is missing.
            if (::poll(&p, 1, 5000) <= 0) break;
            char buf[64];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }

    static std::string ReadPort(SerialPort& port, size_t count) {
        std::string got;
        // Read does not wait for data, so it is polled: up to 500 rounds with 10 ms pauses give
        // about five seconds before a short result is returned.
        for (int i = 0; i < 500 && got.size() < count; ++i) {
            char buf[64];
            const size_t n = port.Read(buf, sizeof buf);
            if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            got.append(buf, n);
        }
        return got;
    }

    int master = -1;
};

TEST_F(PseudoTerminal, LineIsRaw38400EightNoneOne) {
    SerialPort port;
    int error = 0;
    ASSERT_TRUE(port.Open("Com4", &error)) << error;
    termios tio{};
    ASSERT_EQ(::tcgetattr(master, &tio), 0);  // the master reports the port side's settings
    EXPECT_EQ(::cfgetispeed(&tio), B38400);
    EXPECT_EQ(::cfgetospeed(&tio), B38400);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
}

// On a real line: the parity the terminal had stays (a pseudo-terminal keeps only the odd
// flag) and parity checking is off.
TEST_F(PseudoTerminal, OpenKeepsTheParityAndTurnsCheckingOff) {
    // The settings belong to the terminal, not to this descriptor, and outlast its closing because
    // the master stays open. Open then finds them as a driver's earlier state.
    const int side = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(side, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(side, &before), 0);
    before.c_cflag |= PARODD;
    before.c_iflag |= INPCK;
    ASSERT_EQ(::tcsetattr(side, TCSANOW, &before), 0);
    ::close(side);
    SerialPort port;
    ASSERT_TRUE(port.Open("Com4"));
    termios tio{};
    ASSERT_EQ(::tcgetattr(master, &tio), 0);
    EXPECT_NE(tio.c_cflag & PARODD, 0u);
    EXPECT_EQ(tio.c_iflag & INPCK, 0u);
}

TEST_F(PseudoTerminal, BytesPassUnchangedBothWaysAndReadsNeverWait) {
    SerialPort port;
    ASSERT_TRUE(port.Open("Com4"));
    char buf[8];
    EXPECT_EQ(port.Read(buf, sizeof buf), 0u) << "nothing queued: returns at once";

    // Command codes and bytes a cooked terminal would change or act on.
    const std::string command("\xA0\x00\x0A\x0D\x11\x13\x03\x7F", 8);
    ASSERT_TRUE(port.Write(command.data(), command.size()));
    EXPECT_EQ(ReadMaster(command.size()), command);

    const std::string reply("\xA4\x0D\x0A\x00\x13\x11\x04\xFF\x1A", 9);
    ASSERT_EQ(::write(master, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
    EXPECT_EQ(ReadPort(port, reply.size()), reply);
    EXPECT_EQ(port.Read(buf, sizeof buf), 0u);
}

TEST_F(PseudoTerminal, OnePortOpenAtATimeAndClosedPortDoesNothing) {
    SerialPort port;
    ASSERT_TRUE(port.Open("Com4"));
    EXPECT_FALSE(port.Open("Com4")) << "already open";
    SerialPort other;
    int error = 0;
    EXPECT_FALSE(other.Open("Com4", &error)) << "not shared";
    // The device exists, so the error must say it is in use, not that it is missing.
    EXPECT_EQ(error, EBUSY);

    port.Close();
    char buf[4] = {1, 2, 3, 4};
    EXPECT_FALSE(port.Write(buf, sizeof buf));
    EXPECT_EQ(port.Read(buf, sizeof buf), 0u);
    port.Close();  // closing twice is harmless
    EXPECT_TRUE(other.Open("Com4")) << "free again after close";
}

TEST(SerialPort, MissingDeviceOrBadNameFailsWithTheSystemError) {
    SetComPortDevice(5, "/nonexistent/ttyX");
    SerialPort port;
    int error = 0;
    EXPECT_FALSE(port.Open("Com5", &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Open("Printer", &error));
    // Opening succeeds here and only the terminal calls fail, so Open must report failure for that
    // later step too.
    SetComPortDevice(5, "/dev/null");  // opens, but is no serial line
    EXPECT_FALSE(port.Open("Com5", &error));
    EXPECT_EQ(error, ENOTTY);
    SetComPortDevice(5, "");
}
