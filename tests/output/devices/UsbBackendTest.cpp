/*
 * Checks the USB backend without hardware, by way of the public device functions. A fixture test
 * fills the fake's device list, calls the scan or EzUsbDevice functions, and compares the calls
 * that the fake logged with the expected ones. A request runs from EzUsbDevice through the
 * installed backend to the fake's Open and then to a Handle, which appends to the one log that
 * belongs to the fake. Results are steered by fields of the fake, so a test sets them before the
 * call and clears the log where earlier calls would get in the way. The last two tests use no
 * fake: one checks the timeout arithmetic, the other lists the machine's real devices.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "output/devices/DeviceName.h"
#include "output/devices/DeviceScan.h"
#include "output/devices/EzUsbDevice.h"
#include "output/devices/LibusbCalls.h"
#include "output/devices/Packets.h"
#include "output/devices/UsbBackend.h"

using namespace vantoro;

namespace {

// One call made on a fake device, in a form easy to compare.
struct Call {
    std::string What{};  // "open", "close", "claim", "release", "control", "bulk"
    int Device = -1;   // which fake device (its tag)
    std::uint8_t RequestType = 0, Request = 0;
    std::uint16_t Value = 0, Index = 0;
    std::uint8_t Endpoint = 0;
    std::vector<std::uint8_t> Data{};
    // Compares every field, so an expected call must leave the fields its kind does not use at
    // their defaults.
    friend bool operator==(const Call&, const Call&) = default;
};

// Lets GoogleTest print a readable call when a comparison fails; it is found because it sits in
// the same namespace as Call.
std::ostream& operator<<(std::ostream& out, const Call& c) {
    out << c.What << " dev" << c.Device;
    if (c.What == "control") {
        out << " type=" << int(c.RequestType) << " req=" << int(c.Request) << " value=" << c.Value
            << " index=" << c.Index;
    }
    if (c.What == "bulk") out << " ep=" << int(c.Endpoint);
    out << " data=[";
    for (auto b : c.Data) out << int(b) << ",";
    return out << "]";
}

struct FakeDevice {
    // Tags must differ within a test, because Open looks a device up by its tag, and must fit in
    // one byte.
    int Tag = 0;  // stored in the descriptor's device release byte, so a descriptor shows the device
    std::uint8_t Bus = 0;
    std::vector<std::uint8_t> Ports;
    std::uint16_t Vendor = kControllerVendorId, Product = kControllerProductId;
    // The position in this list is the pipe number. With the default, pipe 0 is 0x81, an IN
    // endpoint since its top bit is set, and pipes 1 and 2 are the OUT endpoints 0x02 and 0x06. No
    // value stands for a configuration that cannot be read.
    std::optional<std::vector<std::uint8_t>> Endpoints = std::vector<std::uint8_t>{0x81, 0x02, 0x06};
    bool Opens = true;
};

struct FakeUsb : UsbCalls {
    std::vector<FakeDevice> Devices;
    std::vector<Call> Calls;
    std::vector<int> ControlResults;  // results of the next control transfers; default: all bytes sent
    long BulkShortBy = 0;             // bytes left unsent by every bulk transfer
    // The failed claim is still logged, so a test can see that it was tried.
    bool ClaimFails = false;

    // Builds the 18 descriptor bytes in USB order. Vendor and product go in low byte first, at
    // bytes 8 to 11, so vendor 0x04B4 becomes B4, 04. The tag lands in byte 12, which is where the
    // tests read it back.
    DeviceDescriptor DescriptorOf(const FakeDevice& d) const {
        return {18, 1, 0x10, 0x01, 0xFF, 0xFF, 0xFF, 64,
                static_cast<std::uint8_t>(d.Vendor & 0xFF), static_cast<std::uint8_t>(d.Vendor >> 8),
                static_cast<std::uint8_t>(d.Product & 0xFF), static_cast<std::uint8_t>(d.Product >> 8),
                static_cast<std::uint8_t>(d.Tag), 0x00, 0, 0, 0, 1};
    }

    // Keeps the order of Devices and leaves in devices that are not controllers, so both sorting
    // and filtering are left to the code under test.
    std::vector<UsbDeviceEntry> ListDevices() override {
        std::vector<UsbDeviceEntry> entries;
        for (const FakeDevice& d : Devices) {
            UsbDeviceEntry e;
            e.Bus = d.Bus;
            e.Ports = d.Ports;
            e.Descriptor = DescriptorOf(d);
            // The backend sees only an opaque pointer; Open casts it back to int to find the
            // device again.
            e.Device = std::make_shared<int>(d.Tag);
            entries.push_back(e);
        }
        return entries;
    }

    // An open fake device. It owns a copy of the FakeDevice, so later changes to the list do not
    // reach it, but it only borrows the fake, which must outlive it because the destructor still
    // writes to the log.
    struct Handle : UsbHandle {
        FakeUsb* usb;
        FakeDevice device;
        Handle(FakeUsb* u, FakeDevice d) : usb(u), device(std::move(d)) {}
        ~Handle() override { usb->Calls.push_back({.What = "close", .Device = device.Tag}); }
        std::optional<std::vector<std::uint8_t>> InterfaceEndpoints() override { return device.Endpoints; }
        bool ClaimInterface(int interfaceNumber) override {
            usb->Calls.push_back({.What = "claim", .Device = device.Tag, .Index = std::uint16_t(interfaceNumber)});
            return !usb->ClaimFails;
        }
        void ReleaseInterface(int interfaceNumber) override {
            usb->Calls.push_back({.What = "release", .Device = device.Tag, .Index = std::uint16_t(interfaceNumber)});
        }
        int ControlTransfer(std::uint8_t requestType, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                            std::uint8_t* data, std::uint16_t length, unsigned) override {
            usb->Calls.push_back({.What = "control", .Device = device.Tag, .RequestType = requestType,
                                  .Request = request, .Value = value, .Index = index,
                                  .Data = std::vector<std::uint8_t>(data, data + length)});
            // The call is logged before its result is chosen, so failed transfers show up too.
            // Scripted results are used up from the front, one for each transfer; after that, the
            // full length is reported as sent.
            if (usb->ControlResults.empty()) return length;
            const int result = usb->ControlResults.front();
            usb->ControlResults.erase(usb->ControlResults.begin());
            return result;
        }
        long BulkTransfer(std::uint8_t endpoint, const std::uint8_t* data, std::size_t length,
                          unsigned timeoutMs) override {
            // Checks inside the fake that each bulk write reaching it carries the timeout worked
            // out from its own length.
            EXPECT_EQ(timeoutMs, BulkWriteTimeoutMs(length));
            usb->Calls.push_back({.What = "bulk", .Device = device.Tag, .Endpoint = endpoint,
                                  .Data = std::vector<std::uint8_t>(data, data + length)});
            // A shortfall larger than the length gives a negative result, as an error would: 64
            // bytes short by 65 returns -1.
            return static_cast<long>(length) - usb->BulkShortBy;
        }
    };

    // Logs the attempt before looking at Opens, so a refused open appears in the log without a
    // matching close. A tag no longer in the list gives null and logs nothing.
    std::unique_ptr<UsbHandle> Open(const UsbDeviceEntry& entry) override {
        const int tag = *static_cast<int*>(entry.Device.get());
        for (const FakeDevice& d : Devices) {
            if (d.Tag != tag) continue;
            Calls.push_back({.What = "open", .Device = tag});
            if (!d.Opens) return nullptr;
            return std::make_unique<Handle>(this, d);
        }
        return nullptr;
    }
};

// Installs a USB backend over a fake for the life of a test.
class UsbBackendTest : public ::testing::Test {
protected:
    // A new fake and a new backend for each test: the tests expect controller numbers to start at
    // 0, so none may be carried over.
    void SetUp() override {
        usb = std::make_shared<FakeUsb>();
        SetDeviceBackend(std::make_shared<UsbBackend>(usb));
    }
    void TearDown() override { SetDeviceBackend(nullptr); }

    // Calls other than opening and closing.
    std::vector<Call> Requests() const {
        std::vector<Call> calls;
        for (const Call& c : usb->Calls) {
            // Claims and releases are kept, so an empty result means that not even the interface
            // was touched, though a device may have been opened.
            if (c.What != "open" && c.What != "close") calls.push_back(c);
        }
        return calls;
    }

    std::shared_ptr<FakeUsb> usb;
};

}  // namespace

TEST_F(UsbBackendTest, ControllersAreNumberedByBusThenPortPath) {
    usb->Devices = {
        {.Tag = 10, .Bus = 2, .Ports = {1}},
        {.Tag = 11, .Bus = 1, .Ports = {3, 2}},
        {.Tag = 12, .Bus = 1, .Ports = {3}},
        {.Tag = 13, .Bus = 1, .Ports = {1}, .Vendor = 0x04B4, .Product = 0x8613},  // not a controller
        {.Tag = 14, .Bus = 1, .Ports = {2}},
        {.Tag = 15, .Bus = 1, .Ports = {3, 1, 4}},
        {.Tag = 16, .Bus = 0, .Ports = {9}, .Vendor = 0x9999, .Product = 0x6667},  // not a controller
    };
    // Bus 1 comes first, with its port paths compared element by element and a shorter path ahead
    // of its extensions: {2}, {3}, {3,1,4}, {3,2}. Bus 2 follows, although its port number is
    // lower. Tags 13 and 16 get no number.
    const int expected[] = {14, 12, 15, 11, 10};
    EXPECT_EQ(ScanControllers(), (std::vector<int>{0, 1, 2, 3, 4}));
    for (int n = 0; n < 5; ++n) {
        const auto descriptor = EzUsbDevice::ReadDeviceDescriptor(DeviceFileName(n));
        ASSERT_TRUE(descriptor) << n;
        EXPECT_EQ((*descriptor)[12], expected[n]) << n;
        EXPECT_TRUE(IsControllerDescriptor(*descriptor));
    }
    // Five controllers take the numbers 0 to 4, so 5 reaches nothing.
    EXPECT_FALSE(EzUsbDevice::OpenDevice("ezusb-5"));
    // The descriptor is the device's own: no request reaches the device for it.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(UsbBackendTest, UnpluggingAControllerLeavesTheOthersNumbersAlone) {
    usb->Devices = {{.Tag = 1, .Bus = 1, .Ports = {1}}, {.Tag = 2, .Bus = 1, .Ports = {2}}};
    EXPECT_EQ(ListControllers(ScanControllers()).Captions, (std::vector<std::string>{"Usb-0", "Usb-1"}));

    // The one left must stay number 1. If it moved up to 0, output meant for the missing
    // controller would go to it.
    usb->Devices.erase(usb->Devices.begin());  // the controller in port 1 is unplugged
    const ControllerList listed = ListControllers(ScanControllers());
    EXPECT_EQ(listed.FileNames, std::vector<std::string>{"ezusb-1"});
    EXPECT_EQ(listed.Captions, std::vector<std::string>{"Usb-1"});

    const std::vector<std::uint8_t> frame = {15, 0, 10, 20, 0, 3, 255, 0};
    usb->Calls.clear();
    EXPECT_FALSE(EzUsbDevice::BulkWrite(frame, "ezusb-0", 1));
    EXPECT_TRUE(Requests().empty());  // nothing reached the controller in port 2
    // The caption the main window lists names the controller that is written to.
    EXPECT_TRUE(EzUsbDevice::BulkWrite(frame, DeviceFileNameOfCaption(listed.Captions[0]), 1));
    // Each write claims interface 0, sends once and releases it again.
    EXPECT_EQ(Requests(), (std::vector<Call>{
                              {.What = "claim", .Device = 2},
                              {.What = "bulk", .Device = 2, .Endpoint = 0x02, .Data = frame},
                              {.What = "release", .Device = 2},
                          }));
}

// The steps run in order on one backend and build on each other: a number given to a port in one
// step must hold in the later ones.
TEST_F(UsbBackendTest, APlaceKeepsItsNumberForTheRunAndNewPlacesTakeFreshOnes) {
    struct Step {
        const char* what;
        std::vector<FakeDevice> plugged;  // in the order the system lists them
        std::vector<int> scan;
        std::vector<int> tagOfNumber;     // the device each number 0, 1, ... reaches; 0: none
    };
    const FakeDevice a = {.Tag = 1, .Bus = 1, .Ports = {1}};
    const FakeDevice b = {.Tag = 2, .Bus = 1, .Ports = {2}};
    const FakeDevice c = {.Tag = 3, .Bus = 1, .Ports = {3}};
    const FakeDevice d = {.Tag = 4, .Bus = 2, .Ports = {1}};
    const FakeDevice e = {.Tag = 5, .Bus = 1, .Ports = {4, 2}};
    const FakeDevice f = {.Tag = 6, .Bus = 1, .Ports = {4}};
    // The number belongs to the port and not to the controller in it, so tag 7 has to turn up as
    // number 1.
    FakeDevice otherInB = b;  // another controller put into b's port
    otherInB.Tag = 7;
    // In the fifth step port 3 already has number 2, and the three new places are numbered in
    // sorted order, not as listed: f at {4} gets 3, e at {4,2} gets 4, and d on bus 2 gets 5.
    const Step steps[] = {
        {"two seen together", {b, a}, {0, 1}, {1, 2}},
        {"port 1 unplugged", {b}, {1}, {0, 2}},
        {"plugged into port 1 again", {a, b}, {0, 1}, {1, 2}},
        {"port 2 unplugged, a new port used", {c, a}, {0, 2}, {1, 0, 3}},
        {"three seen together: bus, then port path", {d, e, c, f}, {2, 3, 4, 5},
         {0, 0, 3, 6, 5, 4}},
        {"everything unplugged", {}, {}, {0, 0, 0, 0, 0, 0}},
        {"a controller in a port seen before", {otherInB}, {1}, {0, 7, 0, 0, 0, 0, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        usb->Devices = step.plugged;
        EXPECT_EQ(ScanControllers(), step.scan);
        // Goes one past the list to check that the next number has not been given out yet.
        for (std::size_t n = 0; n < step.tagOfNumber.size() + 1; ++n) {
            const int tag = n < step.tagOfNumber.size() ? step.tagOfNumber[n] : 0;
            const auto descriptor = EzUsbDevice::ReadDeviceDescriptor(DeviceFileName(static_cast<int>(n)));
            EXPECT_EQ(descriptor.has_value(), tag != 0) << n;
            if (descriptor && tag != 0) {
                EXPECT_EQ((*descriptor)[12], tag) << n;
            }
        }
    }
}

TEST_F(UsbBackendTest, ResetIsTwoVendorControlTransfersJudgedByTheSecond) {
    usb->Devices = {{.Tag = 1, .Bus = 1, .Ports = {1}}};
    const Call hold = {.What = "control", .Device = 1, .RequestType = 0x40, .Request = 0xA0, .Value = 0x7F92,
                       .Index = 0, .Data = {1}};
    Call run = hold;
    run.Data = {0};

    struct Case {
        std::vector<int> results;
        bool ok;
    };
    // The pair {-1, 1} succeeds because only the second result counts, while {1, 0} fails because
    // the second transfer sent no byte.
    const Case cases[] = {{{1, 1}, true}, {{-1, 1}, true}, {{1, -1}, false}, {{1, 0}, false}, {{-7, -7}, false}};
    for (const Case& c : cases) {
        usb->Calls.clear();
        usb->ControlResults = c.results;
        EXPECT_EQ(EzUsbDevice::ResetDevice("ezusb-0"), c.ok) << c.results[0] << "," << c.results[1];
        // Both requests go out even when the first one fails, and the interface is not claimed for
        // them.
        EXPECT_EQ(Requests(), (std::vector<Call>{hold, run}));
        // Opened once, closed once, around both requests.
        EXPECT_EQ(usb->Calls.front().What, "open");
        EXPECT_EQ(usb->Calls.back().What, "close");
    }
}

// Pipes 1 and 3 must come out as endpoints 0x02 and 0x04: the pipe number is an index into the
// endpoint list, not an endpoint address.
TEST_F(UsbBackendTest, PipeIsTheEndpointAtThatPositionOfInterfaceZero) {
    usb->Devices = {{.Tag = 1, .Bus = 1, .Ports = {1}, .Endpoints = std::vector<std::uint8_t>{0x81, 0x02, 0x86, 0x04}}};
    const std::vector<std::uint8_t> frame = {15, 0, 10, 20, 0, 3, 255, 0};

    EXPECT_TRUE(EzUsbDevice::BulkWrite(frame, "ezusb-0", 1));
    EXPECT_TRUE(EzUsbDevice::BulkWrite(ScanHeader{5, 130}.Bytes(), "EZUSB-0", 3));
    EXPECT_TRUE(EzUsbDevice::BulkWrite(nullptr, 0, "ezusb-0", 1));  // a zero-length transfer
    EXPECT_EQ(Requests(), (std::vector<Call>{
                              {.What = "claim", .Device = 1},
                              {.What = "bulk", .Device = 1, .Endpoint = 0x02, .Data = frame},
                              {.What = "release", .Device = 1},
                              {.What = "claim", .Device = 1},
                              {.What = "bulk", .Device = 1, .Endpoint = 0x04, .Data = {5, 130}},
                              {.What = "release", .Device = 1},
                              {.What = "claim", .Device = 1},
                              {.What = "bulk", .Device = 1, .Endpoint = 0x02, .Data = {}},
                              {.What = "release", .Device = 1},
                          }));

    // Pipes that are IN endpoints or do not exist fail without a transfer.
    usb->Calls.clear();
    // Pipes 0 and 2 are the IN endpoints 0x81 and 0x86, and 4 is one past the end. The two large
    // values must be refused as well, not cut down to a valid index.
    for (std::uint32_t pipe : {0u, 2u, 4u, 0x100u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(EzUsbDevice::BulkWrite(frame, "ezusb-0", pipe)) << pipe;
    }
    EXPECT_TRUE(Requests().empty());
}

// Device 0 opens normally and fails by its transfer or claim, device 1 cannot be opened, and
// device 2 opens but has no readable endpoints.
TEST_F(UsbBackendTest, FailedTransfersAndOpensAreFailures) {
    usb->Devices = {{.Tag = 1, .Bus = 1, .Ports = {1}}, {.Tag = 2, .Bus = 1, .Ports = {2}, .Opens = false},
                    {.Tag = 3, .Bus = 1, .Ports = {3}, .Endpoints = std::nullopt}};
    const std::vector<std::uint8_t> frame(64, 1);

    usb->BulkShortBy = 4;  // the controller took less than all
    EXPECT_FALSE(EzUsbDevice::BulkWrite(frame, "ezusb-0", 1));
    usb->BulkShortBy = 65;  // an error
    EXPECT_FALSE(EzUsbDevice::BulkWrite(frame, "ezusb-0", 1));
    usb->BulkShortBy = 0;
    usb->ClaimFails = true;  // interface held elsewhere
    usb->Calls.clear();
    EXPECT_FALSE(EzUsbDevice::BulkWrite(frame, "ezusb-0", 1));
    // After a failed claim there is neither a transfer nor a release, since nothing is held.
    EXPECT_EQ(Requests(), (std::vector<Call>{{.What = "claim", .Device = 1}}));
    usb->ClaimFails = false;

    usb->Calls.clear();
    EXPECT_FALSE(EzUsbDevice::BulkWrite(frame, "ezusb-1", 1));  // cannot be opened
    EXPECT_FALSE(EzUsbDevice::ResetDevice("ezusb-1"));
    EXPECT_FALSE(EzUsbDevice::BulkWrite(frame, "ezusb-2", 1));  // configuration unreadable
    EXPECT_FALSE(EzUsbDevice::AbortPipe("ezusb-2", 1));
    // The endpoints are looked up before the claim, so an unreadable configuration leaves no
    // request behind.
    EXPECT_TRUE(Requests().empty());
}

// Unlike a write, an abort accepts the IN endpoint at pipe 0. The default device has three
// endpoints, so pipe 3 is the first to fail.
TEST_F(UsbBackendTest, AbortPipeChecksThePipeAndSendsNothing) {
    usb->Devices = {{.Tag = 1, .Bus = 1, .Ports = {1}}};
    EXPECT_TRUE(EzUsbDevice::AbortPipe("ezusb-0", 0));
    EXPECT_TRUE(EzUsbDevice::AbortPipe("ezusb-0", 2));
    EXPECT_FALSE(EzUsbDevice::AbortPipe("ezusb-0", 3));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(UsbBackendTest, VendorBlocksOtherThanOneByteOutAreRefused) {
    usb->Devices = {{.Tag = 1, .Bus = 1, .Ports = {1}}};
    auto device = EzUsbDevice::OpenDevice("ezusb-0");
    // Stops the test here if the open failed, since the device is dereferenced below.
    ASSERT_TRUE(device);
    // Each block differs from a reset request in a single field, so that field alone must cause
    // the refusal.
    VendorRequestBlock in = ResetRequest(true);
    in.Direction = 1;
    VendorRequestBlock twoBytes = ResetRequest(true);
    twoBytes.Length = 2;
    for (const VendorRequestBlock& block : {in, twoBytes}) {
        const VendorRequestBuffer buffer = PackVendorRequest(block);
        ControlRequest request;
        request.Code = kIoctlVendorRequest;
        request.Input = buffer;
        EXPECT_FALSE(device->Control(request));
    }
    EXPECT_TRUE(Requests().empty());
}

TEST(UsbBackend, BulkTimeoutCoversTheSlowestScanOfTheData) {
    EXPECT_EQ(BulkWriteTimeoutMs(0), 1000u);
    // A point takes 4 bytes, so this is 4800 points, or one second at 4800 points per second, on
    // top of the fixed 1000 ms.
    EXPECT_EQ(BulkWriteTimeoutMs(4 * 4800), 2000u);
    // The division drops the fraction: 16384 points give 3413 ms, so the limit is 4413 ms.
    EXPECT_EQ(BulkWriteTimeoutMs(kMaxFrameBytes), 1000u + 16384u * 1000u / 4800u);
}

TEST(UsbBackend, LibusbListingGivesWellFormedDescriptors) {
    // Runs against whatever the machine has (often nothing); every listed device must carry
    // a standard device descriptor and a handle for opening.
    for (const UsbDeviceEntry& entry : MakeLibusbCalls()->ListDevices()) {
        // In the USB standard, byte 0 is the descriptor's length and byte 1 its type, where 1
        // means device.
        EXPECT_EQ(entry.Descriptor[0], 18);
        EXPECT_EQ(entry.Descriptor[1], 1);
        EXPECT_NE(entry.Device, nullptr);
    }
}
