/*
 * Plays the kernel's side of a USB bus, so that code using libusb talks to devices that exist only
 * in a umockdev test bed. Plugging a device adds its sysfs entry and node to the bed and attaches
 * an ioctl handler; libusb's requests on that node then arrive in Impl::Handle. A submitted URB is
 * copied, recorded under its port and queued as done or held, and a later reap hands its result
 * back. The test steers failures, holds and disconnects and reads the records from its own thread,
 * so both sides share their state under one mutex.
 */
#include "usb/EmulatedUsb.h"

#include <libusb.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <umockdev.h>

#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace vantoro::test {

// Prints a transfer for test messages. The setup fields are formatted with snprintf, which leaves
// the stream's own number format alone. At most 16 data bytes are shown, in decimal: a 20-byte
// bulk transfer ends in " ... (20 bytes)]".
std::ostream& operator<<(std::ostream& out, const UsbTransfer& t) {
    if (t.Kind == 'C') {
        char setup[64];
        std::snprintf(setup, sizeof setup, "control type=%02x req=%02x value=%04x index=%04x", t.RequestType,
                      t.Request, t.Value, t.Index);
        out << setup;
    } else {
        out << "bulk ep=" << int(t.Endpoint);
    }
    out << " [";
    // The int casts matter: a uint8_t written to a stream comes out as a character, not as a
    // number.
    for (std::size_t i = 0; i < t.Bytes.size() && i < 16; ++i) out << (i ? " " : "") << int(t.Bytes[i]);
    if (t.Bytes.size() > 16) out << " ... (" << t.Bytes.size() << " bytes)";
    return out << "]";
}

namespace {

// What libusb is told the kernel can do, which decides how it submits. Bulk continuation makes it
// mark the later pieces of a long transfer, which Submit relies on to join them; reaping after a
// disconnect is what Handle still permits on a device that is gone.
constexpr unsigned kCapabilities = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION |
                                   USBDEVFS_CAP_NO_PACKET_SIZE_LIM | USBDEVFS_CAP_REAP_AFTER_DISCONNECT;

// Two upper-case digits per byte with no separator, the form umockdev takes for binary attributes:
// {18, 1} becomes "1201". The third char of the buffer holds snprintf's terminator.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char pair[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        text += pair;
    }
    return text;
}

// Low byte first, as USB descriptors store 16-bit numbers: 64 becomes 40 00 in hex.
void Append16(std::vector<std::uint8_t>& bytes, unsigned value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The sysfs "descriptors" attribute of a device: its device descriptor, then its active
// configuration with interface 0 and the given endpoints (bulk for OUT, interrupt for IN).
std::vector<std::uint8_t> SysfsDescriptors(const DeviceDescriptor& device, std::uint8_t interfaceClass,
                                           const std::vector<std::uint8_t>& endpoints) {
    std::vector<std::uint8_t> bytes(device.begin(), device.end());
    // Configuration and interface descriptors take 9 bytes each and an endpoint 7, so two
    // endpoints give 32. The number must match the bytes appended below, because a parser uses it
    // to find the end of the configuration.
    const unsigned total = 9 + 9 + 7 * static_cast<unsigned>(endpoints.size());
    bytes.insert(bytes.end(), {9, 2});
    Append16(bytes, total);
    // One interface, configuration value 1, no name string, bus powered, 50 units of 2 mA. The
    // value 1 has to agree with the bConfigurationValue attribute in the device records.
    bytes.insert(bytes.end(), {1, 1, 0, 0x80, 50});
    bytes.insert(bytes.end(), {9, 4, 0, 0, static_cast<std::uint8_t>(endpoints.size()), interfaceClass, 0, 0, 0});
    for (std::uint8_t endpoint : endpoints) {
        // Bit 7 of an endpoint address gives the direction: 0x81 is IN and becomes an interrupt
        // endpoint (type 3) with interval 12, while 0x02 is OUT and becomes a bulk endpoint (type
        // 2) with interval 0.
        const bool in = (endpoint & 0x80) != 0;
        bytes.insert(bytes.end(), {7, 5, endpoint, static_cast<std::uint8_t>(in ? 3 : 2)});
        Append16(bytes, 64);
        bytes.push_back(in ? 12 : 0);
    }
    return bytes;
}

// A URB taken by a device and not reaped yet.
struct Urb {
    gulong ClientAddress = 0;  // where the client keeps its struct usbdevfs_urb
    // Zero for success or a negative errno, the form the kernel uses in usbdevfs_urb.status.
    int Status = 0;
    int ActualLength = 0;
};

}  // namespace

