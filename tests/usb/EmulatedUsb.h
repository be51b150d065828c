#pragma once
// Test side: laser controllers that exist only in a umockdev test bed, so that the real
// libusb and the program's USB backend run unchanged against them (the test program runs
// under umockdev-wrapper, which sends sysfs, /dev/bus/usb, uevents and usbdevfs ioctls to the
// test bed).
//
// Bus 1 has a root hub; a device is plugged into one of its ports. Each device answers the
// usbdevfs requests libusb makes: capabilities, claim and release, and URBs (control and bulk)
// completed through the reap requests. Every control and bulk transfer is recorded in the
// order it arrived. A device can fail its next bulk transfer, hold its bulk transfers until
// released, and be unplugged while a transfer is in flight (the transfer ends as on a real
// disconnect, every later request fails with ENODEV).
//
//   EmulatedUsb& usb = EmulatedUsb::Get();   // before libusb's first use in the process
//   if (!usb.Usable()) GTEST_SKIP() << usb.WhyUnusable();
//   usb.Plug(2);                              // a controller in port 2, "add" uevent
//   ... the backend talks to it ...
//   usb.Transfers(2);                         // what reached it
//   usb.Unplug(2);
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "output/devices/EzUsbControl.h"

namespace vantoro::test {

// One transfer that reached an emulated device.
struct UsbTransfer {
    char Kind = 0;                // 'C' control, 'B' bulk
    std::uint8_t RequestType = 0; // control: the setup packet
    std::uint8_t Request = 0;
    std::uint16_t Value = 0;
    std::uint16_t Index = 0;
    std::uint8_t Endpoint = 0;    // bulk: the endpoint address; control: 0
    std::vector<std::uint8_t> Bytes;  // the data stage (control) or the data (bulk)
    friend bool operator==(const UsbTransfer&, const UsbTransfer&) = default;
};
std::ostream& operator<<(std::ostream& out, const UsbTransfer& t);

// The bulk OUT endpoints of the controller's interface 0, in descriptor order (pipes 0, 1).
inline constexpr std::uint8_t kControllerEndpoints[2] = {0x02, 0x06};

class EmulatedUsb {
public:
    // The test bed of this process, made at first use (set UMOCKDEV_DIR before libusb starts).
    static EmulatedUsb& Get();

    // False when the test bed cannot stand in for the system (not run under umockdev-wrapper,
    // or libusb does not see the emulated root hub); WhyUnusable says why.
    bool Usable() const { return usable_; }
    const std::string& WhyUnusable() const { return why_; }

    // Plugs a device into `port` of bus 1 and announces it by an "add" uevent: by default a
    // controller (vendor 0x9999, product 0x6666, one interface with two bulk OUT endpoints).
    void Plug(int port, std::uint16_t vendor = kControllerVendorId, std::uint16_t product = kControllerProductId);
    // Removes the device in `port`: a transfer in flight ends with ESHUTDOWN, every later
    // request on an open handle fails with ENODEV; then the "remove" uevent.
    void Unplug(int port);
    // Unplugs every device plugged in.
    void UnplugAll();

    // The device descriptor a device of these identifiers reports.
    static DeviceDescriptor Descriptor(std::uint16_t vendor = kControllerVendorId,
                                       std::uint16_t product = kControllerProductId);

    // Transfers that reached the device in `port` (this plug-in and earlier ones), in order.
    std::vector<UsbTransfer> Transfers(int port) const;
    // Bulk transfers only.
    std::vector<UsbTransfer> BulkTransfers(int port) const;
    void ClearTransfers();

    // The next bulk transfer to the device in `port` stalls (EPIPE).
    void FailNextBulk(int port);
    // While held, bulk transfers to `port` are taken (recorded) but not completed.
    void HoldBulk(int port, bool hold);
    // Waits until a bulk transfer to `port` is being held; false after `patience`.
    bool WaitForHeldBulk(int port, std::chrono::milliseconds patience);

    // Waits until `done` holds, false after `patience` (checks every millisecond).
    template <class Done>
    static bool WaitUntil(Done done, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            SleepMs(1);
        }
        return true;
    }

    struct Impl;

private:
    EmulatedUsb();
    static void SleepMs(int ms);

    std::unique_ptr<Impl> impl_;
    bool usable_ = false;
    std::string why_;
};

}  // namespace vantoro::test