// The state behind the public methods. Mutex guards the maps, the address counter and the devices'
// claims and queues, since ioctl handlers and the test's calls can run on different threads.
struct EmulatedUsb::Impl {
    struct Device {
        // Leads from the signal's user data, which is only the device, back to the shared state.
        Impl* Owner = nullptr;
        int Port = 0;
        std::string SysPath;
        std::string Node;  // /dev/bus/usb/001/NNN
        UMockdevIoctlBase* Handler = nullptr;
        // Set by Unplug and not cleared again: plugging into the same port creates another Device.
        bool Gone = false;
        // The opening (client) that has claimed interface 0; claiming is exclusive, as in
        // the kernel, until it releases the interface or closes.
        UMockdevIoctlClient* Claimant = nullptr;
        std::deque<Urb> Done;  // completed, to be reaped in order
        // Bulk URBs accepted while the port is on hold. They leave for Done when the hold ends,
        // the client discards them or the device is unplugged.
        std::vector<Urb> Held;
    };

    UMockdevTestbed* Bed = nullptr;
    mutable std::mutex Mutex;
    // Signalled after a submit and an unplug; WaitForHeldBulk sleeps on it.
    std::condition_variable Changed;
    std::map<int, Device*> Present;                   // port -> the device plugged in there
    std::vector<std::unique_ptr<Device>> Every;       // kept: handlers may still refer to them
    // Kept by port and not by device, so the list outlives an unplug and goes on with the next
    // device there until ClearTransfers.
    std::map<int, std::vector<UsbTransfer>> Record;   // port -> transfers in order
    // Also by port, so a test can arm them before it plugs the device in. Unplug resets both.
    std::map<int, bool> FailNext, Hold;
    // Address 1 belongs to the root hub. Numbers are not reused, so a device plugged in again gets
    // a new node, as on a real bus.
    int NextAddress = 2;

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
        auto* device = static_cast<Device*>(data);
        device->Owner->Handle(*device, client);
        // TRUE tells umockdev that the request is dealt with; the answer itself goes out through
        // umockdev_ioctl_client_complete.
        return TRUE;
    }

    // Dispatches one usbdevfs request. Each path must complete the client exactly once, or the
    // caller's ioctl would stay blocked. Mutex is held from here on, so Claim, Submit and Reap run
    // under it and must not lock it again.
    void Handle(Device& device, UMockdevIoctlClient* client) {
        const gulong request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        std::unique_lock lock(Mutex);
        // After a disconnect only reaping what completed is still possible.
        if (device.Gone && request != USBDEVFS_REAPURBNDELAY && request != USBDEVFS_REAPURB) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return;
        }
        switch (request) {
            case USBDEVFS_GET_CAPABILITIES: {
                // The ioctl's argument is a pointer; resolving it gives the client's memory behind
                // it, or null when it cannot be reached. The result is a reference that has to be
                // dropped.
                UMockdevIoctlData* caps = umockdev_ioctl_data_resolve(arg, 0, sizeof(std::uint32_t), nullptr);
                if (caps == nullptr) return umockdev_ioctl_client_complete(client, -1, EFAULT);
                const std::uint32_t value = kCapabilities;
                std::memcpy(caps->data, &value, sizeof value);
                g_object_unref(caps);
                return umockdev_ioctl_client_complete(client, 0, 0);
            }
            case USBDEVFS_CLAIMINTERFACE:
            case USBDEVFS_DISCONNECT_CLAIM:
                if (!Claim(device, client)) return umockdev_ioctl_client_complete(client, -1, EBUSY);
                return umockdev_ioctl_client_complete(client, 0, 0);
            case USBDEVFS_RELEASEINTERFACE:
                // Only the opening that holds the claim can release it; releasing an unclaimed
                // interface fails as well.
                if (device.Claimant != client) return umockdev_ioctl_client_complete(client, -1, EINVAL);
                device.Claimant = nullptr;
                return umockdev_ioctl_client_complete(client, 0, 0);
            case USBDEVFS_CLEAR_HALT:
                // Nothing to undo: an injected failure ends one URB with -EPIPE and leaves no
                // halted state on the endpoint.
                return umockdev_ioctl_client_complete(client, 0, 0);
            case USBDEVFS_IOCTL:  // asks a kernel driver to bind again: none here
                return umockdev_ioctl_client_complete(client, -1, ENODATA);
            case USBDEVFS_SUBMITURB: return Submit(device, client, arg);
            case USBDEVFS_REAPURB:
            case USBDEVFS_REAPURBNDELAY: return Reap(device, client, arg);
            case USBDEVFS_DISCARDURB: {
                gulong address = 0;
                // Here the argument is the URB's address itself, not a pointer to it, so it is
                // read directly instead of being resolved.
                std::memcpy(&address, arg->data, sizeof address);
                for (auto it = device.Held.begin(); it != device.Held.end(); ++it) {
                    if (it->ClientAddress != address) continue;
                    // A discarded URB still has to be reaped, so it moves to Done with -ENOENT.
                    // One that is already in Done is not found in Held and gets EINVAL below; its
                    // own result stays queued.
                    device.Done.push_back({address, -ENOENT, 0});
                    device.Held.erase(it);
                    return umockdev_ioctl_client_complete(client, 0, 0);
                }
                return umockdev_ioctl_client_complete(client, -1, EINVAL);
            }
            default: return umockdev_ioctl_client_complete(client, -1, ENOTTY);
        }
    }

    // Claims interface 0 for `client`; false when another opening holds it.
    bool Claim(Device& device, UMockdevIoctlClient* client) {
        // Claiming again is harmless, which Submit needs: it claims before each bulk URB, also
        // after an explicit claim.
        if (device.Claimant == client) return true;
        if (device.Claimant != nullptr) return false;
        device.Claimant = client;
        // The mark on the client keeps the signal connected once per opening; without it, each
        // claim after a release would add another handler.
        if (!g_object_get_data(G_OBJECT(client), "vantoro-watched")) {
            g_object_set_data(G_OBJECT(client), "vantoro-watched", &device);
            g_signal_connect(client, "notify::connected", G_CALLBACK(&Impl::OnConnectedChanged), &device);
        }
        return true;
    }

    // A closed opening lets go of its claim.
    static void OnConnectedChanged(GObject* object, GParamSpec*, gpointer data) {
        auto* device = static_cast<Device*>(data);
        auto* client = reinterpret_cast<UMockdevIoctlClient*>(object);
        if (umockdev_ioctl_client_get_connected(client)) return;
        // This callback takes the mutex itself, so it must not be reached while the same thread
        // holds it.
        std::lock_guard lock(device->Owner->Mutex);
        // The claim may have been released and taken by another opening by now, which must keep
        // it.
        if (device->Claimant == client) device->Claimant = nullptr;
    }

    // Takes a URB from the client: copies it and its data, records the transfer and queues the
    // outcome. Success of the ioctl only means that the URB was accepted; status and length follow
    // through Reap. A transfer that ends with -EPIPE is recorded too.
    void Submit(Device& device, UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        UMockdevIoctlData* urbData = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
        if (urbData == nullptr) return umockdev_ioctl_client_complete(client, -1, EFAULT);
        usbdevfs_urb urb;
        std::memcpy(&urb, urbData->data, sizeof urb);
        // The address identifies the URB for later discards and reaps. It must be read before
        // urbData is released.
        const gulong address = urbData->client_addr;
        std::vector<std::uint8_t> bytes;
        // An empty transfer has no buffer to resolve and goes on with no bytes.
        if (urb.buffer_length > 0) {
            UMockdevIoctlData* buffer =
                umockdev_ioctl_data_resolve(urbData, offsetof(usbdevfs_urb, buffer), urb.buffer_length, nullptr);
            if (buffer == nullptr) {
                g_object_unref(urbData);
                return umockdev_ioctl_client_complete(client, -1, EFAULT);
            }
            bytes.assign(buffer->data, buffer->data + urb.buffer_length);
            g_object_unref(buffer);
        }
        g_object_unref(urbData);

        UsbTransfer transfer;
        // The length is taken now because a bulk transfer moves the bytes away below.
        Urb taken{address, 0, static_cast<int>(bytes.size())};
        if (urb.type == USBDEVFS_URB_TYPE_CONTROL) {
            // A control URB's buffer starts with the 8-byte setup packet, and its data follows.
            if (bytes.size() < 8) return umockdev_ioctl_client_complete(client, -1, EINVAL);
            transfer.Kind = 'C';
            transfer.RequestType = bytes[0];
            transfer.Request = bytes[1];
            // Setup fields are low byte first: 34 12 in hex gives 0x1234.
            transfer.Value = static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8);
            transfer.Index = static_cast<std::uint16_t>(bytes[4] | bytes[5] << 8);
            const unsigned length = bytes[6] | bytes[7] << 8;
            // Bit 7 of the request type asks for data from the device. Otherwise the buffer must
            // be exactly setup plus announced data: a length of 10 needs 18 bytes.
            if ((transfer.RequestType & 0x80) != 0 || bytes.size() != 8 + length) {
                taken.Status = -EPIPE;  // no request of the controller reads data back
                taken.ActualLength = 0;
            } else {
                transfer.Bytes.assign(bytes.begin() + 8, bytes.end());
                // As in the kernel, the setup packet does not count: those 18 bytes report 10.
                taken.ActualLength = static_cast<int>(length);
            }
        } else if (urb.type == USBDEVFS_URB_TYPE_BULK) {
            // The kernel claims the interface for an opening that uses it unclaimed, and
            // refuses the transfer while another opening has it.
            if (!Claim(device, client)) return umockdev_ioctl_client_complete(client, -1, EBUSY);
            transfer.Kind = 'B';
            transfer.Endpoint = urb.endpoint;
            transfer.Bytes = std::move(bytes);
            // Reads and clears the flag in one step, so just one URB fails. For a transfer sent in
            // pieces that is a single piece. Its data stays in the record, though the client is
            // told that 0 bytes went out.
            if (std::exchange(FailNext[device.Port], false)) {
                taken.Status = -EPIPE;
                taken.ActualLength = 0;
            }
        } else {
            return umockdev_ioctl_client_complete(client, -1, EINVAL);
        }
        // libusb sends a long transfer as pieces, each after the first marked as continuing
        // it; the controller sees one stream of packets, recorded as one transfer.
        auto& record = Record[device.Port];
        // Pieces of 16384, 16384 and 7232 bytes become one record of 40000. If the record was
        // cleared, or its last entry is a control transfer or for another endpoint, the piece
        // starts a new entry.
        const bool continues = transfer.Kind == 'B' && (urb.flags & USBDEVFS_URB_BULK_CONTINUATION) != 0 &&
                               !record.empty() && record.back().Kind == 'B' &&
                               record.back().Endpoint == transfer.Endpoint;
        if (continues) {
            record.back().Bytes.insert(record.back().Bytes.end(), transfer.Bytes.begin(), transfer.Bytes.end());
        } else {
            record.push_back(std::move(transfer));
        }
        // Failed transfers are not held back; they complete at once even during a hold. A held one
        // is already recorded, so Transfers shows it before the client sees it finish.
        if (urb.type == USBDEVFS_URB_TYPE_BULK && Hold[device.Port] && taken.Status == 0) {
            device.Held.push_back(taken);
        } else {
            device.Done.push_back(taken);
        }
        Changed.notify_all();
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    // Gives the client its oldest finished URB. With none, the answer is EAGAIN at once, for the
    // blocking request too, or ENODEV once the device is gone; so results left at an unplug are
    // delivered before the client learns of the disconnect.
    void Reap(Device& device, UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        if (device.Done.empty()) {
            return umockdev_ioctl_client_complete(client, -1, device.Gone ? ENODEV : EAGAIN);
        }
        // A copy: the entry is removed only after both addresses resolve, so a reap that fails
        // with EFAULT loses no result.
        const Urb done = device.Done.front();
        // The argument points at the client's pointer: make it point at the URB, and give the
        // URB its result.
        UMockdevIoctlData* pointer = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), nullptr);
        if (pointer == nullptr) return umockdev_ioctl_client_complete(client, -1, EFAULT);
        // Must come before the next resolve, which follows the address written here to reach the
        // client's URB.
        std::memcpy(pointer->data, &done.ClientAddress, sizeof done.ClientAddress);
        UMockdevIoctlData* urbData = umockdev_ioctl_data_resolve(pointer, 0, sizeof(usbdevfs_urb), nullptr);
        if (urbData == nullptr) {
            g_object_unref(pointer);
            return umockdev_ioctl_client_complete(client, -1, EFAULT);
        }
        auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
        urb->status = done.Status;
        urb->actual_length = done.ActualLength;
        g_object_unref(urbData);
        g_object_unref(pointer);
        device.Done.pop_front();
        umockdev_ioctl_client_complete(client, 0, 0);
    }
};

// One instance for the process, since the test bed is shared by its tests. It is created on the
// first call and its destructor does not run.
EmulatedUsb& EmulatedUsb::Get() {
    static EmulatedUsb* const usb = new EmulatedUsb();  // lives to the end of the process
    return *usb;
}

void EmulatedUsb::SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// An 18-byte USB 1.1 device descriptor with vendor-specific class, 64-byte control packets and one
// configuration. The identifiers go in low byte first: vendor 0x1234 becomes 34 12.
DeviceDescriptor EmulatedUsb::Descriptor(std::uint16_t vendor, std::uint16_t product) {
    return {18,   1,    0x10, 0x01, 0xFF, 0xFF, 0xFF, 64,
            static_cast<std::uint8_t>(vendor & 0xFF), static_cast<std::uint8_t>(vendor >> 8),
            static_cast<std::uint8_t>(product & 0xFF), static_cast<std::uint8_t>(product >> 8),
            0x01, 0x00, 0, 0, 0, 1};
}

// Builds the bed and checks step by step that libusb really sees it. A failed step does not throw:
// it leaves the reason in why_ and returns before usable_ is set, and Plug then refuses to work.
EmulatedUsb::EmulatedUsb() : impl_(std::make_unique<Impl>()) {
    impl_->Bed = umockdev_testbed_new();
    if (!umockdev_in_mock_environment()) {
        why_ = "not running under umockdev-wrapper (libumockdev-preload is not loaded)";
        return;
    }
    // The root hub of bus 1.
    const DeviceDescriptor hub = {18, 1, 0x00, 0x02, 9, 0, 1, 64, 0x6B, 0x1D, 0x02, 0x00, 0x05, 0x06, 0, 0, 0, 1};
    // In umockdev's format P is the path below /sys, N the node below /dev, E a udev property, A a
    // text attribute and H a binary one in hex. The identifiers appear in several of these and
    // must agree with the descriptor's bytes.
    const std::string record =
        "P: /devices/pci0000:00/0000:00:14.0/usb1\n"
        "N: bus/usb/001/001\n"
        "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=/dev/bus/usb/001/001\n"
        "E: BUSNUM=001\nE: DEVNUM=001\nE: PRODUCT=1d6b/2/506\n"
        "A: busnum=1\nA: devnum=1\nA: speed=480\nA: bConfigurationValue=1\nA: bNumConfigurations=1\n"
        "A: idVendor=1d6b\nA: idProduct=0002\nA: dev=189:0\n"
        "H: descriptors=" + Hex(SysfsDescriptors(hub, 9, {0x81})) + "\n";
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(impl_->Bed, record.c_str(), &error)) {
        why_ = std::string("umockdev cannot add the root hub: ") + (error ? error->message : "?");
        if (error) g_error_free(error);
        return;
    }
    // Does libusb see the test bed instead of the system?
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0) {
        why_ = "libusb cannot start under umockdev";
        return;
    }
    libusb_device** list = nullptr;
    // Negative on an error; then the loop is skipped, there is no list to free, and the hub counts
    // as not seen.
    const ssize_t count = libusb_get_device_list(context, &list);
    bool hubSeen = false;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor d{};
        if (libusb_get_device_descriptor(list[i], &d) == 0 && d.idVendor == 0x1D6B &&
            libusb_get_bus_number(list[i]) == 1)
            hubSeen = true;
    }
    if (count >= 0) libusb_free_device_list(list, 1);
    libusb_exit(context);
    if (!hubSeen) {
        why_ = "libusb does not list the emulated root hub under umockdev";
        return;
    }
    usable_ = true;
}

// Connects a device in an order that matters: node and ioctl handler first, then the entry in
// Present, and the "add" event last, so that a listener woken by the event can open the device at
// once. Throws when the bus is unusable, the port is taken or umockdev refuses.
void EmulatedUsb::Plug(int port, std::uint16_t vendor, std::uint16_t product) {
    if (!usable_) throw std::logic_error("the emulated USB is not usable");
    Impl& d = *impl_;
    auto device = std::make_unique<Impl::Device>();
    device->Owner = &d;
    device->Port = port;
    int address;
    {
        std::lock_guard lock(d.Mutex);
        if (d.Present.count(port)) throw std::logic_error("port already in use");
        address = d.NextAddress++;
    }
    char node[64], number[8];
    // Three digits, as usbfs names its nodes: address 2 gives bus/usb/001/002.
    std::snprintf(number, sizeof number, "%03d", address);
    std::snprintf(node, sizeof node, "bus/usb/001/%s", number);
    device->Node = std::string("/dev/") + node;
    device->SysPath = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-" + std::to_string(port);
    // The first four characters, "/sys", are cut because P is relative to it. The minor number on
    // bus 1 is the address less one: address 2 is 189:1, next to the hub's 189:0.
    const std::string record =
        "P: " + device->SysPath.substr(4) + "\n" +
        "N: " + node + "\n" +
        "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=" + device->Node + "\n" +
        "E: BUSNUM=001\nE: DEVNUM=" + number + "\n" +
        "A: busnum=1\nA: devnum=" + std::to_string(address) + "\nA: speed=12\n" +
        "A: bConfigurationValue=1\nA: bNumConfigurations=1\nA: devpath=" + std::to_string(port) + "\n" +
        "A: dev=189:" + std::to_string(address - 1) + "\n" +
        "H: descriptors=" +
        Hex(SysfsDescriptors(Descriptor(vendor, product), 0xFF,
                             {kControllerEndpoints[0], kControllerEndpoints[1]})) + "\n";
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(d.Bed, record.c_str(), &error)) {
        std::string message = error ? error->message : "?";
        if (error) g_error_free(error);
        throw std::runtime_error("umockdev cannot add the device: " + message);
    }
    device->Handler = umockdev_ioctl_base_new();
    // The handler keeps the bare pointer, which is why Every owns the device beyond its
    // unplugging.
    g_signal_connect(device->Handler, "handle-ioctl", G_CALLBACK(&Impl::OnIoctl), device.get());
    if (!umockdev_testbed_attach_ioctl(d.Bed, device->Node.c_str(), device->Handler, &error)) {
        std::string message = error ? error->message : "?";
        if (error) g_error_free(error);
        throw std::runtime_error("umockdev cannot emulate the device's ioctls: " + message);
    }
    // Copied because the device pointer is moved into Every before the event is sent.
    const std::string sysPath = device->SysPath;
    {
        std::lock_guard lock(d.Mutex);
        d.Present[port] = device.get();
        d.Every.push_back(std::move(device));
    }
    umockdev_testbed_uevent(d.Bed, sysPath.c_str(), "add");
}

// Disconnects the device, or does nothing on an empty port. The state changes under the mutex
// first, so requests from then on see the device gone; the bed is changed after the lock is
// released, because handlers need that lock. The pointer stays valid, as Every still owns the
// device.
void EmulatedUsb::Unplug(int port) {
    Impl& d = *impl_;
    Impl::Device* device = nullptr;
    {
        std::lock_guard lock(d.Mutex);
        auto it = d.Present.find(port);
        if (it == d.Present.end()) return;
        device = it->second;
        d.Present.erase(it);
        device->Gone = true;
        // Transfers in flight end as the host controller ends them on a disconnect.
        for (Urb& urb : device->Held) device->Done.push_back({urb.ClientAddress, -ESHUTDOWN, 0});
        device->Held.clear();
        // A hold or an armed failure must not carry over to the next device on this port.
        d.Hold[port] = false;
        d.FailNext[port] = false;
        d.Changed.notify_all();
    }
    // The event goes out while the sysfs entry still exists; only then are the handler and the
    // entry taken away.
    umockdev_testbed_uevent(d.Bed, device->SysPath.c_str(), "remove");
    umockdev_testbed_detach_ioctl(d.Bed, device->Node.c_str(), nullptr);
    umockdev_testbed_remove_device(d.Bed, device->SysPath.c_str());
}

// The ports are collected first because Unplug locks the mutex itself and erases from the map
// being walked.
void EmulatedUsb::UnplugAll() {
    std::vector<int> ports;
    {
        std::lock_guard lock(impl_->Mutex);
        for (const auto& [port, device] : impl_->Present) ports.push_back(port);
    }
    for (int port : ports) Unplug(port);
}

// Returns a copy, so the caller can examine it while transfers go on. A port with no record gives
// an empty list.
std::vector<UsbTransfer> EmulatedUsb::Transfers(int port) const {
    std::lock_guard lock(impl_->Mutex);
    auto it = impl_->Record.find(port);
    return it == impl_->Record.end() ? std::vector<UsbTransfer>{} : it->second;
}

std::vector<UsbTransfer> EmulatedUsb::BulkTransfers(int port) const {
    std::vector<UsbTransfer> bulk;
    // Transfers returned a copy, so moving entries out of it leaves the record untouched.
    for (UsbTransfer& t : Transfers(port))
        if (t.Kind == 'B') bulk.push_back(std::move(t));
    return bulk;
}

void EmulatedUsb::ClearTransfers() {
    std::lock_guard lock(impl_->Mutex);
    impl_->Record.clear();
}

// Stays armed until the port's next bulk URB or an unplug.
void EmulatedUsb::FailNextBulk(int port) {
    std::lock_guard lock(impl_->Mutex);
    impl_->FailNext[port] = true;
}

// Starts or ends a hold on the port's bulk transfers. Ending it completes the held ones in the
// order they were submitted, with the success and full length they were given then.
void EmulatedUsb::HoldBulk(int port, bool hold) {
    std::lock_guard lock(impl_->Mutex);
    impl_->Hold[port] = hold;
    if (hold) return;
    auto it = impl_->Present.find(port);
    if (it == impl_->Present.end()) return;
    Impl::Device& device = *it->second;
    for (Urb& urb : device.Held) device.Done.push_back(urb);
    device.Held.clear();
}

// True as soon as a bulk transfer is held on the port, at once if one already is; false when
// patience runs out. An unplug wakes the wait but does not end it.
bool EmulatedUsb::WaitForHeldBulk(int port, std::chrono::milliseconds patience) {
    std::unique_lock lock(impl_->Mutex);
    return impl_->Changed.wait_for(lock, patience, [&] {
        auto it = impl_->Present.find(port);
        return it != impl_->Present.end() && !it->second->Held.empty();
    });
}

}  // namespace vantoro::test
